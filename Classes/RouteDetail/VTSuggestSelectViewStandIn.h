// STAND-IN for the advice overlay of a route page (VTSuggestSelectView),
// until that screen lands: a dimmed panel over the result screen listing the
// routes of the page's group by their long advice comment; a tap shows that
// route on the page, "閉じる" closes the panel. When the real overlay lands,
// delete this pair and make it where the route page opens this one.
#pragma once

#include <memory>

#include "Base/WeakPtr.h"
#include "UI/View.h"

class VTTransitRouteViewController;

class VTSuggestSelectViewStandIn : public ui::View {
 public:
  // Over the route page's result screen (the page outlives the overlay's use
  // of it: the overlay lies on the screen that owns the page).
  static std::shared_ptr<VTSuggestSelectViewStandIn> make(VTTransitRouteViewController& page);
  explicit VTSuggestSelectViewStandIn(VTTransitRouteViewController& page);
  void startAnimation();

 private:
  VTTransitRouteViewController* page_;
  base::WeakPtrFactory<VTSuggestSelectViewStandIn> weakFactory_{this};
};

// The summary line at the top of a route page: the route's duration, fare
// and transfers on one centred line, each in blue when the route is as good
// as the best main route of the result on that count, a mark after the fare
// when it is the fare outside the commuter pass, and, when the route carries
// IC-card fares, a note under it saying which fare is shown and, when the
// other kind is cheaper, which to use. It draws itself from one route entry
// and the result's best values, both owned by the result screen.
#pragma once

#include <optional>
#include <string>

#include "Base/Date.h"
#include "Base/Value.h"
#include "UI/Font.h"
#include "UI/View.h"

class VTTransitHeaderView : public ui::View {
 public:
  static constexpr const char* kCommuterMark = "btn_a_18_2.png";
  // Heights of the header with and without the fare note line.
  static constexpr double kHeightWithNote = 49;
  static constexpr double kHeight = 23;

  explicit VTTransitHeaderView(const ui::Rect& frame);

  // 1 when the route carries both IC fares (fareIc and exceptCommuterFareIc)
  // and the fare the header would show for it is not 0: the header then has
  // its note line.
  static int checkFareIC(const base::Value& route);

  // The route and the best values are the document's and the result
  // screen's: they must outlive the header's use of them.
  void setRoute(const base::Value* route, const base::Value* effective);
  void setRoute(const base::Value* route);
  const base::Value* route() const { return route_; }
  const base::Value* effective() const { return effective_; }
  void setEffective(const base::Value* effective) { effective_ = effective; }
  bool isCommuter() const { return isCommuter_; }
  void setIsCommuter(bool on);

  // What the header read (tests look at it as a user reads the line).
  const std::string& hour() const { return hour_; }
  const std::string& min() const { return min_; }
  const std::string& fare() const { return fare_; }
  long long intFare() const { return intFare_; }
  const std::string& transfer() const { return transfer_; }
  long long intTransfer() const { return intTransfer_; }
  const std::optional<base::Date>& arrivalDate() const { return arrivalDate_; }

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

 private:
  const base::Value* route_ = nullptr;
  const base::Value* effective_ = nullptr;
  bool isCommuter_ = false;
  // The IC-card display as it was when the route was read.
  bool isShowFareIc_ = false;
  ui::Font numberFont_;
  ui::Font stringFont_;
  std::string hour_, min_, fare_, transfer_;
  long long intFare_ = 0;
  long long intTransfer_ = 0;
  std::optional<base::Date> arrivalDate_;
};

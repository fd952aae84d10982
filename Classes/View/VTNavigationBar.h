// The application's navigation bar. On systems up to 7.0, which lack the
// flat look, it draws a light background with a darker line along its
// bottom; on later systems it keeps the platform's look. It always reports
// itself attached to the top, sharing its background with the status bar.
#pragma once

#include "UI/NavigationBar.h"

class VTNavigationBar : public ui::NavigationBar, public ui::NavigationBarDelegate {
 public:
  VTNavigationBar();
  explicit VTNavigationBar(const ui::Rect& frame);

  void initialization();
  // Up to 7.0 and with true: a dark grey background (53, 56, 57).
  void backgroundGray(bool gray);
  ui::BarPosition positionForBar(ui::NavigationBar& bar) override { return ui::BarPosition::TopAttached; }
};

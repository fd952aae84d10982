// The page indicator of the route-search input's two pages (0 the input,
// 1 the search settings): a picture with a dot under it for each page, the
// current page's pair highlighted. A touch that ends on the left part chooses
// the input page, on the right part the settings page.
#pragma once

#include <memory>

#include "UI/Control.h"
#include "UI/ImageView.h"

class VTTransitModeControl : public ui::Control {
 public:
  static constexpr int kInputPage = 0;
  static constexpr int kSettingPage = 1;
  // A touch ending left of this x chooses the input page.
  static constexpr double kPageBoundary = 40;

  explicit VTTransitModeControl(const ui::Rect& frame);

  int currentMode() const { return currentMode_; }
  // The same value again does nothing; pages other than 0 and 1 are stored
  // without changing a picture.
  void setCurrentMode(int mode);

  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override {}
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override {}
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override {}

  ui::ImageView& pictView1() const { return *pictView1_; }
  ui::ImageView& pictView2() const { return *pictView2_; }
  ui::ImageView& dotView1() const { return *dotView1_; }
  ui::ImageView& dotView2() const { return *dotView2_; }

 private:
  std::shared_ptr<ui::ImageView> makeImage(const ui::Rect& frame, const char* normal, const char* highlighted);

  std::shared_ptr<ui::ImageView> pictView1_, pictView2_, dotView1_, dotView2_;
  int currentMode_ = kInputPage;
};

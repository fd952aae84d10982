// The page of one notice: a white card with its date, its heading (none for
// a null title), a rule, its captioned paragraphs and, when it has one, a
// button that opens its link in the browser.
#pragma once

#include <memory>
#include <string>

#include "Base/Value.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"

class VTLabel;

class VTInfoDetailViewController : public ui::ViewController {
 public:
  // The notice's showDate "yyyy-MM-dd" as "yyyy年MM月dd日" ("" when unreadable).
  static std::string displayDate(const base::Value& showDate);

  void setDicInfo(base::Value notice) { dicInfo_ = std::move(notice); }
  const base::Value& dicInfo() const { return dicInfo_; }

  void loadView() override;
  void viewDidLoad() override;
  // Opens the notice's link in the browser; only web addresses are opened.
  void btnInfoDown();

  ui::Label* lblDate() const { return lblDate_.get(); }
  VTLabel* lblTitle() const { return lblTitle_.get(); }
  ui::ImageView* imgLine() const { return imgLine_.get(); }
  ui::Button* btnInfo() const { return btnInfo_.get(); }
  ui::View* baseView() const { return baseView_.get(); }
  ui::ScrollView* scrollView() const { return scrollView_.get(); }

 private:
  base::Value dicInfo_ = base::Value::dictionary();
  std::shared_ptr<ui::Label> lblDate_;
  std::shared_ptr<ui::Button> btnInfo_;
  std::shared_ptr<VTLabel> lblTitle_;
  std::shared_ptr<ui::ImageView> imgLine_;
  std::shared_ptr<ui::View> baseView_;
  std::shared_ptr<ui::ScrollView> scrollView_;
};

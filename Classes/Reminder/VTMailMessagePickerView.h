// VTMailMessagePickerView: the overlay in which the user picks a canned first
// line before a route goes out by mail or LINE. Laid over the whole window,
// a panel with a bar ("定型文", "閉じる", done) and one wheel slides up while
// the rest dims; done sends the route through the composer with the line
// chosen ("なし": none), "閉じる" or a touch on the dimmed area closes it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "UI/PickerView.h"
#include "UI/View.h"
#include "UI/ViewController.h"

class VTMailToManager;

class VTMailMessagePickerView : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  static constexpr const char* kTypeMail = "mail";
  static constexpr const char* kTypeLine = "line";
  static constexpr double kSlideDuration = 0.3;

  // The canned lines, "なし" first.
  static const std::vector<std::string>& cannedMessageList();

  // Sized to the application's window, type "mail"; keeps copies of the
  // route and condition, and the presenting screen weakly.
  VTMailMessagePickerView(ui::ViewController& controller, const base::Value& route, const base::Value& condition);

  void setManager(std::weak_ptr<VTMailToManager> manager) { manager_ = std::move(manager); }
  const std::string& type() const { return type_; }
  void setType(std::string type) { type_ = std::move(type); }

  void layoutSubviews() override;
  void pushCloseButton();
  void pushDoneButton();
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

  ui::PickerView* messagePicker() const { return messagePicker_.get(); }
  ui::View* contentView() const { return contentView_.get(); }

  int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
  int pickerViewNumberOfRowsInComponent(ui::PickerView&, int) override;
  std::optional<std::string> pickerViewTitleForRow(ui::PickerView&, int row, int) override;

 private:
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::PickerView> messagePicker_;
  std::weak_ptr<ui::ViewController> controller_;
  base::Value route_;
  base::Value condition_;
  std::weak_ptr<VTMailToManager> manager_;
  std::string type_ = kTypeMail;
  bool closing_ = false;
};

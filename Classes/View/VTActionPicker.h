// A bottom panel with a wheel picker under a bar of its own: "閉じる" on the
// left closes it, Done on the right tells the delegate the picker is done
// and closes it. It slides up over a dimmed window.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Base/WeakPtr.h"
#include "UI/PickerView.h"
#include "UI/View.h"

class VTNavigationBar;

class VTActionPickerDelegate : public ui::PickerViewDelegate {
 public:
  virtual void pickerViewDidFinished(ui::PickerView& pickerView) {}
};

// The panel answers the picker itself and passes each question on to its
// delegate and data source while they live (neither is held), so a panel
// still in the window after its opener has gone shows an empty wheel.
class VTActionPicker : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  static constexpr double kWidth = 320;
  static constexpr double kBarHeight = 44;
  static constexpr double kSlideDuration = 0.3;

  VTActionPicker(std::string title, std::weak_ptr<VTActionPickerDelegate> delegate,
                 std::weak_ptr<ui::PickerViewDataSource> dataSource);
  static std::shared_ptr<VTActionPicker> make(std::string title, std::weak_ptr<VTActionPickerDelegate> delegate,
                                              std::weak_ptr<ui::PickerViewDataSource> dataSource);

  void show();
  void pushCloseButton();
  void pushDoneButton();

  const std::string& title() const { return title_; }
  ui::PickerView* pickerView() const { return pickerView_.get(); }
  ui::View* contentView() const { return contentView_.get(); }
  VTNavigationBar* navigationBar() const { return navigationBar_.get(); }

  // The picker's questions, passed on.
  int numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
  int pickerViewNumberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
  std::optional<std::string> pickerViewTitleForRow(ui::PickerView& pickerView, int row, int component) override;
  std::shared_ptr<ui::View> pickerViewViewForRow(ui::PickerView& pickerView, int row, int component,
                                                 std::shared_ptr<ui::View> reusingView) override;
  double pickerViewRowHeightForComponent(ui::PickerView& pickerView, int component) override;
  double pickerViewWidthForComponent(ui::PickerView& pickerView, int component) override;
  void pickerViewDidSelectRow(ui::PickerView& pickerView, int row, int component) override;

 private:
  std::string title_;
  std::weak_ptr<VTActionPickerDelegate> delegate_;
  std::weak_ptr<ui::PickerViewDataSource> dataSource_;
  std::shared_ptr<ui::PickerView> pickerView_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<VTNavigationBar> navigationBar_;
  base::WeakPtrFactory<VTActionPicker> weakFactory_{this};
};

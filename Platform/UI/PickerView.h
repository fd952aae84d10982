// Picker wheels: one vertical wheel per component, each a scroll view of
// rows that always comes to rest with a row centred under the selection
// indicator. Only the rows in sight have views (row views are handed back to
// the delegate for reuse), so a wheel may hold thousands of rows.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UI/Label.h"
#include "UI/ScrollView.h"

namespace ui {

class PickerView;

// The platform's "pickerView:xxx:" operations share their first keyword; here
// each carries its later keywords in its name.
class PickerViewDataSource {
 public:
  virtual ~PickerViewDataSource() = default;
  virtual int numberOfComponentsInPickerView(PickerView& pickerView) = 0;
  virtual int pickerViewNumberOfRowsInComponent(PickerView& pickerView, int component) = 0;
};

class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate() = default;
  virtual std::optional<std::string> pickerViewTitleForRow(PickerView& pickerView, int row, int component) {
    return std::nullopt;
  }
  // A custom row view; `reusingView` is a view this component showed before (or null).
  virtual std::shared_ptr<View> pickerViewViewForRow(PickerView& pickerView, int row, int component,
                                                     std::shared_ptr<View> reusingView) {
    return nullptr;
  }
  // Non-positive: the picker's default.
  virtual double pickerViewRowHeightForComponent(PickerView& pickerView, int component) { return 0; }
  virtual double pickerViewWidthForComponent(PickerView& pickerView, int component) { return 0; }
  // After a spin comes to rest on a new row (never for selectRow in code).
  virtual void pickerViewDidSelectRow(PickerView& pickerView, int row, int component) {}
};

class PickerView : public View {
 public:
  static constexpr double kDefaultHeight = 216;
  static constexpr double kDefaultRowHeight = 32;

  PickerView();
  explicit PickerView(const Rect& frame);
  ~PickerView() override;

  PickerViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(PickerViewDataSource* ds);
  PickerViewDelegate* delegate() const { return delegate_; }
  void setDelegate(PickerViewDelegate* d);
  bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
  void setShowsSelectionIndicator(bool b);

  int numberOfComponents() const { return static_cast<int>(wheels_.size()); }
  int numberOfRowsInComponent(int component) const;
  Size rowSizeForComponent(int component) const;
  void reloadAllComponents();
  void reloadComponent(int component);
  void selectRow(int row, int component, bool animated);
  // -1 when the component has no rows.
  int selectedRowInComponent(int component) const;
  // The view showing the row now, if it is in sight.
  View* viewForRow(int row, int component) const;
  // The wheel of a component (its scroll view), for the simulator and tests.
  ScrollView* wheel(int component) const;

  void layoutSubviews() override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  class Wheel;
  friend class Wheel;
  void build();
  void layoutWheels();
  void wheelDidSettle(int component);

  PickerViewDataSource* dataSource_ = nullptr;
  PickerViewDelegate* delegate_ = nullptr;
  bool showsSelectionIndicator_ = true;
  std::vector<std::shared_ptr<Wheel>> wheels_;
  bool built_ = false;
};

}  // namespace ui

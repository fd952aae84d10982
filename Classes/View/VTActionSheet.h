// The kit's bottom sheet: a panel that slides up over a dimmed window with a
// title, one row per choice (title, subtitle and a radio mark) and a close
// button. Choosing a row marks it, tells the delegate the row's index and
// closes the sheet; the close button only closes it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/View.h"

class VTActionSheetDelegate {
 public:
  virtual ~VTActionSheetDelegate() = default;
  // The sheet is not the platform's action sheet, so none is passed.
  virtual void actionSheet(std::nullptr_t sheet, int buttonIndex) = 0;
};

class VTActionSheet : public ui::View {
 public:
  static constexpr double kPanelWidth = 320;
  static constexpr double kRowPitch = 55;
  static constexpr double kSlideDuration = 0.2;
  static constexpr int kRadioTag = 100;

  // Rows are dictionaries {title, subtitle}. The delegate is not held.
  VTActionSheet(const std::string& title, std::weak_ptr<VTActionSheetDelegate> delegate, base::Value buttonObjects);
  static std::shared_ptr<VTActionSheet> make(const std::string& title, std::weak_ptr<VTActionSheetDelegate> delegate,
                                             base::Value buttonObjects);

  void setSelectIndex(int index);
  int selectIndex() const { return selectIndex_; }
  void show();
  // A row (tag index + 1) or the close button (tag 0) was touched.
  void pushButton(ui::Button& button);

  std::weak_ptr<VTActionSheetDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VTActionSheetDelegate> d) { delegate_ = std::move(d); }
  const base::Value& buttonTitleArray() const { return buttonTitleArray_; }
  void setButtonTitleArray(base::Value rows) { buttonTitleArray_ = std::move(rows); }
  ui::Label& titleLabel() { return *titleLabel_; }
  // The panel, made by show().
  ui::View* contentView() const { return contentView_.get(); }
  int rowCount() const;
  // The panel's height for its rows: 55 x (rows + 1) + 59.
  double panelHeight() const;

 private:
  void refreshMarks();
  std::shared_ptr<ui::Image> radioImage(bool marked) const;

  base::Value buttonTitleArray_;
  std::weak_ptr<VTActionSheetDelegate> delegate_;
  int selectIndex_ = 0;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::View> contentView_;
  base::WeakPtrFactory<VTActionSheet> weakFactory_{this};
};

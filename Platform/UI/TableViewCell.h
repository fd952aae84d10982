// A table row: a content view holding the style's labels and image, an
// accessory on the right, background and selected-background views, a
// separator line, and the editing controls a table in editing mode shows.
#pragma once

#include <memory>
#include <string>

#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/View.h"

namespace ui {

class TableView;

enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellAccessoryType { None = 0, DisclosureIndicator = 1, DetailDisclosureButton = 2, Checkmark = 3, DetailButton = 4 };
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };
enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };
enum class TableViewCellSeparatorStyle { None = 0, SingleLine = 1, SingleLineEtched = 2 };

// Bits of willTransitionToState / didTransitionToState.
enum TableViewCellStateMask : unsigned {
  TableViewCellStateDefaultMask = 0,
  TableViewCellStateShowingEditControlMask = 1u << 0,
  TableViewCellStateShowingDeleteConfirmationMask = 1u << 1,
};

class TableViewCell : public View {
 public:
  static constexpr double kDefaultHeight = 44;
  static constexpr double kEditControlWidth = 38;
  static constexpr double kReorderControlWidth = 38;
  static constexpr double kDeleteButtonWidth = 82;
  static constexpr double kAccessoryWidth = 33;

  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = "");
  ~TableViewCell() override;

  TableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }

  // Subviews of a custom cell go here; it moves aside for accessories and editing controls.
  View& contentView() { return *contentView_; }
  Label& textLabel() { return *textLabel_; }
  // Null for the default style.
  Label* detailTextLabel() { return detailTextLabel_.get(); }
  ImageView& imageView() { return *imageView_; }

  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType t);
  // A custom accessory (a button, a switch) replaces the accessory type's drawing.
  const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> v);
  TableViewCellAccessoryType editingAccessoryType() const { return editingAccessoryType_; }
  void setEditingAccessoryType(TableViewCellAccessoryType t) { editingAccessoryType_ = t; setNeedsLayout(); }

  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; setNeedsLayout(); }
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v);
  // Shown behind the content while selected or highlighted (a plain grey view unless set).
  std::shared_ptr<View> selectedBackgroundView();
  void setSelectedBackgroundView(std::shared_ptr<View> v);

  bool isSelected() const { return selected_; }
  void setSelected(bool s) { setSelected(s, false); }
  virtual void setSelected(bool s, bool animated);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h) { setHighlighted(h, false); }
  virtual void setHighlighted(bool h, bool animated);

  // --- Editing (set by the table) ---
  bool isEditing() const { return editing_; }
  void setEditing(bool e) { setEditing(e, false); }
  virtual void setEditing(bool e, bool animated);
  virtual void willTransitionToState(unsigned state) {}
  virtual void didTransitionToState(unsigned state) {}
  TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
  void setEditingStyle(TableViewCellEditingStyle s) { editingStyle_ = s; setNeedsLayout(); }
  bool showsReorderControl() const { return showsReorderControl_; }
  void setShowsReorderControl(bool b) { showsReorderControl_ = b; setNeedsLayout(); }
  bool showingDeleteConfirmation() const { return showingDeleteConfirmation_; }
  void setShowingDeleteConfirmation(bool b);
  // Where the editing controls are, in the cell's coordinates.
  Rect editControlRect() const;
  Rect reorderControlRect() const;
  Rect deleteConfirmationRect() const;

  // --- Separator (set by the table) ---
  EdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets e) { separatorInset_ = e; setNeedsLayout(); }
  void setSeparator(TableViewCellSeparatorStyle style, const Color& color);

  // Called before the table hands the cell out again; the screen then configures it anew.
  virtual void prepareForReuse();

  void layoutSubviews() override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  friend class TableView;
  void updateHighlightState();
  void applySelectionLook();

  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
  TableViewCellAccessoryType editingAccessoryType_ = TableViewCellAccessoryType::None;
  std::shared_ptr<View> accessoryView_;
  std::shared_ptr<View> accessoryIndicator_;  // the drawn chevron or checkmark
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  std::shared_ptr<View> separator_;
  std::shared_ptr<View> editControl_, reorderControl_, deleteButton_;
  bool selected_ = false;
  bool highlighted_ = false;
  bool editing_ = false;
  bool showingDeleteConfirmation_ = false;
  bool showsReorderControl_ = false;
  TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::Delete;
  EdgeInsets separatorInset_{0, 15, 0, 0};
  TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
  TableView* table_ = nullptr;
};

}  // namespace ui

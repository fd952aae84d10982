/*
 * Builds a table row out of subviews and keeps their geometry in step with the row's selection,
 * editing and accessory state. Setters mostly store a value and mark the layout stale;
 * layoutSubviews then creates, places or removes the controls and gives the content view whatever
 * width they leave. Selection and highlighting take a separate path: both flags feed one combined
 * look, applied to the labels and images and to a background view behind the content. The editing
 * and delete-confirmation setters lay the row out between a will and a did transition call, so
 * subclasses can act on either side of the change.
 */
#include "UI/TableViewCell.h"

#include <algorithm>
#include <functional>

#include "UI/GraphicsContext.h"

namespace ui {

namespace {

// Matches the table's own default separator colour, and stands until setSeparator supplies
// another.
const Color kSeparatorColor = Color::fromRGB255(200, 199, 204);
const Color kSelectedColor = Color::white(0.85);
const Color kTint = Color::fromRGB255(0, 122, 255);
constexpr double kMargin = 15;

// The chevron or checkmark of an accessory type.
class AccessoryIndicator final : public View {
 public:
  // The type is fixed for the life of the view, so layoutSubviews makes a new indicator when the
  // row's type changes.
  explicit AccessoryIndicator(TableViewCellAccessoryType t) : View(Rect(0, 0, 13, 13)), type_(t) {
    setUserInteractionEnabled(false);
  }
  TableViewCellAccessoryType type() const { return type_; }
  // In the 13-point square the checkmark runs (1, 6.5), (5, 11), (12, 1) and the chevron (3.5, 1),
  // (9.5, 6.5), (3.5, 12). The round caps reach 1 point past the ends, which the 1-point insets
  // leave room for. Types other than Checkmark draw the chevron.
  void drawRect(GraphicsContext& ctx, const Rect&) override {
    Rect b = bounds();
    ctx.save();
    ctx.setLineWidth(2);
    ctx.setLineCap(LineCap::Round);
    ctx.setLineJoin(LineJoin::Round);
    ctx.beginPath();
    if (type_ == TableViewCellAccessoryType::Checkmark) {
      ctx.setStrokeColor(kTint);
      ctx.moveTo(Point(b.minX() + 1, b.midY()));
      ctx.lineTo(Point(b.minX() + 5, b.maxY() - 2));
      ctx.lineTo(Point(b.maxX() - 1, b.minY() + 1));
    } else {
      ctx.setStrokeColor(Color::fromRGB255(199, 199, 204));
      ctx.moveTo(Point(b.midX() - 3, b.minY() + 1));
      ctx.lineTo(Point(b.midX() + 3, b.midY()));
      ctx.lineTo(Point(b.midX() - 3, b.maxY() - 1));
    }
    ctx.strokePath();
    ctx.restore();
  }

 private:
  TableViewCellAccessoryType type_;
};

// The round red minus (delete) or green plus (insert) shown while editing.
class EditControl final : public View {
 public:
  EditControl() : View(Rect(0, 0, TableViewCell::kEditControlWidth, 44)) {}
  // Changing this does not redraw the control; layoutSubviews sets it and then calls
  // setNeedsDisplay.
  TableViewCellEditingStyle style = TableViewCellEditingStyle::Delete;
  // The horizontal bar is common to both signs, and Insert adds the vertical one to turn the minus
  // into a plus.
  void drawRect(GraphicsContext& ctx, const Rect&) override {
    Point c(bounds().midX(), bounds().midY());
    bool insert = style == TableViewCellEditingStyle::Insert;
    ctx.setFillColor(insert ? Color::fromRGB255(76, 217, 100) : Color::fromRGB255(255, 59, 48));
    ctx.beginPath();
    ctx.addEllipseInRect(Rect(c.x - 11, c.y - 11, 22, 22));
    ctx.fillPath();
    ctx.setFillColor(Color::white());
    ctx.fillRect(Rect(c.x - 6, c.y - 1, 12, 2));
    if (insert) ctx.fillRect(Rect(c.x - 1, c.y - 6, 2, 12));
  }
};

// Three grey bars: the handle a row is dragged by.
class ReorderControl final : public View {
 public:
  ReorderControl() : View(Rect(0, 0, TableViewCell::kReorderControlWidth, 44)) {}
  void drawRect(GraphicsContext& ctx, const Rect&) override {
    ctx.setFillColor(Color::white(0.6));
    // Bars start 5 points apart around the middle: in a 44-point row their tops are at 17, 22 and
    // 27.
    double y = bounds().midY() - 5;
    for (int i = 0; i < 3; ++i) ctx.fillRect(Rect(bounds().midX() - 9, y + i * 5, 18, 1.5));
  }
};

}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, kDefaultHeight)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(Color::white());
  contentView_ = std::make_shared<View>(bounds());
  addSubview(contentView_);
  imageView_ = std::make_shared<ImageView>();
  contentView_->addSubview(imageView_);
  textLabel_ = std::make_shared<Label>();
  textLabel_->setFont(Font::systemFont(style == TableViewCellStyle::Subtitle ? 16 : 17));
  contentView_->addSubview(textLabel_);
  // A Default row has no detail label, so code shared by the styles must check for null, while the
  // layout of the other styles can rely on it.
  if (style != TableViewCellStyle::Default) {
    detailTextLabel_ = std::make_shared<Label>();
    switch (style) {
      case TableViewCellStyle::Value1:
        detailTextLabel_->setFont(Font::systemFont(17));
        detailTextLabel_->setTextColor(Color::fromRGB255(142, 142, 147));
        detailTextLabel_->setTextAlignment(TextAlignment::Right);
        break;
      case TableViewCellStyle::Value2:
        textLabel_->setFont(Font::systemFont(12));
        textLabel_->setTextColor(kTint);
        textLabel_->setTextAlignment(TextAlignment::Right);
        detailTextLabel_->setFont(Font::systemFont(12));
        break;
      default:
        detailTextLabel_->setFont(Font::systemFont(11));
        break;
    }
    contentView_->addSubview(detailTextLabel_);
  }
  // The separator belongs to the cell and not to the content view, so it keeps its length when
  // editing controls narrow the content.
  separator_ = std::make_shared<View>();
  separator_->setBackgroundColor(kSeparatorColor);
  separator_->setUserInteractionEnabled(false);
  addSubview(separator_);
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::setAccessoryType(TableViewCellAccessoryType t) {
  accessoryType_ = t;
  setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
  // Setting the same view again must not take it out and put it back on top of its siblings.
  if (accessoryView_ == v) return;
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(v);
  if (accessoryView_) addSubview(accessoryView_);
  setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> v) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(v);
  // Index 0 puts it behind everything, including a selected background that is already in place;
  // applySelectionLook counts on this order.
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

// Made on first request, hidden and not yet a subview; applySelectionLook inserts it when the row
// first needs it.
std::shared_ptr<View> TableViewCell::selectedBackgroundView() {
  if (!selectedBackgroundView_) {
    selectedBackgroundView_ = std::make_shared<View>(bounds());
    selectedBackgroundView_->setBackgroundColor(kSelectedColor);
    selectedBackgroundView_->setHidden(true);
  }
  return selectedBackgroundView_;
}

// On a selected row the new view shows at once. Passing null there brings back the default grey
// one, because applySelectionLook asks the getter for it.
void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(v);
  if (selectedBackgroundView_) selectedBackgroundView_->setHidden(true);
  applySelectionLook();
}

void TableViewCell::setSelected(bool s, bool animated) {
  if (s == selected_) return;
  selected_ = s;
  updateHighlightState();
  if (animated) {
    auto sb = selectedBackgroundView_;
    // Only the loss of the last reason for the look is faded. Selecting, or deselecting a row that
    // is still highlighted, goes straight to applySelectionLook.
    if (sb && !(selected_ || highlighted_)) {
      sb->setAlpha(1);
      std::weak_ptr<View> weak = sb;  // the animation is kept by the view itself
      View::animate(0.25, [sb] { sb->setAlpha(0); }, [this, weak](bool) {
        auto sb = weak.lock();
        if (!sb) return;
        // The row may have been selected again, or given another background, during the quarter
        // second, so the state is checked afresh before hiding. Alpha returns to 1 either way, or
        // the view would be invisible the next time it is shown.
        if (sb == selectedBackgroundView_ && !(selected_ || highlighted_)) sb->setHidden(true);
        sb->setAlpha(1);
      });
      return;
    }
  }
  applySelectionLook();
}

// Ending a highlight on a selected row leaves its look unchanged, since either flag alone keeps it
// on.
void TableViewCell::setHighlighted(bool h, bool animated) {
  if (h == highlighted_) return;
  highlighted_ = h;
  updateHighlightState();
  applySelectionLook();
}

// A selection style of None keeps this off whatever the flags say, though the flags themselves are
// still stored.
void TableViewCell::updateHighlightState() {
  bool on = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
  textLabel_->setHighlighted(on);
  if (detailTextLabel_) detailTextLabel_->setHighlighted(on);
  imageView_->setHighlighted(on);
  // The labels and image views a screen put in the content view show their
  // highlighted colours and images with the row, however deep they lie.
  std::function<void(View&)> walk = [&](View& v) {
    for (const auto& sub : v.subviews()) {
      if (auto* label = dynamic_cast<Label*>(sub.get())) label->setHighlighted(on);
      if (auto* image = dynamic_cast<ImageView*>(sub.get())) image->setHighlighted(on);
      walk(*sub);
    }
  };
  // Starts at the content view, so accessory, background and editing views keep their own state.
  walk(*contentView_);
}

void TableViewCell::applySelectionLook() {
  bool on = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
  // A row that was never selected or highlighted leaves here without creating a background view it
  // does not need.
  if (!on && !selectedBackgroundView_) return;
  auto sb = selectedBackgroundView();
  if (on && sb->superview() != this) {
    // The highlight goes above a background view, at index 1, or to the very back at 0 when there
    // is none; both are behind the content view.
    std::size_t index = backgroundView_ ? 1 : 0;
    insertSubview(sb, index);
  }
  sb->setHidden(!on);
  sb->setAlpha(1);
  setNeedsLayout();
}

void TableViewCell::setEditing(bool e, bool animated) {
  if (e == editing_) return;
  unsigned state = e ? TableViewCellStateShowingEditControlMask : TableViewCellStateDefaultMask;
  willTransitionToState(state);
  editing_ = e;
  // Leaving editing mode also closes an open delete confirmation.
  if (!e) showingDeleteConfirmation_ = false;
  setNeedsLayout();
  if (animated) {
    // Laying out inside the animation block is what makes the frame changes animate; the
    // setNeedsLayout before it is needed for layoutIfNeeded to do any work. didTransitionToState
    // does not wait for the animation's completion.
    View::animate(0.3, [this] { layoutIfNeeded(); });
  } else {
    layoutIfNeeded();
  }
  didTransitionToState(state);
}

void TableViewCell::setShowingDeleteConfirmation(bool b) {
  if (b == showingDeleteConfirmation_) return;
  // The bits combine: opening the confirmation on an editing row reports both masks, and closing
  // it outside editing reports 0.
  unsigned state = (editing_ ? TableViewCellStateShowingEditControlMask : 0u) |
                   (b ? TableViewCellStateShowingDeleteConfirmationMask : 0u);
  willTransitionToState(state);
  showingDeleteConfirmation_ = b;
  setNeedsLayout();
  layoutIfNeeded();
  didTransitionToState(state);
}

// An empty rectangle means the control is not shown. layoutSubviews repeats this frame instead of
// calling here, so the two must change together.
Rect TableViewCell::editControlRect() const {
  if (!editing_ || editingStyle_ == TableViewCellEditingStyle::None) return Rect();
  return Rect(0, 0, kEditControlWidth, bounds().height());
}

Rect TableViewCell::reorderControlRect() const {
  if (!editing_ || !showsReorderControl_) return Rect();
  return Rect(bounds().width() - kReorderControlWidth, 0, kReorderControlWidth, bounds().height());
}

Rect TableViewCell::deleteConfirmationRect() const {
  if (!showingDeleteConfirmation_) return Rect();
  return Rect(bounds().width() - kDeleteButtonWidth, 0, kDeleteButtonWidth, bounds().height());
}

void TableViewCell::setSeparator(TableViewCellSeparatorStyle style, const Color& color) {
  separatorStyle_ = style;
  separator_->setBackgroundColor(color);
  setNeedsLayout();
}

// Selection is cleared without animation so that no new fade follows the cell to its next row.
// Texts, images, accessories and the editing flag are left as they are, so whoever fills the cell
// again must set them.
void TableViewCell::prepareForReuse() {
  setSelected(false, false);
  setHighlighted(false, false);
  setShowingDeleteConfirmation(false);
  setAlpha(1);
}

// left and right start at the row's edges and move inward as controls claim space, so the order
// matters: editing controls, accessory, delete button, then content. A 320-point row with only a
// 13-point chevron puts it at 320 - 15 - 13 = 292, and the content view spans 0 to 292.
void TableViewCell::layoutSubviews() {
  Rect b = bounds();
  double w = b.width(), h = b.height();
  double left = 0, right = w;

  if (backgroundView_) backgroundView_->setFrame(b);
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);

  // Editing controls on the left and right.
  bool showEdit = editing_ && editingStyle_ != TableViewCellEditingStyle::None;
  if (showEdit) {
    if (!editControl_) editControl_ = std::make_shared<EditControl>();
    static_cast<EditControl&>(*editControl_).style = editingStyle_;
    editControl_->setFrame(Rect(0, 0, kEditControlWidth, h));
    editControl_->setNeedsDisplay();
    if (editControl_->superview() != this) addSubview(editControl_);
    left = kEditControlWidth;
  } else if (editControl_) {
    // The control is kept after removal and used again the next time editing starts.
    editControl_->removeFromSuperview();
  }
  bool showReorder = editing_ && showsReorderControl_;
  if (showReorder) {
    if (!reorderControl_) reorderControl_ = std::make_shared<ReorderControl>();
    reorderControl_->setFrame(reorderControlRect());
    if (reorderControl_->superview() != this) addSubview(reorderControl_);
    right = w - kReorderControlWidth;
  } else if (reorderControl_) {
    reorderControl_->removeFromSuperview();
  }

  // The accessory: a custom view, or the drawn indicator of the type.
  TableViewCellAccessoryType type = editing_ ? editingAccessoryType_ : accessoryType_;
  View* accessory = nullptr;
  if (accessoryView_ && !editing_) {
    accessory = accessoryView_.get();
    if (accessoryIndicator_) accessoryIndicator_->removeFromSuperview();
  } else if (type != TableViewCellAccessoryType::None) {
    // The cast holds because accessoryIndicator_ is only ever given an AccessoryIndicator, just
    // below.
    auto* current = static_cast<AccessoryIndicator*>(accessoryIndicator_.get());
    if (!current || current->type() != type) {
      if (accessoryIndicator_) accessoryIndicator_->removeFromSuperview();
      accessoryIndicator_ = std::make_shared<AccessoryIndicator>(type);
    }
    if (accessoryIndicator_->superview() != this) addSubview(accessoryIndicator_);
    accessory = accessoryIndicator_.get();
  } else if (accessoryIndicator_) {
    accessoryIndicator_->removeFromSuperview();
  }
  // While editing, accessory does not point to the custom view, so its visibility is settled here;
  // hidden rather than removed, it can come back afterwards.
  if (accessoryView_) accessoryView_->setHidden(editing_ || showingDeleteConfirmation_);
  // The reorder handle takes the accessory's place: with a handle showing, the accessory is hidden
  // and claims no width.
  if (accessory && !showReorder) {
    Size s = accessory->bounds().size;
    double x = right - kMargin - s.width;
    accessory->setFrame(Rect(x, std::round((h - s.height) / 2), s.width, s.height));
    // Set on each pass, because an earlier one with a reorder handle may have left the view
    // hidden.
    accessory->setHidden(showingDeleteConfirmation_);
    right = x;
  } else if (accessory) {
    accessory->setHidden(true);
  }

  if (showingDeleteConfirmation_) {
    if (!deleteButton_) {
      auto label = std::make_shared<Label>();
      label->setText("削除");
      label->setTextColor(Color::white());
      label->setTextAlignment(TextAlignment::Center);
      label->setBackgroundColor(Color::fromRGB255(255, 59, 48));
      deleteButton_ = label;
    }
    deleteButton_->setFrame(deleteConfirmationRect());
    if (deleteButton_->superview() != this) addSubview(deleteButton_);
    // The content stops at whichever is further left, the button or what already claimed the right
    // side.
    right = std::min(right, w - kDeleteButtonWidth);
  } else if (deleteButton_) {
    deleteButton_->removeFromSuperview();
  }

  contentView_->setFrame(Rect(left, 0, std::max(0.0, right - left), h));

  // The style's labels inside the content view.
  double cw = contentView_->bounds().width();
  double x = kMargin;
  if (auto img = imageView_->image()) {
    Size s = img->size();
    imageView_->setFrame(Rect(kMargin, std::round((h - s.height) / 2), s.width, s.height));
    imageView_->setHidden(false);
    // Text starts one margin after the image: a 29-point image gives 15 + 29 + 15 = 59.
    x = kMargin + s.width + kMargin;
  } else {
    imageView_->setHidden(true);
  }
  // With a content width of 292 and no image this is 292 - 15 - 15 = 262.
  double avail = std::max(0.0, cw - x - kMargin);
  const TextMetrics& tm = textMetrics();
  bool hasDetail = detailTextLabel_ && !detailTextLabel_->text().empty();
  switch (style_) {
    case TableViewCellStyle::Default:
      textLabel_->setFrame(Rect(x, 0, avail, h));
      break;
    case TableViewCellStyle::Subtitle: {
      // A label of several lines takes the height its text needs at the width.
      auto height = [&](const Label& label) {
        if (label.numberOfLines() == 1) return tm.lineHeight(label.font());
        return std::min(h, std::max(tm.lineHeight(label.font()), label.sizeThatFits(Size(avail, 0)).height));
      };
      double th = height(*textLabel_);
      double dh = hasDetail ? height(*detailTextLabel_) : 0;
      // The two labels are centred as one block: heights of 20 and 14 in a 44-point row give a top
      // of 5, with the detail at 25. Without detail text dh is 0 and the title is centred alone.
      double top = std::round((h - th - dh) / 2);
      textLabel_->setFrame(Rect(x, top, avail, th));
      detailTextLabel_->setFrame(Rect(x, top + th, avail, dh));
      break;
    }
    case TableViewCellStyle::Value1: {
      // The detail text is measured first and wins the space. With x at 15, avail 262 and a
      // 60-point detail, it starts at 217 and the title gets 262 - 60 - 8 = 194; the 8-point gap
      // is dropped when there is no detail.
      double dw = hasDetail ? std::min(avail, tm.lineWidth(detailTextLabel_->text(), detailTextLabel_->font())) : 0;
      detailTextLabel_->setFrame(Rect(x + avail - dw, 0, dw, h));
      textLabel_->setFrame(Rect(x, 0, std::max(0.0, avail - dw - (dw > 0 ? 8 : 0)), h));
      break;
    }
    case TableViewCellStyle::Value2: {
      // The title column has a fixed width, so details line up from row to row: with x at 15 they
      // start at 15 + 67 + 6 = 88.
      double tw = std::min(avail, 67.0);
      textLabel_->setFrame(Rect(x, 0, tw, h));
      detailTextLabel_->setFrame(Rect(x + tw + 6, 0, std::max(0.0, avail - tw - 6), h));
      break;
    }
  }

  double hair = Screen::mainScreen().hairline();
  separator_->setHidden(separatorStyle_ == TableViewCellSeparatorStyle::None);
  // Measured against the whole row and placed inside its bottom edge; insets of 15 and 0 in a
  // 320-point row leave a 305-point line.
  separator_->setFrame(Rect(separatorInset_.left, h - hair, std::max(0.0, w - separatorInset_.left - separatorInset_.right), hair));
  // Controls added during this pass lie above the separator and would cover it otherwise.
  bringSubviewToFront(separator_.get());
}

void TableViewCell::drawRect(GraphicsContext&, const Rect&) {}

}  // namespace ui

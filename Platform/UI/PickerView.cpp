/*
 * Shows columns of scrolling rows, each column resting with a row in the middle. A new data source
 * or delegate only marks the picker stale; the next layout, or a call that needs the wheels, runs
 * build(), which makes the wheels, sizes them and then has them fetch their rows. After that,
 * offset changes refill a wheel's rows, and the end of a drag, glide or animated scroll leads to
 * settle(), which records a new row and reports it through wheelDidSettle(). Wheels point back to
 * the picker with a raw pointer, cleared before the picker drops them.
 */
#include "UI/PickerView.h"

#include <algorithm>
#include <cmath>

#include "UI/GraphicsContext.h"

namespace ui {

// One component: a scroll view whose rows rest centred. Its content is the
// rows; the top and bottom insets let the first and last rows reach the middle.
class PickerView::Wheel final : public ScrollView, private ScrollViewDelegate {
 public:
  Wheel(PickerView* picker, int component) : picker_(picker), component_(component) {
    setShowsVerticalScrollIndicator(false);
    setAlwaysBounceVertical(true);
    setClipsToBounds(true);
    ScrollView::setDelegate(this);
  }

  int component() const { return component_; }
  int rows = 0;
  double rowHeight = kDefaultRowHeight;
  int selected = 0;
  std::map<int, std::shared_ptr<View>> visible;
  std::vector<std::shared_ptr<View>> pool;

  // Puts the row views in the pool first, so layoutRows() asks the delegate for every row in sight
  // again instead of keeping old ones.
  void reload() {
    for (auto& [r, v] : visible) {
      v->removeFromSuperview();
      pool.push_back(v);
    }
    visible.clear();
    PickerView& p = *picker_;
    rows = p.dataSource_ ? std::max(0, p.dataSource_->pickerViewNumberOfRowsInComponent(p, component_)) : 0;
    double h = p.delegate_ ? p.delegate_->pickerViewRowHeightForComponent(p, component_) : 0;
    rowHeight = h > 0 ? h : kDefaultRowHeight;
    updateGeometry();
    // Keeps the selection where it still fits: row 9 becomes 4 when five rows are left. With no
    // rows it is -1, which a later reload with rows clamps to 0.
    selected = rows == 0 ? -1 : std::clamp(selected, 0, rows - 1);
    if (selected >= 0) setContentOffset(Point(0, offsetForRow(selected)));
    // Needed even after the offset is set, since the offset may be the same as before while the
    // rows are new.
    layoutRows();
  }

  void updateGeometry() {
    // With a height of 216 and rows of 32 the pad is 92, so row 0 is centred at offset -92 and row
    // 3 at 96 - 92 = 4.
    double pad = std::max(0.0, (bounds().height() - rowHeight) / 2);
    setContentInset(EdgeInsets(pad, 0, pad, 0));
    setContentSize(Size(bounds().width(), rows * rowHeight));
  }

  double offsetForRow(int row) const { return row * rowHeight - contentInset().top; }
  int rowAtOffset(double y) const {
    if (rows == 0) return -1;
    // The nearest row wins: with a pad of 92 and rows of 32, offset 10 gives 102 / 32 = 3.19, row
    // 3. The clamp covers offsets bounced past either end.
    return std::clamp(static_cast<int>(std::lround((y + contentInset().top) / rowHeight)), 0, rows - 1);
  }

  void layoutRows() {
    if (!picker_) return;
    PickerView& p = *picker_;
    double top = contentOffset().y, bottom = top + bounds().height();
    // At offset -92 with a height of 216 the span is -92 to 124, giving rows 0 to 4. With no rows,
    // last is -1, so the first loop retires whatever is left and the second does nothing.
    int first = std::max(0, static_cast<int>(std::floor(top / rowHeight)));
    int last = std::min(rows - 1, static_cast<int>(std::ceil(bottom / rowHeight)));
    for (auto it = visible.begin(); it != visible.end();) {
      if (it->first < first || it->first > last) {
        it->second->removeFromSuperview();
        pool.push_back(it->second);
        it = visible.erase(it);
      } else {
        ++it;
      }
    }
    for (int r = first; r <= last; ++r) {
      if (visible.count(r)) continue;
      std::shared_ptr<View> reuse;
      if (!pool.empty()) {
        reuse = pool.back();
        pool.pop_back();
      }
      std::shared_ptr<View> v = p.delegate_ ? p.delegate_->pickerViewViewForRow(p, r, component_, reuse) : nullptr;
      if (!v) {
        // The pooled view may be a custom one from the delegate; only a Label can take a title, so
        // anything else is dropped for a new one.
        auto label = std::dynamic_pointer_cast<Label>(reuse);
        if (!label) label = std::make_shared<Label>();
        label->setTextAlignment(TextAlignment::Center);
        label->setFont(Font::systemFont(21));
        auto title = p.delegate_ ? p.delegate_->pickerViewTitleForRow(p, r, component_) : std::nullopt;
        label->setText(title.value_or("?"));
        v = label;
      }
      v->setFrame(Rect(0, r * rowHeight, bounds().width(), rowHeight));
      // Touches then land on the wheel itself, whose touchesEnded() works out the row.
      v->setUserInteractionEnabled(false);
      addSubview(v);
      visible[r] = v;
    }
  }

  void contentOffsetDidChange() override { layoutRows(); }

  // --- Its own scrolling ---
  void scrollViewWillEndDragging(ScrollView&, Point, Point* target) override {
    // Moving the target makes the glide end on a row, rather than stopping between two and
    // jumping.
    int row = rowAtOffset(target->y);
    if (row >= 0) target->y = offsetForRow(row);
  }
  void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
    if (!decelerate) settle();
  }
  void scrollViewDidEndDecelerating(ScrollView&) override {
    // If a finger is on the wheel again, settling waits for that touch to end.
    if (!isTracking()) settle();
  }

  void settle() {
    int row = rowAtOffset(contentOffset().y);
    if (row < 0) return;
    if (contentOffset().y != offsetForRow(row)) setContentOffset(Point(0, offsetForRow(row)));
    if (row != selected) {
      // Recorded before the report, so a delegate that asks for the selected row gets the new one.
      // Settling again on the same row reports nothing.
      selected = row;
      if (picker_) picker_->wheelDidSettle(component_);
    }
  }

  // A tap on a row above or below the middle turns the wheel to it.
  void touchesEnded(const TouchSet& touches, const Event&) override {
    if (touches.empty() || rows == 0) return;
    if (contentOffset().y != offsetForRow(rowAtOffset(contentOffset().y))) {
      settle();  // a touch stopped the wheel between two rows
      return;
    }
    Point p = touches.front()->locationInView(this);
    int row = std::clamp(static_cast<int>(std::floor(p.y / rowHeight)), 0, rows - 1);
    if (row == selected) return;
    // The selection is left alone here; settle() changes and reports it when the animation ends.
    setContentOffset(Point(0, offsetForRow(row)), true);
  }
  void scrollViewDidEndScrollingAnimation(ScrollView&) override { settle(); }

  PickerView* picker_;
  int component_;
};

PickerView::PickerView() : PickerView(Rect(0, 0, 320, kDefaultHeight)) {}

PickerView::PickerView(const Rect& frame) : View(frame) {
  setBackgroundColor(Color::white());
  setClipsToBounds(true);
}

PickerView::~PickerView() {
  // Wheels are shared and may outlive the picker; layoutRows() and settle() check for this null.
  for (auto& w : wheels_) w->picker_ = nullptr;
}

void PickerView::setDataSource(PickerViewDataSource* ds) {
  dataSource_ = ds;
  built_ = false;
  setNeedsLayout();
}

void PickerView::setDelegate(PickerViewDelegate* d) {
  delegate_ = d;
  built_ = false;
  setNeedsLayout();
}

void PickerView::setShowsSelectionIndicator(bool b) {
  showsSelectionIndicator_ = b;
  setNeedsDisplay();
}

void PickerView::build() {
  // Set before the data source and delegate are called, so a selectRow() from inside them does not
  // start a second build.
  built_ = true;
  int n = dataSource_ ? std::max(0, dataSource_->numberOfComponentsInPickerView(*this)) : 0;
  std::vector<int> keep;
  // Selections carry over by component index, and reload() clamps them to the new row counts.
  for (auto& w : wheels_) keep.push_back(w->selected);
  for (auto& w : wheels_) {
    w->picker_ = nullptr;
    w->removeFromSuperview();
  }
  wheels_.clear();
  for (int c = 0; c < n; ++c) {
    auto w = std::make_shared<Wheel>(this, c);
    if (c < static_cast<int>(keep.size())) w->selected = keep[c];
    wheels_.push_back(w);
    addSubview(w);
  }
  // Must come before the reloads, which take the row width and the centring pad from each wheel's
  // bounds.
  layoutWheels();
  for (auto& w : wheels_) w->reload();
}

void PickerView::layoutWheels() {
  int n = numberOfComponents();
  if (n == 0) return;
  double total = bounds().width();
  std::vector<double> widths(n, 0);
  double fixed = 0;
  int flexible = 0;
  for (int c = 0; c < n; ++c) {
    widths[c] = delegate_ ? delegate_->pickerViewWidthForComponent(*this, c) : 0;
    if (widths[c] > 0) {
      fixed += widths[c];
    } else {
      ++flexible;
    }
  }
  // Components without a width split what is left: 320 wide with one fixed at 100 and two others
  // gives 110 each.
  double share = flexible ? std::max(0.0, total - fixed) / flexible : 0;
  // Components narrower than the picker sit centred together.
  double used = fixed + share * flexible;
  double x = std::max(0.0, (total - used) / 2);
  for (int c = 0; c < n; ++c) {
    double w = widths[c] > 0 ? widths[c] : share;
    wheels_[c]->setFrame(Rect(x, 0, w, bounds().height()));
    wheels_[c]->updateGeometry();
    x += w;
  }
}

void PickerView::layoutSubviews() {
  if (!built_) {
    build();
    return;
  }
  layoutWheels();
  for (auto& w : wheels_) {
    // A new height changes the pad, so the same row needs another offset: from 216 to 180 high,
    // with rows of 32, row 3 moves from 4 to 22.
    if (w->selected >= 0) w->setContentOffset(Point(0, w->offsetForRow(w->selected)));
    w->layoutRows();
  }
}

int PickerView::numberOfRowsInComponent(int component) const {
  if (component < 0 || component >= numberOfComponents()) return 0;
  return wheels_[component]->rows;
}

Size PickerView::rowSizeForComponent(int component) const {
  if (component < 0 || component >= numberOfComponents()) return Size();
  return Size(wheels_[component]->bounds().width(), wheels_[component]->rowHeight);
}

void PickerView::reloadAllComponents() { build(); }

void PickerView::reloadComponent(int component) {
  if (!built_) build();
  if (component < 0 || component >= numberOfComponents()) return;
  wheels_[component]->reload();
}

void PickerView::selectRow(int row, int component, bool animated) {
  if (!built_) build();
  if (component < 0 || component >= numberOfComponents()) return;
  Wheel& w = *wheels_[component];
  if (w.rows == 0) return;
  row = std::clamp(row, 0, w.rows - 1);
  // Set before scrolling, so settle() finds the row unchanged at the end and the delegate is not
  // told.
  w.selected = row;
  w.setContentOffset(Point(0, w.offsetForRow(row)), animated);
}

int PickerView::selectedRowInComponent(int component) const {
  if (component < 0 || component >= numberOfComponents()) return -1;
  return wheels_[component]->selected;
}

View* PickerView::viewForRow(int row, int component) const {
  if (component < 0 || component >= numberOfComponents()) return nullptr;
  auto it = wheels_[component]->visible.find(row);
  return it == wheels_[component]->visible.end() ? nullptr : it->second.get();
}

ScrollView* PickerView::wheel(int component) const {
  if (component < 0 || component >= numberOfComponents()) return nullptr;
  return wheels_[component].get();
}

void PickerView::wheelDidSettle(int component) {
  if (delegate_) delegate_->pickerViewDidSelectRow(*this, wheels_[component]->selected, component);
}

void PickerView::drawRect(GraphicsContext& ctx, const Rect&) {
  if (!showsSelectionIndicator_) return;
  double rh = wheels_.empty() ? kDefaultRowHeight : wheels_[0]->rowHeight;
  // For a height of 216 and rows of 32 the lines fall at 92 and 124, around the centred row.
  double top = std::round((bounds().height() - rh) / 2);
  double hair = Screen::mainScreen().hairline();
  ctx.setFillColor(Color::fromRGB255(200, 199, 204));
  ctx.fillRect(Rect(0, top, bounds().width(), hair));
  ctx.fillRect(Rect(0, top + rh, bounds().width(), hair));
}

}  // namespace ui

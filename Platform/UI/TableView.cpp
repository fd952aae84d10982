/*
 * Shows a data source's sections and rows as a scrolling list, with cells for the rows on screen.
 * reloadData reads counts, titles and heights, rebuildLayout turns them into y positions in
 * sections_, and layoutCells matches visible_ to the scroll offset. Scrolling repeats just that
 * last step. Row changes queue in pending_ until the outermost endUpdates, when applyUpdates
 * carries surviving cells to their new index paths. Touches drive selection, deletion and
 * reordering. The data source must change its data before reporting an update, because the new
 * counts are read from it then.
 */
#include "UI/TableView.h"

#include <algorithm>
#include <cmath>

#include "Base/Check.h"
#include "Base/Log.h"
#include "UI/GraphicsContext.h"

namespace ui {

namespace {
constexpr double kRowAnimationDuration = 0.3;
constexpr double kIndexWidth = 15;
// Leftward travel a swipe has to exceed, and also the limit on its vertical drift, so a steep drag
// is not taken for a swipe.
constexpr double kSwipeDistance = 30;
const Color kPlainHeaderColor = Color::fromRGB255(247, 247, 247);
const Color kGroupedBackground = Color::fromRGB255(239, 239, 244);
const Color kGroupedTitleColor = Color::fromRGB255(109, 109, 114);
const Color kIndexDefaultColor = Color::fromRGB255(0, 122, 255);

// A linear search, because the lists passed in keep the order of the update calls and are not
// sorted.
bool containsPath(const std::vector<IndexPath>& v, IndexPath p) { return std::find(v.begin(), v.end(), p) != v.end(); }
}  // namespace

// The section index down the right edge: tapping or sliding over a title
// brings its section to the top.
class TableView::IndexView final : public View {
 public:
  explicit IndexView(TableView* table) : table_(table) {}
  std::vector<std::string> titles;
  Color color = kIndexDefaultColor;

  void drawRect(GraphicsContext& ctx, const Rect&) override {
    if (titles.empty()) return;
    double h = titleHeight();
    // Centres the block of titles vertically. jump repeats this arithmetic to find the title under
    // a finger, so the two must change together.
    double top = (bounds().height() - h * titles.size()) / 2;
    TextStyle style;
    style.font = Font::boldSystemFont(11);
    style.color = color;
    style.alignment = TextAlignment::Center;
    for (std::size_t i = 0; i < titles.size(); ++i) {
      ctx.drawText(titles[i], Rect(0, top + h * i, bounds().width(), h), style);
    }
  }
  void touchesBegan(const TouchSet& touches, const Event&) override { jump(touches); }
  void touchesMoved(const TouchSet& touches, const Event&) override { jump(touches); }
  void touchesEnded(const TouchSet&, const Event&) override {}
  void touchesCancelled(const TouchSet&, const Event&) override {}

 private:
  // Gives a title at most 14 points and less when they would not fit: 40 titles in 400 points get
  // 10 each.
  double titleHeight() const {
    if (titles.empty()) return 0;
    return std::min(14.0, bounds().height() / titles.size());
  }
  void jump(const TouchSet& touches) {
    if (touches.empty() || titles.empty() || !table_->dataSource()) return;
    Point p = touches.front()->locationInView(this);
    double h = titleHeight();
    double top = (bounds().height() - h * titles.size()) / 2;
    // With 26 titles in 480 points, h is 14 and top is 58, so a touch at y 100 gives (100 - 58) /
    // 14 = 3, the fourth title. Touches above or below the block are clamped to the first or last
    // title.
    int i = std::clamp(static_cast<int>(std::floor((p.y - top) / h)), 0, static_cast<int>(titles.size()) - 1);
    // Titles need not match sections one to one, so the data source maps one to the other. An
    // answer outside the existing sections is ignored.
    int section = table_->dataSource()->tableViewSectionForSectionIndexTitle(*table_, titles[i], i);
    if (section < 0 || section >= table_->numberOfSections()) return;
    Rect r = table_->rectForSection(section);
    // Limited to the maximum offset so the last sections stop at the end of the content. The
    // minimum is applied afterwards and therefore wins if the two limits conflict.
    Point o(table_->contentOffset().x, std::min(r.y(), table_->maximumContentOffset().y));
    table_->setContentOffset(Point(o.x, std::max(o.y, table_->minimumContentOffset().y)));
  }
  // Not owned. The table holds this view in indexView_.
  TableView* table_;
};

// The header and footer heights set here are defaults, used when the delegate is absent or answers
// a negative height.
TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Grouped ? 28 : 22),
      sectionFooterHeight_(style == TableViewStyle::Grouped ? 10 : 22) {
  setAlwaysBounceVertical(true);
  setBackgroundColor(style == TableViewStyle::Grouped ? kGroupedBackground : Color::white());
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* ds) {
  dataSource_ = ds;
  if (!ds) {
    // Without a data source nothing it made stays on screen.
    for (auto& [ip, cell] : visible_) recycle(cell);
    visible_.clear();
    dropHeadersAndFooters();
    sections_.clear();
    selected_.clear();
  }
  // Marks the table unloaded, so the next layout pass runs reloadData. With a new non-null source
  // the old cells stay up until that reload recycles them.
  loaded_ = false;
  setNeedsLayout();
}

// The same object also becomes the scroll view's delegate. Heights and header views come from it,
// so a table that is already loaded has to be read again.
void TableView::setDelegate(TableViewDelegate* d) {
  tableDelegate_ = d;
  ScrollView::setDelegate(d);
  if (loaded_) reloadData();
}

// Before the first load, storing the value is enough because the load will read it. Afterwards a
// full reload is needed to move the rows, and that also clears the selection.
void TableView::setRowHeight(double h) {
  rowHeight_ = h;
  if (loaded_) reloadData();
}
void TableView::setSectionHeaderHeight(double h) {
  sectionHeaderHeight_ = h;
  if (loaded_) reloadData();
}
void TableView::setSectionFooterHeight(double h) {
  sectionFooterHeight_ = h;
  if (loaded_) reloadData();
}

// The view's height is taken from its bounds in rebuildLayout, so it should be sized before it is
// passed in. A later change of height moves the rows only after another layout rebuild.
void TableView::setTableHeaderView(std::shared_ptr<View> v) {
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(v);
  if (tableHeaderView_) addSubview(tableHeaderView_);
  if (loaded_) reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(v);
  if (tableFooterView_) addSubview(tableFooterView_);
  if (loaded_) reloadData();
}

void TableView::setBackgroundView(std::shared_ptr<View> v) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(v);
  if (backgroundView_) {
    // Touches must reach the table and not the backdrop. Position 0 puts it behind the cells, and
    // layoutCells counts on that when it inserts cells at index 1.
    backgroundView_->setUserInteractionEnabled(false);
    insertSubview(backgroundView_, 0);
  }
  setNeedsLayout();
}

// Updates the cells on screen. Cells that come later receive the stored style in configureCell.
void TableView::setSeparatorStyle(TableViewCellSeparatorStyle s) {
  separatorStyle_ = s;
  for (auto& [ip, cell] : visible_) cell->setSeparator(s, separatorColor_);
}

void TableView::setSeparatorColor(const Color& c) {
  separatorColor_ = c;
  for (auto& [ip, cell] : visible_) cell->setSeparator(separatorStyle_, c);
}

void TableView::setSeparatorInset(EdgeInsets e) {
  separatorInset_ = e;
  for (auto& [ip, cell] : visible_) cell->setSeparatorInset(e);
}

// Goes through updateIndexView, which asks the data source for the titles again as well as
// applying the colour.
void TableView::setSectionIndexColor(std::optional<Color> c) {
  indexColor_ = c;
  updateIndexView();
}

void TableView::setSectionIndexBackgroundColor(std::optional<Color> c) {
  indexBackground_ = c;
  updateIndexView();
}

// --- Layout model ---

double TableView::rowHeightAt(IndexPath ip) {
  double h = tableDelegate_ ? tableDelegate_->tableViewHeightForRowAtIndexPath(*this, ip) : kTableViewAutomaticDimension;
  return h < 0 ? rowHeight_ : h;
}

// Walks the sections once with a running y. In a plain table without a delegate or table header, a
// titled section of three 44-point rows gets headerTop 0, rowsTop 22 and rowTops 22, 66, 110, 154.
// With no footer title the footer takes 0, so the next section starts at 154.
void TableView::rebuildLayout() {
  sections_.clear();
  if (!dataSource_) {
    setContentSize(Size(bounds().width(), 0));
    return;
  }
  int n = std::max(0, dataSource_->numberOfSectionsInTableView(*this));
  double y = tableHeaderView_ ? tableHeaderView_->bounds().height() : 0;
  sections_.resize(n);
  for (int s = 0; s < n; ++s) {
    Section& sec = sections_[s];
    sec.headerTitle = dataSource_->tableViewTitleForHeaderInSection(*this, s);
    sec.footerTitle = dataSource_->tableViewTitleForFooterInSection(*this, s);
    double hh = tableDelegate_ ? tableDelegate_->tableViewHeightForHeaderInSection(*this, s) : kTableViewAutomaticDimension;
    if (hh < 0) {
      // The view is requested here just to learn whether there is one. makeHeaderFooter asks again
      // when the section needs it on screen.
      bool hasView = tableDelegate_ && tableDelegate_->tableViewViewForHeaderInSection(*this, s);
      // A plain section with neither title nor view gets no header space, while a grouped one
      // keeps its gap.
      hh = (style_ == TableViewStyle::Grouped || sec.headerTitle || hasView) ? sectionHeaderHeight_ : 0;
      // A grouped caption needs more room than the bare gap: the default 28 becomes 38, while a
      // larger configured height is kept.
      if (style_ == TableViewStyle::Grouped && sec.headerTitle) hh = std::max(hh, 38.0);
    }
    double fh = tableDelegate_ ? tableDelegate_->tableViewHeightForFooterInSection(*this, s) : kTableViewAutomaticDimension;
    if (fh < 0) {
      bool hasView = tableDelegate_ && tableDelegate_->tableViewViewForFooterInSection(*this, s);
      fh = (style_ == TableViewStyle::Grouped || sec.footerTitle || hasView) ? sectionFooterHeight_ : 0;
    }
    sec.headerTop = y;
    sec.headerHeight = hh;
    y += hh;
    sec.rowsTop = y;
    int rows = std::max(0, dataSource_->tableViewNumberOfRowsInSection(*this, s));
    // One entry more than there are rows. The extra one holds the end of the last row, so a row's
    // height is the difference between two neighbours, even for the last.
    sec.rowTops.resize(rows + 1);
    for (int r = 0; r < rows; ++r) {
      sec.rowTops[r] = y;
      y += rowHeightAt(IndexPath(s, r));
    }
    sec.rowTops[rows] = y;
    sec.footerHeight = fh;
    y += fh;
  }
  if (tableFooterView_) y += tableFooterView_->bounds().height();
  setContentSize(Size(bounds().width(), y));
}

// Answers from the last built layout and not from the data source. Between a data change and the
// next rebuildLayout this is still the old count, which reloadSections uses to queue the old rows
// for deletion.
int TableView::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return sections_[section].rows();
}

Rect TableView::rectForSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return Rect();
  const Section& s = sections_[section];
  return Rect(0, s.headerTop, bounds().width(), s.bottom() - s.headerTop);
}

// A path outside the layout gives an empty rectangle. scrollToRowAtIndexPath and
// selectRowAtIndexPath use that as their test for a missing row.
Rect TableView::rectForRowAtIndexPath(IndexPath ip) const {
  if (ip.section < 0 || ip.section >= numberOfSections()) return Rect();
  const Section& s = sections_[ip.section];
  if (ip.row < 0 || ip.row >= s.rows()) return Rect();
  return Rect(0, s.rowTops[ip.row], bounds().width(), s.rowTops[ip.row + 1] - s.rowTops[ip.row]);
}

Rect TableView::rectForHeaderInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return Rect();
  return Rect(0, sections_[section].headerTop, bounds().width(), sections_[section].headerHeight);
}

Rect TableView::rectForFooterInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return Rect();
  return Rect(0, sections_[section].rowsBottom(), bounds().width(), sections_[section].footerHeight);
}

// Finds the row by the first top greater than y. With tops 22, 66, 110, 154 and y 70, that is 110
// at position 2, so the row is 1. A y of exactly 66 also gives row 1: a shared edge belongs to the
// lower row. Headers, footers and gaps give no row.
std::optional<IndexPath> TableView::rowAtContentY(double y) const {
  for (int s = 0; s < numberOfSections(); ++s) {
    const Section& sec = sections_[s];
    if (sec.rows() == 0 || y < sec.rowsTop || y >= sec.rowsBottom()) continue;
    auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), y);
    int r = static_cast<int>(it - sec.rowTops.begin()) - 1;
    if (r >= 0 && r < sec.rows()) return IndexPath(s, r);
  }
  return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
  if (p.x < 0 || p.x >= bounds().width()) return std::nullopt;
  return rowAtContentY(p.y);
}

// --- Cells ---

// --- Reusable headers and footers ---

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<View>()),
      textLabel_(std::make_shared<Label>()) {
  addSubview(contentView_);
  contentView_->addSubview(textLabel_);
}

void TableViewHeaderFooterView::layoutSubviews() {
  contentView_->setFrame(bounds());
  // Leaves 15 points at each side. The clamp keeps the width from going negative in views narrower
  // than 30.
  textLabel_->setFrame(Rect(15, 0, std::max(0.0, bounds().width() - 30), bounds().height()));
}

// Hands out the most recently recycled cell and removes it from the pool, so one cell cannot serve
// two rows. Null tells the data source to create a new one.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto it = pool_.find(identifier);
  if (it == pool_.end() || it->second.empty()) return nullptr;
  auto cell = it->second.back();
  it->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

std::size_t TableView::reusePoolSize() const {
  std::size_t n = 0;
  for (auto& [id, cells] : pool_) n += cells.size();
  return n;
}

// The highlight is cleared because a cell can scroll away under a finger. A cell without an
// identifier is not pooled. Selection is left alone here, since configureCell sets it again for
// the next row.
void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
  cell->removeFromSuperview();
  cell->setHighlighted(false);
  if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath ip) const {
  auto it = visible_.find(ip);
  return it == visible_.end() ? nullptr : it->second;
}

// visible_ is ordered by index path, so the cells come out from top to bottom.
std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> out;
  for (auto& [ip, cell] : visible_) out.push_back(cell);
  return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> out;
  for (auto& [ip, cell] : visible_) out.push_back(ip);
  return out;
}

// Compares addresses, so it answers just for cells now in visible_. animateOut relies on this to
// tell whether a departing cell is in use again.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (auto& [ip, c] : visible_) {
    if (c.get() == &cell) return ip;
  }
  return std::nullopt;
}

// Null when the section has no header view in place, which includes a section scrolled off screen.
View* TableView::headerViewForSection(int section) const {
  auto it = headers_.find(section);
  return it == headers_.end() ? nullptr : it->second.get();
}

// A pooled cell still carries the state of its former row, so the table's settings are applied
// afresh. Reading the selection from selected_ is what lets a selected row scroll away and come
// back selected.
void TableView::configureCell(TableViewCell& cell, IndexPath ip) {
  cell.table_ = this;
  cell.setSeparator(separatorStyle_, separatorColor_);
  cell.setSeparatorInset(separatorInset_);
  bool canEdit = dataSource_->tableViewCanEditRowAtIndexPath(*this, ip);
  TableViewCellEditingStyle style = TableViewCellEditingStyle::None;
  // The data source decides first. The delegate is asked for a style just for editable rows, and
  // without a delegate an editable row can be deleted.
  if (canEdit) {
    style = tableDelegate_ ? tableDelegate_->tableViewEditingStyleForRowAtIndexPath(*this, ip)
                           : TableViewCellEditingStyle::Delete;
  }
  cell.setEditingStyle(style);
  cell.setShowsReorderControl(editing_ && dataSource_->tableViewCanMoveRowAtIndexPath(*this, ip));
  cell.setEditing(editing_, false);
  cell.setSelected(selected_.count(ip) > 0, false);
}

std::shared_ptr<TableViewCell> TableView::makeCell(IndexPath ip) {
  auto cell = dataSource_->tableViewCellForRowAtIndexPath(*this, ip);
  if (!cell) {
    // A data source that answers nothing still gets a row rather than a hole.
    base::Log::debug() << "table: no cell for row " + std::to_string(ip.row) + " of section " + std::to_string(ip.section);
    cell = std::make_shared<TableViewCell>();
  }
  configureCell(*cell, ip);
  return cell;
}

// Brings the subviews in line with the scroll offset in a fixed order: find the needed rows,
// recycle the others, place or create cells, then set headers, index and table header and footer.
// It works from sections_, so rebuildLayout must have run first after a data change.
void TableView::layoutCells(bool animated) {
  if (!loaded_ || !dataSource_) return;
  // Keeps contentOffsetDidChange from starting a second layout while visible_ is being changed.
  // The flag is cleared at the end, so a return added in between would stop scrolling from
  // updating the cells.
  inLayout_ = true;
  double width = bounds().width() - (indexView_ ? kIndexWidth : 0);
  double top = contentOffset().y, bottom = top + bounds().height();
  std::vector<IndexPath> needed;
  for (int s = 0; s < numberOfSections(); ++s) {
    const Section& sec = sections_[s];
    if (sec.rows() == 0 || sec.rowsBottom() <= top || sec.rowsTop >= bottom) continue;
    // Jumps to the first row that reaches into view without walking the rows above it. With tops
    // 22, 66, 110, 154 and an offset of 70, the search lands on position 2 and r becomes 1. If the
    // section starts below the top edge, r is 0.
    auto first = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), top);
    int r = std::max(0, static_cast<int>(first - sec.rowTops.begin()) - 1);
    for (; r < sec.rows() && sec.rowTops[r] < bottom; ++r) {
      if (sec.rowTops[r + 1] > top) needed.emplace_back(s, r);
    }
  }
  for (auto it = visible_.begin(); it != visible_.end();) {
    // The binary search works because needed is filled in section and row order. The row being
    // dragged is kept even when its place has scrolled off, since the finger still holds its cell.
    bool keep = std::binary_search(needed.begin(), needed.end(), it->first) || it->first == reorderRow_;
    if (keep) {
      ++it;
    } else {
      recycle(it->second);
      it = visible_.erase(it);
    }
  }
  for (IndexPath ip : needed) {
    Rect frame = rectForRowAtIndexPath(ip);
    frame.size.width = width;
    auto it = visible_.find(ip);
    if (it != visible_.end()) {
      auto& cell = it->second;
      // The dragged cell follows the finger, and placing it here would snap it back to its row.
      if (cell == reorderCell_) continue;
      if (cell->frame() != frame) {
        if (animated) {
          // Applies to cells that were already showing, so surviving rows slide after an update.
          // New cells are put in place directly, and applyUpdates animates them in where needed.
          View::animate(kRowAnimationDuration, [&] { cell->setFrame(frame); });
        } else {
          cell->setFrame(frame);
        }
      }
      continue;
    }
    auto cell = makeCell(ip);
    cell->setFrame(frame);
    visible_[ip] = cell;
    // Puts new cells above the backdrop but beneath the other subviews, so they do not cover
    // headers or the index.
    std::size_t index = backgroundView_ ? 1 : 0;
    insertSubview(cell, index);
    cell->layoutIfNeeded();
    // Called after the cell has its frame and its own layout, so what the delegate changes here is
    // not overwritten by this pass.
    if (tableDelegate_) tableDelegate_->tableViewWillDisplayCell(*this, *cell, ip);
  }
  layoutHeaders();
  if (indexView_) {
    // Its y follows the offset so the index stands still while rows scroll. It is raised after
    // layoutHeaders, which brings headers to the front and would otherwise cover it.
    indexView_->setFrame(Rect(bounds().width() - kIndexWidth, contentOffset().y, kIndexWidth, bounds().height()));
    bringSubviewToFront(indexView_.get());
  }
  if (backgroundView_) backgroundView_->setFrame(bounds());
  if (tableHeaderView_) {
    tableHeaderView_->setFrame(Rect(0, 0, bounds().width(), tableHeaderView_->bounds().height()));
  }
  if (tableFooterView_) {
    // Sits below the last section, or directly under the table header when there are no sections.
    double y = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->bounds().height() : 0) : sections_.back().bottom();
    tableFooterView_->setFrame(Rect(0, y, bounds().width(), tableFooterView_->bounds().height()));
  }
  inLayout_ = false;
}

// The delegate's view comes first, then a built-in one when the data source gave a title. With
// neither, the result is null and any reserved space stays empty.
std::shared_ptr<View> TableView::makeHeaderFooter(int section, bool header) {
  std::shared_ptr<View> v;
  if (tableDelegate_) {
    v = header ? tableDelegate_->tableViewViewForHeaderInSection(*this, section)
               : tableDelegate_->tableViewViewForFooterInSection(*this, section);
  }
  if (v) return v;
  const Section& s = base::checkedAt(sections_, static_cast<std::size_t>(section));
  const auto& title = header ? s.headerTitle : s.footerTitle;
  if (!title) return nullptr;
  // The table's own header: a tinted bar with the title (plain), or a grey
  // caption above the group (grouped).
  auto box = std::make_shared<View>();
  auto label = std::make_shared<Label>();
  label->setText(*title);
  if (style_ == TableViewStyle::Plain) {
    box->setBackgroundColor(kPlainHeaderColor);
    label->setFont(Font::boldSystemFont(header ? 14 : 12));
  } else {
    label->setFont(Font::systemFont(header ? 14 : 12));
    label->setTextColor(kGroupedTitleColor);
  }
  // Tag 1 is how layoutHeaders finds the label to position. A delegate's view containing a Label
  // with tag 1 gets the same placement.
  label->setTag(1);
  box->addSubview(label);
  return box;
}

// Reusable views with an identifier go back to their pool, and others are just taken off the
// table. The search for a duplicate matters when one view was supplied for two places: pooled
// twice, it could be dequeued twice.
void TableView::dropHeaderFooter(const std::shared_ptr<View>& view) {
  view->removeFromSuperview();
  auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view);
  if (reusable && !reusable->reuseIdentifier().empty()) {
    auto& pool = headerFooterPool_[reusable->reuseIdentifier()];
    if (std::find(pool.begin(), pool.end(), reusable) == pool.end()) pool.push_back(reusable);
  }
}

void TableView::dropHeadersAndFooters() {
  for (auto& [s, v] : headers_) dropHeaderFooter(v);
  for (auto& [s, v] : footers_) dropHeaderFooter(v);
  headers_.clear();
  footers_.clear();
}

// Works like the cell queue, with its own pool: the newest view leaves the pool, is prepared, and
// belongs to the caller. Null means a new one has to be made.
std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterViewWithIdentifier(
    const std::string& identifier) {
  auto it = headerFooterPool_.find(identifier);
  if (it == headerFooterPool_.end() || it->second.empty()) return nullptr;
  auto view = it->second.back();
  it->second.pop_back();
  view->prepareForReuse();
  return view;
}

// Runs over the sections at each layout, creating header and footer views as their section comes
// into view and dropping them when it leaves. Views already in the caches are just moved.
void TableView::layoutHeaders() {
  double top = contentOffset().y, bottom = top + bounds().height();
  double width = bounds().width() - (indexView_ ? kIndexWidth : 0);
  for (int s = 0; s < numberOfSections(); ++s) {
    const Section& sec = sections_[s];
    bool onScreen = sec.bottom() > top && sec.headerTop < bottom;
    // Headers and footers.
    for (int pass = 0; pass < 2; ++pass) {
      bool header = pass == 0;
      auto& cache = header ? headers_ : footers_;
      double h = header ? sec.headerHeight : sec.footerHeight;
      // Visibility is judged for the whole section and not for the header's own strip, because a
      // pinned header must survive after its natural place has scrolled off.
      if (!onScreen || h <= 0) {
        auto it = cache.find(s);
        if (it != cache.end()) {
          dropHeaderFooter(it->second);
          cache.erase(it);
        }
        continue;
      }
      auto it = cache.find(s);
      if (it == cache.end()) {
        auto v = makeHeaderFooter(s, header);
        if (!v) continue;
        addSubview(v);
        it = cache.emplace(s, v).first;
      }
      View& v = *it->second;
      double y = header ? sec.headerTop : sec.rowsBottom();
      if (header && style_ == TableViewStyle::Plain) {
        // Plain headers stay pinned at the top until their section scrolls away.
        double pinned = top + contentInset().top;
        // The header follows the visible top but stops where its section's rows end. With rows
        // ending at 154, height 22 and no inset, an offset of 100 pins it at 100. At 140 it stops
        // at 132, so the next section appears to push it out.
        y = std::max(y, std::min(pinned, sec.rowsBottom() - h));
      }
      v.setFrame(Rect(0, y, width, h));
      if (View* label = v.viewWithTag(1); label && dynamic_cast<Label*>(label)) {
        double lh = std::min(h, textMetrics().lineHeight(static_cast<Label*>(label)->font()) + 4);
        // A grouped caption sits 6 points above the bottom, near its rows, and other labels are
        // centred. With height 38 and a label 21 high, the caption's y is 38 - 21 - 6 = 11.
        double ly = (style_ == TableViewStyle::Grouped && header) ? h - lh - 6 : (h - lh) / 2;
        label->setFrame(Rect(15, std::max(0.0, ly), std::max(0.0, width - 30), lh));
      }
      // Raised above the cells so that rows slide beneath a pinned header.
      bringSubviewToFront(&v);
    }
  }
}

// Creates, refreshes or removes the index to match the data source's titles. Its presence narrows
// rows and headers by kIndexWidth, so it has to be settled before layoutCells measures the width.
void TableView::updateIndexView() {
  std::vector<std::string> titles;
  if (dataSource_) titles = dataSource_->sectionIndexTitlesForTableView(*this);
  if (titles.empty()) {
    if (indexView_) indexView_->removeFromSuperview();
    indexView_.reset();
    return;
  }
  if (!indexView_) {
    indexView_ = std::make_shared<IndexView>(this);
    addSubview(indexView_);
  }
  // The cast holds because indexView_ is given an IndexView just above.
  auto& index = static_cast<IndexView&>(*indexView_);
  index.titles = titles;
  index.color = indexColor_.value_or(kIndexDefaultColor);
  indexView_->setBackgroundColor(indexBackground_.value_or(Color::clear()));
  indexView_->setNeedsDisplay();
}

// Starts over from the data source. Selection, drag and touch state are cleared because their
// index paths refer to the old data. loaded_ must be set before layoutCells, which otherwise
// returns at once, and rebuildLayout must come before it so there are positions to use.
void TableView::reloadData() {
  // Lets finishReorder notice that a data source callback reloaded the table.
  ++reloads_;
  for (auto& [ip, cell] : visible_) recycle(cell);
  visible_.clear();
  dropHeadersAndFooters();
  selected_.clear();
  reorderRow_.reset();
  reorderCell_.reset();
  touchRow_.reset();
  loaded_ = true;
  updateIndexView();
  rebuildLayout();
  layoutCells(false);
}

void TableView::layoutSubviews() {
  // The first layout pass with a data source does the loading, so a table needs no explicit
  // reloadData to appear. Later passes only adjust the width and the cells.
  if (!loaded_) {
    if (dataSource_) reloadData();
    return;
  }
  if (contentSize().width != bounds().width()) setContentSize(Size(bounds().width(), contentSize().height));
  layoutCells(false);
}

void TableView::setFrame(const Rect& frame) {
  double oldWidth = bounds().width();
  ScrollView::setFrame(frame);
  // Cells and headers span the width, so they are placed again at once. Row heights are not asked
  // for again, and a delegate whose heights depend on the width needs a reload.
  if (loaded_ && bounds().width() != oldWidth) layoutCells(false);
}

void TableView::setBounds(const Rect& b) { ScrollView::setBounds(b); }

void TableView::contentOffsetDidChange() {
  // Each scroll step recycles and creates cells here. Offset changes made during a layout are
  // skipped, as that pass is already placing the cells.
  if (loaded_ && !inLayout_) layoutCells(false);
}

// --- Updates ---

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation animation) {
  // Outside a beginUpdates block the call is a batch of its own: the depth is 0, so endUpdates
  // applies it immediately. Inside a block it waits for the outermost end.
  for (IndexPath ip : rows) pending_.push_back({Update::Reload, ip, animation});
  if (updateDepth_ == 0) endUpdates();
}

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
  if (!loaded_ || !dataSource_) return;
  // A section reloads as all its old rows going and all its new rows coming.
  int n = dataSource_->numberOfSectionsInTableView(*this);
  // Row updates can't express a changed number of sections, so everything is read again.
  if (n != numberOfSections()) {
    reloadData();
    return;
  }
  for (int s : sections) {
    if (s < 0 || s >= numberOfSections()) continue;
    // The deletions count the old layout and the insertions the data source's new count. A section
    // going from 3 rows to 5 queues 3 deletions and 5 insertions, which satisfies the count check
    // in applyUpdates.
    for (int r = 0; r < sections_[s].rows(); ++r) pending_.push_back({Update::Delete, IndexPath(s, r), animation});
    int rows = dataSource_->tableViewNumberOfRowsInSection(*this, s);
    for (int r = 0; r < rows; ++r) pending_.push_back({Update::Insert, IndexPath(s, r), animation});
    // The cached header would keep its old title or view. Dropping it makes the next layout ask
    // for a new one.
    auto h = headers_.find(s);
    if (h != headers_.end()) {
      dropHeaderFooter(h->second);
      headers_.erase(h);
    }
  }
  if (updateDepth_ == 0) endUpdates();
}

// These paths are positions after the whole batch, so inserting rows 0 and 1 puts two new rows at
// the top.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation animation) {
  for (IndexPath ip : rows) pending_.push_back({Update::Insert, ip, animation});
  if (updateDepth_ == 0) endUpdates();
}

// These paths are positions before the batch. Deleting rows 1 and 2 together removes the two
// original rows, with no shift after the first.
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation animation) {
  for (IndexPath ip : rows) pending_.push_back({Update::Delete, ip, animation});
  if (updateDepth_ == 0) endUpdates();
}

// Blocks can nest. Each call needs its own endUpdates, and nothing is applied until the count is
// back at 0.
void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
  if (updateDepth_ > 0) --updateDepth_;
  if (updateDepth_ > 0) return;
  // The queue is emptied before anything is applied, so changes queued by callbacks along the way
  // form a new batch.
  auto updates = std::move(pending_);
  pending_.clear();
  if (updates.empty()) return;
  // Before the first load there is nothing to animate. The queued changes can be dropped because
  // the load reads the data source as it is by then.
  if (!loaded_) {
    setNeedsLayout();
    return;
  }
  applyUpdates(updates);
}

// Works in three stages: check that the old counts plus the changes give the new counts, move
// surviving cells and selection to their new paths, then lay out and animate the newcomers.
// Deleted and reloaded paths refer to the old rows, inserted ones to the new.
void TableView::applyUpdates(const std::vector<Update>& updates) {
  std::vector<int> oldCounts;
  // Taken now because rebuildLayout overwrites sections_ with the new state.
  for (auto& s : sections_) oldCounts.push_back(s.rows());
  std::map<int, std::vector<int>> deleted, inserted;
  std::vector<IndexPath> reloaded, insertedPaths;
  std::map<IndexPath, TableViewRowAnimation> animations;
  for (const Update& u : updates) {
    if (u.kind == Update::Delete) deleted[u.indexPath.section].push_back(u.indexPath.row);
    if (u.kind == Update::Insert) {
      inserted[u.indexPath.section].push_back(u.indexPath.row);
      insertedPaths.push_back(u.indexPath);
    }
    if (u.kind == Update::Reload) reloaded.push_back(u.indexPath);
    animations[u.indexPath] = u.animation;
  }
  for (auto* m : {&deleted, &inserted}) {
    for (auto& [s, rows] : *m) {
      // mapRow needs the rows ascending. Removing duplicates makes a row reported twice count once
      // in the check below.
      std::sort(rows.begin(), rows.end());
      rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
  }

  rebuildLayout();
  // The data source must agree with the changes; when it does not, the table
  // shows what the data source says rather than a mixture.
  bool consistent = numberOfSections() == static_cast<int>(oldCounts.size());
  for (int s = 0; consistent && s < numberOfSections(); ++s) {
    // Five old rows with two deleted and one inserted must leave 4. Any other answer from the data
    // source means cells can't be matched to rows.
    int expected = oldCounts[s] - static_cast<int>(deleted[s].size()) + static_cast<int>(inserted[s].size());
    if (expected != sections_[s].rows()) consistent = false;
  }
  if (!consistent) {
    base::Log::debug() << "table: row counts do not match the updates; reloading";
    reloadData();
    return;
  }

  // Turns an old path into its new one, or nothing if the row was deleted. With rows 1 and 3
  // deleted and one inserted at 0, old row 4 first drops by the two deletions to 2, then the
  // insertion pushes it to 3. Insertions are tried in ascending order because each shift decides
  // whether the next one applies.
  auto mapRow = [&](IndexPath ip) -> std::optional<IndexPath> {
    const auto& del = deleted[ip.section];
    if (std::binary_search(del.begin(), del.end(), ip.row)) return std::nullopt;
    int row = ip.row - static_cast<int>(std::lower_bound(del.begin(), del.end(), ip.row) - del.begin());
    for (int ins : inserted[ip.section]) {
      if (ins <= row) ++row;
    }
    return IndexPath(ip.section, row);
  };

  std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
  for (auto& [ip, cell] : visible_) {
    auto to = mapRow(ip);
    auto anim = animations.count(ip) ? animations[ip] : TableViewRowAnimation::Automatic;
    // A reloaded row leaves as well. Its place is then missing from visible_, so layoutCells
    // requests a new cell for it.
    if (!to || containsPath(reloaded, ip)) {
      animateOut(cell, anim);
    } else {
      moved[*to] = cell;
    }
  }
  // Departing cells are no longer listed, so layoutCells will not recycle them while they animate.
  visible_ = std::move(moved);
  std::set<IndexPath> selected;
  for (IndexPath ip : selected_) {
    // Deleted rows lose their selection, while reloaded rows keep theirs and their new cells show
    // it.
    if (auto to = mapRow(ip)) selected.insert(*to);
  }
  selected_ = std::move(selected);

  // Paths absent from this set after the layout belong to cells it created. Those inserted or
  // reloaded are animated in, and rows that merely moved into view appear without an effect.
  std::set<IndexPath> before;
  for (auto& [ip, cell] : visible_) before.insert(ip);
  layoutCells(true);
  for (auto& [ip, cell] : visible_) {
    if (before.count(ip)) continue;
    std::optional<TableViewRowAnimation> anim;
    if (containsPath(insertedPaths, ip)) anim = animations[ip];
    for (IndexPath r : reloaded) {
      if (mapRow(r) == ip) anim = animations[r];
    }
    if (anim) animateIn(cell, *anim);
  }
}

void TableView::animateOut(const std::shared_ptr<TableViewCell>& cell, TableViewRowAnimation animation) {
  // With no animation there is nothing to wait for, so the cell returns to the pool at once.
  // Otherwise it stays a subview until the animation completes.
  if (animation == TableViewRowAnimation::None) {
    recycle(cell);
    return;
  }
  Rect f = cell->frame();
  View::animate(
      kRowAnimationDuration,
      [&] {
        switch (animation) {
          case TableViewRowAnimation::Left: cell->setFrame(f.offsetBy(-f.width(), 0)); break;
          case TableViewRowAnimation::Right: cell->setFrame(f.offsetBy(f.width(), 0)); break;
          case TableViewRowAnimation::Top: cell->setFrame(f.offsetBy(0, -f.height())); cell->setAlpha(0); break;
          case TableViewRowAnimation::Bottom: cell->setFrame(f.offsetBy(0, f.height())); cell->setAlpha(0); break;
          default: cell->setAlpha(0); break;
        }
      },
      [this, weak = std::weak_ptr<TableViewCell>(cell)](bool) {
        // Weak: the animation is kept by the cell itself.
        auto cell = weak.lock();
        if (!cell) return;
        // The fade left the cell transparent, and it would be invisible in its next use. It is
        // recycled only if it is still on this table and not showing a row again.
        cell->setAlpha(1);
        if (cell->superview() == this && !indexPathForCell(*cell)) recycle(cell);
      });
}

// layoutCells has already put the cell at its final frame, so that frame is remembered as the
// goal. The cell is moved to its starting state without animation, then animated back. A slide
// from the left starts one width to the left.
void TableView::animateIn(const std::shared_ptr<TableViewCell>& cell, TableViewRowAnimation animation) {
  if (animation == TableViewRowAnimation::None) return;
  Rect f = cell->frame();
  View::performWithoutAnimation([&] {
    switch (animation) {
      case TableViewRowAnimation::Left: cell->setFrame(f.offsetBy(-f.width(), 0)); break;
      case TableViewRowAnimation::Right: cell->setFrame(f.offsetBy(f.width(), 0)); break;
      case TableViewRowAnimation::Top: cell->setFrame(f.offsetBy(0, -f.height())); cell->setAlpha(0); break;
      case TableViewRowAnimation::Bottom: cell->setFrame(f.offsetBy(0, f.height())); cell->setAlpha(0); break;
      default: cell->setAlpha(0); break;
    }
  });
  View::animate(kRowAnimationDuration, [&] {
    cell->setFrame(f);
    cell->setAlpha(1);
  });
}

// The data source must already hold the new order, as the layout is rebuilt from it. Unlike
// applyUpdates, there is no count check here.
void TableView::moveRowAtIndexPath(IndexPath from, IndexPath to) {
  if (!loaded_ || from == to) return;
  auto remap = [&](IndexPath ip) {
    if (ip == from) return to;
    // First the gap left by the row closes, then one opens at the target. Moving row 1 to 3 turns
    // row 2 into 1 and row 3 into 2, while row 4 becomes 3 and then 4 again. The target is thus a
    // position after the removal.
    if (ip.section == from.section && ip.row > from.row) --ip.row;
    if (ip.section == to.section && ip.row >= to.row) ++ip.row;
    return ip;
  };
  std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
  for (auto& [ip, cell] : visible_) moved[remap(ip)] = cell;
  visible_ = std::move(moved);
  std::set<IndexPath> selected;
  for (IndexPath ip : selected_) selected.insert(remap(ip));
  selected_ = std::move(selected);
  rebuildLayout();
  layoutCells(true);
}

// --- Scrolling to rows ---

void TableView::scrollToRowAtIndexPath(IndexPath ip, TableViewScrollPosition position, bool animated) {
  Rect r = rectForRowAtIndexPath(ip);
  if (r.isEmpty()) return;
  // A plain header stays pinned over the top rows, so the row has to stop below it. Grouped
  // headers scroll away and need no allowance.
  double pinned = style_ == TableViewStyle::Plain ? sections_[ip.section].headerHeight : 0;
  double visibleTop = contentOffset().y + contentInset().top;
  double visibleHeight = bounds().height() - contentInset().top - contentInset().bottom;
  double y = contentOffset().y;
  switch (position) {
    case TableViewScrollPosition::Top: y = r.minY() - pinned - contentInset().top; break;
    case TableViewScrollPosition::Middle: y = r.midY() - visibleHeight / 2 - contentInset().top; break;
    // For a row ending at 484 in a 400-point view with a top inset of 64, the visible height is
    // 336 and y is 484 - 336 - 64 = 84. The visible area then runs from 148 to 484.
    case TableViewScrollPosition::Bottom: y = r.maxY() - visibleHeight - contentInset().top; break;
    // Scrolls no further than needed: up if the row's top is hidden, down if its bottom is, and
    // not at all when it is already in full view.
    case TableViewScrollPosition::None:
      if (r.minY() - pinned < visibleTop) {
        y = r.minY() - pinned - contentInset().top;
      } else if (r.maxY() > visibleTop + visibleHeight) {
        y = r.maxY() - visibleHeight - contentInset().top;
      }
      break;
  }
  // Rows near either end can't reach the requested position without leaving the content, so the
  // offset stops at its limits.
  y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
  setContentOffset(Point(contentOffset().x, y), animated);
}

// --- Selection ---

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  // With several rows selected this is the first in index path order, not the latest one chosen.
  return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

// Selection made by code: the delegate is not told, unlike in selectFromTouch. A null path clears
// the selection, even where several rows may be selected.
void TableView::selectRowAtIndexPath(std::optional<IndexPath> ip, bool animated, TableViewScrollPosition position) {
  if (!allowsMultipleSelection_ || !ip) {
    // Iterates over a copy because deselectRowAtIndexPath erases from selected_, which would
    // invalidate the iterator.
    for (IndexPath old : std::vector<IndexPath>(selected_.begin(), selected_.end())) {
      if (ip && old == *ip) continue;
      deselectRowAtIndexPath(old, animated);
    }
  }
  // Checked after the old selection was cleared, so with single selection a path that does not
  // exist still leaves nothing selected.
  if (!ip || rectForRowAtIndexPath(*ip).isEmpty()) return;
  selected_.insert(*ip);
  if (auto cell = cellForRowAtIndexPath(*ip)) cell->setSelected(true, animated);
  if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*ip, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath ip, bool animated) {
  selected_.erase(ip);
  if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelected(false, animated);
}

// Selection made by a tap. The delegate may refuse it or name another row, and the rest works on
// that answer. With multiple selection, tapping a selected row turns it off. Otherwise the old
// rows are deselected and reported before the new one.
void TableView::selectFromTouch(IndexPath ip) {
  std::optional<IndexPath> target = ip;
  if (tableDelegate_) target = tableDelegate_->tableViewWillSelectRowAtIndexPath(*this, ip);
  if (!target) return;
  if (allowsMultipleSelection_ && selected_.count(*target)) {
    deselectRowAtIndexPath(*target, false);
    if (tableDelegate_) tableDelegate_->tableViewDidDeselectRowAtIndexPath(*this, *target);
    return;
  }
  if (!allowsMultipleSelection_) {
    for (IndexPath old : std::vector<IndexPath>(selected_.begin(), selected_.end())) {
      if (old == *target) continue;
      deselectRowAtIndexPath(old, false);
      if (tableDelegate_) tableDelegate_->tableViewDidDeselectRowAtIndexPath(*this, old);
    }
  }
  selected_.insert(*target);
  if (auto cell = cellForRowAtIndexPath(*target)) cell->setSelected(true, false);
  if (tableDelegate_) tableDelegate_->tableViewDidSelectRowAtIndexPath(*this, *target);
}

// --- Editing ---

void TableView::setEditing(bool e, bool animated) {
  if (e == editing_) return;
  editing_ = e;
  for (auto& [ip, cell] : visible_) {
    // A delete button left open is put away whether editing starts or stops. Cells created later
    // pick up the mode in configureCell.
    cell->setShowingDeleteConfirmation(false);
    cell->setShowsReorderControl(e && dataSource_ && dataSource_->tableViewCanMoveRowAtIndexPath(*this, ip));
    cell->setEditing(e, animated);
  }
}

void TableView::clearDeleteConfirmation() {
  for (auto& [ip, cell] : visible_) {
    if (cell->showingDeleteConfirmation()) {
      cell->setShowingDeleteConfirmation(false);
      // The end call answers the begin call sent when a swipe opened the button. In editing mode
      // no begin call was sent, so no end call follows.
      if (!editing_ && tableDelegate_) tableDelegate_->tableViewDidEndEditingRowAtIndexPath(*this, ip);
    }
  }
}

// Keeps the scroll view from taking over touches that slide along the index or pull a reorder
// control. Those drags need to reach the index or the table.
bool TableView::shouldBeginDragFromTouch(const Touch& touch) {
  Point p = touch.locationInView(this);
  if (indexView_ && indexView_->frame().contains(p)) return false;
  if (editing_) {
    if (auto ip = rowAtContentY(p.y)) {
      if (auto cell = cellForRowAtIndexPath(*ip)) {
        if (cell->reorderControlRect().contains(cell->convertPointFrom(p, this))) return false;
      }
    }
  }
  return true;
}

// --- Touches ---

void TableView::touchesBegan(const TouchSet& touches, const Event&) {
  touchRow_.reset();
  swipeRow_.reset();
  touchOnControl_ = false;
  if (touches.empty() || !loaded_) return;
  Point p = touches.front()->locationInView(this);
  auto ip = rowAtContentY(p.y);
  auto cell = ip ? cellForRowAtIndexPath(*ip) : nullptr;
  Point local = cell ? cell->convertPointFrom(p, this) : Point();
  // Tested before the dismissal below, which would otherwise close the button the finger is
  // pressing. The action itself waits for touchesEnded.
  if (cell && cell->showingDeleteConfirmation() && cell->deleteConfirmationRect().contains(local)) {
    touchRow_ = ip;
    touchOnControl_ = true;
    return;
  }
  bool confirming = std::any_of(visible_.begin(), visible_.end(),
                                [](const auto& kv) { return kv.second->showingDeleteConfirmation(); });
  if (confirming) {
    // A touch elsewhere only puts the delete button away.
    clearDeleteConfirmation();
    return;
  }
  if (!cell) return;
  if (editing_ && cell->reorderControlRect().contains(local)) {
    beginReorder(*ip, p);
    return;
  }
  if (editing_ && cell->editControlRect().contains(local)) {
    touchRow_ = ip;
    touchOnControl_ = true;
    return;
  }
  // Recorded before the selection test, so a row can be swiped even in a table that does not allow
  // selection.
  touchStart_ = p;
  swipeRow_ = ip;
  if (!allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_)) return;
  touchRow_ = ip;
  if (cell->selectionStyle() != TableViewCellSelectionStyle::None) cell->setHighlighted(true, false);
}

void TableView::touchesMoved(const TouchSet& touches, const Event&) {
  if (!reorderCell_ && swipeRow_ && !touches.empty()) {
    // A sideways swipe to the left on a deletable row offers its delete button.
    Point p = touches.front()->locationInView(this);
    // A move from x 200 to 165 travels 35 points and counts if the finger drifted less than 30
    // vertically. Rightward moves give a negative distance and do not.
    if (touchStart_.x - p.x > kSwipeDistance && std::fabs(p.y - touchStart_.y) < kSwipeDistance) {
      IndexPath ip = *swipeRow_;
      // Cleared before the editability check, so one touch makes at most one attempt and the data
      // source is not asked again on further moves.
      swipeRow_.reset();
      auto cell = cellForRowAtIndexPath(ip);
      if (!editing_ && cell && dataSource_ && dataSource_->tableViewCanEditRowAtIndexPath(*this, ip) &&
          cell->editingStyle() == TableViewCellEditingStyle::Delete) {
        if (touchRow_) cell->setHighlighted(false, false);
        // The touch has become a swipe. Without touchRow_, lifting the finger will not also select
        // the row.
        touchRow_.reset();
        if (tableDelegate_) tableDelegate_->tableViewWillBeginEditingRowAtIndexPath(*this, ip);
        cell->setShowingDeleteConfirmation(true);
      }
    }
    return;
  }
  if (!reorderCell_ || touches.empty()) return;
  Point p = touches.front()->locationInView(this);
  Rect f = reorderCell_->frame();
  // Keeps the finger at the spot where it took hold. With a grab of 18, a finger at y 200 puts the
  // cell at 182.
  f.origin.y = p.y - reorderGrab_;
  reorderCell_->setFrame(f);
}

void TableView::touchesEnded(const TouchSet& touches, const Event& event) {
  swipeRow_.reset();
  Point p = touches.empty() ? Point() : touches.front()->locationInView(this);
  if (reorderCell_) {
    finishReorder(p);
    return;
  }
  if (!touchRow_) return;
  IndexPath ip = *touchRow_;
  // Cleared before any callback runs, so a data source that reloads the table in response finds no
  // touch still in progress.
  touchRow_.reset();
  auto cell = cellForRowAtIndexPath(ip);
  if (!cell) return;
  cell->setHighlighted(false, false);
  Point local = cell->convertPointFrom(p, this);
  if (touchOnControl_) {
    touchOnControl_ = false;
    if (cell->showingDeleteConfirmation()) {
      // Lifting the finger away from the button leaves it open and deletes nothing.
      if (!cell->deleteConfirmationRect().contains(local)) return;
      cell->setShowingDeleteConfirmation(false);
      if (dataSource_) dataSource_->tableViewCommitEditingStyle(*this, TableViewCellEditingStyle::Delete, ip);
      if (!editing_ && tableDelegate_) tableDelegate_->tableViewDidEndEditingRowAtIndexPath(*this, ip);
      return;
    }
    if (!cell->editControlRect().contains(local)) return;
    if (cell->editingStyle() == TableViewCellEditingStyle::Insert) {
      if (dataSource_) dataSource_->tableViewCommitEditingStyle(*this, TableViewCellEditingStyle::Insert, ip);
    } else if (cell->editingStyle() == TableViewCellEditingStyle::Delete) {
      // The edit control only brings up the delete button. The deletion is committed when that
      // button is tapped.
      cell->setShowingDeleteConfirmation(true);
    }
    return;
  }
  // Sliding off the row before lifting cancels the selection.
  if (!cell->bounds().contains(local)) return;
  selectFromTouch(ip);
}

void TableView::touchesCancelled(const TouchSet& touches, const Event&) {
  if (reorderCell_) {
    // Dropped where it came from: the row slides home.
    finishReorder(Point(0, rectForRowAtIndexPath(*reorderRow_).midY()));
    return;
  }
  if (touchRow_) {
    // Just the highlight is undone. Selection happens in touchesEnded, so a cancelled touch has
    // changed nothing else.
    if (auto cell = cellForRowAtIndexPath(*touchRow_)) cell->setHighlighted(false, false);
  }
  touchRow_.reset();
  swipeRow_.reset();
  touchOnControl_ = false;
}

// Takes hold of the row's visible cell. From here until finishReorder, layoutCells keeps that cell
// and leaves its frame alone.
void TableView::beginReorder(IndexPath ip, Point p) {
  reorderRow_ = ip;
  reorderCell_ = cellForRowAtIndexPath(ip);
  if (!reorderCell_) {
    reorderRow_.reset();
    return;
  }
  // The distance from the cell's top to the finger: a touch at 150 on a cell starting at 132 gives
  // 18.
  reorderGrab_ = p.y - reorderCell_->frame().y();
  bringSubviewToFront(reorderCell_.get());
}

void TableView::finishReorder(Point p) {
  IndexPath from = *reorderRow_;
  // Holds the cell while the drag state is cleared. That state must be gone before the layout
  // below, which would otherwise still skip this cell and leave it where it was dropped.
  auto cell = reorderCell_;
  reorderRow_.reset();
  reorderCell_.reset();
  // Where the row was dropped: the row under its centre, or the end of the
  // section whose area it is in.
  double y = p.y;
  IndexPath proposed = from;
  if (auto over = rowAtContentY(y)) {
    proposed = *over;
  } else {
    for (int s = 0; s < numberOfSections(); ++s) {
      Rect r = rectForSection(s);
      if (y >= r.minY() && y < r.maxY()) {
        int rows = sections_[s].rows();
        // On the header the target is row 0, and below the rows it is the end. In its own section
        // of 4 rows that is 3, because removing the row leaves positions 0 to 3. In another
        // section of 4 rows it is 4, after the last.
        proposed = IndexPath(s, y < sections_[s].rowsTop ? 0 : (s == from.section ? std::max(0, rows - 1) : rows));
        break;
      }
    }
    // A drop below the last section counts as its end, by the same rule for own and other
    // sections.
    if (!sections_.empty() && y >= sections_.back().bottom()) {
      int s = numberOfSections() - 1;
      proposed = IndexPath(s, s == from.section ? std::max(0, sections_[s].rows() - 1) : sections_[s].rows());
    }
  }
  IndexPath target = proposed;
  // The delegate can redirect the drop or refuse it by answering the starting path. It is not
  // asked when the row was dropped in place.
  if (tableDelegate_ && proposed != from) {
    target = tableDelegate_->tableViewTargetIndexPathForMoveFromRowAtIndexPath(*this, from, proposed);
  }
  if (target != from && dataSource_) {
    const unsigned long reloadsBefore = reloads_;
    dataSource_->tableViewMoveRowAtIndexPath(*this, from, target);
    // A data source that reloaded the table in its callback had the rows
    // laid out in its new order already: moving them again here would undo
    // the user's move on screen.
    if (reloads_ == reloadsBefore) moveRowAtIndexPath(from, target);
    return;
  }
  // Refused or dropped in place: the row slides home.
  Rect home = rectForRowAtIndexPath(from);
  // Row rectangles span the full width, while cells are narrower beside an index. Keeping the
  // cell's own width avoids a change of size on the way home.
  home.size.width = cell->frame().width();
  View::animate(kRowAnimationDuration, [&] { cell->setFrame(home); });
  // The row no longer counts as dragged, so its cell is recycled here if its place has scrolled
  // out of view.
  layoutCells(false);
}

}  // namespace ui

// A table: a vertical scroll view of sections of rows. Rows, titles and
// heights come from a data source and a delegate; only the rows on screen
// have cells, and cells leaving the screen wait in a pool by reuse
// identifier for dequeueReusableCellWithIdentifier.
//
// The platform's "tableView:xxx:" operations all share their first keyword,
// so here each carries its later keywords in its name
// (tableView:cellForRowAtIndexPath: is tableViewCellForRowAtIndexPath).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/TableViewCell.h"

namespace ui {

class TableView;

struct IndexPath {
  int section = 0;
  int row = 0;
  constexpr IndexPath() = default;
  constexpr IndexPath(int s, int r) : section(s), row(r) {}
  static constexpr IndexPath indexPathForRow(int row, int section) { return IndexPath(section, row); }
  constexpr auto operator<=>(const IndexPath&) const = default;
};

// A section header or footer the table can hand out again: a delegate
// dequeues one by its reuse identifier (dequeueReusableHeaderFooterView),
// or makes one when none is free, and returns it from
// tableViewViewForHeaderInSection; the table takes it back when its section
// leaves the screen or the data reloads.
class TableViewHeaderFooterView : public View {
 public:
  explicit TableViewHeaderFooterView(std::string reuseIdentifier = "");
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // The screen's own subviews go here; it fills the view.
  View& contentView() { return *contentView_; }
  // A label across the view (15 points in from either side), empty until set.
  Label& textLabel() { return *textLabel_; }
  // Called before the table hands the view out again.
  virtual void prepareForReuse() {}
  void layoutSubviews() override;

 private:
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
};

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class TableViewRowAnimation { Fade = 0, Right = 1, Left = 2, Top = 3, Bottom = 4, None = 5, Middle = 6, Automatic = 100 };

// Lets a height answer mean "what the table would use by itself".
inline constexpr double kTableViewAutomaticDimension = -1;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView& tableView) { return 1; }
  virtual int tableViewNumberOfRowsInSection(TableView& tableView, int section) = 0;
  virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) = 0;
  virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView& tableView, int section) { return {}; }
  virtual std::optional<std::string> tableViewTitleForFooterInSection(TableView& tableView, int section) { return {}; }
  // Titles of the index down the right edge (none: no index).
  virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView& tableView) { return {}; }
  virtual int tableViewSectionForSectionIndexTitle(TableView& tableView, const std::string& title, int index) {
    return index;
  }
  virtual bool tableViewCanEditRowAtIndexPath(TableView& tableView, IndexPath indexPath) { return true; }
  // Rows show a reorder handle in editing mode only when this answers true.
  virtual bool tableViewCanMoveRowAtIndexPath(TableView& tableView, IndexPath indexPath) { return false; }
  virtual void tableViewCommitEditingStyle(TableView& tableView, TableViewCellEditingStyle style, IndexPath indexPath) {}
  // The user dropped a row elsewhere: update the model (the table has moved the row).
  virtual void tableViewMoveRowAtIndexPath(TableView& tableView, IndexPath from, IndexPath to) {}
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual double tableViewHeightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    return kTableViewAutomaticDimension;
  }
  // 0 is a real answer (no header); the automatic value uses the table's defaults.
  virtual double tableViewHeightForHeaderInSection(TableView& tableView, int section) {
    return kTableViewAutomaticDimension;
  }
  virtual double tableViewHeightForFooterInSection(TableView& tableView, int section) {
    return kTableViewAutomaticDimension;
  }
  virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView& tableView, int section) { return nullptr; }
  virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView& tableView, int section) { return nullptr; }
  virtual void tableViewWillDisplayCell(TableView& tableView, TableViewCell& cell, IndexPath indexPath) {}
  // Answer another row to select it instead, or nothing to refuse the selection.
  virtual std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    return indexPath;
  }
  virtual void tableViewDidSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
  virtual void tableViewDidDeselectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
  virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView& tableView, IndexPath indexPath) {}
  virtual TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    return TableViewCellEditingStyle::Delete;
  }
  // Where a dragged row may go; answering `from` refuses the move.
  virtual IndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPath(TableView& tableView, IndexPath from,
                                                                      IndexPath proposed) {
    return proposed;
  }
  virtual void tableViewWillBeginEditingRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
  virtual void tableViewDidEndEditingRowAtIndexPath(TableView& tableView, std::optional<IndexPath> indexPath) {}
};

class TableView : public ScrollView {
 public:
  explicit TableView(const Rect& frame = Rect(), TableViewStyle style = TableViewStyle::Plain);
  ~TableView() override;

  TableViewStyle style() const { return style_; }
  TableViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(TableViewDataSource* ds);
  TableViewDelegate* delegate() const { return tableDelegate_; }
  void setDelegate(TableViewDelegate* d);

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double h);
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double h);
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double h);
  const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v);

  TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewCellSeparatorStyle s);
  Color separatorColor() const { return separatorColor_; }
  void setSeparatorColor(const Color& c);
  EdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets e);

  // --- Section index ---
  std::optional<Color> sectionIndexColor() const { return indexColor_; }
  void setSectionIndexColor(std::optional<Color> c);
  std::optional<Color> sectionIndexBackgroundColor() const { return indexBackground_; }
  void setSectionIndexBackgroundColor(std::optional<Color> c);
  // The index view down the right edge (null when the data source gives no titles).
  View* sectionIndexView() const { return indexView_.get(); }

  // --- Data ---
  void reloadData();
  void reloadRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
  void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);
  void insertRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
  void deleteRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
  // Batches inserts and deletes: the data source is asked again once, at endUpdates.
  void beginUpdates();
  void endUpdates();
  int numberOfSections() const { return static_cast<int>(sections_.size()); }
  int numberOfRowsInSection(int section) const;

  // --- Cells ---
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  // The cell on screen for the row, or null.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath indexPath) const;
  std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  std::optional<IndexPath> indexPathForRowAtPoint(Point p) const;
  // A header or footer view given back to the table under the identifier, or null.
  std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier);
  // The header view on screen for the section, or null.
  View* headerViewForSection(int section) const;
  std::size_t reusePoolSize() const;

  // --- Geometry (content coordinates) ---
  Rect rectForSection(int section) const;
  Rect rectForRowAtIndexPath(IndexPath indexPath) const;
  Rect rectForHeaderInSection(int section) const;
  Rect rectForFooterInSection(int section) const;
  void scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated);

  // --- Selection ---
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool b) { allowsSelection_ = b; }
  bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
  void setAllowsSelectionDuringEditing(bool b) { allowsSelectionDuringEditing_ = b; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool b) { allowsMultipleSelection_ = b; }
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const;
  // Selects without telling the delegate (as code does).
  void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position);
  void deselectRowAtIndexPath(IndexPath indexPath, bool animated);

  // --- Editing ---
  bool isEditing() const { return editing_; }
  void setEditing(bool e) { setEditing(e, false); }
  void setEditing(bool e, bool animated);
  // Moves a row on screen without asking the data source (the model already moved).
  void moveRowAtIndexPath(IndexPath from, IndexPath to);

  // --- Touch handling: selection, editing controls and row reordering ---
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

  void layoutSubviews() override;
  void setFrame(const Rect& frame) override;
  void setBounds(const Rect& b) override;

 protected:
  void contentOffsetDidChange() override;
  bool shouldBeginDragFromTouch(const Touch& touch) override;

 private:
  struct Section {
    double headerTop = 0, headerHeight = 0;
    double rowsTop = 0;
    std::vector<double> rowTops;  // row i spans [rowTops[i], rowTops[i+1]); one extra entry at the end
    double footerHeight = 0;
    std::optional<std::string> headerTitle, footerTitle;
    int rows() const { return static_cast<int>(rowTops.size()) - 1; }
    double rowsBottom() const { return rowTops.back(); }
    double bottom() const { return rowTops.back() + footerHeight; }
  };
  struct Update {
    enum Kind { Insert, Delete, Reload } kind;
    IndexPath indexPath;
    TableViewRowAnimation animation;
  };
  class IndexView;

  void rebuildLayout();
  double rowHeightAt(IndexPath ip);
  void layoutCells(bool animated);
  std::shared_ptr<TableViewCell> makeCell(IndexPath ip);
  void configureCell(TableViewCell& cell, IndexPath ip);
  void recycle(const std::shared_ptr<TableViewCell>& cell);
  void layoutHeaders();
  std::shared_ptr<View> makeHeaderFooter(int section, bool header);
  // Takes a header or footer off the table, keeping a reusable one for later.
  void dropHeaderFooter(const std::shared_ptr<View>& view);
  void dropHeadersAndFooters();
  void applyUpdates(const std::vector<Update>& updates);
  void animateOut(const std::shared_ptr<TableViewCell>& cell, TableViewRowAnimation animation);
  void animateIn(const std::shared_ptr<TableViewCell>& cell, TableViewRowAnimation animation);
  std::optional<IndexPath> rowAtContentY(double y) const;
  void selectFromTouch(IndexPath ip);
  void beginReorder(IndexPath ip, Point p);
  void finishReorder(Point p);
  void updateIndexView();
  void clearDeleteConfirmation();

  TableViewStyle style_;
  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* tableDelegate_ = nullptr;
  double rowHeight_ = TableViewCell::kDefaultHeight;
  double sectionHeaderHeight_;
  double sectionFooterHeight_;
  std::shared_ptr<View> tableHeaderView_, tableFooterView_, backgroundView_;
  TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
  Color separatorColor_ = Color::fromRGB255(200, 199, 204);
  EdgeInsets separatorInset_{0, 15, 0, 0};
  std::optional<Color> indexColor_, indexBackground_;
  std::shared_ptr<View> indexView_;

  std::vector<Section> sections_;
  bool loaded_ = false;
  // Full reloads so far: a move whose data source reloads the table in its
  // callback is shown already in the data source's order.
  unsigned long reloads_ = 0;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
  std::map<int, std::shared_ptr<View>> headers_, footers_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewHeaderFooterView>>> headerFooterPool_;
  std::set<IndexPath> selected_;
  bool allowsSelection_ = true;
  bool allowsSelectionDuringEditing_ = false;
  bool allowsMultipleSelection_ = false;
  bool editing_ = false;
  int updateDepth_ = 0;
  std::vector<Update> pending_;
  bool inLayout_ = false;

  // The current touch on a row.
  std::optional<IndexPath> touchRow_;
  std::optional<IndexPath> swipeRow_;
  Point touchStart_;
  std::optional<IndexPath> reorderRow_;
  std::shared_ptr<TableViewCell> reorderCell_;
  double reorderGrab_ = 0;
  bool touchOnControl_ = false;
};

}  // namespace ui

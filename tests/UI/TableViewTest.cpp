/*
 * Drives a table view through taps, drags, edits, reloads and scrolling in a test window, and
 * checks what it shows and what it tells its data source and delegate. One model object plays both
 * of those roles: the table reads row counts and texts from it, and calls back into it for
 * selections, deletions and moves, which it writes to a log the tests compare. Tests that change
 * the model themselves must then tell the table, by a reload or by matching row updates. Animated
 * results are read after advancing the clock. Expected positions follow from a 320 by 440 table
 * with rows 44 high.
 */
#include "UI/TableView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UI/Button.h"
#include "UI/RefreshControl.h"
#include "WidgetHarness.h"

namespace {

using ui::IndexPath;
using ui::Point;
using ui::Rect;
using ui::TableView;
using ui::TableViewCell;

// Counts what the table does to a cell over its life, so that a test can tell a recycled cell from
// a fresh one and see which editing states it was sent through.
class CountingCell : public TableViewCell {
 public:
  using TableViewCell::TableViewCell;
  int reuses = 0;
  std::vector<unsigned> transitions;
  void prepareForReuse() override {
    // The base class does its own reset first; leaving this call out would let state of the former
    // row survive in the reused cell.
    TableViewCell::prepareForReuse();
    ++reuses;
  }
  // Keeps the states in the order they arrive, so a test can require exactly one transition and
  // not just the right final state.
  void willTransitionToState(unsigned state) override { transitions.push_back(state); }
};

// Sections of named rows; edits and moves change the model the way a screen would.
struct Model : ui::TableViewDataSource, ui::TableViewDelegate {
  // Outer index is the section, inner index the row. The counts below are read straight from here,
  // so after a change the table's own idea of the rows is out of date until it is told.
  std::vector<std::vector<std::string>> sections;
  std::vector<std::string> headers;
  // Goes up only when the reuse pool had nothing to give, so it measures how well cells are
  // recycled over a long scroll.
  int cellsCreated = 0;
  bool movable = false;
  bool keepMovesInSection = false;
  // Callbacks in the order they came, written as "section.row". Comparing the whole list checks
  // the order and also that nothing extra was sent.
  std::vector<std::string> log;
  // Left empty, it makes the table size its headers by itself; a test sets it to force a height
  // for each section.
  std::function<double(int)> headerHeight;

  int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
  int tableViewNumberOfRowsInSection(TableView&, int s) override { return static_cast<int>(sections[s].size()); }
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tv, IndexPath ip) override {
    // The identifier asked for here must equal the one given to a new cell below; if they
    // differed, no cell would ever be found in the pool.
    auto cell = tv.dequeueReusableCellWithIdentifier("Row");
    if (!cell) {
      cell = std::make_shared<CountingCell>(ui::TableViewCellStyle::Default, "Row");
      ++cellsCreated;
    }
    // Runs for new and reused cells alike, since a reused cell still carries the text of the row
    // it showed before.
    cell->textLabel().setText(sections[ip.section][ip.row]);
    return cell;
  }
  std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, int s) override {
    // The list of headers may be shorter than the list of sections. A missing or empty title gives
    // no title at all, not an empty one.
    if (s < static_cast<int>(headers.size()) && !headers[s].empty()) return headers[s];
    return std::nullopt;
  }
  double tableViewHeightForHeaderInSection(TableView&, int s) override {
    return headerHeight ? headerHeight(s) : ui::kTableViewAutomaticDimension;
  }
  bool tableViewCanMoveRowAtIndexPath(TableView&, IndexPath) override { return movable; }
  void tableViewCommitEditingStyle(TableView& tv, ui::TableViewCellEditingStyle style, IndexPath ip) override {
    // Logged before the row is removed, so the entry holds the index the row had when its button
    // was pressed.
    log.push_back("commit " + std::to_string(ip.section) + "." + std::to_string(ip.row));
    if (style == ui::TableViewCellEditingStyle::Delete) {
      // The model has to shrink before the table hears of the deletion, because the table checks
      // the announced change against the data source's new count. With 6 rows, it must find 5 when
      // told that one went.
      sections[ip.section].erase(sections[ip.section].begin() + ip.row);
      tv.deleteRowsAtIndexPaths({ip}, ui::TableViewRowAnimation::Fade);
    }
  }
  void tableViewMoveRowAtIndexPath(TableView&, IndexPath from, IndexPath to) override {
    log.push_back("move " + std::to_string(from.section) + "." + std::to_string(from.row) + " -> " +
                  std::to_string(to.section) + "." + std::to_string(to.row));
    // The text is copied out first because the erase destroys it. The target index counts rows
    // after the removal: moving 0.0 to 0.2 in A0 A1 A2 leaves A1 A2, and inserting at 2 gives A1
    // A2 A0.
    std::string item = sections[from.section][from.row];
    sections[from.section].erase(sections[from.section].begin() + from.row);
    sections[to.section].insert(sections[to.section].begin() + to.row, item);
  }
  IndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPath(TableView&, IndexPath from, IndexPath proposed) override {
    // Answering with the row's starting place refuses the drop. This happens only when the flag is
    // set and the proposed place is in another section; otherwise the proposal stands.
    return keepMovesInSection && proposed.section != from.section ? from : proposed;
  }
  void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath ip) override {
    log.push_back("select " + std::to_string(ip.section) + "." + std::to_string(ip.row));
  }
  void tableViewDidDeselectRowAtIndexPath(TableView&, IndexPath ip) override {
    log.push_back("deselect " + std::to_string(ip.section) + "." + std::to_string(ip.row));
  }
};

// Numbering starts at 0, so a row's text names its original index: names("Row ", 3) gives Row 0,
// Row 1, Row 2. After edits the text still tells which row it was.
std::vector<std::string> names(const std::string& prefix, int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(prefix + std::to_string(i));
  return v;
}

// Each test gets a fresh fixture and so a fresh model. Tests that loop over several cases reset
// the model themselves.
class TableViewTest : public widgets_test::WidgetTest {
 protected:
  // Serves tests that use the fixture's own model. The model should be filled before the call,
  // because the layout at the end already asks it for rows.
  std::shared_ptr<TableView> makeTable(ui::TableViewStyle style = ui::TableViewStyle::Plain) {
    auto tv = std::make_shared<TableView>(Rect(0, 0, 320, 440), style);
    tv->setDataSource(&model);
    tv->setDelegate(&model);
    window->addSubview(tv);
    tv->layoutIfNeeded();
    return tv;
  }
  // The text each visible row shows, top to bottom.
  static std::vector<std::string> shown(TableView& tv) {
    std::vector<std::string> out;
    for (auto& c : tv.visibleCells()) out.push_back(c->textLabel().text());
    return out;
  }
  // A point on screen inside the row, `x` points from the left.
  static Point onRow(TableView& tv, IndexPath ip, double x) {
    // The row's rectangle is in the table's own coordinates. Converting it takes in the scroll
    // offset and any rotation of the views above, and the middle of the row's height keeps the
    // touch clear of its neighbours.
    Rect r = tv.rectForRowAtIndexPath(ip);
    return tv.convertPoint(Point(x, r.midY()), nullptr);
  }
  Model model;
};

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndCellsAreReusedAcrossAScroll) {
  // A thousand rows of 44 points make 44000 points of content, far more than the handful of cells
  // that may exist at once.
  model.sections = {names("Row ", 1000)};
  auto tv = makeTable();
  EXPECT_EQ(tv->visibleCells().size(), 10u);  // 440 / 44
  EXPECT_EQ(tv->contentSize().height, 44000);

  // Steps of 37 do not line up with rows of 44, so most stops cut a row at both edges. At offset
  // 37 the view spans 37 to 477, which touches rows 0 to 10: eleven cells, not ten.
  for (double y = 0; y <= tv->maximumContentOffset().y; y += 37) tv->setContentOffset(Point(0, y));

  // Eleven cells can be on screen at once, and the limit leaves room for one more. A table that
  // made a cell for each row it passed would end near a thousand.
  EXPECT_LE(model.cellsCreated, 12);
  EXPECT_LE(tv->visibleCells().size(), 11u);
  EXPECT_LE(tv->reusePoolSize(), 2u);
  // Every visible cell was configured again for the row it now shows.
  for (IndexPath ip : tv->indexPathsForVisibleRows()) {
    EXPECT_EQ(tv->cellForRowAtIndexPath(ip)->textLabel().text(), "Row " + std::to_string(ip.row));
    EXPECT_EQ(tv->cellForRowAtIndexPath(ip)->frame(), tv->rectForRowAtIndexPath(ip));
  }
  int reuses = 0;
  // The cast holds because the model creates no other kind of cell.
  for (auto& c : tv->visibleCells()) reuses += static_cast<CountingCell&>(*c).reuses;
  EXPECT_GT(reuses, 0);
}

TEST_F(TableViewTest, AFlingScrollsThroughCellsFromThePool) {
  model.sections = {names("Row ", 200)};
  auto tv = makeTable();
  // The finger travels 300 points in a tenth of a second. An offset above 440 therefore cannot
  // come from the drag alone; the rest is motion after the release.
  drag(Point(160, 400), Point(160, 100), 0.1);
  advance(5);
  EXPECT_GT(tv->contentOffset().y, 440);
  EXPECT_LE(model.cellsCreated, 12);
  auto first = tv->indexPathsForVisibleRows().front();
  // Without headers the first visible row is the offset divided by 44, rounded down: an offset of
  // 500 would give row 11.
  EXPECT_EQ(first.row, static_cast<int>(tv->contentOffset().y / 44));
}

TEST_F(TableViewTest, GeometryAndLookups) {
  model.sections = {names("A", 3), names("B", 30)};
  model.headers = {"First", "Second"};
  auto tv = makeTable();
  // The layout stacks up as header 0 to 22, three rows to 154, second header to 176, then the
  // thirty rows. The numbers below are sums of these parts.
  EXPECT_EQ(tv->rectForHeaderInSection(0), Rect(0, 0, 320, 22));
  EXPECT_EQ(tv->rectForRowAtIndexPath(IndexPath(0, 2)), Rect(0, 22 + 88, 320, 44));
  EXPECT_EQ(tv->rectForHeaderInSection(1), Rect(0, 22 + 132, 320, 22));
  // The point is at 226, which is 50 points below the start of the second section's rows at 176.
  // Row 0 covers the first 44 of those, so it falls in row 1.
  EXPECT_EQ(tv->indexPathForRowAtPoint(Point(100, 22 + 132 + 22 + 50)), IndexPath(1, 1));
  EXPECT_EQ(tv->indexPathForRowAtPoint(Point(100, 10)), std::nullopt);  // on a header
  ASSERT_NE(tv->headerViewForSection(0), nullptr);
  EXPECT_NE(tv->headerViewForSection(0)->viewWithTag(1), nullptr);

  // Row 20 starts at 176 + 880 = 1056 and has its middle at 1078. Putting that at half the table's
  // height gives offset 858, short of the largest offset, so nothing is clamped.
  tv->scrollToRowAtIndexPath(IndexPath(1, 20), ui::TableViewScrollPosition::Middle, false);
  Rect r = tv->rectForRowAtIndexPath(IndexPath(1, 20));
  EXPECT_EQ(tv->contentOffset().y, r.midY() - 220);
  ASSERT_NE(tv->cellForRowAtIndexPath(IndexPath(1, 20)), nullptr);
  // A row that has scrolled out of view has no cell, so callers must expect null here.
  EXPECT_EQ(tv->cellForRowAtIndexPath(IndexPath(0, 0)), nullptr);
  // The second section's header stays pinned to the top while its rows scroll under it.
  EXPECT_EQ(tv->headerViewForSection(1)->frame().y(), tv->contentOffset().y);

  // Row 29 starts at 1452, but the content is 1496 high and the largest offset is 1496 - 440 =
  // 1056, so the row cannot reach the top.
  tv->scrollToRowAtIndexPath(IndexPath(1, 29), ui::TableViewScrollPosition::Top, false);
  EXPECT_EQ(tv->contentOffset(), tv->maximumContentOffset());  // cannot go past the end
}

TEST_F(TableViewTest, ZeroHeightHeaderShowsNothing) {
  model.sections = {names("A", 2), names("B", 2)};
  model.headers = {"First", "Second"};
  // Both sections have titles, so the missing first header below is due to its height of zero and
  // not to a lack of text.
  model.headerHeight = [](int s) { return s == 0 ? 0.0 : 30.0; };
  auto tv = makeTable(ui::TableViewStyle::Grouped);
  // The rows start at the very top: the grouped style adds no gap of its own in place of the
  // header.
  EXPECT_EQ(tv->rectForRowAtIndexPath(IndexPath(0, 0)).y(), 0);
  EXPECT_EQ(tv->headerViewForSection(0), nullptr);
  EXPECT_EQ(tv->rectForHeaderInSection(1).height(), 30);
}

TEST_F(TableViewTest, TapSelectsAndCodeDeselects) {
  model.sections = {names("Row ", 5)};
  auto tv = makeTable();
  tap(onRow(*tv, IndexPath(0, 1), 100));
  tap(onRow(*tv, IndexPath(0, 3), 100));
  // The old row is given up before the new one is reported, so a delegate never sees two selected
  // rows in between.
  EXPECT_EQ(model.log, (std::vector<std::string>{"select 0.1", "deselect 0.1", "select 0.3"}));
  EXPECT_EQ(tv->indexPathForSelectedRow(), IndexPath(0, 3));
  auto cell = tv->cellForRowAtIndexPath(IndexPath(0, 3));
  EXPECT_TRUE(cell->isSelected());
  EXPECT_TRUE(cell->textLabel().isHighlighted());
  ASSERT_NE(cell->selectedBackgroundView(), nullptr);
  EXPECT_FALSE(cell->selectedBackgroundView()->isHidden());

  // With animation, the selection ends at once for anyone who asks, while the background is hidden
  // only once the fade is over. That is why the clock advances before the second check.
  tv->deselectRowAtIndexPath(IndexPath(0, 3), true);
  EXPECT_EQ(tv->indexPathForSelectedRow(), std::nullopt);
  EXPECT_FALSE(cell->isSelected());
  advance(0.5);
  EXPECT_TRUE(cell->selectedBackgroundView()->isHidden());
  EXPECT_EQ(model.log.size(), 3u);  // code does not tell the delegate
}

TEST_F(TableViewTest, DragOnARowScrollsInsteadOfSelecting) {
  model.sections = {names("Row ", 50)};
  auto tv = makeTable();
  // A slow vertical drag of 200 points starts on a row. The table has to take the touch over from
  // the cell, or the release would count as a tap.
  drag(Point(100, 300), Point(100, 100), 1.0);
  EXPECT_TRUE(model.log.empty());
  // The touch may have highlighted the row before it turned into a scroll; no highlight may be
  // left behind.
  for (auto& c : tv->visibleCells()) EXPECT_FALSE(c->isHighlighted());
}

TEST_F(TableViewTest, DeletingARowInEditingMode) {
  model.sections = {names("Row ", 6)};
  auto tv = makeTable();
  tv->setEditing(true, true);
  // The test keeps its own reference to the cell, so that it can still look at it after the row is
  // gone.
  auto cell = std::static_pointer_cast<CountingCell>(tv->cellForRowAtIndexPath(IndexPath(0, 2)));
  EXPECT_TRUE(cell->isEditing());
  // Exactly one entry is expected: entering editing mode announces the new state once, not once
  // more for the animation or the layout.
  EXPECT_EQ(cell->transitions, std::vector<unsigned>{ui::TableViewCellStateShowingEditControlMask});
  EXPECT_EQ(cell->contentView().frame().x(), TableViewCell::kEditControlWidth);

  tap(onRow(*tv, IndexPath(0, 2), 10));  // the red minus
  EXPECT_TRUE(cell->showingDeleteConfirmation());
  // The first tap only asks for confirmation, so the data source must not have heard of a deletion
  // yet.
  EXPECT_TRUE(model.log.empty());
  // At 300 of 320 points the tap lands on the button at the right end. It makes the model erase
  // the row and call the table again from inside its own callback.
  tap(onRow(*tv, IndexPath(0, 2), 300));  // the delete button
  EXPECT_EQ(model.log, std::vector<std::string>{"commit 0.2"});
  // Lets the fade run out. The deleted row's cell stays in the table during the animation and can
  // be pooled only afterwards.
  advance(1);

  EXPECT_EQ(tv->numberOfRowsInSection(0), 5);
  EXPECT_EQ(shown(*tv), (std::vector<std::string>{"Row 0", "Row 1", "Row 3", "Row 4", "Row 5"}));
  // Row 3 has taken this index, and its cell must have moved up from 132 to 88.
  EXPECT_EQ(tv->cellForRowAtIndexPath(IndexPath(0, 2))->frame(), tv->rectForRowAtIndexPath(IndexPath(0, 2)));
  EXPECT_EQ(cell->superview(), nullptr);  // faded out, then back in the pool
  EXPECT_EQ(tv->reusePoolSize(), 1u);
}

TEST_F(TableViewTest, SwipingARowOffersItsDeleteButton) {
  // Adds the two calls that bracket a swipe to the shared log, so their order relative to the
  // commit can be checked.
  struct Swiper : Model {
    void tableViewWillBeginEditingRowAtIndexPath(TableView&, IndexPath ip) override {
      log.push_back("willBegin " + std::to_string(ip.row));
    }
    void tableViewDidEndEditingRowAtIndexPath(TableView&, std::optional<IndexPath> ip) override {
      // The table may report the end without a row, which is logged as -1. Here the row is
      // expected to be known although it has just been deleted.
      log.push_back("didEnd " + std::to_string(ip ? ip->row : -1));
    }
  } swiper;
  swiper.sections = {names("Row ", 6)};
  // Built by hand because makeTable connects the table to the fixture's model, not to this one.
  auto tv = std::make_shared<TableView>(Rect(0, 0, 320, 440));
  tv->setDataSource(&swiper);
  tv->setDelegate(&swiper);
  window->addSubview(tv);
  tv->layoutIfNeeded();

  // Both ends lie at the same height, so the movement is purely sideways: 100 points to the left,
  // which opens the button and must not scroll the table.
  drag(onRow(*tv, IndexPath(0, 1), 250), onRow(*tv, IndexPath(0, 1), 150), 0.3);
  EXPECT_TRUE(tv->cellForRowAtIndexPath(IndexPath(0, 1))->showingDeleteConfirmation());
  EXPECT_EQ(tv->contentOffset(), Point(0, 0));
  tap(onRow(*tv, IndexPath(0, 1), 300));
  advance(1);
  EXPECT_EQ(swiper.log, (std::vector<std::string>{"willBegin 1", "commit 0.1", "didEnd 1"}));
  EXPECT_EQ(shown(*tv).size(), 5u);
  // The window still holds the table when the test ends, while the local model is destroyed, so
  // the table must let go of both pointers first.
  tv->setDelegate(nullptr);
  tv->setDataSource(nullptr);
}

TEST_F(TableViewTest, SwipingARowOfATurnedTableFollowsTheRow) {
  // A list long enough to scroll: a swipe read the wrong way would scroll it instead.
  model.sections = {names("Row ", 30)};
  // Quarter turns make the row run up or down the screen, and a half turn reverses it. In each
  // case a swipe is along the row as the table sees it, not as the screen does.
  for (double degrees : {90.0, -90.0, 180.0}) {
    SCOPED_TRACE(degrees);
    // The holder carries the rotation and the table fills its bounds, so the table's own geometry
    // stays that of an upright 440 by 320 list.
    auto holder = std::make_shared<ui::View>(Rect(0, 0, 440, 320));
    holder->setCenter(window->bounds().center());
    holder->setTransform(ui::AffineTransform::makeRotation(degrees * ui::kPi / 180));
    auto tv = std::make_shared<TableView>(holder->bounds());
    tv->setDataSource(&model);
    tv->setDelegate(&model);
    holder->addSubview(tv);
    window->addSubview(holder);
    tv->layoutIfNeeded();

    // The points are given in the table's coordinates and converted to the window. Turned by 90
    // degrees, this leftward swipe is a vertical movement on screen.
    drag(onRow(*tv, IndexPath(0, 1), 350), onRow(*tv, IndexPath(0, 1), 250), 0.3);
    EXPECT_EQ(tv->contentOffset(), Point(0, 0));
    auto cell = tv->cellForRowAtIndexPath(IndexPath(0, 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->showingDeleteConfirmation());
    // Takes this turn's table off the window so that it cannot catch the touches of the next one.
    holder->removeFromSuperview();
  }
}

TEST_F(TableViewTest, TouchElsewhereDismissesTheDeleteButton) {
  model.sections = {names("Row ", 6)};
  auto tv = makeTable();
  tv->setEditing(true);
  tap(onRow(*tv, IndexPath(0, 1), 10));
  ASSERT_TRUE(tv->cellForRowAtIndexPath(IndexPath(0, 1))->showingDeleteConfirmation());
  // This tap is used up by closing the button: row 4 must not be selected and row 1 must not be
  // deleted, so the log stays empty.
  tap(onRow(*tv, IndexPath(0, 4), 300));
  EXPECT_FALSE(tv->cellForRowAtIndexPath(IndexPath(0, 1))->showingDeleteConfirmation());
  EXPECT_TRUE(model.log.empty());
}

TEST_F(TableViewTest, MovingRowsWithTheReorderHandle) {
  // Each case names the drag, the callbacks expected from it and the model afterwards. For a
  // refused drop the log is empty, because a row that ends where it began is not reported as
  // moved.
  struct Case {
    const char* name;
    bool keepInSection;
    IndexPath from, dropOn;
    std::vector<std::string> log;
    std::vector<std::vector<std::string>> after;
  } cases[] = {
      {"within a section", false, IndexPath(0, 0), IndexPath(0, 2), {"move 0.0 -> 0.2"}, {{"A1", "A2", "A0"}, {"B0", "B1"}}},
      {"across sections", false, IndexPath(0, 1), IndexPath(1, 1), {"move 0.1 -> 1.1"}, {{"A0", "A2"}, {"B0", "A1", "B1"}}},
      {"refused across sections", true, IndexPath(0, 1), IndexPath(1, 1), {}, {{"A0", "A1", "A2"}, {"B0", "B1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the log and the flags of the previous case as well as its rows.
    model = Model();
    model.sections = {names("A", 3), names("B", 2)};
    model.headers = {"A", "B"};
    model.movable = true;
    model.keepMovesInSection = c.keepInSection;
    auto tv = makeTable();
    tv->setEditing(true);
    auto moving = tv->cellForRowAtIndexPath(c.from);
    // The handle needs both the editing mode and the data source's consent to moving; without it
    // the drag below would test something else.
    ASSERT_TRUE(moving->showsReorderControl());

    // Both points are worked out before the drag, while the rows are at rest. At 310 of 320 points
    // they lie on the handle at the right end.
    Point from = onRow(*tv, c.from, 310), to = onRow(*tv, c.dropOn, 310);
    drag(from, to, 0.5);
    advance(1);
    EXPECT_EQ(model.log, c.log);
    EXPECT_EQ(model.sections, c.after);
    std::vector<std::string> expectShown;
    // Joins the sections into one list to match the visible cells, which run through the sections
    // in order. Headers are not among them.
    for (auto& s : c.after) expectShown.insert(expectShown.end(), s.begin(), s.end());
    EXPECT_EQ(shown(*tv), expectShown);
    EXPECT_EQ(tv->contentOffset(), Point(0, 0));  // the handle drags the row, not the table
    // The same cell object must still stand for the row after the drop. It is looked up by the
    // cell and not by the target, since a refused move leaves it at its old index.
    auto ip = tv->indexPathForCell(*moving);
    ASSERT_TRUE(ip);
    EXPECT_EQ(moving->frame(), tv->rectForRowAtIndexPath(*ip));
    tv->removeFromSuperview();
  }
}

TEST_F(TableViewTest, BatchedInsertsAndDeletesKeepCellsWithTheirRows) {
  model.sections = {names("Row ", 5)};
  auto tv = makeTable();
  // Kept to check later that the very same cell follows its row, rather than a new cell with the
  // same text.
  auto row4 = tv->cellForRowAtIndexPath(IndexPath(0, 4));
  tv->selectRowAtIndexPath(IndexPath(0, 4), false, ui::TableViewScrollPosition::None);

  // The model takes its final form before the table is told: Row 1, New A, New B, Row 2, Row 3,
  // Row 4.
  model.sections[0].erase(model.sections[0].begin());
  model.sections[0].insert(model.sections[0].begin() + 1, "New A");
  model.sections[0].insert(model.sections[0].begin() + 2, "New B");
  tv->beginUpdates();
  // Deletions count by the rows before the batch, insertions by the rows after it. Old row 4 loses
  // one row above it and gains two, so it ends at 4 - 1 + 2 = 5.
  tv->deleteRowsAtIndexPaths({IndexPath(0, 0)}, ui::TableViewRowAnimation::Left);
  tv->insertRowsAtIndexPaths({IndexPath(0, 1), IndexPath(0, 2)}, ui::TableViewRowAnimation::Right);
  EXPECT_EQ(tv->numberOfRowsInSection(0), 5);  // nothing happens before endUpdates
  tv->endUpdates();

  EXPECT_EQ(tv->numberOfRowsInSection(0), 6);
  EXPECT_EQ(tv->cellForRowAtIndexPath(IndexPath(0, 5)), row4);
  // The selection belongs to the row and not to the index, so it moves along from 4 to 5.
  EXPECT_EQ(tv->indexPathForSelectedRow(), IndexPath(0, 5));
  advance(1);
  EXPECT_EQ(shown(*tv), (std::vector<std::string>{"Row 1", "New A", "New B", "Row 2", "Row 3", "Row 4"}));
  for (IndexPath ip : tv->indexPathsForVisibleRows()) {
    // Compares where the cells appear on screen, which matches their final places only after the
    // animations have ended.
    EXPECT_EQ(tv->cellForRowAtIndexPath(ip)->presentationFrame(), tv->rectForRowAtIndexPath(ip));
  }
}

TEST_F(TableViewTest, UpdatesThatDisagreeWithTheDataSourceReload) {
  model.sections = {names("Row ", 5)};
  auto tv = makeTable();
  model.sections[0].pop_back();
  model.sections[0].pop_back();
  // Five rows less one would be 4, but the data source answers 3. The table then trusts the data
  // source and reloads instead of animating a wrong change.
  tv->deleteRowsAtIndexPaths({IndexPath(0, 4)}, ui::TableViewRowAnimation::Fade);  // says one, two went
  EXPECT_EQ(tv->numberOfRowsInSection(0), 3);
  EXPECT_EQ(shown(*tv), (std::vector<std::string>{"Row 0", "Row 1", "Row 2"}));
}

TEST_F(TableViewTest, ReloadingRowsAndSectionsAsksForNewCells) {
  model.sections = {names("A", 3), names("B", 3)};
  auto tv = makeTable();
  model.sections[0][1] = "changed";
  tv->reloadRowsAtIndexPaths({IndexPath(0, 1)}, ui::TableViewRowAnimation::Fade);
  // Read without advancing the clock: the replacement cell must be in place at once, even while
  // the change is still fading.
  EXPECT_EQ(tv->cellForRowAtIndexPath(IndexPath(0, 1))->textLabel().text(), "changed");
  // The section also shrinks from three rows to two, so reloading a section has to ask for its
  // count again and not just for its cells.
  model.sections[1] = {"X", "Y"};
  tv->reloadSections({1}, ui::TableViewRowAnimation::Bottom);
  advance(1);
  EXPECT_EQ(shown(*tv), (std::vector<std::string>{"A0", "changed", "A2", "X", "Y"}));
}

TEST_F(TableViewTest, AlwaysEditingTableConfiguresNewCellsForEditing) {
  model.sections = {names("Row ", 100)};
  auto tv = makeTable();
  tv->setEditing(true);
  // The rows near offset 2000, from about row 45, were not on screen when editing was turned on,
  // so their cells must pick the mode up as they are brought in.
  tv->setContentOffset(Point(0, 2000));
  for (auto& c : tv->visibleCells()) EXPECT_TRUE(c->isEditing());
}

TEST_F(TableViewTest, CellStylesAndAccessoriesShapeTheContent) {
  // The cells here stand alone without a table, so the test sets their frames and runs their
  // layout itself.
  TableViewCell value1(ui::TableViewCellStyle::Value1, "v");
  value1.setFrame(Rect(0, 0, 320, 44));
  value1.textLabel().setText("Fare");
  value1.detailTextLabel()->setText("160");
  value1.setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  value1.layoutIfNeeded();
  Rect content = value1.contentView().frame();
  // The indicator takes its own width as well as the 15-point margin, so the content must be
  // narrower than the margin alone would make it.
  EXPECT_LT(content.width(), 320 - 15);
  Rect detail = value1.detailTextLabel()->frame();
  EXPECT_EQ(detail.width(), 30);  // three 10-point characters
  EXPECT_EQ(detail.maxX(), content.width() - 15);
  // The main text has to end before the detail text begins, or the two would be drawn over each
  // other.
  EXPECT_LE(value1.textLabel().frame().maxX(), detail.minX());

  TableViewCell subtitle(ui::TableViewCellStyle::Subtitle, "s");
  subtitle.setFrame(Rect(0, 0, 320, 60));
  subtitle.textLabel().setText("Shinjuku");
  subtitle.detailTextLabel()->setText("JR");
  subtitle.layoutIfNeeded();
  EXPECT_LT(subtitle.textLabel().frame().maxY(), subtitle.detailTextLabel()->frame().maxY());
  EXPECT_EQ(subtitle.textLabel().frame().x(), subtitle.detailTextLabel()->frame().x());
  // Labels of several lines take the height their texts need, one above the other.
  subtitle.setFrame(Rect(0, 0, 320, 230));
  // Zero lines means no limit, so the label's height follows from its text: three lines here and
  // two in the detail label.
  subtitle.textLabel().setNumberOfLines(0);
  subtitle.textLabel().setText("Line one\nLine two\nLine three");
  subtitle.detailTextLabel()->setNumberOfLines(0);
  subtitle.detailTextLabel()->setText("Note\nmore");
  subtitle.layoutIfNeeded();
  const double textLine = ui::textMetrics().lineHeight(subtitle.textLabel().font());
  const double detailLine = ui::textMetrics().lineHeight(subtitle.detailTextLabel()->font());
  // Heights are rounded up to whole points, so a fractional line height never cuts the last line.
  EXPECT_DOUBLE_EQ(subtitle.textLabel().frame().height(), std::ceil(3 * textLine));
  EXPECT_DOUBLE_EQ(subtitle.detailTextLabel()->frame().height(), std::ceil(2 * detailLine));
  EXPECT_EQ(subtitle.detailTextLabel()->frame().minY(), subtitle.textLabel().frame().maxY());

  TableViewCell custom(ui::TableViewCellStyle::Default, "c");
  custom.setFrame(Rect(0, 0, 320, 44));
  auto button = std::make_shared<ui::Button>(Rect(0, 0, 60, 30));
  custom.setAccessoryView(button);
  custom.layoutIfNeeded();
  // The view keeps its size, sits 15 points from the right edge at 245, and is centred in height:
  // (44 - 30) / 2 = 7. The content ends where it begins.
  EXPECT_EQ(button->frame(), Rect(320 - 15 - 60, 7, 60, 30));
  EXPECT_EQ(custom.contentView().frame().width(), 320 - 15 - 60);
}

TEST_F(TableViewTest, SeparatorsFollowTheTable) {
  model.sections = {names("Row ", 3)};
  auto tv = makeTable();
  tv->setSeparatorInset(ui::EdgeInsets());
  tv->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tv->reloadData();
  auto cell = tv->cellForRowAtIndexPath(IndexPath(0, 0));
  EXPECT_EQ(cell->separatorInset(), ui::EdgeInsets());
  // Relies on the separator being the cell's last subview; a view added behind it in the list
  // would be picked up here instead.
  ui::View* line = cell->subviews().back().get();
  EXPECT_TRUE(line->isHidden());
}

TEST_F(TableViewTest, SectionIndexJumpsToItsSection) {
  // Three titles for three sections, in the same order, so the middle title stands for section 1.
  struct IndexedModel : Model {
    std::vector<std::string> sectionIndexTitlesForTableView(TableView&) override { return {"A", "K", "S"}; }
  } indexed;
  indexed.sections = {names("a", 20), names("k", 20), names("s", 20)};
  indexed.headers = {"A", "K", "S"};
  auto tv = std::make_shared<TableView>(Rect(0, 0, 320, 440));
  tv->setDataSource(&indexed);
  tv->setDelegate(&indexed);
  tv->setSectionIndexColor(ui::Color::red());
  tv->setSectionIndexBackgroundColor(ui::Color::clear());
  window->addSubview(tv);
  tv->layoutIfNeeded();
  ASSERT_NE(tv->sectionIndexView(), nullptr);
  Rect index = tv->sectionIndexView()->frame();
  // The index strip takes the last 15 of the 320 points, and the cells give up the same width so
  // that their content does not run under it.
  EXPECT_EQ(index.x(), 305);
  EXPECT_EQ(tv->visibleCells().front()->frame().width(), 305);
  // The table lies at the window's origin, so window points equal table points. Half of the 440
  // points of height falls on the second of three titles.
  tap(Point(312, 220));  // the middle title
  EXPECT_EQ(tv->contentOffset().y, tv->rectForSection(1).y());
  // The touch belongs to the index strip and must not also select the row beside it.
  EXPECT_TRUE(indexed.log.empty());
}

TEST_F(TableViewTest, PullingDownPastTheThresholdRefreshes) {
  model.sections = {names("Row ", 30)};
  auto tv = makeTable();
  auto refresh = std::make_shared<ui::RefreshControl>();
  int pulls = 0;
  // The counter is captured by reference, so it has to outlive the control's last event; both live
  // to the end of the test.
  refresh->addTarget([&](ui::Control&) { ++pulls; }, ui::ControlEventValueChanged);
  tv->addSubview(refresh);

  drag(Point(160, 100), Point(160, 160), 0.5);  // a short pull does nothing
  advance(1);
  EXPECT_EQ(pulls, 0);

  // The last argument keeps the finger down, which shows that the refresh starts during the pull
  // and does not wait for the release. The end of the touch is sent separately below.
  drag(Point(160, 100), Point(160, 400), 1.0, 20, false);
  EXPECT_EQ(pulls, 1);
  EXPECT_TRUE(refresh->isRefreshing());
  advance(0.3);
  window->sendTouch(ui::TouchPhase::Ended, Point(160, 400));
  advance(2);
  EXPECT_EQ(tv->contentOffset().y, -ui::RefreshControl::kHeight);  // kept in view while refreshing
  refresh->endRefreshing();
  advance(1);
  EXPECT_EQ(tv->contentOffset().y, 0);
  // Letting go and settling back must not fire the action a second time.
  EXPECT_EQ(pulls, 1);

  // The screen may keep its control after the table is gone.
  refresh->beginRefreshing();
  tv->removeFromSuperview();
  // Drops the test's reference after the window's. Ending the refresh afterwards must work without
  // a table to scroll back.
  tv.reset();
  refresh->endRefreshing();
  EXPECT_FALSE(refresh->isRefreshing());
}

TEST_F(TableViewTest, DraggingDismissesTheKeyboardWhenAsked) {
  struct Editor : ui::View {
    // Stands in for a text field: being able to become first responder is all that the dismissal
    // needs.
    bool canBecomeFirstResponder() const override { return true; }
  };
  model.sections = {names("Row ", 30)};
  auto tv = makeTable();
  tv->setKeyboardDismissMode(ui::ScrollViewKeyboardDismissMode::OnDrag);
  auto editor = std::make_shared<Editor>();
  window->addSubview(editor);
  ASSERT_TRUE(editor->becomeFirstResponder());
  drag(Point(160, 300), Point(160, 200), 0.5);
  EXPECT_FALSE(editor->isFirstResponder());
}

}  // namespace

namespace {

// Headers of the reusable kind, dequeued by identifier as list screens do.
class ReusableHeader : public ui::TableViewHeaderFooterView {
 public:
  using ui::TableViewHeaderFooterView::TableViewHeaderFooterView;
  // Counts how often this header came back from the pool; a header used just once stays at zero.
  int reuses = 0;
  void prepareForReuse() override { ++reuses; }
};

struct HeaderModel : Model {
  int made = 0;
  // One entry for each time a header is handed to the table, so a recycled one appears more than
  // once. The pointers own nothing and may be read only while the headers are held elsewhere.
  std::vector<ReusableHeader*> handedOut;
  double tableViewHeightForHeaderInSection(TableView&, int) override { return 23; }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(TableView& tv, int s) override {
    // Section 0 has an identifier to itself, so its header can never be given to another section,
    // nor the other way round.
    const std::string id = s == 0 ? "Header0" : "Header";
    auto header = std::static_pointer_cast<ReusableHeader>(tv.dequeueReusableHeaderFooterViewWithIdentifier(id));
    if (!header) {
      header = std::make_shared<ReusableHeader>(id);
      ++made;
    }
    // Set on both paths, because a recycled header still names its former section.
    header->textLabel().setText("section " + std::to_string(s));
    handedOut.push_back(header.get());
    return header;
  }
};

}  // namespace

TEST_F(TableViewTest, SectionHeadersAreHandedOutAgainByTheirIdentifiers) {
  HeaderModel headers;
  // A section is 23 + 3 * 44 = 155 points high, so at the top the headers at 0, 155 and 310 are on
  // screen. That is the three expected below.
  for (int s = 0; s < 30; ++s) headers.sections.push_back(names("r", 3));
  auto tv = std::make_shared<TableView>(Rect(0, 0, 320, 440));
  tv->setDataSource(&headers);
  tv->setDelegate(&headers);
  window->addSubview(tv);
  tv->layoutIfNeeded();
  const int onScreen = headers.made;
  EXPECT_GE(onScreen, 3);
  ASSERT_NE(tv->headerViewForSection(1), nullptr);
  EXPECT_EQ(static_cast<ReusableHeader*>(tv->headerViewForSection(1))->textLabel().text(), "section 1");

  // Scrolling through all thirty sections makes no more than a screenful.
  for (double y = 0; y < tv->contentSize().height; y += 100) {
    // Steps of 100 are shorter than a section, so no section is jumped over and each one's header
    // is asked for.
    tv->setContentOffset(Point(0, y));
    tv->layoutIfNeeded();
  }
  EXPECT_LE(headers.made, onScreen + 2);
  EXPECT_GE(headers.handedOut.size(), 30u);
  int reuses = 0;
  // It is enough that one header was recycled, so the largest count is taken.
  for (auto* h : headers.handedOut) reuses = std::max(reuses, h->reuses);
  EXPECT_GT(reuses, 0);
  // The first section's header has an identifier of its own: scrolled back to
  // the top it is the one made for it at the start, not a "Header".
  tv->setContentOffset(Point(0, 0));
  tv->layoutIfNeeded();
  EXPECT_EQ(static_cast<ReusableHeader*>(tv->headerViewForSection(0))->reuseIdentifier(), "Header0");
  // A reload gives every header back first.
  const int before = headers.made;
  tv->reloadData();
  tv->layoutIfNeeded();
  // The count stays the same only if the old headers reach the pool before new ones are asked for;
  // the other order would find it empty.
  EXPECT_EQ(headers.made, before);
}

TEST_F(TableViewTest, AHighlightedRowHighlightsTheLabelsAndImagesInItsContent) {
  auto cell = std::make_shared<TableViewCell>(ui::TableViewCellStyle::Default, "Row");
  auto box = std::make_shared<ui::View>(Rect(0, 0, 200, 40));
  auto name = std::make_shared<ui::Label>(Rect(10, 5, 100, 20));
  // A colour of its own for the highlighted state lets the test see that the label really draws
  // differently, beyond its flag.
  name->setHighlightedTextColor(ui::Color::white());
  auto mark = std::make_shared<ui::ImageView>(ui::Image::imageWithColor(ui::Color::black()));
  mark->setHighlightedImage(ui::Image::imageWithColor(ui::Color::white()));
  box->addSubview(name);  // one level down, as a screen's own panel puts them
  box->addSubview(mark);
  cell->contentView().addSubview(box);

  cell->setHighlighted(true);
  EXPECT_TRUE(name->isHighlighted());
  EXPECT_TRUE(mark->isHighlighted());
  EXPECT_EQ(name->currentTextColor(), ui::Color::white());
  cell->setHighlighted(false);
  EXPECT_FALSE(name->isHighlighted());
  EXPECT_FALSE(mark->isHighlighted());
  // Selection alone must light up the content too, without a touch highlighting the row first.
  cell->setSelected(true);
  EXPECT_TRUE(name->isHighlighted());
  cell->setSelected(false);
  // A row that shows no selection keeps its labels plain.
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->setHighlighted(true);
  EXPECT_FALSE(name->isHighlighted());
  EXPECT_FALSE(mark->isHighlighted());
}

namespace {

// A reload with fewer rows than the place the table was scrolled to shows the
// end of the new rows at once, not an empty table until it is dragged; a
// reload whose rows still reach the offset keeps it (a day switch of a
// timetable keeps the place).
TEST_F(TableViewTest, AReloadWithFewerRowsShowsTheirEnd) {
  // The offset is what should remain of 2000 after the reload, and the texts are the first rows
  // expected at that place.
  struct Case {
    const char* name;
    int rows;
    double offset;
    std::vector<std::string> firstShown;
  };
  const std::vector<Case> cases = {
      {"a few rows", 3, 0, {"New 0", "New 1", "New 2"}},
      {"more than a screen", 30, 30 * 44 - 440, {"New 20"}},
      {"enough to keep the place", 100, 2000, {"New 45"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model = Model();
    model.sections = {names("Row ", 200)};
    auto tv = makeTable();
    // All cases start here, in the middle of 200 old rows. The new content allows at most its
    // height less 440: 880 for 30 rows, 3960 for 100, and nothing for 3, which fit on the screen.
    tv->setContentOffset(Point(0, 2000));
    model.sections = {names("New ", c.rows)};
    tv->reloadData();
    EXPECT_EQ(tv->contentOffset(), Point(0, c.offset));
    const auto rows = shown(*tv);
    // Stops the case if too few rows are shown, since the next line would otherwise read past the
    // end of the list.
    ASSERT_GE(rows.size(), c.firstShown.size());
    // Only the leading rows are compared. Offset 880 is exactly row 20, while 2000 / 44 is a
    // little over 45, so row 45 is cut at the top.
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + c.firstShown.size()), c.firstShown);
    for (IndexPath ip : tv->indexPathsForVisibleRows()) {
      EXPECT_EQ(tv->cellForRowAtIndexPath(ip)->frame(), tv->rectForRowAtIndexPath(ip));
    }
    tv->removeFromSuperview();
  }
}

}  // namespace

namespace {

// A data source that reloads the table from its move callback, as a list
// that may refuse a drop into another section does.
struct ReloadingModel : Model {
  void tableViewMoveRowAtIndexPath(TableView& tv, IndexPath from, IndexPath to) override {
    Model::tableViewMoveRowAtIndexPath(tv, from, to);
    // The model is already in its new order at this point, so the reload reads the final rows. It
    // reaches the table while the table is still handling the drop.
    tv.reloadData();
  }
};

// A row the user drags to a new place stays there on screen, in the data
// source's order, whether or not the data source reloads the table in its
// move callback.
TEST_F(TableViewTest, AMovedRowStaysWhereTheUserPutItWhenTheDataSourceReloadsInItsCallback) {
  for (const bool reloads : {false, true}) {
    SCOPED_TRACE(reloads ? "reloading" : "not reloading");
    ReloadingModel reloading;
    Model plain;
    // The cast gives both branches the same type, so the result refers to the chosen model. A copy
    // would lose the override that reloads.
    Model& m = reloads ? static_cast<Model&>(reloading) : plain;
    m.sections = {names("A", 4), names("B", 2)};
    m.movable = true;
    auto tv = std::make_shared<TableView>(Rect(0, 0, 320, 440), ui::TableViewStyle::Plain);
    tv->setDataSource(&m);
    tv->setDelegate(&m);
    window->addSubview(tv);
    tv->layoutIfNeeded();
    tv->setEditing(true);
    // The second drag starts from the result of the first: A0 A1 A2 A3 becomes A3 A0 A1 A2, and
    // moving its first row to index 2 gives A0 A1 A3 A2. One drag goes up and one down.
    for (const auto& [from, to] : {std::pair{IndexPath(0, 3), IndexPath(0, 0)}, std::pair{IndexPath(0, 0), IndexPath(0, 2)}}) {
      drag(onRow(*tv, from, 310), onRow(*tv, to, 310), 0.5);
      advance(1);
    }
    EXPECT_EQ(m.sections[0], (std::vector<std::string>{"A0", "A1", "A3", "A2"}));
    EXPECT_EQ(shown(*tv), (std::vector<std::string>{"A0", "A1", "A3", "A2", "B0", "B1"}));
    for (IndexPath ip : tv->indexPathsForVisibleRows()) {
      // Checks texts against the model and frames against the layout, so a cell left at its old
      // place or with an old text is found even if the order looks right.
      EXPECT_EQ(tv->cellForRowAtIndexPath(ip)->textLabel().text(), m.sections[ip.section][ip.row]);
      EXPECT_EQ(tv->cellForRowAtIndexPath(ip)->frame(), tv->rectForRowAtIndexPath(ip));
    }
    tv->removeFromSuperview();
  }
}

}  // namespace

// The timetable filter on a list that holds a reply: what it offers (counts
// over every day type, hidden sections), how its rows tick, when Done is
// allowed, and what Done hands back to the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Json.h"
#include "Timetable/VTTimetableFilterViewController.h"
#include "Timetable/VTTimetableResultListViewController.h"

namespace {

using Filter = VTTimetableFilterViewController;

std::string train(const std::string& to, const std::string& kind, bool first = false) {
  std::string out = R"({"stationTo":{"time":{"hour":{"~T":"6"},"min":{"~T":"0"}})";
  if (!to.empty()) out += R"(,"stationName":{"~T":")" + to + R"("})";
  out += R"(},"kind":{"~T":")" + kind + R"("})";
  if (first) out += R"(,"trainNote":{"~T":"始発"})";
  return out + "}";
}

// A reply of day types, each a list of trains.
base::Value reply(const std::vector<std::vector<std::string>>& days) {
  const char* patterns[] = {"平日", "土曜", "休日"};
  std::string weeks, timetables;
  for (std::size_t i = 0; i < days.size(); ++i) {
    std::string data;
    for (const auto& t : days[i]) data += (data.empty() ? "" : ",") + t;
    weeks += std::string(i ? "," : "") + R"({"weekPattern":{"~T":")" + patterns[i] + R"("}})";
    timetables += std::string(i ? "," : "") + R"({"timetableInfo":{"weekPattern":{"~T":")" + patterns[i] +
                  R"("},"direction":{"directionName":{"~T":"北方面"}}},"timetableDataList":{"timetableData":[)" + data +
                  "]}}";
  }
  return base::json::parse(R"({"trainDoc":{"~A":{"status":"0"},"timetableListInfo":{"timetableDirectionWeekList":)"
                           R"({"timetableDirectionWeek":[)" + weeks + R"(]}},"timetableList":{"timetable":[)" +
                           timetables + "]}}}");
}

struct Opened {
  std::shared_ptr<VTTimetableResultListViewController> list;
  std::shared_ptr<Filter> filter;
};

Opened open(base::Value result, VTTimetableFilter selection = {}) {
  Opened o{std::make_shared<VTTimetableResultListViewController>(), std::make_shared<Filter>()};
  o.list->setResult(std::move(result));
  o.list->setFilteringBoundFor(selection.boundFor);
  o.list->setFilteringKindName(selection.kindName);
  o.list->setFilteringNoFirstTrain(selection.noFirstTrain);
  o.filter->setResultViewController(o.list);
  o.filter->view();
  return o;
}

int rows(Filter& f, int section) { return f.tableViewNumberOfRowsInSection(*f.tableView(), section); }
void tap(Filter& f, int section, int row) { f.tableViewDidSelectRowAtIndexPath(*f.tableView(), ui::IndexPath(section, row)); }

}  // namespace

TEST(VTTimetableFilter, OffersEveryDayTypesTextsMostFrequentFirstAndHidesSingleChoices) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> days;
    std::vector<std::string> boundFor, kinds;
    std::vector<int> rows;  // of the three sections
  } cases[] = {
      {"summed over the days",
       {{train("大崎", "普通"), train("品川", "快速")}, {train("品川", "普通", true)}, {train("  ", "普通")}},
       {"品川", "大崎", "北方面"}, {"普通", "快速"}, {1, 4, 3}},
      {"one destination, one kind, no first train", {{train("品川", "普通"), train("品川", "普通")}}, {"品川"}, {"普通"},
       {0, 0, 0}},
      {"no train at all", {{}}, {}, {}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Opened o = open(reply(c.days));
    Filter& f = *o.filter;
    EXPECT_EQ(f.boundForArray(), c.boundFor);
    EXPECT_EQ(f.kindNameArray(), c.kinds);
    EXPECT_EQ((std::vector<int>{rows(f, 0), rows(f, 1), rows(f, 2)}), c.rows);
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(f.tableViewHeightForHeaderInSection(*f.tableView(), s), c.rows[s] ? 23 : 0) << s;
    }
    EXPECT_EQ(f.doneButton()->title(), "完了");
  }
}

TEST(VTTimetableFilter, AllRowsTickAndDoneFollowsWhatIsLeftShown) {
  Opened o = open(reply({{train("品川", "普通"), train("大崎", "快速"), train("池袋", "普通")}}));
  Filter& f = *o.filter;
  // "All" while ticked: nothing shown, Done off; again: everything, Done on.
  tap(f, 1, 0);
  for (int row = 0; row < 4; ++row) EXPECT_FALSE(f.isTicked(ui::IndexPath(1, row))) << row;
  EXPECT_FALSE(f.doneButton()->isEnabled());
  tap(f, 1, 0);
  for (int row = 0; row < 4; ++row) EXPECT_TRUE(f.isTicked(ui::IndexPath(1, row))) << row;
  EXPECT_TRUE(f.doneButton()->isEnabled());
  // One by one: Done goes off as the last destination is unticked.
  tap(f, 1, 1);
  tap(f, 1, 2);
  EXPECT_TRUE(f.doneButton()->isEnabled());
  EXPECT_FALSE(f.isTicked(ui::IndexPath(1, 0)));
  tap(f, 1, 3);
  EXPECT_FALSE(f.doneButton()->isEnabled());
  tap(f, 1, 3);
  EXPECT_TRUE(f.doneButton()->isEnabled());

  // Done hands the selection to the list, which rebuilds its days without those trains.
  o.list->view();
  o.list->segmentedControl()->tapSegment(0);
  f.pushDoneButton();
  EXPECT_EQ(o.list->filter().boundFor, (std::set<std::string>{"品川", "大崎"}));
  ASSERT_NE(o.list->currentTimetable(), nullptr);
  ASSERT_EQ(o.list->currentTimetable()->groups.size(), 1u);
  EXPECT_EQ(o.list->currentTimetable()->groups[0].size(), 1u);
  EXPECT_EQ(o.list->currentTimetable()->groups[0][0].index, 2);
}

TEST(VTTimetableFilter, ClearAllAndExclusionsLeftFromAnEarlierReply) {
  // The list hides 新宿 (not in this reply) and 品川: 大崎 is still shown, so Done is allowed.
  Opened o = open(reply({{train("品川", "普通"), train("大崎", "快速")}}), {{"新宿", "品川"}, {}, true});
  Filter& f = *o.filter;
  EXPECT_EQ(f.doneButton()->title(), "すべて解除");
  EXPECT_FALSE(f.isTicked(ui::IndexPath(1, 1)));
  EXPECT_TRUE(f.isTicked(ui::IndexPath(0, 0))) << "first trains only is on";
  // Done as "すべて解除" clears the whole selection.
  f.pushDoneButton();
  EXPECT_EQ(o.list->filter(), VTTimetableFilter{});

  // After a row tap Done reads "完了" and applies the rows as shown.
  Opened again = open(reply({{train("品川", "普通"), train("大崎", "快速")}}), {{"新宿", "品川"}, {}, false});
  tap(*again.filter, 2, 2);
  EXPECT_EQ(again.filter->doneButton()->title(), "完了");
  EXPECT_TRUE(again.filter->doneButton()->isEnabled());
  again.filter->pushDoneButton();
  EXPECT_EQ(again.list->filter().boundFor, (std::set<std::string>{"新宿", "品川"}));
  EXPECT_EQ(again.list->filter().kindName, (std::set<std::string>{"快速"}));
}

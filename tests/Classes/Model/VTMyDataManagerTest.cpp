/*
 * Checks the app's own data: lists of plain records such as station history and bookmarks,
 * switches and settings kept in UserDefaults, the commuter key, and the history entries of search
 * results in the object store. A record call replaces an equal entry, or drops the oldest of a
 * full list, and saves by itself. Result and timetable entries have a companion row in a data
 * entity, and the counts of those rows show that entry and data come and go together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/Files.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Model/VTBusTimetableResultObject.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTResultDataObject.h"
#include "Model/VTTimetableResultObject.h"
#include "Model/VTTransitResultObject.h"

namespace {

base::Value record(const std::string& name, std::int64_t code = 1, const std::string& extra = "") {
  return base::Value::dictionary({{"name", name}, {"code", code}, {"ruby", extra}});
}

std::vector<std::string> names(const base::Value& list) {
  std::vector<std::string> out;
  for (const auto& r : list.items()) out.emplace_back(r["name"].string());
  return out;
}

class MyData : public ::testing::Test {
 protected:
  void SetUp() override {
    base::files::remove(VTMyDataManager::sharedManager().storePath());
    base::SharedManagers::resetAll();
    // Only two codes have a station. Other codes get an empty value, so the label tests can show
    // what an unknown code does.
    VTMyDataManager::setStationLookup([](std::int64_t code) {
      if (code == 22828) return base::Value::dictionary({{"name", "渋谷"}});
      if (code == 23099) return base::Value::dictionary({{"name", "新宿"}});
      return base::Value();
    });
  }
  void TearDown() override { VTMyDataManager::setStationLookup(nullptr); }
  VTMyDataManager& my() { return VTMyDataManager::sharedManager(); }
};

TEST_F(MyData, StationHistoryOneEntryPerNameNewestFirstAtMost20) {
  my().putStationHistory(record("東京"));
  my().putStationHistory(record("新宿"));
  base::Value list = my().putStationHistory(record("東京", 1, "とうきょう"));
  // 東京 was stored first and is put again: it moves to the front and takes the new record, whose
  // ruby text is now set.
  EXPECT_EQ(names(list), (std::vector<std::string>{"東京", "新宿"}));
  EXPECT_EQ(list[0]["ruby"].string(), "とうきょう");
  for (int i = 0; i < 25; ++i) my().putStationHistory(record("S" + std::to_string(i)));
  list = my().getStationHistoryList();
  // Two names plus 25 make 27, and the list keeps the newest 20: S24 down to S5.
  EXPECT_EQ(list.size(), 20u);
  EXPECT_EQ(list[0]["name"].string(), "S24");
  EXPECT_EQ(list[19]["name"].string(), "S5");
  // Answers false for a full list, though a put still works by dropping the oldest.
  EXPECT_FALSE(my().isAppendingStationHistory());
  // Lists answered are copies: changing one changes nothing stored.
  list.removeAt(0);
  EXPECT_EQ(my().getStationHistoryList().size(), 20u);
}

TEST_F(MyData, SavedListsAndRemovals) {
  my().putStationBookmark(record("東京"));
  base::Value again = my().putStationBookmark(record("東京"));
  EXPECT_EQ(again.size(), 1u);
  my().putStationBookmark(record("自宅", -1));
  my().putStationBookmark(record("会社", -2));
  // The entries with codes -1 and -2 are saved places but no stations, so this filter leaves them
  // out.
  EXPECT_EQ(names(my().getStationBookmarkListIsStationOnly(true)), (std::vector<std::string>{"東京"}));
  // Three entries have indexes 0 to 2, so 3 is out of range and removes nothing.
  EXPECT_EQ(my().removeStationBookmarkIndex(3).size(), 3u);
  EXPECT_EQ(names(my().removeStationBookmarkObject(record("自宅", -1), false)), (std::vector<std::string>{"東京", "会社"}));
  // The first argument is the new record and the second the one it replaces. The new one takes
  // over the old place in the list; when the old one is not there, the answer is false and nothing
  // is added.
  EXPECT_TRUE(my().replaceBookmarkObject(record("品川"), record("東京")));
  EXPECT_FALSE(my().replaceBookmarkObject(record("品川"), record("大阪")));
  EXPECT_EQ(names(my().getStationBookmarkList()), (std::vector<std::string>{"品川", "会社"}));
  EXPECT_TRUE(my().hasBookmarkObject(record("会社", -2)));
  my().removeStationBookmarkAll();
  EXPECT_TRUE(my().getStationBookmarkList().empty());

  for (int i = 0; i < 12; ++i) my().putTrafficBookmark(record("L" + std::to_string(i)));
  EXPECT_EQ(my().getTrafficBookmarkList().size(), 10u);
  base::Value bus = my().putBusstopHistory(record("駅前"));
  EXPECT_TRUE(my().hasBusstopHistoryObject(record("駅前")));
  EXPECT_EQ(bus.size(), 1u);
}

TEST_F(MyData, SwitchesStoreTheirDefaultsOnFirstRead) {
  EXPECT_TRUE(my().isShowChangeAndSectionTime());
  // Reading the switch is what writes its default, so the read has to come first. The keyboard
  // switch below differs: its default is answered but not stored.
  EXPECT_TRUE(base::UserDefaults::standard().has(VTMyDataKeys::kShowChangeAndSectionTime));
  EXPECT_FALSE(my().isShowFareIc());
  EXPECT_TRUE(base::UserDefaults::standard().has(VTMyDataKeys::kIsShowFareIc));
  EXPECT_FALSE(my().isInputStationWithNotKeyboard());
  EXPECT_FALSE(base::UserDefaults::standard().has(VTMyDataKeys::kInputStationWithNotKeyboard));
  my().setShowChangeAndSectionTime(false);
  EXPECT_FALSE(my().isShowChangeAndSectionTime());

  EXPECT_FALSE(my().stringForTransitParameterKey("SP").has_value());
  my().setTransitParameterString("1", "SP");
  EXPECT_EQ(my().stringForTransitParameterKey("SP"), "1");
  my().setTwitterAccount("acc-1");
  EXPECT_EQ(my().identiferForTwitterAccount(), "acc-1");
  my().setTwitterAccount(std::nullopt);
  EXPECT_FALSE(my().identiferForTwitterAccount().has_value());
  // An empty identifier is no account, whether set so or found stored.
  my().setTwitterAccount("");
  EXPECT_FALSE(my().identiferForTwitterAccount().has_value());
  EXPECT_FALSE(base::UserDefaults::standard().has(VTMyDataKeys::kTwitterAccount));
  // Writes past the setter, which leaves no key behind for an empty text, so the getter has to
  // treat a stored empty text as no account by itself.
  base::UserDefaults::standard().set(VTMyDataKeys::kTwitterAccount, base::Value(""));
  EXPECT_FALSE(my().identiferForTwitterAccount().has_value());
}

// A key is read in groups of four hex digits, with a station code in the second and fourth group:
// 592C is 22828 and 5A3B is 23099. A code unknown to the lookup drops out of the label, so the
// third key names only its second station. A key too short for a code gives an empty label.
TEST_F(MyData, CommuterLabels) {
  struct Case {
    const char* key;
    const char* label;
  } cases[] = {
      {"0001592C00022A95", "渋谷,22828"},
      {"0001592C00025A3B", "渋谷,22828,新宿,23099"},
      {"00012A9400015A3B", "新宿,23099"},
      {"0001", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(VTMyDataManager::getCommuterLabel(c.key), c.label) << c.key;
  my().setCommuter("0001592C00022A95");
  EXPECT_TRUE(my().isCommuterSetting());
  EXPECT_EQ(my().getCommuter(), base::Value::dictionary({{"key", "0001592C00022A95"}, {"label", "渋谷,22828"}}));
  my().removeCommuter();
  EXPECT_FALSE(my().isCommuterSetting());
  EXPECT_TRUE(my().getCommuter().empty());
}

// Builds a document with a station and a direction name where a timetable entry looks for them;
// the direction comes out of an array, here with one element.
base::Value timetableDoc(const std::string& station) {
  auto T = [](const std::string& s) { return base::Value::dictionary({{"~T", s}}); };
  return base::Value::dictionary({{"trainDoc", base::Value::dictionary({{"timetableListInfo", base::Value::dictionary({
      {"station", base::Value::dictionary({{"stationName", T(station)}})},
      {"line", base::Value::dictionary({{"lineName", T("山手線")}})},
      {"timetableDirectionWeekList", base::Value::dictionary({{"timetableDirectionWeek",
          base::Value::array({base::Value::dictionary({{"directionName", T("品川方面")}})})}})}})}})}});
}

TEST_F(MyData, HistoryRecordingReplacesEqualEntryEvenWhenFull) {
  for (int i = 0; i < 20; ++i) {
    // ST tells the twenty requests apart; DT is the same in each and is left out of the stored
    // parameters.
    base::Value req = base::Value::dictionary({{"FC", "300"}, {"ST", std::to_string(i)}, {"DT", "20150307"}});
    ASSERT_TRUE(my().recordTimetableResultHistory(req, timetableDoc("S" + std::to_string(i))));
  }
  EXPECT_FALSE(my().isAppendingTimetableResultHistory());
  // Same parameters on another date: replaces entry 5, not the oldest.
  base::Value again = base::Value::dictionary({{"FC", "300"}, {"ST", "5"}, {"DT", "20150401"}});
  ASSERT_TRUE(my().recordTimetableResultHistory(again, timetableDoc("S5")));
  auto list = my().timetableResultHistoryArray();
  ASSERT_EQ(list.size(), 20u);
  auto newest = std::dynamic_pointer_cast<VTTimetableResultObject>(list.front());
  EXPECT_EQ(newest->params(), "FC=300&ST=5");
  EXPECT_EQ(newest->stationName(), "S5");
  EXPECT_EQ(newest->directionName(), "品川方面");
  // S0 is still the oldest: the equal entry S5 made room for the new one, so nothing was dropped
  // from the end although the list was full. Dropping the oldest as well would have lost S0 and
  // left 19.
  EXPECT_EQ(std::dynamic_pointer_cast<VTTimetableResultObject>(list.back())->stationName(), "S0");
  EXPECT_EQ(my().countForEntityNmae("TimetableHistoryData"), 20);

  // A new distinct entry on a full list drops the oldest, with its data.
  base::Value other = base::Value::dictionary({{"FC", "300"}, {"ST", "99"}});
  ASSERT_TRUE(my().recordTimetableResultHistory(other, timetableDoc("S99")));
  list = my().timetableResultHistoryArray();
  EXPECT_EQ(std::dynamic_pointer_cast<VTTimetableResultObject>(list.back())->stationName(), "S1");
  EXPECT_EQ(my().countForEntityNmae("TimetableHistoryData"), 20);
}

// The other three writers follow the same steps as the timetable one above:
// an equal entry (by the condition's archive or by the stored parameters)
// is replaced and the new entry stands first with what it was given.
TEST_F(MyData, EveryHistoryWriterPutsTheNewEntryFirstInPlaceOfAnEqualOne) {
  auto T = [](const std::string& s) { return base::Value::dictionary({{"~T", s}}); };
  auto station = [](const std::string& name) { return base::Value::dictionary({{"name", name}, {"code", "1"}}); };
  auto condition = [&](const std::string& from, const std::string& to) {
    return base::Value::dictionary({{"SF", station(from)}, {"ST", station(to)}});
  };
  auto routeDoc = [&](const std::string& from, const std::string& to) {
    return base::Value::dictionary({{"trainDoc", base::Value::dictionary({{"condition", base::Value::dictionary({
        {"stationFrom", base::Value::dictionary({{"stationName", T(from)}})},
        {"stationTo", base::Value::dictionary({{"stationName", T(to)}})}})}})}});
  };
  auto busDoc = [&](const std::string& stop) {
    return base::Value::dictionary({{"trainDoc", base::Value::dictionary({{"timetableListInfo", base::Value::dictionary({
        {"stationFrom", base::Value::dictionary({{"name", T(stop)}})},
        {"line", base::Value::dictionary({{"name", T("都01")}})}})}})}});
  };
  auto request = [](const std::string& sf) {
    return base::Value::dictionary({{"FC", "100"}, {"SF", sf}, {"SR", "0"}});
  };

  // The lambdas capture by reference, so they may run only while the helpers above are in scope,
  // as they do in the loop below.
  struct Writer {
    const char* name;
    std::function<bool(int)> record;  // the entry of index i (0, 1 and 0 again)
    std::function<std::vector<std::string>()> titles;
  } writers[] = {
      {"route conditions",
       [&](int i) { return my().recordTransitConditionHistory(condition(i ? "品川" : "東京", "新宿")); },
       [&] {
         std::vector<std::string> out;
         for (const auto& o : my().transitConditionHistoryArray()) out.emplace_back(o->valueForKey("title").string());
         return out;
       }},
      {"route results",
       [&](int i) {
         const std::string from = i ? "品川" : "東京";
         return my().recordTransitResultHistory(condition(from, "新宿"), request(i ? "22800" : "22828"),
                                                routeDoc(from, "新宿"));
       },
       [&] {
         std::vector<std::string> out;
         for (const auto& o : my().transitResultHistoryArray()) out.emplace_back(o->valueForKey("title").string());
         return out;
       }},
      {"bus timetables",
       [&](int i) {
         // The date differs between index 0 and 1 but is not stored, so BS alone makes the two
         // entries different.
         base::Value req = base::Value::dictionary({{"FC", "500"}, {"BS", i ? "200" : "100"}, {"DT", "2015030" + std::to_string(i + 1)}});
         return my().recordBusTimetableResultHistory(req, busDoc(i ? "駅前" : "市役所"));
       },
       [&] {
         std::vector<std::string> out;
         for (const auto& o : my().busTimetableResultHistoryArray()) {
           out.push_back(std::dynamic_pointer_cast<VTBusTimetableResultObject>(o)->busstopName());
         }
         return out;
       }},
  };
  // Writes entry 0, entry 1 and entry 0 again. Without a replacement there would be three; two
  // equal titles would mean that the wrong entry was removed.
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    ASSERT_TRUE(w.record(0));
    ASSERT_TRUE(w.record(1));
    ASSERT_EQ(w.titles().size(), 2u);
    ASSERT_TRUE(w.record(0));
    const auto titles = w.titles();
    ASSERT_EQ(titles.size(), 2u) << "the equal entry was replaced";
    EXPECT_NE(titles[0], titles[1]);
  }
  EXPECT_EQ(my().transitConditionHistoryArray().front()->valueForKey("title").string(), "東京 - 新宿");
  auto route = std::dynamic_pointer_cast<VTTransitResultObject>(my().transitResultHistoryArray().front());
  EXPECT_EQ(route->paramsDictionary(), request("22828"));
  EXPECT_EQ(route->conditionDictionary(), condition("東京", "新宿"));
  EXPECT_EQ(route->resultDictionary(), routeDoc("東京", "新宿"));
  auto bus = std::dynamic_pointer_cast<VTBusTimetableResultObject>(my().busTimetableResultHistoryArray().front());
  EXPECT_EQ(bus->busstopName(), "市役所");
  EXPECT_EQ(bus->params(), "BS=100&FC=500") << "kept without the date";
  // Three writes leave two data rows, so the replaced entry's row was deleted with it.
  EXPECT_EQ(my().countForEntityNmae("ResultHistoryData"), 2);
  EXPECT_EQ(my().countForEntityNmae("BusTimetableHistoryData"), 2);
}

// Parameters whose values hold "&", "=" or "%" (a place name, a typed
// text) come back exactly, and equal parameters still find their entry.
TEST_F(MyData, StoredParametersRoundTripWithDelimitersInValues) {
  // Unescaped, "A&B=C" would split into a second key B, and "100%=&&" into empty pieces, so the
  // five keys would not come back as they were.
  const base::Value request = base::Value::dictionary(
      {{"FC", "100"}, {"SF_NAME", "A&B=C"}, {"ST_NAME", "100%=&&"}, {"VN1", "=&"}, {"SR", "0"}});
  ASSERT_TRUE(my().recordTransitResultHistory(base::Value::dictionary(), request, base::Value::dictionary()));
  base::SharedManagers::resetAll();
  auto stored = std::dynamic_pointer_cast<VTTransitResultObject>(my().transitResultHistoryArray().at(0));
  EXPECT_EQ(stored->paramsDictionary(), request);
  EXPECT_EQ(stored->paramsDictionary().keys().size(), 5u) << "no stray key";

  // Condition and result are empty in both calls, so the parameters alone decide whether an entry
  // is equal.
  ASSERT_TRUE(my().recordTransitResultHistory(base::Value::dictionary(), request.clone(), base::Value::dictionary()));
  EXPECT_EQ(my().transitResultHistoryArray().size(), 1u) << "the equal entry was found by its stored form";
  base::Value other = request.clone();
  // "A&B" is the start of "A&B=C". It must count as a different value and not match the stored
  // entry.
  other.set("SF_NAME", "A&B");
  ASSERT_TRUE(my().recordTransitResultHistory(base::Value::dictionary(), other, base::Value::dictionary()));
  EXPECT_EQ(my().transitResultHistoryArray().size(), 2u);
}

TEST_F(MyData, DeletingSavedEntryDeletesItsDataAndSweepRemovesOrphans) {
  auto saved = my().insertNewForBusTimetableResultBookmark();
  saved->setParamsDictionary(base::Value::dictionary({{"FC", "500"}}));
  ASSERT_TRUE(my().saveContext());
  // Inserting the entry has already made its data row; nothing here creates it by hand.
  EXPECT_EQ(my().countForEntityNmae("BusTimetableBookmarkData"), 1);
  my().deleteObject(saved);
  ASSERT_TRUE(my().saveContext());
  EXPECT_EQ(my().countForEntityNmae("BusTimetableBookmarkData"), 0);

  // An orphan left by an entry deleted without its data.
  auto entry = my().insertNewForTransitResultHistory();
  // A data row that no entry refers to, next to the one that came with the entry.
  my().insertNewObjectForEntityForName("ResultHistoryData");
  ASSERT_TRUE(my().saveContext());
  EXPECT_EQ(my().countForEntityNmae("ResultHistoryData"), 2);
  // No saveContext() follows, so the sweep must have written its deletions itself for the count to
  // be 1 after the reset.
  my().clearRelationShipData();
  base::SharedManagers::resetAll();
  EXPECT_EQ(my().countForEntityNmae("ResultHistoryData"), 1);
  auto kept = std::dynamic_pointer_cast<VTTransitResultObject>(my().transitResultHistoryArray().at(0));
  ASSERT_TRUE(kept->result());
  // The row that remains is the entry's own. The entry comes from the context dropped above, yet
  // the shared pointer keeps it readable.
  EXPECT_EQ(kept->result()->objectId(), entry->result()->objectId());
}

}  // namespace

// When the route list counts a recent entry as saved already (its plus
// button disabled): conditions by their archived data, routes by their
// request alone, whatever their reply data.
#include <gtest/gtest.h>

#include "Base/Files.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTResultDataObject.h"
#include "Model/VTTransitConditionObject.h"
#include "Model/VTTransitResultObject.h"
#include "RouteSearch/VTMyDataTransitViewController.h"

namespace {

// Builds a condition from its two ends and an optional via. Without a via the SV key is still
// there and holds an empty array.
base::Value condition(const std::string& from, const std::string& to, const std::string& via = "") {
  // Each station gets the same code, so two conditions made here differ by names and their places
  // alone.
  auto end = [](const std::string& name) { return base::Value::dictionary({{"name", name}, {"code", "1"}}); };
  base::Value vias = base::Value::array();
  if (!via.empty()) vias.append(end(via));
  return base::Value::dictionary({{"SF", end(from)}, {"ST", end(to)}, {"SV", std::move(vias)}});
}

// Fixture that gives each test an empty store. The container is ensured first, then the old store
// file is removed, so entries inserted by one test do not reach the next.
class MyDataTransit : public ::testing::Test {
 protected:
  void SetUp() override {
    base::Paths::ensureContainer();
    base::files::remove(VTMyDataManager::sharedManager().storePath());
    VTMyDataManager::setModelName("VeloraTransit");
  }
  VTMyDataManager& my() { return VTMyDataManager::sharedManager(); }
};

}  // namespace

// Each case is compared with a saved 東京 to 新宿 via 秋葉原. The same three stations match, a missing
// via does not, and neither do swapped ends, so direction counts.
TEST_F(MyDataTransit, ConditionsAreEqualWhenTheirEndsAndViasAre) {
  auto saved = my().insertNewForTransitConditionBookmark();
  saved->setDataDictonary(condition("東京", "新宿", "秋葉原"));
  const VTCoreDataManager::ObjectArray savedList{saved};
  struct Case {
    base::Value recent;
    bool contained;
  };
  const Case cases[] = {{condition("東京", "新宿", "秋葉原"), true},
                        {condition("東京", "新宿"), false},
                        {condition("新宿", "東京", "秋葉原"), false}};
  for (const Case& c : cases) {
    auto recent = my().insertNewForTransitConditionHistory();
    recent->setDataDictonary(c.recent);
    EXPECT_EQ(VTMyDataTransitViewController::containsConditionArray(savedList, *recent), c.contained)
        << VTTransitConditionObject::stringTitleForDictionary(c.recent);
  }
  // An empty saved list contains nothing, so a recent entry then never counts as saved.
  EXPECT_FALSE(VTMyDataTransitViewController::containsConditionArray({}, *saved));
}

// The twin shares the saved request but has another reply, and it matches. The other entry has the
// very reply of the saved one but ST 20027 in place of 20015, and it does not match, so the reply
// plays no part in either direction.
TEST_F(MyDataTransit, RoutesAreEqualWhenTheirRequestsAreWhateverTheirReplies) {
  auto saved = my().insertNewForTransitResultBookmark();
  saved->setValue("params", "FC=100&SF=20001&ST=20015");
  saved->result()->setData("the reply of the morning");
  const VTCoreDataManager::ObjectArray savedList{saved};

  auto twin = my().insertNewForTransitResultHistory();
  twin->setValue("params", "FC=100&SF=20001&ST=20015");
  twin->result()->setData("the reply of the evening");
  EXPECT_TRUE(VTMyDataTransitViewController::containsTransitArray(savedList, *twin));

  auto other = my().insertNewForTransitResultHistory();
  other->setValue("params", "FC=100&SF=20001&ST=20027");
  other->result()->setData("the reply of the morning");
  EXPECT_FALSE(VTMyDataTransitViewController::containsTransitArray(savedList, *other));
}

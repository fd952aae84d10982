// The bus-stop picker's replies: the hits drawn under their header (with
// the "more" marker), the per-text cache, bodies that are not a list, a reply
// without a body, Return with one hit.
#include <gtest/gtest.h>

#include "Model/VTMyDataManager.h"
#include "Network/VTNetworkRequestQueue.h"
#include "PickerTestSupport.h"
#include "Place/VTSelectBusstopController.h"
#include "Place/VTSelectBusstopViewController.h"

using placetest::PickerTest;

namespace {

// Plays the gateway and the user against the bus-stop picker: a test hands a JSON body straight to
// the screen's reply handler, then reads the table, the header, the toast or the answer. Asker is
// the root controller, presents the picker and, as its delegate, records what was chosen together
// with the identifier the picker was made with. History and bookmarks live in a shared manager, so
// they are emptied before each test. Layout is forced after a reply, before rows and headers are
// read.
class Asker : public ui::ViewController, public VTSelectBusstopDelegate {
 public:
  void selectBusstop(base::Value busstop, const std::optional<std::string>& identifier) override {
    answers.emplace_back(std::move(busstop), identifier);
  }
  std::vector<std::pair<base::Value, std::optional<std::string>>> answers;
};

// Builds a reply of count bus stops with codes from 100 up; more appends the element with empty
// name and code that tells of further hits. stops(2, true) gives 停留所0 with code 100, 停留所1 with
// code 101, then the marker.
std::string stops(int count, bool more) {
  std::string body = "[";
  for (int i = 0; i < count; ++i) {
    if (i) body += ",";
    body += "{\"name\":\"停留所" + std::to_string(i) + "\",\"ruby\":\"ていりゅうじょ\",\"code\":\"" +
            std::to_string(100 + i) + "\",\"pole\":\"1\"}";
  }
  // The comma is needed only after a stop: stops(0, true) has to come out as a list holding the
  // marker alone, which is still valid JSON.
  if (more) body += std::string(count ? "," : "") + "{\"name\":\"\",\"ruby\":\"\",\"code\":\"\"}";
  return body + "]";
}

class BusstopPickerTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    // The manager outlives a test, and bus stops left by an earlier one would show up in the lists
    // and the counts.
    VTMyDataManager::sharedManager().removeBusstopHistoryAll();
    VTMyDataManager::sharedManager().removeBusstopBookmarkAll();
    asker = std::make_shared<Asker>();
    window->setRootViewController(asker);
    busPicker = VTSelectBusstopController::makeViewControllerDelegate(std::weak_ptr<VTSelectBusstopDelegate>(asker),
                                                                      "BusTimetableBusstop");
    asker->presentViewController(busPicker, false);
    window->layoutIfNeeded();
  }
  // The picker is a navigation controller; the screen under test is its first controller.
  VTSelectBusstopViewController& screen() {
    return *dynamic_cast<VTSelectBusstopViewController*>(busPicker->viewControllers().front().get());
  }
  // The gateway's answer to the search of `text`.
  void reply(const std::string& text, const std::string& body) {
    // The request's identifier carries the searched text, and that is how the screen knows which
    // text a body answers and can find it again later.
    auto request = std::make_shared<VTNetworkRequestQueue>();
    request->identifier = text;
    screen().httpResponse(body, request);
    window->layoutIfNeeded();
  }
  // An empty string stands for a header that is absent or not a label, so a comparison fails with
  // a readable message instead of a crash.
  std::string header() {
    auto* label = dynamic_cast<ui::Label*>(screen().tableView()->headerViewForSection(0));
    return label ? label->text() : "";
  }
  std::shared_ptr<Asker> asker;
  std::shared_ptr<VTSelectBusstopController> busPicker;
};

}  // namespace

TEST_F(BusstopPickerTest, RepliesAreDrawnUnderTheirCountWithoutTheMoreElement) {
  EXPECT_EQ(screen().title(), "バス停名選択");
  EXPECT_EQ(screen().searchBar()->placeholder(), "バス停検索");
  struct Case {
    std::string body;
    int rows;
    const char* header;
  };
  const Case cases[] = {
      {stops(29, true), 29, "バス停名候補 29件以上"},
      {stops(5, false), 5, "バス停名候補 5件"},
      {"[]", 0, "バス停名候補 0件"},
      {stops(0, true), 0, "バス停名候補 0件以上"},
  };
  for (const Case& c : cases) {
    // The same text is replied to in every round, so a newer reply has to replace what an earlier
    // one left for that text.
    reply("てい", c.body);
    // Also holds for the two cases without hits: an empty list is a valid result and keeps the
    // search showing, unlike a body that is no list.
    ASSERT_TRUE(screen().isSearchMode()) << c.header;
    EXPECT_EQ(screen().tableView()->numberOfRowsInSection(0), c.rows) << c.header;
    EXPECT_EQ(header(), c.header);
  }
  reply("てい", stops(2, false));
  auto cell = screen().tableView()->cellForRowAtIndexPath({0, 1});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->textLabel().text(), "停留所1");
  EXPECT_EQ(cell->detailTextLabel()->text(), "ていりゅうじょ");
}

TEST_F(BusstopPickerTest, ElementsThatAreNoBusStopAreNeitherDrawnNorChosen) {
  // Only records with a name and a code are bus stops; an empty code marks
  // "more" only as the last element.
  const std::string good = R"({"name":"渋谷駅前","ruby":"しぶやえきまえ","code":"1001"})";
  struct Case {
    std::string body;
    int rows;
    const char* header;
  };
  // Each case holds one good stop among elements to be skipped. A record with an empty code at the
  // front is dropped without adding 以上 to the header. The same kind of record at the end adds it,
  // but no longer does once a 7 follows, because it is then not the last element.
  const Case cases[] = {
      {"[1,\"渋谷\",null,[]," + good + "]", 1, "バス停名候補 1件"},
      {R"([{"name":"","code":"1"},{"name":"a"},{"code":"2"},{"name":3,"code":"4"},)" + good + "]", 1,
       "バス停名候補 1件"},
      {R"([{"code":""},)" + good + "]", 1, "バス停名候補 1件"},
      {"[" + good + R"(,{"name":"","code":""}])", 1, "バス停名候補 1件以上"},
      {"[" + good + R"(,{"name":"","code":""},7])", 1, "バス停名候補 1件"},
  };
  for (const Case& c : cases) {
    reply("しぶや", c.body);
    EXPECT_EQ(screen().tableView()->numberOfRowsInSection(0), c.rows) << c.body;
    EXPECT_EQ(header(), c.header) << c.body;
    // Row 0 has to be the good stop wherever it stood in the body, so the rows are counted over
    // the kept elements and not by their place in the reply.
    auto cell = screen().tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(cell, nullptr) << c.body;
    EXPECT_EQ(cell->textLabel().text(), "渋谷駅前") << c.body;
  }
}

TEST_F(BusstopPickerTest, ABodyThatIsNotAListLeavesNoHitsAndIsNotCached) {
  for (const char* body : {"{\"status\":\"NG\"}", "<html>", "\"text\""}) {
    // Three good hits come first, so that the screen is in search mode and the bad body has
    // something to clear.
    reply("abc", stops(3, false));
    reply("abc", body);
    EXPECT_FALSE(screen().isSearchMode()) << body;
    // Outside a search the table has two sections, the saved stops and the history.
    EXPECT_EQ(screen().tableView()->numberOfSections(), 2) << body;
  }
}

TEST_F(BusstopPickerTest, ARepliedTextIsAnsweredFromTheCache) {
  reply("ぎんざ", stops(1, false));
  // Puts four rows on the screen, so the single row found below cannot be a leftover of the first
  // reply.
  reply("ぎん", stops(4, false));
  screen().searchBar()->searchField().setText("ぎんざ");
  screen().searchBusstop();
  EXPECT_EQ(screen().tableView()->numberOfRowsInSection(0), 1) << "from the cache, at once";
  // An empty text ends the search instead of looking anything up.
  screen().searchBar()->searchField().setText("");
  screen().searchBusstop();
  EXPECT_FALSE(screen().isSearchMode());
}

TEST_F(BusstopPickerTest, AReplyWithoutABodyIsToldAndThePickerCloses) {
  reply("ぎんざ", "");
  EXPECT_EQ(toastText(), "取得できませんでした。");
  // The picker stays up for a while so that the toast can be read: still there after 0.7 s, gone
  // by 1.7 s.
  advance(0.7);
  EXPECT_EQ(asker->presentedViewController(), busPicker.get());
  advance(1);
  EXPECT_EQ(asker->presentedViewController(), nullptr);
  EXPECT_TRUE(asker->answers.empty());
}

TEST_F(BusstopPickerTest, ReturnWithOneHitChoosesItUnchanged) {
  reply("すきや", stops(1, false));
  // The typed Return has to reach the search field, so the field takes the focus first.
  screen().searchBar()->becomeFirstResponder();
  type("\n");
  EXPECT_EQ(toastText(), "「停留所0」");
  ASSERT_EQ(asker->answers.size(), 1u);
  EXPECT_EQ(asker->answers[0].second, "BusTimetableBusstop");
  EXPECT_EQ(asker->answers[0].first["pole"].string(), "1") << "further keys travel with it";
  // The newest history entry equals the delivered value as a whole, with pole included.
  EXPECT_EQ(VTMyDataManager::sharedManager().getBusstopHistoryList()[0], asker->answers[0].first);
  advance(1);
  EXPECT_EQ(asker->presentedViewController(), nullptr);

  // With two hits Return only puts the keyboard away.
  busPicker = VTSelectBusstopController::makeViewControllerDelegate(std::weak_ptr<VTSelectBusstopDelegate>(asker), "x");
  asker->presentViewController(busPicker, false);
  window->layoutIfNeeded();
  reply("すきや", stops(2, false));
  screen().searchBar()->becomeFirstResponder();
  type("\n");
  // Still the one answer from the first half of the test; the second Return added none.
  EXPECT_EQ(asker->answers.size(), 1u);
  EXPECT_FALSE(screen().searchBar()->isFirstResponder());
}

TEST_F(BusstopPickerTest, HistoryRowsAreSavedAndListsAreNotFiltered) {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  data.putBusstopHistory(base::Value::dictionary({{"name", "数寄屋橋"}, {"ruby", "すきやばし"}, {"code", "100102"}}));
  // SetUp presented its picker before the history was written, so that one is dropped and a new
  // one opened on the changed data.
  asker->dismissViewController(false);
  busPicker = VTSelectBusstopController::makeViewControllerDelegate(std::weak_ptr<VTSelectBusstopDelegate>(asker), "x");
  asker->presentViewController(busPicker, false);
  window->layoutIfNeeded();
  ui::TableView& table = *screen().tableView();
  // With nothing saved, section 0 still draws one row, which holds this notice instead of a bus
  // stop.
  EXPECT_EQ(table.cellForRowAtIndexPath({0, 0})->textLabel().text(), "バス停が保存されていません");
  auto history = table.cellForRowAtIndexPath({1, 0});
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->textLabel().text(), "数寄屋橋");
  auto* save = dynamic_cast<ui::Button*>(history->accessoryView().get());
  ASSERT_NE(save, nullptr);
  save->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ASSERT_EQ(data.getBusstopBookmarkList().size(), 1u);
  window->layoutIfNeeded();
  EXPECT_EQ(table.cellForRowAtIndexPath({0, 0})->textLabel().text(), "数寄屋橋");
  // Saving the same stop again must not make a second bookmark.
  save->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(data.getBusstopBookmarkList().size(), 1u);
}

// Notices: the date window, the kept list (nulls included) across a
// restart, what a reply replaces, and the list and page layouts.
#include <memory>
#include <string>
#include <vector>

#include "Base/Json.h"
#include "Base/SharedManager.h"
#include "Common/AddFormatter.h"
#include "Network/VTNetworkRequestQueue.h"
#include "Personal/VTInfoDetailViewController.h"
#include "Personal/VTInformationManager.h"
#include "Personal/VTInformationViewController.h"
#include "PersonalTestSupport.h"
#include "Services/URLOpener.h"
#include "UI/Image.h"
#include "View/VTLabel.h"

namespace {

// Builds a notice with every field present. Empty dates leave that side of the window open, a null
// title becomes a JSON null, and the button title is null unless a test sets one.
base::Value notice(const char* title, const char* start, const char* end) {
  return base::Value::dictionary({{"title", title ? base::Value(title) : base::Value(nullptr)},
                                  {"showDate", "2025-12-01"},
                                  {"startDate", start},
                                  {"endDate", end},
                                  {"message", base::Value::array()},
                                  {"buttonTitle", nullptr},
                                  {"buttonUrl", ""}});
}

// Keeps the order of the notices, so comparing the result checks the order as well as the choice.
std::vector<std::string> titles(const base::Value& notices) {
  std::vector<std::string> out;
  for (const auto& n : notices.items()) out.push_back(n["title"].text());
  return out;
}

// Stands for the request a reply belongs to. It is never queued and has no delegate; the manager
// is given the reply directly.
std::shared_ptr<VTNetworkRequestQueue> informationRequest() {
  return VTNetworkRequestQueue::getRequestQueueWithURLString("http://gateway.test", nullptr,
                                                             VTInformationManager::kIdentifier);
}

class Information : public PersonalTest {
 protected:
  // Takes the parsed date without checking it, so the text must match the format.
  base::Date at(const char* text) { return *AddFormatter::dateWithFormat("yyyy-MM-dd HH:mm:ss", text); }
  // Hands a body to the manager as if the network had answered, with no server or run loop
  // involved. The manager is looked up on each call, so this also works after the shared managers
  // were reset.
  static void reply(const std::string& body) {
    VTInformationManager::sharedManager().httpResponse(body, informationRequest());
  }
};

TEST_F(Information, DateWindowIsStartInclusiveEndExclusiveWithOpenBounds) {
  // The bounds are tried at this very second and one second after it. A start equal to now is in
  // and an end equal to now is out, while an end at 12:00:01 is still in and a start at 12:00:01
  // is not.
  const base::Date now = at("2025-12-06 12:00:00");
  base::Value notices = base::Value::array();
  notices.append(notice("open", "", ""));
  notices.append(notice("starts now", "2025-12-06 12:00:00", ""));
  notices.append(notice("ends now", "", "2025-12-06 12:00:00"));
  notices.append(notice("ends later", "2025-12-01 00:00:00", "2025-12-06 12:00:01"));
  notices.append(notice("not yet", "2025-12-06 12:00:01", ""));
  notices.append(notice("over", "2025-11-01 00:00:00", "2025-11-30 00:00:00"));
  // A start that cannot be read hides the notice; it is not treated like an empty, open one.
  notices.append(notice("unreadable", "12/01/2025", ""));
  base::Value missing = notice("bounds missing", "", "");
  // A bound that is missing and one that is null both count as open, just like an empty text.
  missing.remove("startDate");
  missing.set("endDate", nullptr);
  notices.append(std::move(missing));
  EXPECT_EQ(titles(VTInformationManager::noticesShownAt(notices, now)),
            (std::vector<std::string>{"open", "starts now", "ends later", "bounds missing"}));
}

TEST_F(Information, KeptListWithNullsSurvivesARestart) {
  base::Value doc = base::Value::dictionary({{"status", "1"}, {"updated", 20251201}, {"data", base::Value::array()}});
  doc.child("data").append(notice(nullptr, "", ""));
  doc.child("data").append(notice("second", "", ""));
  reply(base::json::write(doc));

  // Stands for a restart: the managers and the user defaults held in memory are both dropped, so
  // what is read next has to come from what was saved.
  base::SharedManagers::resetAll();
  base::UserDefaults::resetStandard();
  // Fetched only after the reset, so that this is the newly made manager.
  VTInformationManager& manager = VTInformationManager::sharedManager();
  EXPECT_EQ(manager.update_date(), std::optional<std::int64_t>(20251201));
  ASSERT_EQ(manager.ary_info().size(), 2u);
  // A null has to come back as a null, and the notice holding it must not be dropped, or "second"
  // would move up to index 0.
  EXPECT_TRUE(manager.ary_info()[0]["title"].isNull());
  EXPECT_TRUE(manager.ary_info()[0]["buttonTitle"].isNull());
  EXPECT_EQ(manager.ary_info()[1]["title"].string(), "second");
}

TEST_F(Information, RepliesReplaceTheKeptListOnlyWhenUsableAndNewer) {
  VTInformationManager& manager = VTInformationManager::sharedManager();
  EXPECT_TRUE(manager.ary_info().isAbsent()) << "nothing kept on a fresh install";
  reply(R"({"status":"1","updated":7,"data":[{"title":"a"}]})");
  EXPECT_EQ(titles(manager.ary_info()), std::vector<std::string>{"a"});
  // The data differs but the number is still 7, so the reply is ignored as already known.
  reply(R"({"status":"1","updated":7,"data":[{"title":"b"}]})");
  EXPECT_EQ(titles(manager.ary_info()), std::vector<std::string>{"a"}) << "same number: nothing changed";
  // Refused for its status although 8 is newer than 7. The number must not be kept either: the
  // last reply also carries 8 and would then be ignored as already known.
  reply(R"({"status":"0","updated":8,"data":[{"title":"c"}]})");
  reply("not json");
  EXPECT_EQ(titles(manager.ary_info()), std::vector<std::string>{"a"});
  reply(R"({"status":"1","updated":8,"data":[{"title":"d"},{"title":"e"}]})");
  EXPECT_EQ(titles(manager.ary_info()), (std::vector<std::string>{"d", "e"}));
}

TEST_F(Information, ListRowsAndTheEmptyRow) {
  // A usable reply without notices still gives the list one row, which says that there are none.
  reply(R"({"status":"1","updated":1,"data":[]})");
  auto list = showScene<VTInformationViewController>(VTSettingsStoryboard::kInformation);
  ui::TableView& table = *list->tableView();
  ASSERT_EQ(table.numberOfRowsInSection(0), 1);
  auto empty = cellAt(table, 0, 0);
  EXPECT_EQ(empty->textLabel().text(), VTInformationViewController::kNoNotices);
  EXPECT_EQ(empty->accessoryType(), ui::TableViewCellAccessoryType::None);
  // No row is returned, so a tap on the message selects nothing and opens no page.
  EXPECT_FALSE(list->tableViewWillSelectRowAtIndexPath(table, ui::IndexPath(0, 0)));

  base::Value notices = base::Value::array();
  for (const char* t : {"一", "二", "三"}) notices.append(notice(t, "", ""));
  list->getViewInformation(notices);
  table.reloadData();
  // The first and last rows are 2 points higher than those between them.
  EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath(0, 0)).height(), 66);
  EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath(0, 1)).height(), 64);
  EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath(0, 2)).height(), 66);
  auto row = cellAt(table, 0, 1);
  EXPECT_EQ(row->textLabel().text(), "二");
  // The date comes from showDate, 2025-12-01, and the zero of the day stays.
  EXPECT_EQ(row->detailTextLabel()->text(), "2025年12月01日");
  EXPECT_EQ(row->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
}

class InfoDetail : public PersonalTest {
 protected:
  std::shared_ptr<VTInfoDetailViewController> page(base::Value n) {
    auto p = std::make_shared<VTInfoDetailViewController>();
    // The notice has to be set before view() is called, because that call builds the page from it.
    p->setDicInfo(std::move(n));
    p->view();
    return p;
  }
};

TEST_F(InfoDetail, NullTitleAndNullButtonLeaveThemOut) {
  base::Value n = notice(nullptr, "", "");
  // One part with a caption and a text, so that the height below includes both lines.
  n.child("message").append(base::Value::dictionary({{"caption", "見出し"}, {"text", "本文"}}));
  auto p = page(std::move(n));
  EXPECT_EQ(p->lblTitle(), nullptr);
  // Without a heading the rule sits at 58. With one it moves down by the heading's height, as the
  // next test shows.
  EXPECT_EQ(p->imgLine()->frame().minY(), 58);
  EXPECT_TRUE(p->btnInfo()->isHidden());
  // The button is not only hidden but taken out of the card, so it adds nothing to the height.
  EXPECT_EQ(p->btnInfo()->superview(), nullptr);
  // Fixed metrics: 14-point lines 16.8 high; y = 58 + 22, then c + 5 and t + 5, then 24.
  EXPECT_DOUBLE_EQ(p->baseView()->frame().height(), 58 + 22 + 16.8 + 5 + 16.8 + 5 + 24);
  EXPECT_EQ(p->lblDate()->text(), "2025年12月01日");
}

TEST_F(InfoDetail, HeadingButtonAndAnEmptyMessage) {
  base::Value n = notice("お知らせ", "", "");
  n.set("buttonTitle", "詳しく");
  n.set("buttonUrl", "https://www.velora.example/info.html");
  auto p = page(std::move(n));
  // An ASSERT, because the next line reads through the pointer.
  ASSERT_NE(p->lblTitle(), nullptr);
  // The height is taken from the label, not fixed here. Everything below the heading moves down by
  // it.
  const double h = p->lblTitle()->frame().height();
  // The heading keeps 19 points free on both sides of the 302-point card: 19 + 264 + 19.
  EXPECT_EQ(p->lblTitle()->frame(), ui::Rect(19, 40, 264, h));
  EXPECT_EQ(p->imgLine()->frame().minY(), h + 58);
  // Card: the date, heading, rule and button only.
  EXPECT_EQ(p->baseView()->subviews().size(), 4u);
  const ui::Rect button = p->btnInfo()->frame();
  EXPECT_EQ(button.height(), 37);
  // With no message the text would start at h + 80, and the button comes 22 points below that, at
  // h + 102.
  EXPECT_DOUBLE_EQ(button.minY(), h + 58 + 22 + 22);
  EXPECT_DOUBLE_EQ(button.minX(), (302 - button.width()) / 2);
  // The card ends at h + 148. The button ends at h + 102 + 37 = h + 139, which leaves 9 points
  // under it.
  EXPECT_DOUBLE_EQ(p->baseView()->frame().height(), h + 58 + 22 + 44 + 24);
  EXPECT_EQ(p->scrollView()->contentSize().height, p->baseView()->frame().height() + 22);
}

TEST_F(InfoDetail, TheButtonOpensOnlyWebAddresses) {
  // The opener is shared and keeps its record, so addresses left by an earlier test have to go
  // first.
  svc::URLOpener::sharedManager().clearOpenedURLs();
  // Only the first two may open. The phone number, the app's own scheme, the script and the local
  // file must leave no record, although each sits behind a visible button title.
  for (const char* url : {"https://www.velora.example/a.html", "http://www.velora.example/b.html", "tel:0312345678",
                          "velora://transfer?SF=1", "javascript:alert(1)", "file:///etc/passwd"}) {
    base::Value n = notice("t", "", "");
    n.set("buttonTitle", "開く");
    n.set("buttonUrl", url);
    // The page lives only until this call returns, so the address has to reach the opener within
    // it.
    page(std::move(n))->btnInfoDown();
  }
  EXPECT_EQ(svc::URLOpener::sharedManager().openedURLs(),
            (std::vector<std::string>{"https://www.velora.example/a.html", "http://www.velora.example/b.html"}));
}

}  // namespace

// The service-status tab end to end: near lines from a scripted fix, lines
// registered from the tab, a line's reports and likes, the report flow with
// its post to the gateway and the social service, and the failures the
// screens must survive.
#include <gtest/gtest.h>

#include <algorithm>

#include "Base/Http.h"
#include "Base/Json.h"
#include "Base/SharedManager.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTTrafficBookmarkRecord.h"
#include "Network/VTAccountVeloraManager.h"
#include "Personal/VTAccountDetailViewController.h"
#include "Services/LocationControl.h"
#include "SocialRoutes.h"
#include "Traffic/VTReportCellData.h"
#include "Traffic/VTReportCommentViewController.h"
#include "Traffic/VTReportDetailViewController.h"
#include "Traffic/VTReportDirectionViewController.h"
#include "Traffic/VTReportFormViewController.h"
#include "Traffic/VTReportIconLoader.h"
#include "Traffic/VTReportSelectStationViewController.h"
#include "Traffic/VTTrafficData.h"
#include "Traffic/VTTrafficLineCell.h"
#include "Traffic/VTTrafficLineViewController.h"
#include "TrafficSupport.h"
#include "UI/AlertView.h"
#include "View/VTTableSectionView.h"
#include "View/VTToast.h"

namespace {

// The near-line expectations in these tests rest on this one point. Moving it changes which lines
// count as near, and nearRow() answers -1 for a line that is no longer among them.
constexpr double kTokyoLat = 35.681236, kTokyoLon = 139.767125;

// Compares id and name as one pair, so a known id under another name does not match. The position
// in the list is left open.
bool hasLine(const std::vector<std::pair<std::string, std::string>>& lines, const std::string& id,
             const std::string& name) {
  return std::find(lines.begin(), lines.end(), std::make_pair(id, name)) != lines.end();
}

// Reads the text of the shared toast without asking whether the toast is visible, so a match shows
// which message was set last, not that it is on screen now. An absent label and an empty text both
// come back as "".
std::string toastText() {
  auto* label = VTToast::sharedManager().defaultLabel();
  return label ? label->text() : "";
}

}  // namespace

TEST_F(StatusTabTest, TheTabShowsTheNearLinesOfTheFirstFixWithTheirStatusAndReports) {
  svc::LocationProvider::setScripted();
  // The fix is queued before openTab(), because the launch inside openTab() is what brings up the
  // screen that waits for it.
  svc::LocationProvider::shared().pushFix(kTokyoLat, kTokyoLon, 0.5);
  VTTrafficTopViewController& top = openTab();
  // openTab() has already waited for isLoading() to drop, so this is the settled count of the
  // first fetch. The pulls at the end of the test are measured against it.
  EXPECT_EQ(gateway.requestCount("1000"), 1);
  ASSERT_TRUE(runUntil([&] { return top.isLocation(); }));
  settle();
  EXPECT_TRUE(hasLine(top.nearLines(), "00001001", "山手線"));
  EXPECT_TRUE(hasLine(top.nearLines(), "00001002", "中央線快速"));
  EXPECT_TRUE(hasLine(top.nearLines(), "00002001", "東海道新幹線"));
  // The counts of the near lines come in a reply of their own.
  ASSERT_TRUE(runUntil([] { return VTTrafficData::sharedManager().reportCounts().has_value(); }));
  // Several lines are near, as just checked, and still one request brings the counts for them
  // together.
  EXPECT_EQ(gateway.requestCount("1101"), 1);

  ui::TableView& table = *top.tableView();
  // One row per near line: once there are lines, no placeholder row may be left in the section.
  EXPECT_EQ(table.numberOfRowsInSection(VTTrafficTopViewController::kNearSection),
            static_cast<int>(top.nearLines().size()));
  // 中央線快速: the gateway's announcements (suspended, then delayed) and two reports.
  auto chuo = std::dynamic_pointer_cast<VTTrafficLineCell>(
      row(table, {VTTrafficTopViewController::kNearSection, nearRow(top, "00001002")}));
  ASSERT_TRUE(chuo);
  EXPECT_EQ(chuo->lineLabel().text(), "中央線快速");
  // rfind(text, 0) can match only at position 0, which makes it a test for a prefix. The time
  // after the bracket is left open; a whole status reads like "遅延(10:10)".
  EXPECT_EQ(chuo->statusLabel().text().rfind("遅延(", 0), 0u) << chuo->statusLabel().text();
  EXPECT_EQ(chuo->statusLabel().frame(), ui::Rect(36, 38, 200, 15));
  // The marks are judged by their alpha, 1 for shown and 0 for hidden, since the views exist in
  // the cell either way. The 丸ノ内線 row below checks the hidden half.
  EXPECT_EQ(chuo->infoMark().alpha(), 1);
  EXPECT_EQ(chuo->countLabel().text(), "2");
  EXPECT_EQ(chuo->badge().alpha(), 1);
  // 丸ノ内線: nothing reported by the gateway or by travellers.
  auto marunouchi = std::dynamic_pointer_cast<VTTrafficLineCell>(
      row(table, {VTTrafficTopViewController::kNearSection, nearRow(top, "00003002")}));
  ASSERT_TRUE(marunouchi);
  EXPECT_EQ(marunouchi->statusLabel().text(), "運行情報なし");
  EXPECT_EQ(marunouchi->infoMark().alpha(), 0);
  EXPECT_EQ(marunouchi->badge().alpha(), 0);
  EXPECT_EQ(VTResumeKey::read(), VTResumeKey::kTrafficTop);

  // Pulling the table while nothing loads fetches again; the cover stays until the reply.
  top.getAllTraffic();
  EXPECT_TRUE(top.isLoading());
  EXPECT_NE(top.loadingView(), nullptr);
  // This call has to come while the first is still loading. It must add no request, so the total
  // is the launch plus one pull, 2; if it were moved below the wait it would count as a real third
  // fetch.
  top.getAllTraffic();
  ASSERT_TRUE(runUntil([&] { return !top.isLoading(); }));
  EXPECT_EQ(gateway.requestCount("1000"), 2) << "a pull while loading changes nothing";
}

// One line is registered through the screen and nine more straight through VTMyDataManager, which
// fills the list to ten. The eleventh is then tried by both routes a user has, the insert control
// of the top screen and the bookmark button of the line detail.
TEST_F(StatusTabTest, ARegisteredLineListsFirstAndAnEleventhIsRefused) {
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  ASSERT_TRUE(runUntil([] { return VTTrafficData::sharedManager().reportCounts().has_value(); }));
  ui::TableView& table = *top.tableView();
  // labelText() answers "<no label>" when the tag leads to no ui::Label, which keeps a plain
  // placeholder cell apart from a line cell whose label is merely empty.
  EXPECT_EQ(labelText(*row(table, {0, 0}), 0), "<no label>");
  EXPECT_EQ(row(table, {0, 0})->textLabel().text(), VTTrafficTopViewController::kNoRegisteredLine);

  // "編集", then the insert control of 中央線快速 among the near lines.
  ASSERT_TRUE(tap("編集"));
  EXPECT_TRUE(table.isEditing());
  const int chuo = nearRow(top, "00001002");
  auto cell = row(table, {VTTrafficTopViewController::kNearSection, chuo});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->editingStyle(), ui::TableViewCellEditingStyle::Insert);
  EXPECT_EQ(std::dynamic_pointer_cast<VTTrafficLineCell>(cell)->badge().alpha(), 0) << "no badge while editing";
  // The edit control's rectangle is in the cell's own coordinates, while the driver taps at a
  // point of the window; converting to nullptr bridges the two. row() has scrolled the cell into
  // view before this, so the point lies on screen.
  ui::EventDriver().tap(cell->convertRect(cell->editControlRect(), nullptr).center());
  settle();
  // The screen's array holds raw values. Wrapping one in VTTrafficBookmarkRecord is how its line
  // id is read back.
  ASSERT_EQ(top.myRosenArray().size(), 1u);
  EXPECT_EQ(VTTrafficBookmarkRecord(top.myRosenArray()[0]).lineId(), "00001002");
  auto first = std::dynamic_pointer_cast<VTTrafficLineCell>(row(table, {0, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->lineLabel().text(), "中央線快速");
  ASSERT_TRUE(tap("完了"));
  EXPECT_FALSE(table.isEditing());
  // The same line hid its badge while the table was editing, so this shows that leaving edit mode
  // brings the badge back.
  EXPECT_EQ(std::dynamic_pointer_cast<VTTrafficLineCell>(row(table, {0, 0}))->badge().alpha(), 1);

  // Nine more: the list is full, and the eleventh insert changes nothing.
  VTMyDataManager& myData = VTMyDataManager::sharedManager();
  // 1 + 9 = 10 lines. The made-up ids run from "90000000" to "90000008", eight characters like the
  // real ones, but they name no line of the local database, which the unsupported row below
  // depends on.
  for (int i = 0; i < 9; ++i) myData.putTrafficBookmark(VTTrafficBookmarkRecord::make("線" + std::to_string(i), "9000000" + std::to_string(i)));
  ASSERT_EQ(myData.getTrafficBookmarkList().size(), 10u);
  top.changeEditButton(true);
  // The commit is handed directly to the screen, so it is the handler's own limit that is tested
  // and not whether the table offers an insert control. The line is near and not yet registered,
  // which leaves the full list as the reason for refusing it.
  top.tableViewCommitEditingStyle(table, ui::TableViewCellEditingStyle::Insert,
                                  {VTTrafficTopViewController::kNearSection, nearRow(top, "00001001")});
  EXPECT_EQ(top.myRosenArray().size(), 10u);
  // Both the screen's array and the stored list are checked, because the nine lines were added
  // without going through the screen and the two could differ.
  EXPECT_EQ(myData.getTrafficBookmarkList().size(), 10u);
  // A line the local database does not know shows as unsupported and opens nothing.
  EXPECT_EQ(std::dynamic_pointer_cast<VTTrafficLineCell>(row(table, {0, 1}))->lineLabel().text(),
            VTTrafficLineCell::kUnsupportedLine);
  top.changeEditButton(false);
  // Calling the delegate method by hand does not select the row, so the selection that a tap would
  // leave is made first.
  table.selectRowAtIndexPath(ui::IndexPath(0, 1), false, ui::TableViewScrollPosition::None);
  top.tableViewDidSelectRowAtIndexPath(table, {0, 1});
  settle();
  // A stack of one is the top screen alone: nothing was pushed for the unsupported line.
  EXPECT_EQ(nav().viewControllers().size(), 1u);

  // The line detail refuses the eleventh as well, with its toast.
  auto* detail = openNearLine(top, "00001001");
  ASSERT_NE(detail, nullptr);
  detail->pushBookMarkButton();
  EXPECT_EQ(toastText(), VTTrafficDetailViewController::kRegisterLimit);
  EXPECT_EQ(myData.getTrafficBookmarkList().size(), 10u);
  // After the refusal the button has to keep the picture of a line that is not registered.
  EXPECT_EQ(detail->myDataButton()->imageForState(ui::ControlStateNormal)->name(), "btn_tl_02_1");
}

// Registered lines reordered by their handles while editing: the dragged
// line stays where the user put it on screen, "完了" keeps that order, and
// a second drag moves it again rather than undoing the first.
TEST_F(StatusTabTest, RegisteredLinesDraggedToANewPlaceStayThere) {
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  VTTrafficTopViewController& top = openTab();
  // Both lines are needed before editing starts. With one of them missing nearRow() would give -1
  // and the index path below would point at no row.
  ASSERT_TRUE(runUntil([&] { return nearRow(top, "00001001") >= 0 && nearRow(top, "00001002") >= 0; }));
  // Every reply of the tab in and handled first (the lines' status, the
  // banner): one that lands during a tap reloads the table under the finger,
  // and the tap is lost as on the phone.
  ASSERT_TRUE(runUntil([] { return base::http::inFlightCount() == 0; }));
  settle();
  ui::TableView& table = *top.tableView();
  ASSERT_TRUE(tap("編集"));
  // The order of the taps decides the starting order, 山手線 and then 中央線快速. The row and its place
  // are looked up anew for each id because an insert changes the table.
  for (const char* id : {"00001001", "00001002"}) {
    auto cell = row(table, {VTTrafficTopViewController::kNearSection, nearRow(top, id)});
    ASSERT_TRUE(cell);
    ui::EventDriver().tap(cell->convertRect(cell->editControlRect(), nullptr).center());
    settle();
  }
  // Reads the order from the cells and not from the screen's array, so a table that disagrees with
  // its data is noticed. row() scrolls to each line in turn, so calling this moves the table.
  auto shownOrder = [&table] {
    std::vector<std::string> out;
    for (int r = 0; r < table.numberOfRowsInSection(VTTrafficTopViewController::kRegisteredSection); ++r) {
      auto cell = std::dynamic_pointer_cast<VTTrafficLineCell>(row(table, {VTTrafficTopViewController::kRegisteredSection, r}));
      // A row without a line cell still adds an entry, so the rows after it keep their positions
      // in a failure message.
      out.push_back(cell ? cell->lineLabel().text() : "<none>");
    }
    return out;
  };
  // Reads what VTMyDataManager holds. It is compared after "完了", the point at which the dragged
  // order has to be kept.
  auto storedOrder = [] {
    std::vector<std::string> out;
    // The list is held in a named value for the length of the loop, since items() may refer into
    // it.
    const base::Value list = VTMyDataManager::sharedManager().getTrafficBookmarkList();
    for (const auto& line : list.items()) out.push_back(VTTrafficBookmarkRecord(line).lineId());
    return out;
  };
  ASSERT_EQ(shownOrder(), (std::vector<std::string>{"山手線", "中央線快速"}));
  // The second row's handle dragged onto the first row.
  auto dragRow = [&table](int from, int to) {
    // shownOrder() may have left the table scrolled elsewhere. Both rows must be visible and laid
    // out before their rectangles are turned into window points, or the drag would start beside
    // them.
    table.scrollToRowAtIndexPath({VTTrafficTopViewController::kRegisteredSection, 0}, ui::TableViewScrollPosition::Top, false);
    table.layoutIfNeeded();
    auto at = [&table](int r) {
      const ui::Rect rect = table.rectForRowAtIndexPath({VTTrafficTopViewController::kRegisteredSection, r});
      // The point lies 20 in from the right edge, where the reorder handle sits, at half the row's
      // height. In a table 320 wide that is x = 300.
      return table.convertPoint(ui::Point(table.bounds().width() - 20, rect.midY()), nullptr);
    };
    // Both points are worked out before the touch begins, so the target is the place the row had
    // at rest and not one shifted by the drag.
    ui::EventDriver().drag(at(from), at(to), 1);
    settle();
  };
  // With two rows a move applied twice looks like no move: taking row 1 to row 0 turns [A, B] into
  // [B, A], and doing it again gives [A, B] back. That is why the order is checked while editing
  // as well as after "完了".
  dragRow(1, 0);
  EXPECT_EQ(shownOrder(), (std::vector<std::string>{"中央線快速", "山手線"})) << "while editing";
  ASSERT_TRUE(tap("完了"));
  EXPECT_EQ(shownOrder(), (std::vector<std::string>{"中央線快速", "山手線"}));
  EXPECT_EQ(storedOrder(), (std::vector<std::string>{"00001002", "00001001"}));

  ASSERT_TRUE(tap("編集"));
  // The second drag starts from [中央線快速, 山手線], so moving row 0 down must give the very first order
  // again, both on screen and in the store.
  dragRow(0, 1);
  EXPECT_EQ(shownOrder(), (std::vector<std::string>{"山手線", "中央線快速"})) << "the second drag";
  ASSERT_TRUE(tap("完了"));
  EXPECT_EQ(storedOrder(), (std::vector<std::string>{"00001001", "00001002"}));
}

// Follows one like through the places that show it: the record, the cell, the list of liked
// reports, the gateway and at last the report's own screen.
TEST_F(StatusTabTest, ALineWithItsAnnouncementsAndReportsAndALike) {
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  auto* detail = openNearLine(top, "00001002");
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->lineName(), "中央線快速");
  ASSERT_TRUE(runUntil([&] { return detail->commentArray().size() == 2; }));
  ui::TableView& lines = *detail->detailTableView();
  // The source and the two announcements, in the document's order.
  EXPECT_EQ(lines.numberOfRowsInSection(VTTrafficDetailViewController::kTrafficSection), 3);
  EXPECT_EQ(labelText(*row(lines, {1, 0}), 1), "情報提供元:JR東日本");
  // In an announcement row tag 1 carries the heading with the time and tag 2 the text. Searching
  // for a phrase leaves the rest of the wording open.
  EXPECT_NE(labelText(*row(lines, {1, 1}), 2).find("運転を見合わせています"), std::string::npos);
  EXPECT_NE(labelText(*row(lines, {1, 2}), 2).find("遅れが出ています"), std::string::npos);
  EXPECT_EQ(labelText(*row(lines, {1, 1}), 1).find("発表") != std::string::npos, true);

  // Newest report first; a like raises the count, turns it blue and disables the button.
  const auto& record = detail->commentArray()[0];
  EXPECT_EQ(record->getStation(), "三鷹付近");
  EXPECT_EQ(record->getTrafficStatus(), "運転見合わせ");
  auto report = row(lines, {2, 0});
  ASSERT_TRUE(report);
  // The comment keeps the single space that parts it from the words before it in the message, so
  // the expected text begins with a space.
  EXPECT_EQ(labelText(*report, 8), " 人身事故の影響で止まっています");
  EXPECT_EQ(labelText(*report, 12), "運転見合わせ");
  EXPECT_EQ(labelText(*report, 15), "8");
  auto* like = dynamic_cast<ui::Button*>(report->contentView().viewWithTag(13));
  ASSERT_NE(like, nullptr);
  // The touch goes through the window, so the button has to be on screen and reachable; row() has
  // scrolled its cell there.
  tapView(*like);
  // The count of 8 shown above becomes 9. The gateway's own count is waited for separately below,
  // since it depends on a request.
  EXPECT_EQ(record->getLikeCount(), 9);
  EXPECT_TRUE(record->getIsLike());
  // The cell is fetched again because the one held from before the tap may no longer be the cell
  // that the table shows.
  report = row(lines, {2, 0});
  EXPECT_EQ(labelText(*report, 15), "9");
  EXPECT_FALSE(dynamic_cast<ui::Button*>(report->contentView().viewWithTag(13))->isEnabled());
  // The like is remembered by the report's status id. SetUp() removed the stored list, so the
  // entry comes from this tap.
  EXPECT_TRUE(VTReportManager::sharedManager().isStatusId(record->getStatusId()));
  ASSERT_TRUE(runUntil([&] { return gateway.traffic().reports("00001002")[0].like == 9; }));

  // The report on its own screen shows the like and likes nothing twice.
  lines.selectRowAtIndexPath(ui::IndexPath(2, 0), false, ui::TableViewScrollPosition::None);
  detail->tableViewDidSelectRowAtIndexPath(lines, {2, 0});
  settle();
  auto* reportDetail = front<VTReportDetailViewController>();
  ASSERT_NE(reportDetail, nullptr);
  // Compares pointers: the report screen works on the very record of the list, which is how the
  // new count and the like reach it without another fetch.
  EXPECT_EQ(reportDetail->reportData(), record);
  auto* button = dynamic_cast<ui::Button*>(reportDetail->likeButtonView()->viewWithTag(2));
  ASSERT_NE(button, nullptr);
  // A disabled button is what keeps a second like from being given here.
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(dynamic_cast<ui::Label*>(reportDetail->likeButtonView()->viewWithTag(4))->text(), "9");
  EXPECT_EQ(dynamic_cast<ui::Label*>(reportDetail->statusView()->viewWithTag(5))->text(), " 人身事故の影響で止まっています");
}

// The report detail stacks its parts without overlap: the balloon of the
// comment ends where the status part does, the reporter follows it and the
// like bar follows the reporter, however many lines the texts take.
TEST_F(StatusTabTest, TheReportDetailStacksItsPartsBelowTheWholeBalloon) {
  // Opened just for a navigation stack to push on. The records below are built by hand and do not
  // come from the gateway.
  openTab();
  // A message is the place and the two statuses, then the comment, then the tags. The screen has
  // to show the middle part alone, so each case puts its comment between this head and tail.
  const std::string head = "山手線 外回り 渋谷付近 混雑状況:座れない 運行状況:平常運転 ";
  const std::string tail = " #velora_r #e00001001";
  // Thirty letters without a break, then one space and a long text with no further spaces:
  // wrapping has to work where there are no word gaps to break at.
  const std::string longComment = std::string(30, 'x') +
                                  " 長いコメントは何行にもわたって折り返されて表示されますので吹き出しも高くなります。"
                                  "改札の外まで列が続いていて、次の電車にも乗れそうにありません。";
  // `shown` is the expected label text. A comment appears with its leading space; an empty one is
  // replaced by a fixed text that depends on the reporter, one for "ゲスト" and another for a named
  // user.
  struct Case {
    std::string comment;
    std::string userScreenName;
    std::string shown;
  } cases[] = {
      {"ホームが混雑", "velora_user", " ホームが混雑"},
      {longComment, "velora_user", " " + longComment},
      {"", "ゲスト", VTTrafficDetailViewController::kGuestComment},
      {"", "velora_user", VTTrafficDetailViewController::kNoComment},
  };
  // Taken from the first case, so a comment that fits on one line must stay at the head of the
  // table. Zero means not measured yet; hc is checked to be above zero, so a later case does not
  // overwrite it.
  double oneLine = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comment);
    auto record = VTReportCellData::initWithDictionary(
        base::Value::dictionary({{"message", head + c.comment + tail},
                                 {"statusId", "77"},
                                 {"userScreenName", c.userScreenName},
                                 {"userName", ""},
                                 {"createdAt", 1450137900000LL},
                                 {"like", 1}}));
    ASSERT_TRUE(record);
    auto screen = std::make_shared<VTReportDetailViewController>();
    screen->setVTReportCellData(record);
    // Pushed without animation, and settled afterwards, so that the frames read below are at rest.
    nav().pushViewController(screen, false);
    settle();
    ui::View& detail = *screen->detailView();
    ui::View& status = *screen->statusView();
    ui::View& user = *screen->userView();
    ui::View& like = *screen->likeButtonView();
    auto* comment = dynamic_cast<ui::Label*>(status.viewWithTag(5));
    ui::View* balloon = status.viewWithTag(6);
    // Both views are dereferenced from here on, and a missing tag would give a null pointer.
    ASSERT_TRUE(comment && balloon);
    EXPECT_EQ(comment->text(), c.shown);
    // The measured height of the comment is the one free quantity. The frames below are fixed
    // numbers plus this value, so they hold for one line as for many.
    const double hc = comment->frame().size.height;
    EXPECT_GT(hc, 0);
    if (oneLine == 0) oneLine = hc;
    if (c.comment == longComment) {
      EXPECT_GT(hc, 2 * oneLine) << "the long comment wraps";
    }

    const double y1 = detail.frame().maxY();
    // Worked with hc = 20: the status part is 127 high; the balloon starts at 69 and is 58 high,
    // so it ends at 127 too. The reporter then begins at y1 + 127 and, being 70 high, ends at y1 +
    // 197, where the like bar starts.
    EXPECT_EQ(status.frame(), ui::Rect(0, y1, 320, hc + 107));
    EXPECT_EQ(comment->frame().origin, ui::Point(16, 82));
    EXPECT_EQ(balloon->frame(), ui::Rect(0, 69, 320, hc + 38));
    EXPECT_EQ(y1 + balloon->frame().maxY(), status.frame().maxY()) << "the balloon ends the status part";
    EXPECT_EQ(user.frame(), ui::Rect(0, y1 + hc + 107, 320, 70));
    EXPECT_EQ(like.frame(), ui::Rect(0, user.frame().maxY(), 320, 49));
    // What the reporter part covers of the balloon, seen from the window: nothing.
    const ui::Rect balloonOnScreen = balloon->convertRect(balloon->bounds(), nullptr);
    const ui::Rect userOnScreen = user.convertRect(user.bounds(), nullptr);
    // Both rectangles are in window coordinates, so the comparison does not depend on which parent
    // each view has. Touching edges are allowed, overlap is not.
    EXPECT_LE(balloonOnScreen.maxY(), userOnScreen.origin.y);
    // Popped so that the next case starts from the same stack. `screen` still owns the views until
    // the end of the pass, which keeps the references above valid.
    nav().popViewController(false);
    settle();
  }
}

TEST_F(StatusTabTest, ReportIconsComeOverHttpOnceAndOnlyToTheRowThatShowsThem) {
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  auto* detail = openNearLine(top, "00001001");
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(runUntil([&] { return detail->commentArray().size() == 3; }));
  ui::TableView& lines = *detail->detailTableView();
  // Brings each of the three rows on screen once before the icons are looked at, since a picture
  // is wanted for a row that shows it.
  for (int i = 0; i < 3; ++i) row(lines, {2, i});
  // 渋谷 (a guest: the bundle's icon), 新宿 (a downloaded picture), 東京 (the verified icon).
  const auto& records = detail->commentArray();
  // The two icons from the bundle are expected without a wait. The downloaded one between them
  // gets its own runUntil below.
  EXPECT_EQ(records[0]->getIconImage()->name(), "ico_report_other.png");
  EXPECT_EQ(records[2]->getIconImage()->name(), "ico_report_verified.png");
  const std::string url = records[1]->getIconUrl();
  // The picture comes from the local gateway. Just the start of the address is compared because
  // the port is not fixed.
  EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
  ASSERT_TRUE(runUntil([&] { return records[1]->getIconImage() != nullptr; }));
  settle();
  auto* icon = dynamic_cast<ui::ImageView*>(row(lines, {2, 1})->contentView().viewWithTag(7));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->image(), records[1]->getIconImage());
  EXPECT_TRUE(icon->subviews().empty()) << "the waiting indicator is gone";
  // The cell, the record and the loader's cache must all hold the same image object, which shows
  // that one download served them all.
  EXPECT_EQ(VTReportIconLoader::sharedManager().cached(url), records[1]->getIconImage());

  // Only http(s) addresses are fetched; a failure is kept too.
  bool answered = false;
  // Starts out null, and the expected answer is null as well. The separate flag is what tells an
  // answer without a picture from no answer yet.
  std::shared_ptr<ui::Image> image;
  // The callback writes to locals of this test by reference, so the wait below has to see it run
  // before the test goes on.
  VTReportIconLoader::sharedManager().load("file:///etc/passwd", [&](const auto& i) {
    answered = true;
    image = i;
  });
  ASSERT_TRUE(runUntil([&] { return answered; }));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(VTReportIconLoader::sharedManager().cached("file:///etc/passwd"), std::shared_ptr<ui::Image>());
  // Host and folder are the same in both addresses. The plain report picture maps to a bundled
  // icon while the verified one maps to "", so that address alone does not yield the verified
  // icon.
  EXPECT_EQ(VTTrafficDetailViewController::bundleIconName("https://x/ios/info/image/icon_report_verified.png"), "");
  EXPECT_EQ(VTTrafficDetailViewController::bundleIconName("https://x/ios/info/image/icon_report.png"),
            "ico_report_other.png");
}

TEST_F(StatusTabTest, APostedReportGoesWholeToTheGatewayThenToTheSocialServiceAndAppearsInTheList) {
  // Added before the launch, so that the form finds a chosen account when it opens.
  addSocialAccount();
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  auto* detail = openNearLine(top, "00001001");
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(runUntil([&] { return detail->commentArray().size() == 3; }));

  ASSERT_TRUE(tap("リポートする"));
  auto* stations = front<VTReportSelectStationViewController>();
  ASSERT_NE(stations, nullptr);
  EXPECT_EQ(stations->lineId(), "00001001");
  const int rows = stations->stationView()->numberOfRowsInSection(0);
  EXPECT_GT(stations->stationView()->numberOfSections(), 5);
  EXPECT_GT(rows, 0);
  // 渋谷 is under "し", below the first screen.
  ASSERT_TRUE(tapRow(*stations->stationView(), "渋谷"));
  auto* directions = front<VTReportDirectionViewController>();
  ASSERT_NE(directions, nullptr);
  // The array has one entry per line, not per direction: 外回り, tapped next, is one of the choices
  // inside that single entry.
  EXPECT_EQ(directions->directionArray().size(), 1u) << "only 山手線's directions";
  ASSERT_TRUE(tap("外回り"));
  auto* form = front<VTReportFormViewController>();
  ASSERT_NE(form, nullptr);
  // Sharing and the account's picture arrive one after the other, so each is waited for. Sending
  // earlier could leave the picture's address out of the report.
  ASSERT_TRUE(runUntil([&] { return form->twitterState() == VTReportFormViewController::kSharing; }));
  EXPECT_EQ(form->userName(), "velora_user");
  ASSERT_TRUE(runUntil([&] { return form->profileImageUrl().has_value(); }));
  // The text ends in a space because the comment is appended right behind it.
  EXPECT_EQ(form->addValue(), "山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 ") << "the defaults";
  EXPECT_TRUE(nav().topViewController()->navigationItem().rightBarButtonItem()->isEnabled());

  // The comment, through the comment editor; it holds "&userName=x".
  ASSERT_TRUE(tap(VTReportFormViewController::kCommentPlaceholder));
  auto* composer = dynamic_cast<VTReportCommentViewController*>(presented());
  ASSERT_NE(composer, nullptr);
  settle();
  EXPECT_EQ(composer->titleLabel2()->text(), "@velora_user");
  // "&" and "=" separate fields in a form-encoded body. If they were sent unescaped, the text
  // would be cut at "&" and the rest read as a user name; the comparison with the received message
  // below would then fail.
  composer->commentView()->insertText("渋谷で混雑&userName=x");
  EXPECT_EQ(composer->numberLabel()->text(), std::to_string(composer->textSize() - 16));
  composer->sendButton();
  settle();
  EXPECT_EQ(presented(), nullptr);
  EXPECT_EQ(form->commentText(), "渋谷で混雑&userName=x");
  // Both texts are copied out now, since a successful send takes the form off the stack and its
  // pointer must not be used afterwards.
  const std::string message = form->message();
  const std::string social = form->socialText();

  ASSERT_TRUE(tap("送信"));
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->message(), VTReportFormViewController::kConfirm);
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
  // Compares with the earlier pointer: sending must return to the same detail screen, not to a new
  // one of the same type.
  ASSERT_TRUE(runUntil([&] { return front<VTTrafficDetailViewController>() == detail; }));
  EXPECT_EQ(toastText(), VTReportFormViewController::kDone);

  // The gateway got the text whole, with the reporter and the account's picture.
  ASSERT_EQ(gateway.traffic().receivedMessages().size(), 1u);
  EXPECT_EQ(gateway.traffic().receivedMessages()[0], message);
  const auto stored = gateway.traffic().reports("00001001");
  // The three reports from before plus this one. The newest stands first, hence index 0 below.
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0].message, message);
  EXPECT_EQ(stored[0].userScreenName, "velora_user");
  // Searched for by path, as the host and port in front of it belong to the running gateway.
  EXPECT_EQ(stored[0].profileImageUrl.find("/profile_images/avatar.png") != std::string::npos, true);
  // Sending under an account leaves its name with VTAccountVeloraManager. The guest test further
  // down checks the opposite case.
  EXPECT_EQ(VTAccountVeloraManager::sharedManager().reporterName(), "velora_user");
  // Then the social service got the post.
  ASSERT_TRUE(runUntil([&] { return gateway.social().postedStatuses().size() == 1; }));
  EXPECT_EQ(gateway.social().postedStatuses()[0], social);

  // The line detail opened again lists it first.
  nav().popToRootViewController(false);
  auto* again = openNearLine(top, "00001001");
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(runUntil([&] { return again->commentArray().size() == 4; }));
  EXPECT_EQ(again->commentArray()[0]->getComment(), " 渋谷で混雑&userName=x");
  EXPECT_EQ(again->commentArray()[0]->getUserScreenName(), "velora_user");
  // The age is given in minutes, and just a few seconds have gone by since the post.
  EXPECT_EQ(again->commentArray()[0]->getTweetDate(), "0分前");
}

TEST_F(StatusTabTest, ARefusedReportShowsItsToastForFiveSecondsAndIsNotPostedToTheSocialService) {
  addSocialAccount();
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  auto* detail = openNearLine(top, "00001001");
  ASSERT_NE(detail, nullptr);
  auto* form = openReportForm(*detail, 0);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(runUntil([&] { return form->twitterState() == VTReportFormViewController::kSharing; }));
  // Hands the comment over as the editor would on closing. No screen was presented over the form,
  // so viewWillAppear() is called by hand to make it take up the new text.
  form->vtReportCommentResponse("電話は090-1234-5678まで");
  form->viewWillAppear(false);
  ASSERT_TRUE(tap("送信"));
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
  ASSERT_TRUE(runUntil([&] { return toastText() == VTReportFormViewController::kRefused; }));
  EXPECT_EQ(VTToast::sharedManager().duration(), 5.0);
  // Three seconds is less than the toast's five, so the form is checked while the message is still
  // due to be showing.
  settle(3);
  EXPECT_EQ(front<VTReportFormViewController>(), form) << "the form stays for another try";
  // Received but not stored: the gateway did get the message, yet the line still has its three
  // reports.
  EXPECT_EQ(gateway.traffic().receivedMessages().size(), 1u);
  EXPECT_EQ(gateway.traffic().reports("00001001").size(), 3u);
  // Nothing reaches the social service, however long one waits.
  base::RunLoop::main().runUntil([] { return false; }, 1.0);
  // The condition above never becomes true, so the run loop works through its whole limit first.
  // These ten seconds then let later timers fire, which gives a wrongly sent post time to arrive.
  settle(10);
  EXPECT_TRUE(gateway.social().postedStatuses().empty());

  // Changed, it goes through.
  form->vtReportCommentResponse("混雑しています");
  form->viewWillAppear(false);
  form->sendTweet();
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
  ASSERT_TRUE(runUntil([&] { return front<VTTrafficDetailViewController>() == detail; }));
  // Exactly one post: the refused report was dropped and not held back to go out with this one.
  ASSERT_TRUE(runUntil([&] { return gateway.social().postedStatuses().size() == 1; }));
}

// A social API address in the clear that is not this machine's loopback
// ("0.0.0.0" still reaches the local gateway here) gets nothing: neither the
// account's data nor the post; the report itself still reaches the gateway.
TEST_F(StatusTabTest, ASocialAddressInTheClearOffTheLoopbackGetsNoRequest) {
  std::string address = gateway.baseURL();
  ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
  address.replace(7, 9, "0.0.0.0");
  // Replaces the address that SetUp() gave. It is done before the launch so that no request goes
  // to the old one, and TearDown() clears it.
  VTTwitterManager::setAPIBaseURL(address);
  addSocialAccount();
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  auto* detail = openNearLine(top, "00001001");
  ASSERT_NE(detail, nullptr);
  auto* form = openReportForm(*detail, 0);
  ASSERT_NE(form, nullptr);
  // The account is still chosen and the form still counts as sharing. It is the requests that are
  // held back, not the setting.
  ASSERT_TRUE(runUntil([&] { return form->twitterState() == VTReportFormViewController::kSharing; }));
  settle(2);
  // With the loopback address the same account does get a picture address in the posting test, so
  // an empty value after this wait comes from the changed host.
  EXPECT_FALSE(form->profileImageUrl().has_value()) << "the account's data was not asked for";
  form->vtReportCommentResponse("混雑しています");
  form->viewWillAppear(false);
  ASSERT_TRUE(tap("送信"));
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
  ASSERT_TRUE(runUntil([&] { return front<VTTrafficDetailViewController>() == detail; }));
  EXPECT_EQ(gateway.traffic().receivedMessages().size(), 1u);
  // Nothing reaches the social service, however long one waits.
  base::RunLoop::main().runUntil([] { return false; }, 1.0);
  // Waits as the refused report's test does: the limit above runs out in full, then the clock
  // moves on before the posts are counted.
  settle(10);
  EXPECT_TRUE(gateway.social().postedStatuses().empty());
}

TEST_F(StatusTabTest, AGuestReportWithBothStatusesClearedCannotBeSent) {
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  // Refused before the launch, so the form opens without an account. SetUp() grants access again
  // for the next test.
  svc::AccountStore::setAccessGranted(false);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  auto* detail = openNearLine(top, "00001001");
  ASSERT_NE(detail, nullptr);
  auto* form = openReportForm(*detail, 1);
  ASSERT_NE(form, nullptr);
  settle();
  EXPECT_EQ(form->twitterState(), VTReportFormViewController::kNotSharing);
  // In the first section rows 1 and 2 are the two statuses and row 3 is the reporter; the second
  // section begins with the sharing row.
  EXPECT_EQ(row(*form->statusTableView(), {0, 3})->detailTextLabel()->text(), "ゲスト");
  EXPECT_EQ(row(*form->statusTableView(), {1, 0})->detailTextLabel()->text(), "オフ");

  // Both statuses to "選択しない": nothing to send.
  for (int r : {1, 2}) {
    // Opens the choice for one status. The tap that follows has to return to the form, as the
    // second pass starts from there again.
    form->tableViewDidSelectRowAtIndexPath(*form->statusTableView(), {0, r});
    settle();
    ASSERT_TRUE(tap("選択しない"));
  }
  EXPECT_EQ(form->congestionNum(), 0);
  EXPECT_EQ(form->trafficNum(), 0);
  EXPECT_FALSE(form->navigationItem().rightBarButtonItem()->isEnabled());
  // One status is enough to send. Value 6 of "traffic" is 運転見合わせ, as the stored message shows
  // below.
  form->setStatus("traffic", 6);
  form->viewWillAppear(false);
  EXPECT_TRUE(form->navigationItem().rightBarButtonItem()->isEnabled());

  // A guest report carries FC and message alone.
  form->sendTweet();
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
  ASSERT_TRUE(runUntil([&] { return gateway.traffic().reports("00001001").size() == 4; }));
  EXPECT_EQ(gateway.traffic().reports("00001001")[0].userScreenName, "ゲスト");
  EXPECT_NE(gateway.traffic().reports("00001001")[0].message.find("運行状況:運転見合わせ"), std::string::npos);
  // A guest's name is not kept, so the next report does not start with "ゲスト" as a saved reporter.
  EXPECT_FALSE(VTAccountVeloraManager::sharedManager().hasReporterName());
}

// The account choice of the settings, opened from the report flow: pushed by
// the form's sharing row, presented with a close button by the comment
// editor when the device has accounts but none is chosen.
TEST_F(StatusTabTest, TheFormAndTheCommentEditorOpenTheSettingsAccountChoice) {
  // The account is added to the device but not chosen through VTTwitterManager, unlike in
  // addSocialAccount(). That gap is what makes the editor ask.
  svc::AccountStore().addAccount(svc::kAccountTypeIdentifierTwitter, "velora_user",
                                 {"velora-consumer", "c-secret", "1234-token", "t-secret"});
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  auto* detail = openNearLine(top, "00001001");
  ASSERT_NE(detail, nullptr);
  auto* form = openReportForm(*detail, 1);
  ASSERT_NE(form, nullptr);

  // The comment editor finds no chosen account and asks for one.
  ASSERT_TRUE(tap(VTReportFormViewController::kCommentPlaceholder));
  auto* composer = dynamic_cast<VTReportCommentViewController*>(presented());
  ASSERT_NE(composer, nullptr);
  settle();
  // The choice is presented by the editor and not by the root controller, so presented() would
  // still answer the editor here.
  auto* modal = dynamic_cast<ui::NavigationController*>(composer->presentedViewController());
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->title(), VTAccountDetailViewController::kTitle);
  auto* choice = dynamic_cast<VTAccountDetailViewController*>(modal->topViewController());
  ASSERT_NE(choice, nullptr);
  ASSERT_TRUE(runUntil([&] { return !choice->isLoading(); }));
  ASSERT_NE(choice->navigationItem().leftBarButtonItem(), nullptr);
  EXPECT_EQ(choice->navigationItem().leftBarButtonItem()->title(), "閉じる");
  ASSERT_TRUE(tapRow(*choice->tableView(), "@velora_user"));
  // value_or("") lets a missing identifier and an empty one both count as no chosen account; the
  // check after the second tap on the account relies on the same.
  EXPECT_FALSE(VTTwitterManager::sharedManager().identiferForTwitterAccount().value_or("").empty());
  ASSERT_TRUE(tap("閉じる"));
  EXPECT_EQ(composer->presentedViewController(), nullptr);
  EXPECT_EQ(composer->titleLabel2()->text(), "@velora_user") << "the chosen account, once back";
  composer->cancelButton();
  settle();
  // The editor must be gone first, or the tap below would not reach the form's row.
  ASSERT_EQ(presented(), nullptr);

  // The form's sharing row pushes the same choice, without a close button.
  ASSERT_TRUE(tapRow(*form->statusTableView(), "Twitterで共有"));
  auto* pushed = front<VTAccountDetailViewController>();
  ASSERT_NE(pushed, nullptr);
  EXPECT_EQ(pushed->title(), VTAccountDetailViewController::kTitle);
  // A pushed screen is left through the navigation stack, so it needs no close button of its own.
  EXPECT_EQ(pushed->navigationItem().leftBarButtonItem(), nullptr);
  ASSERT_TRUE(runUntil([&] { return !pushed->isLoading(); }));
  // A tap on the chosen account clears the choice; back on the form, sharing is off.
  ASSERT_TRUE(tapRow(*pushed->tableView(), "@velora_user"));
  EXPECT_EQ(VTTwitterManager::sharedManager().identiferForTwitterAccount().value_or(""), "");
  nav().popViewController(false);
  settle();
  EXPECT_EQ(front<VTReportFormViewController>(), form);
  ASSERT_TRUE(runUntil([&] { return form->twitterState() == VTReportFormViewController::kNotSharing; }));
}

TEST_F(StatusTabTest, ALocationFailureIsToldOnceAFetchAndALaterFixStillFillsTheNearLines) {
  svc::LocationProvider::setScripted();
  svc::LocationProvider& provider = svc::LocationProvider::shared();
  // Two failures and then a fix, each with a delay of 0.2. The waits of 0.3 below outlast one such
  // delay, so a further failure has come in by the second check.
  provider.pushError(svc::kLocationErrorLocationUnknown, 0.2);
  provider.pushError(svc::kLocationErrorLocationUnknown, 0.2);
  provider.pushFix(kTokyoLat, kTokyoLon, 0.2);
  VTTrafficTopViewController& top = openTab();
  settle(0.3);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->message(), VTTrafficTopViewController::kLocationFailed);
  settle(0.3);
  // The panels are counted because a second alert with the same text would look just like the
  // first through topAlert().
  EXPECT_EQ(ui::ModalPanelView::visiblePanels().size(), 1u) << "a second failure is not told again";
  // isLocation() is true after a failure as well, so it says that the attempt has ended, not that
  // a position is known.
  EXPECT_TRUE(top.isLocation());
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  settle();
  EXPECT_TRUE(ui::ModalPanelView::visiblePanels().empty());
}

TEST_F(StatusTabTest, AScreenKeptPastItsAppTakesNoMoreLocationUpdates) {
  svc::LocationProvider::setScripted();
  // A request in flight keeps its screen alive, here past a relaunch.
  std::shared_ptr<ui::ViewController> kept = openTab().shared_from_this();
  // The second openTab() launches the app anew. `kept` is the one thing here that still holds the
  // screen of the first launch.
  VTTrafficTopViewController& top = openTab();
  ASSERT_NE(kept.get(), &top);
  // Pushed after both screens exist, so that either of them could react. One panel and one filled
  // list show that the live screen alone did.
  svc::LocationProvider::shared().pushError(svc::kLocationErrorLocationUnknown, 0.2);
  svc::LocationProvider::shared().pushFix(kTokyoLat, kTokyoLon, 0.2);
  settle(0.3);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::ModalPanelView::visiblePanels().size(), 1u) << "only the live screen tells the failure";
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
  settle();
  EXPECT_FALSE(top.nearLines().empty());
  // openTab() returned this very type, which is what makes the static_cast valid.
  EXPECT_TRUE(static_cast<VTTrafficTopViewController&>(*kept).nearLines().empty());
}

TEST_F(StatusTabTest, ALocationRefusalIsToldAndTheNearSectionSaysSo) {
  svc::LocationProvider::setRefused();
  VTTrafficTopViewController& top = openTab();
  settle();
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->message(), VTTrafficTopViewController::kLocationDenied);
  // A refusal ends the attempt just as a fix does. Without this the near section would go on
  // waiting.
  EXPECT_TRUE(top.isLocation());
  ui::AlertView::topAlert()->tapButtonWithTitle("OK");
  settle();
  // The table is reloaded so that the row is built from the state after the refusal.
  top.tableView()->reloadData();
  EXPECT_EQ(row(*top.tableView(), {VTTrafficTopViewController::kNearSection, 0})->textLabel().text(),
            VTTrafficTopViewController::kNoNearLine);
}

TEST_F(StatusTabTest, ShortAndUnevenRepliesNeverCrashAndUnusableReportsShowNone) {
  // Three times stand against one status and one text, so the lists cannot be read in step beyond
  // the first entry. The rows follow the times: the source plus three gives the four rows checked
  // below.
  gateway.traffic().setStatusDocument(R"({"STATUS": "0", "TIME": "2015", "INFO": [
      {"LINE_ID": "00001001", "COMPANY": "77", "TIME": ["201512150905", "123", "201512151010"],
       "STATUS": ["遅延"], "TEXT": ["一つ目"]}]})");
  gateway.traffic().clearReports();
  // Neither message can be used as a report. The first has "JR/" in front of the line name; the
  // second ends in #e0000100, seven digits where the line id has eight.
  for (const char* message : {"JR/山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e00001001",
                              "山手線 外回り 渋谷付近 混雑状況:座れる 運行状況:平常運転 #velora_r #e0000100"}) {
    gateway::TrafficReport r;
    r.lineId = "00001001";
    r.message = message;
    gateway.traffic().addReport(r);
  }
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  // 10:10 is the end of the last time, 201512151010. That entry has no status of its own, so the
  // one status there is gets shown with it.
  EXPECT_EQ(VTTrafficData::sharedManager().statusText("00001001"), "遅延(10:10)");
  auto* detail = openNearLine(top, "00001001");
  ASSERT_NE(detail, nullptr);
  // An empty array looks the same before and after the reply. isReport() turning false is the sign
  // that the fetch is over, here as in the failure below.
  ASSERT_TRUE(runUntil([&] { return !detail->isReport(); }));
  EXPECT_TRUE(detail->commentArray().empty());
  ui::TableView& lines = *detail->detailTableView();
  EXPECT_EQ(lines.numberOfRowsInSection(2), 1);
  EXPECT_EQ(lines.numberOfRowsInSection(1), 4);
  // The label stands without a name because company "77" is not a known one.
  EXPECT_EQ(labelText(*row(lines, {1, 0}), 1), "情報提供元:");
  EXPECT_EQ(labelText(*row(lines, {1, 2}), 1), "") << "a time too short to read";
  EXPECT_EQ(labelText(*row(lines, {1, 2}), 2), "") << "a missing text";
  EXPECT_EQ(labelText(*row(lines, {1, 3}), 1), "12月15日 10:10 発表");
  auto* header = dynamic_cast<VTTableSectionView*>(lines.headerViewForSection(1));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->detailLabel().text(), "") << "a document time that cannot be read";

  // A failed report list: the alert, and the none row.
  gateway.onFunction("1100", [](const gateway::Request&, gateway::LocalGateway&) { return gateway::Response::ng(500); });
  nav().popToRootViewController(false);
  // The near lines and the status are already loaded, so a detail can still be opened. Its own
  // fetch is the first thing to meet the stopped gateway.
  gateway.stop();
  auto* failed = openNearLine(top, "00001002");
  ASSERT_NE(failed, nullptr);
  ASSERT_TRUE(runUntil([&] { return ui::AlertView::topAlert() != nullptr; }));
  EXPECT_EQ(ui::AlertView::topAlert()->title(), VTTrafficDetailViewController::kFetchFailedTitle);
  EXPECT_EQ(ui::AlertView::topAlert()->message(), VTTrafficDetailViewController::kFetchFailed);
  EXPECT_FALSE(failed->isReport());
}

// An announcement's time is read as the top screen reads a status time:
// twelve digits with a minute up to 59, else no time is shown.
TEST_F(StatusTabTest, AnAnnouncementTimeTheTopScreenCannotReadShowsNoTime) {
  // Letters among the digits, a negative number, a minute of 75, a full-width digit and one good
  // time. The full-width "５" takes three bytes in UTF-8, so that entry is 12 characters but 14
  // bytes. A time added here needs a partner in `expected`, and in the STATUS and TEXT lists to
  // stay even.
  const std::vector<std::string> times = {"20261217ab12", "-5", "202612171275", "2026121714５8", "202612171458"};
  std::string list;
  // Builds the inside of a JSON array: the first entry gets a quote, later ones a comma before it,
  // as in "a", "b".
  for (const auto& t : times) list += (list.empty() ? "\"" : ", \"") + t + "\"";
  gateway.traffic().setStatusDocument(R"({"STATUS": "0", "TIME": "202612171500", "INFO": [
      {"LINE_ID": "00001001", "COMPANY": "77", "TIME": [)" + list + R"(],
       "STATUS": ["遅延", "遅延", "遅延", "遅延", "遅延"], "TEXT": ["一", "二", "三", "四", "五"]}]})");
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  auto* detail = openNearLine(top, "00001001");
  ASSERT_NE(detail, nullptr);
  ui::TableView& lines = *detail->detailTableView();
  // An unreadable time empties its heading but keeps its row: one source row and five
  // announcements make six.
  ASSERT_EQ(lines.numberOfRowsInSection(1), 1 + static_cast<int>(times.size()));
  const std::vector<std::string> expected = {"", "", "", "", "12月17日 14:58 発表"};
  for (std::size_t i = 0; i < times.size(); ++i) {
    SCOPED_TRACE(times[i]);
    // Row 0 is the source, so announcement i stands in row i + 1.
    const std::string shown = labelText(*row(lines, {1, static_cast<int>(i) + 1}), 1);
    EXPECT_EQ(shown, expected[i]);
    // Ties both screens to one rule: a heading is empty exactly when getTimeFormat() gives no
    // value.
    EXPECT_EQ(shown.empty(), !VTTrafficData::getTimeFormat(times[i]).has_value()) << "as the top screen reads it";
  }
}

TEST_F(StatusTabTest, AreasCompaniesAndLinesWithTheirMarks) {
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  VTTrafficTopViewController& top = openTab();
  // The near lines first: they move the rows below them.
  ASSERT_TRUE(runUntil([&] { return !top.nearLines().empty(); }));
  ASSERT_TRUE(runUntil([] { return VTTrafficData::sharedManager().reportCounts().has_value(); }));
  settle();
  ASSERT_TRUE(tapRow(*top.tableView(), VTTrafficTopViewController::kAllLines));
  auto* areas = front<VTTrafficLineViewController>();
  ASSERT_NE(areas, nullptr);
  EXPECT_EQ(areas->title(), "エリア別/新幹線");
  ASSERT_EQ(areas->cellArray().size(), 4u);
  // 関東 holds a line with an announcement; 関西 does not.
  EXPECT_NE(row(*areas->tableView(), {0, 1})->imageView().image(), nullptr);
  EXPECT_EQ(row(*areas->tableView(), {0, 3})->imageView().image(), nullptr);
  // The first area opens its lines at once.
  ASSERT_TRUE(tap("新幹線"));
  auto* shinkansen = front<VTTrafficLineViewController>();
  ASSERT_NE(shinkansen, nullptr);
  EXPECT_EQ(shinkansen->title(), "新幹線");
  // 新幹線 leads straight to a page of lines, with no page of companies between as 関東 has.
  EXPECT_EQ(shinkansen->pageType(), VTTrafficLineViewController::kLinePage);
  EXPECT_EQ(shinkansen->cellArray().size(), 1u);
  nav().popViewController(false);
  // The shinkansen page is gone after this pop, so its pointer must not be used again.
  settle();
  ASSERT_TRUE(tap("関東"));
  auto* companies = front<VTTrafficLineViewController>();
  ASSERT_NE(companies, nullptr);
  EXPECT_EQ(companies->title(), "関東");
  EXPECT_NE(row(*companies->tableView(), {0, 0})->imageView().image(), nullptr) << "JR東日本 (中央線快速)";
  EXPECT_EQ(row(*companies->tableView(), {0, 2})->imageView().image(), nullptr) << "東京メトロ";
  ASSERT_TRUE(tap("JR東日本"));
  auto* jr = front<VTTrafficLineViewController>();
  ASSERT_NE(jr, nullptr);
  EXPECT_EQ(jr->title(), "JR東日本");
  auto chuo = std::dynamic_pointer_cast<VTTrafficLineCell>(row(*jr->tableView(), {0, 1}));
  ASSERT_TRUE(chuo);
  EXPECT_EQ(chuo->lineLabel().text(), "中央線快速");
  // The same count as in the near lines of the top screen: both lists use the counts that
  // VTTrafficData holds.
  EXPECT_EQ(chuo->countLabel().text(), "2");
  tapView(*chuo);
  auto* detail = front<VTTrafficDetailViewController>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->lineIdString(), "00001002");
  // A second tap on the tab goes back to the top screen.
  app->trafficViewController()->popToRootViewControllerAnimated(false);
  // Areas, companies, lines and the detail were on the stack above it. All four go, and the root
  // is the screen from the start, not a new one.
  EXPECT_EQ(nav().topViewController(), &top);
}

// A line registered through the screens survives a damaged settings file:
// 運行情報, 山手線, the bookmark icon; then a byte of the settings file
// changes before the next launch. The line is still registered, and the user
// is told that the settings were restored.
TEST_F(StatusTabTest, ARegisteredLineSurvivesADamagedSettingsFileAndTheUserIsTold) {
  svc::LocationProvider::setFixed(kTokyoLat, kTokyoLon);
  VTTrafficTopViewController& top = openTab();
  ASSERT_TRUE(runUntil([&] { return nearRow(top, "00001001") >= 0; }));
  auto* detail = openNearLine(top, "00001001");
  ASSERT_NE(detail, nullptr);
  ui::Button& bookmark = *detail->myDataButton();
  // Registered with a real tap, so that the settings file is written the way it is in use.
  ui::EventDriver().tap(bookmark.convertRect(bookmark.bounds(), nullptr).center());
  settle();
  ASSERT_EQ(VTMyDataManager::sharedManager().getTrafficBookmarkList().size(), 1u);

  const std::string path = base::UserDefaults::standard().path();
  std::string bytes = *base::files::read(path);
  // Flips a single bit in the middle byte, so the length stays the same and just the content is
  // wrong.
  bytes[bytes.size() / 2] ^= 0x04;
  ASSERT_TRUE(base::files::writeAtomically(path, bytes));
  // Requests still under way could call into the shared managers, so they are finished before
  // those are reset.
  tests::finishRequests();
  // The managers and the defaults both have to go. If either kept its data in memory, the line
  // could be found again without the damaged file ever being read.
  base::SharedManagers::resetAll();
  base::UserDefaults::resetStandard();

  // Everything taken from the first launch, `top`, `detail` and `bookmark`, is stale from here on.
  VTTrafficTopViewController& again = openTab();
  ASSERT_EQ(again.myRosenArray().size(), 1u);
  EXPECT_EQ(VTTrafficBookmarkRecord(again.myRosenArray()[0]).lineId(), "00001001");
  auto first = std::dynamic_pointer_cast<VTTrafficLineCell>(row(*again.tableView(), {0, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->lineLabel().text(), "山手線");
  // The notice has to be on top by the time the tab is open. It is closed at the end so that it
  // does not stay over the app.
  ui::AlertView* told = ui::AlertView::topAlert();
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->title(), VTAppDelegate::kNoticeTitle);
  EXPECT_EQ(told->message(), VTAppDelegate::kSettingsRestoredMessage);
  ASSERT_TRUE(told->tapButtonWithTitle("OK"));
}

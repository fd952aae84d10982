// Sharing a route end to end from the result's share menu: the canned first
// lines, the mail composer whose message lands in the outbox with the route
// text as its body, and a long route to LINE in parts, one per "OK".
// Pictures go to $VT_SCREENSHOT_DIR when set (docs/screenshots), else a
// temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Base/Files.h"
#include "Base/Json.h"
#include "Base/Text.h"
#include "Base/Url.h"
#include "Reminder/VTMailMessagePickerView.h"
#include "Reminder/VTMailToManager.h"
#include "Reminder/VTRouteMessageBody.h"
#include "Reminder/VTScheduleManager.h"
#include "Services/EventEditViewController.h"
#include "Services/EventStore.h"
#include "Render/Renderer.h"
#include "RouteResultSupport.h"
#include "Services/Mail.h"
#include "Services/MailComposeViewController.h"
#include "Services/URLOpener.h"
#include "Sim/ScriptRunner.h"
#include "Sim/Simulator.h"
#include "Sim/UiDevice.h"
#include "UI/AlertView.h"
#include "UI/TextFit.h"
#include "View/ScreenImage.h"

namespace {

// Each test runs a search, opens the result's share menu with share() and picks one item, then
// follows the mail, LINE or calendar path to what it leaves behind: files in the outbox, URLs
// handed to the opener, or events in a calendar file. Screens are driven partly by direct calls
// and partly by scripted taps through run(). Time passes only as the main run loop is advanced, so
// each step that animates or answers later needs a wait before its result is looked at. The
// opener, mail switch, calendar access and user defaults are shared by the whole process, so a
// test that changes one affects what runs after it.
class ShareFlow : public RouteResult {
 protected:
  // The base fixture goes first. The renderer and snapshotter give the screenshots real pictures,
  // and clearing the opened URLs lets sentToLine() count from zero.
  void SetUp() override {
    RouteResult::SetUp();
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    // A variable that is set but empty counts as unset, so the pictures then go to "shots" under
    // the temporary folder.
    folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
    svc::MailComposer::setCanSendMail(true);
    // Registers "line" as a scheme the device can open, which stands for an installed LINE
    // application; TearDown takes it away again.
    svc::URLOpener::sharedManager().installScheme("line");
    svc::URLOpener::sharedManager().clearOpenedURLs();
  }
  void TearDown() override {
    svc::URLOpener::sharedManager().uninstallScheme("line");
    svc::URLOpener::sharedManager().clearOpenedURLs();
    RouteResult::TearDown();
  }
  // Builds a new device and runner for each script, so nothing is carried from one call to the
  // next except the application's own state. A failing script is recorded here with its error
  // text, and the result is also returned so that a caller can stop with ASSERT_TRUE where later
  // steps depend on it.
  bool run(const std::string& script) {
    sim::UiDevice device;
    auto runner = sim::ScriptRunner::headless(
        device, [&device](const std::string& path) { return sim::writeScreenshot(device, path); });
    std::string error;
    const bool ok = runner.run(sim::parseScript(script), &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  // Calls the toolbar handler directly with the share button, then picks the item by its title. A
  // failed ASSERT in here leaves only this helper, not the test, so callers check picker() or
  // presented() themselves afterwards.
  void share(VTTransitResultController& screen, const char* item) {
    screen.pushToolBarButton(*screen.toolBarButton(VTTransitResultController::kTagShare));
    ASSERT_NE(ui::ActionSheet::topSheet(), nullptr);
    EXPECT_TRUE(ui::ActionSheet::topSheet()->tapButtonWithTitle(item));
    // Two waits with a layout between them: the first lets the chosen item open its screen, and
    // the second can only move the panel once the layout has started its slide.
    base::RunLoop::main().advance(0.5);
    // The next display pass lays the overlay out, which slides its panel in.
    app->window()->layoutIfNeeded();
    base::RunLoop::main().advance(0.5);
  }
  // Looks only at the window's direct subviews, where the overlay is placed, and returns null when
  // none is open; the tests use that null to see that it closed. The pointer is good only while
  // the overlay is up, so it is fetched again after each step that may close it.
  VTMailMessagePickerView* picker() {
    for (const auto& v : app->window()->subviews()) {
      if (auto* p = dynamic_cast<VTMailMessagePickerView*>(v.get())) return p;
    }
    return nullptr;
  }
  // Cuts the LINE prefix off by its length and unescapes the rest, in the order of opening. The
  // prefix is not compared, so this holds only while every opened URL is a LINE one; a shorter URL
  // would make substr throw.
  std::vector<std::string> sentToLine() {
    std::vector<std::string> out;
    for (const auto& url : svc::URLOpener::sharedManager().openedURLs()) {
      out.push_back(base::url::unescape(url.substr(std::string(VTMailToManager::kLineURL).size())));
    }
    return out;
  }

  std::string folder;
};

// The route text is checked at both ends, in the composer before sending and parsed back from the
// stored file, so the Japanese subject and body must survive the mail encoding unchanged.
TEST_F(ShareFlow, AMailedRouteWithACannedLineLandsInTheOutbox) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  // A copy taken before sharing, so the expected body is built from the route that was on the
  // screen at that moment.
  const base::Value route = screen->currentRouteDictionary().clone();
  share(*screen, "メールで送る");
  VTMailMessagePickerView* overlay = picker();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->type(), "mail");
  ASSERT_NE(overlay->messagePicker(), nullptr);
  // The panel rests on the bottom edge, the rest dimmed.
  EXPECT_EQ(overlay->contentView()->frame().maxY(), app->window()->bounds().height());
  EXPECT_EQ(overlay->messagePicker()->numberOfRowsInComponent(0), 8);
  EXPECT_TRUE(run("screenshot " + base::Paths::join(folder, "mail-message-picker.png")));

  // Row 2 holds the canned line expected at the head of the body. When the picker is left
  // untouched, as in the next test, the body has no such line.
  overlay->messagePicker()->selectRow(2, 0, false);
  overlay->pushDoneButton();
  base::RunLoop::main().advance(1);
  EXPECT_EQ(picker(), nullptr);
  auto* composer = dynamic_cast<svc::MailComposeViewController*>(presented());
  ASSERT_NE(composer, nullptr);
  EXPECT_EQ(composer->message().subject, "乗り換え案内[東京 > 新宿]");
  const std::string text = VTRouteMessageBody::make(route, std::string("もうすぐ着きます！"));
  EXPECT_EQ(composer->message().body, text);
  // rfind from position 0 can match only at the very start, so this is a starts-with test: the
  // canned line, one blank line, then the route.
  EXPECT_EQ(text.rfind("もうすぐ着きます！\n\n", 0), 0u);
  EXPECT_TRUE(run("screenshot " + base::Paths::join(folder, "mail-composer.png")));
  composer->send();
  base::RunLoop::main().advance(1);
  EXPECT_EQ(presented(), nullptr);

  const auto files = svc::MailComposer::outboxFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].substr(files[0].size() - 4), ".eml");
  // A file that cannot be read becomes an empty text here, which then fails on the checks of the
  // parsed message.
  const auto message = svc::mime::parseMessage(base::files::read(files[0]).value_or(""));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->subject, "乗り換え案内[東京 > 新宿]");
  EXPECT_EQ(message->body, text);
}

// A mail that cannot be written (the outbox is a plain file) is said so, and
// the composer stays with the text: sent again once the outbox can be
// written, it lands there.
TEST_F(ShareFlow, AMailThatCannotBeWrittenIsSaidAndTheComposerKeepsItsText) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  const std::string text = VTRouteMessageBody::make(screen->currentRouteDictionary(), std::nullopt);
  // The folder has to go before a plain file can take its name. No file can then be created
  // beneath that path, whatever rights the user running the test has.
  base::files::removeAll(svc::MailComposer::outboxFolder());
  ASSERT_TRUE(base::files::writeAtomically(svc::MailComposer::outboxFolder(), "not a folder"));
  share(*screen, "メールで送る");
  ASSERT_NE(picker(), nullptr);
  ASSERT_TRUE(run("tap \"完了\"; wait 1"));
  auto* composer = dynamic_cast<svc::MailComposeViewController*>(presented());
  ASSERT_NE(composer, nullptr);
  ASSERT_TRUE(run("tap \"送信\"; wait 1"));
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->title(), "エラー");
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "メールを送信できませんでした");
  EXPECT_TRUE(run("screenshot " + base::Paths::join(folder, "mail-send-failed.png")));
  ASSERT_TRUE(run("tap \"OK\"; wait 0.5"));
  // Compares the pointer, so it must be the very same composer and not a new one opened with the
  // same text.
  EXPECT_EQ(presented(), composer) << "the composer stays open";
  EXPECT_EQ(composer->message().body, text);

  // Only the blocking file is removed and no folder is put in its place, so the second send also
  // shows that the outbox is created when it is absent.
  base::files::remove(svc::MailComposer::outboxFolder());
  ASSERT_TRUE(run("tap \"送信\"; wait 1"));
  EXPECT_EQ(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(presented(), nullptr);
  const auto files = svc::MailComposer::outboxFiles();
  ASSERT_EQ(files.size(), 1u);
  const auto message = svc::mime::parseMessage(base::files::read(files[0]).value_or(""));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->body, text);
}

// Opens the picker twice on the same result, which also shows that a cancelled picker does not
// block the next one.
TEST_F(ShareFlow, ThePickerClosesWithoutSendingByItsButtonOrTheDimmedArea) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  share(*screen, "メールで送る");
  ASSERT_NE(picker(), nullptr);
  ASSERT_TRUE(run("tap \"閉じる\"; wait 0.5"));
  EXPECT_EQ(picker(), nullptr);
  share(*screen, "メールで送る");
  ASSERT_NE(picker(), nullptr);
  // The panel rests on the bottom edge, so a point this near the top falls on the dimmed area
  // above it.
  ASSERT_TRUE(run("tap 160 100; wait 0.5"));
  EXPECT_EQ(picker(), nullptr);
  EXPECT_EQ(presented(), nullptr);
  EXPECT_TRUE(svc::MailComposer::outboxFiles().empty());
}

TEST_F(ShareFlow, ALongRouteGoesToLineInPartsOnePerOK) {
  // The engine's route, made long: its leg ridden again and again.
  ASSERT_NE(search(), nullptr);
  // Works on a copy of the first search's reply; pinned below, the copy is what the second search
  // receives.
  base::Value reply = top()->result().clone();
  base::Value& lines = reply.child("trainDoc").child("routeList").child("route").child(std::size_t{0}).child("lineList").child("line");
  const base::Value leg = lines[0].clone();
  // Appends nineteen more copies of the first leg; the length check below confirms that this is
  // enough to need splitting.
  for (int i = 0; i < 19; ++i) lines.append(leg.clone());
  pin(gateway::Response::json(base::json::write(reply)));
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  const std::string text = VTRouteMessageBody::make(screen->currentRouteDictionary(), std::nullopt);
  // The limit counts UTF-16 units, not bytes: 東 is one unit but three bytes in UTF-8, so size()
  // would make the text look far longer than it is. Each part must stay under 500, so a text of
  // 500 or more needs at least two.
  ASSERT_GE(base::text::utf16Length(text), 500u);

  share(*screen, "LINEで送る");
  ASSERT_NE(picker(), nullptr);
  EXPECT_EQ(picker()->type(), "line");
  picker()->pushDoneButton();
  base::RunLoop::main().advance(1);
  // Closing the picker sends nothing yet; the first part waits for the first "OK".
  EXPECT_TRUE(sentToLine().empty());
  std::size_t confirmations = 0;
  // Each "OK" must open exactly one URL, and the next alert appears only while parts remain. With
  // three parts, the first alert asks about splitting, two more ask about the rest, and the loop
  // ends when no alert follows the third.
  while (ui::AlertView* alert = ui::AlertView::topAlert()) {
    EXPECT_EQ(alert->title(), "ルートをLINEで送る");
    EXPECT_EQ(alert->message(), confirmations == 0 ? "文字数制限を超えています。分割して送信しますか?"
                                                   : "残りのメッセージを送信しますか?");
    ASSERT_TRUE(run("tap \"OK\"; wait 0.5"));
    ++confirmations;
    EXPECT_EQ(sentToLine().size(), confirmations);
    // Ends the loop should an alert keep coming back, which would otherwise hang the test.
    ASSERT_LT(confirmations, 10u);
  }
  EXPECT_GE(confirmations, 2u);
  std::string joined;
  for (const auto& part : sentToLine()) {
    EXPECT_LT(base::text::utf16Length(part), 500u);
    EXPECT_NE(part.find_first_not_of('\n'), std::string::npos) << "a message with nothing to read";
    joined += part;
  }
  // The text's lines in order; only a blank line where the text was cut is left out.
  auto textLines = [](const std::string& t) {
    // Drops the empty lines so that cuts can be compared: "a\n\nb" sent as "a\n" and "b" joins to
    // "a\nb", and both give the lines a and b.
    std::vector<std::string> out;
    for (const auto& line : base::text::split(t, '\n')) {
      if (!line.empty()) out.push_back(line);
    }
    return out;
  };
  EXPECT_EQ(textLines(joined), textLines(text));
  // The comparison of lines cannot see extra blank lines; this bound on the length does.
  EXPECT_LE(joined.size(), text.size());
}

TEST_F(ShareFlow, TheTripGoesIntoTheCalendarThroughTheEventEditor) {
  svc::EventStore().addCalendar("仕事");
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  const base::Value route = screen->currentRouteDictionary().clone();
  share(*screen, "スケジュールに追加");
  // The editor may come later than the fixed waits in share(), so the run loop is turned until it
  // is presented. If it never comes, the ASSERT below fails.
  runUntil([&] { return dynamic_cast<svc::EventEditViewController*>(presented()) != nullptr; });
  auto* editor = dynamic_cast<svc::EventEditViewController*>(presented());
  ASSERT_NE(editor, nullptr);
  const svc::EventRef event = editor->event();
  EXPECT_EQ(event->title(), "移動");
  EXPECT_EQ(event->location(), "東京 - 新宿");
  EXPECT_EQ(event->startDate(), *VTScheduleManager::makeDateForJSON(route["departureTime"]));
  EXPECT_EQ(event->endDate(), *VTScheduleManager::makeDateForJSON(route["arrivalTime"]));
  EXPECT_EQ(event->notes(), VTRouteMessageBody::makeCalendarNotes(route));
  EXPECT_TRUE(run("wait 0.5; screenshot " + base::Paths::join(folder, "event-editor.png")));
  // Every caption and value whole, "カレンダー" the longest caption; only the
  // notes, a route longer than their field, end in an ellipsis.
  for (const ui::TextFitIssue& issue : ui::checkTextFit(*editor->view())) {
    // Only a shortened notes field is let through; the same text with another kind of issue still
    // fails. Each issue is added as its own failure, so one run lists them all.
    if (issue.text == event->notes() && issue.kind == ui::TextFitIssue::Kind::Truncated) continue;
    ADD_FAILURE() << ui::describe(issue);
  }

  ASSERT_TRUE(editor->add());
  base::RunLoop::main().advance(1);
  EXPECT_EQ(presented(), nullptr);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "予定表に追加しました");
  // The .ics of the calendar holds the trip, and its calendar is remembered.
  svc::EventStore store;
  // The calendar added at the start keeps this list from being empty, which front() requires.
  const auto calendar = store.calendarsForEntityType(svc::EntityType::Event).front();
  const auto events = store.eventsInCalendar(calendar->calendarIdentifier());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->title(), "移動");
  EXPECT_EQ(events[0]->location(), "東京 - 新宿");
  const std::string ics = base::files::read(store.pathForCalendar(calendar->calendarIdentifier())).value_or("");
  EXPECT_NE(ics.find("SUMMARY:移動"), std::string::npos) << ics;
  // The entry's times are local to the device's zone, which the file defines
  // for calendar programs that do not know it, before the entry.
  const std::size_t start = ics.find("DTSTART;TZID=Asia/Tokyo:");
  // Lines of an .ics file end in CRLF. Searching for both lines as one string requires the zone's
  // name to follow directly on the start of its definition.
  const std::size_t zone = ics.find("BEGIN:VTIMEZONE\r\nTZID:Asia/Tokyo\r\n");
  EXPECT_NE(start, std::string::npos) << ics;
  ASSERT_NE(zone, std::string::npos) << ics;
  EXPECT_LT(zone, ics.find("BEGIN:VEVENT"));
  // Searched from the zone's definition onwards, so that the offset of nine hours is not taken
  // from text before it.
  EXPECT_NE(ics.find("TZOFFSETTO:+0900\r\n", zone), std::string::npos) << ics;
  // The key is spelled out here while the tests below use the constant, so a change of the stored
  // key, which would lose a saved choice, shows up.
  EXPECT_EQ(base::UserDefaults::standard().string("defaultCalendarIdentifier"), calendar->calendarIdentifier());
}

// Two calendars, the remembered one read-only: the editor offers the
// writable one, the entry goes there and that calendar is remembered.
TEST_F(ShareFlow, ARememberedReadOnlyCalendarGivesWayToAWritableOne) {
  svc::EventStore device;
  const svc::CalendarRef writable = device.defaultCalendarForNewEvents();
  ASSERT_NE(writable, nullptr);
  // The false makes the calendar read-only, and the check below finds that mark in its file.
  const svc::CalendarRef holidays = device.addCalendar("祝日", false);
  ASSERT_NE(holidays, nullptr);
  ASSERT_EQ(device.calendarsForEntityType(svc::EntityType::Event).size(), 2u);
  EXPECT_NE(base::files::read(device.pathForCalendar(holidays->calendarIdentifier())).value_or("").find(
                "X-VT-READ-ONLY:TRUE"),
            std::string::npos);
  base::UserDefaults::standard().set(VTScheduleManager::kDefaultCalendarIdentifier,
                                     base::Value(holidays->calendarIdentifier()));
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  // The first round starts with the read-only calendar remembered, the second with the writable
  // one that the first round stored. The count of events must therefore go from 1 to 2 in the same
  // calendar.
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    share(*screen, "スケジュールに追加");
    runUntil([&] { return dynamic_cast<svc::EventEditViewController*>(presented()) != nullptr; });
    auto* editor = dynamic_cast<svc::EventEditViewController*>(presented());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->calendarField().text(), writable->title());
    ASSERT_TRUE(run("tap \"追加\"; wait 1"));
    EXPECT_EQ(presented(), nullptr);
    ASSERT_NE(ui::AlertView::topAlert(), nullptr);
    EXPECT_EQ(ui::AlertView::topAlert()->message(), "予定表に追加しました");
    // The alert has to be closed before the next round, or topAlert() would find the old one and
    // the check would prove nothing.
    ASSERT_TRUE(run("tap \"OK\"; wait 0.5"));
    EXPECT_EQ(base::UserDefaults::standard().string(VTScheduleManager::kDefaultCalendarIdentifier),
              writable->calendarIdentifier());
    EXPECT_EQ(svc::EventStore().eventsInCalendar(writable->calendarIdentifier()).size(),
              static_cast<std::size_t>(entry + 1));
  }
  EXPECT_TRUE(svc::EventStore().eventsInCalendar(holidays->calendarIdentifier()).empty());
}

// An entry the calendar cannot keep (its file can no longer be written) is
// said so, the editor closes, and nothing is remembered.
TEST_F(ShareFlow, AnEntryTheCalendarCannotKeepIsSaid) {
  svc::EventStore device;
  const svc::CalendarRef writable = device.defaultCalendarForNewEvents();
  ASSERT_NE(writable, nullptr);
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  share(*screen, "スケジュールに追加");
  runUntil([&] { return dynamic_cast<svc::EventEditViewController*>(presented()) != nullptr; });
  ASSERT_NE(dynamic_cast<svc::EventEditViewController*>(presented()), nullptr);
  // The calendar's file turns into a folder while the editor is open.
  const std::string path = device.pathForCalendar(writable->calendarIdentifier());
  // The file must go before a folder can take its name, and the inner folder keeps that one from
  // being empty, so a file cannot be renamed over it either. This happens after the editor has
  // opened, so the failure comes from saving and not from choosing a calendar.
  base::files::remove(path);
  base::files::createDirectories(path + "/x");
  ASSERT_TRUE(run("tap \"追加\"; wait 1"));
  EXPECT_EQ(presented(), nullptr);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->title(), "エラー");
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "予定表に追加できませんでした");
  EXPECT_TRUE(run("screenshot " + base::Paths::join(folder, "calendar-entry-failed.png")));
  // The calendar is remembered only after an entry was kept, so a failed one leaves the setting
  // empty.
  EXPECT_TRUE(base::UserDefaults::standard().string(VTScheduleManager::kDefaultCalendarIdentifier).empty());
}

// A reply of status "0" without routes shows no route: the share menu, the
// alarm and the calendar have nothing to act on and open nothing.
TEST_F(ShareFlow, AReplyWithoutRoutesOffersNoSharingAlarmOrCalendar) {
  pin(gateway::Response::json(R"({"trainDoc":{"~A":{"status":"0"},"routeList":{"route":[]}}})"));
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  // A result that is present but has no current route tells this case from a failed search, where
  // the buttons would do nothing for another reason.
  ASSERT_TRUE(screen->result().isPresent());
  ASSERT_TRUE(screen->currentRouteDictionary().isAbsent());
  struct Case {
    const char* what;
    ui::Button* button;
  } cases[] = {{"share", screen->toolBarButton(VTTransitResultController::kTagShare)},
               {"alarm", screen->toolBarButton(VTTransitResultController::kTagAlarm)},
               {"calendar", screen->scheduleButton()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.button, nullptr);
    // Converting to a null view gives window coordinates, which the tap needs. Real taps are used
    // instead of share(), since share() expects a menu to open.
    const ui::Point centre = c.button->convertRect(c.button->bounds(), nullptr).center();
    ASSERT_TRUE(run("tap " + std::to_string(static_cast<int>(centre.x)) + " " +
                    std::to_string(static_cast<int>(centre.y)) + "; wait 1"));
    EXPECT_EQ(ui::ActionSheet::topSheet(), nullptr);
    EXPECT_EQ(presented(), nullptr);
    // Whatever opened is closed again, so that each button is tried alone.
    if (ui::ActionSheet::topSheet()) ui::ActionSheet::topSheet()->tapButtonWithTitle("閉じる");
    if (presented()) presented()->dismissViewController(false);
    base::RunLoop::main().advance(1);
  }
  // The save menu still opens: the condition can be kept.
  const ui::Point save = screen->toolBarButton(VTTransitResultController::kTagMyData)
                             ->convertRect(screen->toolBarButton(VTTransitResultController::kTagMyData)->bounds(), nullptr)
                             .center();
  // This tap also proves that taps reach the toolbar, so the silence of the buttons above does not
  // come from missing them.
  ASSERT_TRUE(run("tap " + std::to_string(static_cast<int>(save.x)) + " " + std::to_string(static_cast<int>(save.y)) +
                  "; wait 1"));
  EXPECT_NE(ui::ActionSheet::topSheet(), nullptr);
}

TEST_F(ShareFlow, RefusedCalendarAccessShowsItsAlert) {
  svc::EventStore().addCalendar("仕事");
  // This switch is static and holds for every store in the process, not just for one object.
  svc::EventStore::setAccessGranted(false);
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  share(*screen, "スケジュールに追加");
  runUntil([] { return ui::AlertView::topAlert() != nullptr; });
  // Access is given back before the checks, because a failing ASSERT would leave the test at once
  // and later tests would still be refused.
  svc::EventStore::setAccessGranted(true);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->title(), "エラー");
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "プライバシー設定でカレンダーへのアクセスを許可してください。");
  EXPECT_EQ(presented(), nullptr);
}

}  // namespace

// The mail and LINE composer: the LINE split and its confirmations, the LINE
// address, the timetable texts and subjects, the footer rules, and what the
// composer does when mail or LINE is missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Base/Text.h"
#include "Base/Url.h"
#include "Reminder/VTMailToManager.h"
#include "Reminder/VTRouteMessageBody.h"
#include "ReminderTestSupport.h"
#include "Services/Mail.h"
#include "Services/MailComposeViewController.h"
#include "Services/URLOpener.h"
#include "UI/Application.h"
#include "UI/TextMetrics.h"
#include "UI/Window.h"

namespace {

using Manager = VTMailToManager;

class MailToManagerTest : public rm::ReminderTest {
 protected:
  // The base class comes first because it starts the virtual clock that the run loop steps below
  // depend on. Mail is switched on and the LINE scheme installed here, so a test about a missing
  // service has to remove that service itself.
  void SetUp() override {
    rm::ReminderTest::SetUp();
    ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>());
    ui::Application::shared().reset();
    window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
    root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    svc::MailComposer::setCanSendMail(true);
    svc::URLOpener::sharedManager().installScheme("line");
    svc::URLOpener::sharedManager().clearOpenedURLs();
  }
  // Alerts still open are discarded before the services are put back, and the base class goes last
  // because it resets the run loop. Leaving the scheme installed or mail switched off would change
  // what later tests in this process see.
  void TearDown() override {
    ui::ModalPanelView::discardAll();
    svc::MailComposer::setCanSendMail(true);
    svc::URLOpener::sharedManager().uninstallScheme("line");
    svc::URLOpener::sharedManager().clearOpenedURLs();
    rm::ReminderTest::TearDown();
  }
  Manager& manager() { return Manager::sharedManager(); }
  // Null both when nothing is presented and when the presented controller is of another type, so a
  // null check here means that no mail is being composed.
  svc::MailComposeViewController* composer() {
    return dynamic_cast<svc::MailComposeViewController*>(root->presentedViewController());
  }
  // The placeholder keeps a missing alert from being dereferenced and makes the failed comparison
  // readable.
  static std::string alertMessage() {
    ui::AlertView* a = ui::AlertView::topAlert();
    return a ? a->message() : "(none)";
  }
  // Gives the texts in the order they were opened, with the address prefix cut off and the escapes
  // undone. Tests can so compare plain messages, while the escaping itself is checked separately
  // through lineURL.
  static std::vector<std::string> sentToLine() {
    std::vector<std::string> out;
    for (const auto& url : svc::URLOpener::sharedManager().openedURLs()) {
      EXPECT_EQ(url.rfind(Manager::kLineURL, 0), 0u) << url;
      out.push_back(base::url::unescape(url.substr(std::string(Manager::kLineURL).size())));
    }
    return out;
  }
  // n lines of `width` ASCII characters, each followed by a line feed.
  static std::string lines(int n, int width) {
    std::string text;
    // The letter changes with each line, so neighbouring lines differ and a lost or swapped line
    // shows up in a comparison. A line takes width + 1 characters: 21 for a width of 20.
    for (int i = 0; i < n; ++i) text += std::string(static_cast<std::size_t>(width), static_cast<char>('a' + i % 26)) + "\n";
    return text;
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ViewController> root;
};

// Lines are packed greedily: a 24th line would bring the first part to 24 × 21 = 504, over the
// limit, so it opens the second part. Joining the parts must give back the input exactly.
TEST_F(MailToManagerTest, SplittingKeepsWholeLines) {
  // 30 lines of 20 characters, each with its line feed: 23 lines (483), then 7 (147).
  const auto chunks = Manager::separatedMessage(lines(30, 20), 500);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].size(), 483u);
  EXPECT_EQ(chunks[1].size(), 147u);
  EXPECT_EQ(chunks[0] + chunks[1], lines(30, 20));
  for (const auto& c : chunks) EXPECT_EQ(c.back(), '\n');
  // Lengths count UTF-16 units, not bytes: 23 lines of 20 kana fit in one piece.
  std::string kana;
  // The text is 23 × 21 = 483 UTF-16 units but 23 × 61 = 1403 bytes in UTF-8. A byte count would
  // cut it into several parts.
  for (int i = 0; i < 23; ++i) {
    for (int k = 0; k < 20; ++k) kana += "あ";
    kana += "\n";
  }
  EXPECT_EQ(Manager::separatedMessage(kana, 500).size(), 1u);
}

// Every part is shorter than the limit with its line feeds counted, unless a
// single line is that long alone, and no part is empty or only blank lines.
TEST_F(MailToManagerTest, SplittingCountsTheLineFeedsAndMakesNoEmptyPart) {
  // The names give the lengths, chosen to land on either side of 500. For example "a\n" with 496
  // characters and their line feed is 2 + 497 = 499 and stays whole, while "ab\n" in front of the
  // same line makes 500 and is cut. Blank lines that fall at a cut are dropped, so the parts do
  // not always join back into the input.
  const std::string x500(500, 'x'), x499(499, 'x'), x498(498, 'x'), x496(496, 'x');
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> parts;
  } cases[] = {
      // 3 + 496 characters, but two line feeds: 500.
      {"a line feed tips the part over", "ab\n" + x496 + "\nc\n", {"ab\n", x496 + "\nc\n"}},
      {"a line and its feed just fit", "a\n" + x496 + "\nb\n", {"a\n" + x496 + "\n", "b\n"}},
      {"a line reaching the limit with its feed stands alone", x499 + "\nend\n", {x499 + "\n", "end\n"}},
      // The text's last line feed closes its last line; it is no line of its own.
      {"a full part, then only the final line feed", x498 + "\n\n", {x498 + "\n"}},
      {"a blank line at the cut", x498 + "\n\n\nend\n", {x498 + "\n", "end\n"}},
      {"a blank line inside a part stays", "a\n\nb\n", {"a\n\nb\n"}},
      {"a long first line stands alone", x500 + "\nend", {x500 + "\n", "end"}},
      {"a blank first line opens no part", "\n" + x500 + "\nend\n", {"\n" + x500 + "\n", "end\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto parts = Manager::separatedMessage(c.text, 500);
    EXPECT_EQ(parts, c.parts);
    for (const auto& part : parts) {
      // Looks for a single character that is not a line feed. A part without one would go out as a
      // blank message.
      EXPECT_NE(part.find_first_not_of('\n'), std::string::npos) << "a part with nothing to read";
    }
  }
}

// A line of ten trains and a line of kana that, with the footer, come to
// exactly 500 characters: two parts, each below the limit, none empty.
TEST_F(MailToManagerTest, ALineTextOfExactly500GoesInTwoPartsWithText) {
  // This emoji lies outside the basic plane and takes two UTF-16 units, so ten of them count as 20
  // and the line feed brings the line to 21.
  std::string trains;
  for (int i = 0; i < 10; ++i) trains += "🚃";
  ASSERT_EQ(base::text::utf16Length(trains), 20u);
  // 442 kana with the shipped short link.
  const std::size_t footer = base::text::utf16Length(VTRouteMessageBody::footer());
  std::string kana;
  // The 21 units of the first line and the footer are taken off 500, so the total is exact
  // whatever the length of the link in the footer.
  for (std::size_t i = 0; i < 500 - 21 - footer; ++i) kana += "あ";
  const std::string message = trains + "\n" + kana;
  ASSERT_EQ(base::text::utf16Length(message + VTRouteMessageBody::footer()), 500u);

  manager().sendLineTo(nullptr, message);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(alertMessage(), "文字数制限を超えています。分割して送信しますか?");
  int confirmations = 0;
  // Each "OK" sends one part, and the next question appears only once the run loop has advanced.
  // The cap makes the test fail instead of looping forever if questions kept coming.
  while (ui::AlertView* alert = ui::AlertView::topAlert()) {
    ASSERT_LT(++confirmations, 5);
    alert->tapButtonWithTitle("OK");
    base::RunLoop::main().advance(1);
  }
  const auto sent = sentToLine();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(confirmations, 2);
  std::string joined;
  // No blank line lies at the cut here, so nothing may be dropped: the parts joined must equal the
  // message with its footer.
  for (const auto& part : sent) {
    EXPECT_LT(base::text::utf16Length(part), 500u) << part;
    EXPECT_NE(part.find_first_not_of('\n'), std::string::npos) << "an empty message went out";
    joined += part;
  }
  EXPECT_EQ(joined, message + VTRouteMessageBody::footer());
}

TEST_F(MailToManagerTest, LineGoesInOneAddressBelow500AndInConfirmedPartsFrom500) {
  const std::size_t footer = base::text::utf16Length(VTRouteMessageBody::footer());
  // With its footer: 499 characters go at once.
  manager().sendLineTo(nullptr, std::string(499 - footer, 'a'));
  EXPECT_EQ(sentToLine(), std::vector<std::string>{std::string(499 - footer, 'a') + VTRouteMessageBody::footer()});
  EXPECT_EQ(ui::AlertView::topAlert(), nullptr);
  svc::URLOpener::sharedManager().clearOpenedURLs();

  // Exactly 500 ask first; "キャンセル" sends nothing.
  manager().sendLineTo(nullptr, std::string(500 - footer, 'a'));
  EXPECT_TRUE(sentToLine().empty());
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->title(), "ルートをLINEで送る");
  EXPECT_EQ(alertMessage(), "文字数制限を超えています。分割して送信しますか?");
  ui::AlertView::topAlert()->tapButtonWithTitle("キャンセル");
  base::RunLoop::main().advance(1);
  EXPECT_TRUE(sentToLine().empty());

  // Three parts: each "OK" sends one, the third waits behind its own question.
  manager().sendLineTo(nullptr, lines(60, 20));
  ASSERT_EQ(manager().pendingLineMessages().size(), 3u);
  // A copy, taken before anything is sent, because the manager's own list shrinks with each
  // confirmed part.
  const auto parts = manager().pendingLineMessages();
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(ui::AlertView::topAlert(), nullptr);
    ui::AlertView::topAlert()->tapButtonWithTitle("OK");
    base::RunLoop::main().advance(1);
  }
  EXPECT_EQ(sentToLine(), (std::vector<std::string>{parts[0], parts[1]}));
  EXPECT_EQ(manager().pendingLineMessages(), std::vector<std::string>{parts[2]});
  EXPECT_EQ(alertMessage(), "残りのメッセージを送信しますか?");
  ui::AlertView::topAlert()->tapButtonWithTitle("OK");
  base::RunLoop::main().advance(1);
  EXPECT_EQ(sentToLine().size(), 3u);
  EXPECT_TRUE(manager().pendingLineMessages().empty());
  EXPECT_EQ(ui::AlertView::topAlert(), nullptr);
}

TEST_F(MailToManagerTest, TheLineAddressEscapesAllButTheUnreservedCharacters) {
  // Letters, digits and "~", ".", "_", "-" stay as they are. A space becomes %20 and not "+", and
  // a real "+" becomes %2B, so the two cannot be confused.
  EXPECT_EQ(Manager::lineURL("#08:22 a&b?c/d+e=f~g.h_i-j"),
            "line://msg/text/%2308%3A22%20a%26b%3Fc%2Fd%2Be%3Df~g.h_i-j");
  // Other text is escaped byte by byte in UTF-8, three escapes for each of these characters, and
  // the line feed is kept as %0A.
  EXPECT_EQ(Manager::lineURL("新宿\n"), "line://msg/text/%E6%96%B0%E5%AE%BF%0A");
}

TEST_F(MailToManagerTest, MissingMailOrLineIsSaidAndNothingElseHappens) {
  svc::MailComposer::setCanSendMail(false);
  // The timetable is null and the warning still appears, so the check for mail comes before the
  // look at the timetable. The cast selects the overload that takes a timetable.
  manager().sendMailTo(*root, static_cast<const base::Value*>(nullptr));
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->title(), "警告");
  EXPECT_EQ(alertMessage(), "このデバイスではメールを送ることができません");
  EXPECT_EQ(composer(), nullptr);
  // Clears the mail warning, so that the next top alert can only come from the LINE call.
  ui::ModalPanelView::discardAll();

  svc::URLOpener::sharedManager().uninstallScheme("line");
  manager().sendLineTo(root.get(), "到着しました");
  EXPECT_EQ(alertMessage(), "LINEアプリがインストールされていません。");
  EXPECT_TRUE(sentToLine().empty());
  ui::ModalPanelView::discardAll();

  // With mail, a timetable of nothing does nothing at all.
  svc::MailComposer::setCanSendMail(true);
  manager().sendMailTo(*root, static_cast<const base::Value*>(nullptr));
  EXPECT_EQ(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(composer(), nullptr);
}

TEST_F(MailToManagerTest, FreeTextGetsTheFooterButTheInquiryDoesNot) {
  // Without a recipient list the footer is appended to the body. The inquiry further down passes a
  // list, and its body goes out as given.
  manager().sendMailTo(*root, "時刻表[5:15発]", "東京 [中央線]\n");
  ASSERT_NE(composer(), nullptr);
  EXPECT_EQ(composer()->message().subject, "時刻表[5:15発]");
  EXPECT_EQ(composer()->message().body, "東京 [中央線]\n" + VTRouteMessageBody::footer());
  EXPECT_TRUE(composer()->message().toRecipients.empty());
  composer()->cancel();
  // The composer closes only when the run loop advances, and the root must be free before the
  // second mail is presented.
  base::RunLoop::main().advance(1);
  EXPECT_EQ(composer(), nullptr);

  const std::vector<std::string> to = {"support@velora.example"};
  manager().sendMailTo(*root, "お問い合わせ(乗換案内)", "本文", &to);
  ASSERT_NE(composer(), nullptr);
  EXPECT_EQ(composer()->message().body, "本文");
  EXPECT_EQ(composer()->message().toRecipients, to);
  composer()->send();
  base::RunLoop::main().advance(1);
  EXPECT_EQ(composer(), nullptr);
  // One file for two composed mails: the cancelled one left nothing in the outbox.
  EXPECT_EQ(svc::MailComposer::outboxFiles().size(), 1u);
}

// The second group holds the awkward destinations: a blank name, no name at all, and a name that
// already ends in "行き". Times sit under stationTo although they are printed as departures.
constexpr const char* kTrainTimetable = R"({
  "timetableInfo": {"station": {"stationName": {"~T": "東京"}}, "line": {"lineName": {"~T": "中央線"}},
                    "direction": {"directionName": {"~T": "高尾方面"}}, "weekPattern": {"~T": "平日"},
                    "revisionDate": {"year": {"~T": "2015"}, "month": {"~T": "4"}, "day": {"~T": "1"}}},
  "timetableDataList": [
    [{"stationTo": {"stationName": {"~T": "高尾"}, "time": {"hour": {"~T": "5"}, "min": {"~T": "15"}}},
      "kind": {"~T": "快速"}, "trainNote": {"~T": "始発"}},
     {"stationTo": {"stationName": {"~T": "三鷹"}, "time": {"hour": {"~T": "5"}, "min": {"~T": "21"}}},
      "kind": {"~T": "各駅停車"}}],
    [{"stationTo": {"stationName": {"~T": "  "}, "time": {"hour": {"~T": "6"}, "min": {"~T": "2"}}},
      "kind": {"~T": "快速"}},
     {"stationTo": {"time": {"hour": {"~T": "6"}, "min": {"~T": "9"}}}, "kind": {"~T": "快速"}},
     {"stationTo": {"stationName": {"~T": "大月行き"}, "time": {"hour": {"~T": "6"}, "min": {"~T": "30"}}},
      "kind": {"~T": "特快"}}]
  ]
})";

TEST_F(MailToManagerTest, TrainTimetableMail) {
  const base::Value timetable = rm::json(kTrainTimetable);
  // A usable name gets "行き" unless it already has it, and a blank or absent one falls back to the
  // direction, "高尾方面". Minutes are padded to two digits and hours are not: 6 and 2 give "6:02". A
  // train note is added only where there is one.
  EXPECT_EQ(*Manager::makeTimetableBody(&timetable),
            "東京 [中央線]\n平日\n高尾方面\n\n"
            "5:15発 快速 高尾行き 始発\n"
            "5:21発 各駅停車 三鷹行き\n"
            "6:02発 快速 高尾方面\n"
            "6:09発 快速 高尾方面\n"
            "6:30発 特快 大月行き\n"
            "2015/4/1 現在\n" +
                VTRouteMessageBody::footer());
  // No timetable gives an empty optional, not an empty text.
  EXPECT_FALSE(Manager::makeTimetableBody(nullptr));
  manager().sendMailTo(*root, &timetable);
  ASSERT_NE(composer(), nullptr);
  EXPECT_EQ(composer()->message().subject, "東京 [中央線] 高尾方面");
  EXPECT_EQ(composer()->message().body, *Manager::makeTimetableBody(&timetable));
}

TEST_F(MailToManagerTest, BusTimetableMail) {
  const base::Value timetable = rm::json(R"({
    "timetableInfo": {"stationFrom": {"name": {"~T": "中央公園前"}}, "line": {"name": {"~T": "中01"}},
                      "direction": {"name": {"~T": "駅前方面"}}, "weekPattern": {"~T": "平日"}},
    "timetableDataList": [[
      {"stationTo": {"name": {"~T": "ア"}, "time": {"hour": {"~T": "6"}, "min": {"~T": "5"}}}},
      {"stationTo": {"time": {"hour": {"~T": "6"}, "min": {"~T": "20"}}}},
      {"stationTo": {"name": {"~T": "イ"}, "time": {"hour": {"~T": "6"}, "min": {"~T": "40"}}}}]]
  })");
  // Maps the mark in a bus's name to its destination, with "無印" for buses that carry no name. "イ"
  // is left out on purpose: its line keeps the time and a trailing space. With no revision date in
  // the data, the footer follows the last bus directly.
  const base::Value bound = base::Value::dictionary({{"ア", "市役所経由駅前"}, {"無印", "駅前"}});
  EXPECT_EQ(*Manager::makeBusTimetableBody(&timetable, bound),
            "中央公園前 [中01]\n平日\n駅前方面\n\n6:05 市役所経由駅前\n6:20 駅前\n6:40 \n" + VTRouteMessageBody::footer());
  manager().sendMailTo(*root, &timetable, bound);
  ASSERT_NE(composer(), nullptr);
  EXPECT_EQ(composer()->message().subject, "中央公園前 [中01] 駅前方面");
}

}  // namespace

/*
 * Exercises the mail form from its setters, fields and navigation bar buttons to the message
 * written in the outbox folder. Sending turns the form into a message file and reports the result
 * to the delegate, and the tests parse that file again to compare it with what was entered.
 * Cancelling and failing report too, but leave no file. A finished send cannot be repeated, while
 * a failed one can.
 */
#include <gtest/gtest.h>

#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Services/MailComposeViewController.h"
#include "UI/NavigationBar.h"

namespace {

using svc::MailComposeResult;

// Keeps each result in order, so a report made twice would be seen. Only the error of the latest
// report is kept.
struct Sharer : svc::MailComposeViewControllerDelegate {
  std::vector<MailComposeResult> results;
  std::optional<svc::Error> error;
  void mailComposeController(svc::MailComposeViewController&, MailComposeResult r,
                             const std::optional<svc::Error>& e) override {
    results.push_back(r);
    error = e;
  }
};

class MailComposeViewControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A static switch, set here so that a test does not depend on what ran before it.
    svc::MailComposer::setCanSendMail(true);
    base::files::removeAll(svc::MailComposer::outboxFolder());
    composer_ = std::make_shared<svc::MailComposeViewController>();
    composer_->setMailComposeDelegate(&sharer_);
  }
  void TearDown() override { base::RunLoop::main().reset(); }
  // The right button sends and the left one cancels. Both are looked up afresh on each call, and
  // the top view controller must have them, as the result is dereferenced unchecked.
  ui::BarButtonItem& button(bool right) {
    auto& item = composer_->topViewController()->navigationItem();
    return *(right ? item.rightBarButtonItem() : item.leftBarButtonItem());
  }
  // Declared before the composer, so the delegate outlives the fixture's hold on the composer that
  // points to it.
  Sharer sharer_;
  std::shared_ptr<svc::MailComposeViewController> composer_;
};

TEST_F(MailComposeViewControllerTest, SendWritesWhatTheFormHolds) {
  composer_->setSubject("時刻表[8:05発]");
  composer_->setMessageBody("東京 8:05発\n", false);
  composer_->setToRecipients({"support@example.jp"});
  // The title of the form follows the subject.
  EXPECT_EQ(composer_->topViewController()->navigationItem().title(), "時刻表[8:05発]");
  // Typed with uneven blanks on purpose; the Cc header checked below has exactly one blank after
  // the comma and none at the end.
  composer_->ccField().insertText("me@example.jp,  you@example.jp ");
  // Added after the preset body, so the message has to come from the field and not from the text
  // given to the setter.
  composer_->bodyField().insertText("よろしく");
  EXPECT_EQ(button(true).title(), "送信");
  button(true).trigger();
  button(true).trigger();  // a second tap sends nothing more
  EXPECT_EQ(sharer_.results, std::vector<MailComposeResult>{MailComposeResult::sent});
  ASSERT_EQ(svc::MailComposer::outboxFiles().size(), 1u);
  // Parsing the file back checks the encoding as well: Japanese subject and body must return
  // unchanged.
  auto parsed = svc::mime::parseMessage(*base::files::read(composer_->sentPath()));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->subject, "時刻表[8:05発]");
  EXPECT_EQ(parsed->body, "東京 8:05発\nよろしく");
  EXPECT_EQ(parsed->header("To"), "support@example.jp");
  EXPECT_EQ(parsed->header("Cc"), "me@example.jp, you@example.jp");
}

TEST_F(MailComposeViewControllerTest, CancelAndFailureWriteNothing) {
  button(false).trigger();
  EXPECT_EQ(sharer_.results, std::vector<MailComposeResult>{MailComposeResult::cancelled});

  // A second form with its own delegate keeps its results apart from the cancelled one.
  auto failing = std::make_shared<svc::MailComposeViewController>();
  Sharer other;
  failing->setMailComposeDelegate(&other);
  failing->setToRecipients({"not an address"});
  // The address is checked before anything is written, so the outbox stays empty for this form as
  // well.
  failing->send();
  ASSERT_EQ(other.results, std::vector<MailComposeResult>{MailComposeResult::failed});
  ASSERT_TRUE(other.error);
  EXPECT_EQ(other.error->code, svc::kMailErrorBadAddress);
  EXPECT_TRUE(svc::MailComposer::outboxFiles().empty());
}

// The outbox made a plain file: the send fails as a write failure, the form
// keeps its text, and once the outbox can be written "送信" sends it.
TEST_F(MailComposeViewControllerTest, AFailedSendKeepsTheFormForAnotherTry) {
  // The parent folder must exist before a plain file can be put where the outbox folder belongs.
  base::files::createDirectories(base::Paths::library());
  ASSERT_TRUE(base::files::writeAtomically(svc::MailComposer::outboxFolder(), "not a folder"));
  composer_->setSubject("乗り換え案内[東京 > 新宿]");
  composer_->setMessageBody("[出発] 東京\n", false);
  button(true).trigger();
  ASSERT_EQ(sharer_.results, std::vector<MailComposeResult>{MailComposeResult::failed});
  ASSERT_TRUE(sharer_.error);
  EXPECT_EQ(sharer_.error->code, svc::kMailErrorWriteFailed);
  EXPECT_EQ(composer_->message().body, "[出発] 東京\n");
  // The path is set only by a send that succeeded, so it is still empty here.
  EXPECT_TRUE(composer_->sentPath().empty());

  // Only the blocking file is taken away; no folder is made in its place, so the next send has to
  // create it.
  base::files::remove(svc::MailComposer::outboxFolder());
  // The same button on the same form. After a failure it must stay usable, unlike after a success,
  // where a second tap does nothing.
  button(true).trigger();
  EXPECT_EQ(sharer_.results, (std::vector<MailComposeResult>{MailComposeResult::failed, MailComposeResult::sent}));
  ASSERT_EQ(svc::MailComposer::outboxFiles().size(), 1u);
  auto parsed = svc::mime::parseMessage(*base::files::read(composer_->sentPath()));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->body, "[出発] 東京\n");
}

}  // namespace

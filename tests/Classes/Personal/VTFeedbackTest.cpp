// The feedback form: the report's pairs and how the frame sends them, the
// inquiry mail's body, and the send button following the text.
#include <string>

#include "Base/SystemInfo.h"
#include "Base/Url.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkRequestQueue.h"
#include "Personal/VTFeedbackRequest.h"
#include "Personal/VTFeedbackViewController.h"
#include "PersonalTestSupport.h"
#include "UI/Nib.h"

namespace {

// The codes 9 and -1 lie outside the named services 0 to 5, and both fall back to the name that 0
// has. A number the form does not know therefore still gives a usable name and mail subject.
TEST(FeedbackRequest, ServiceNamesAndMailSubjects) {
  const std::pair<int, const char*> names[] = {{0, "その他"}, {1, "乗換案内"}, {2, "徒歩ルート"}, {3, "時刻表"},
                                               {4, "運行情報"}, {5, "リポート"}, {9, "その他"}, {-1, "その他"}};
  for (const auto& [function, name] : names) {
    EXPECT_EQ(VTFeedbackRequest::serviceName(function), name);
    EXPECT_EQ(VTFeedbackRequest::mailSubject(function), std::string("お問い合わせ(") + name + ")");
  }
}

TEST(FeedbackRequest, PairsAreRawAndTheFrameEncodesThemOnce) {
  // The text holds what would damage a form body if it went in raw: "&" would end the pair, "="
  // could be taken for a separator, "%" would start an escape, and there is a line break besides.
  const std::string message = "駅名が違います & 表示が A=B です\n2行目 100%";
  base::Value params = VTFeedbackRequest::parameters(message, std::string("FC=100&SF=1"), 1);
  // The report's own FC is a pair beside pkey, while the FC=100 of the search context stays inside
  // the value of pkey. The two must not mix.
  EXPECT_EQ(params["FC"].string(), "5000");
  EXPECT_EQ(params["message"].string(), message);
  EXPECT_EQ(params["pkey"].string(), "FC=100&SF=1");
  EXPECT_EQ(params["service"].string(), "乗換案内");
  // Without a context the pair is left out altogether, not sent with an empty value.
  EXPECT_FALSE(VTFeedbackRequest::parameters("x", std::nullopt, 0).has("pkey"));

  // What the gateway reads back from the body: every value whole, no pair added.
  auto request = VTAuthApiRequestQueue::getPostRequestQueueWithDictionary(params, nullptr, "FEEDBACK");
  EXPECT_EQ(request->method, 1);
  // The value checks below run only when their key turns up, so a missing pair would pass
  // unnoticed. The counts, compared after the loop, prove that each pair came exactly once.
  int messages = 0, pkeys = 0;
  for (const auto& [key, value] : base::url::parseQuery(request->params, false)) {
    if (key == "message") {
      ++messages;
      EXPECT_EQ(value, message);
    }
    if (key == "pkey") {
      ++pkeys;
      EXPECT_EQ(value, "FC=100&SF=1");
    }
    // With a raw "&" inside pkey the body would read pkey=FC=100 and then SF=1, so SF would show
    // up as a pair of its own.
    EXPECT_NE(key, "SF");
  }
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(pkeys, 1);
}

TEST(FeedbackRequest, ContextEscapingForTheMail) {
  EXPECT_EQ(VTFeedbackRequest::escapedContext("FC=100&SF=1"), "FC%3D100%26SF%3D1");
  // Of the punctuation only "-", ".", "_" and "~" stay as they are. The blank becomes %20, not
  // "+", and a real "+" becomes %2B.
  EXPECT_EQ(VTFeedbackRequest::escapedContext("a b!*'();:@&=+$,/?%#[]-._~"),
            "a%20b%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D-._~");
  // Escaping works on the UTF-8 bytes, so this one character gives three escapes.
  EXPECT_EQ(VTFeedbackRequest::escapedContext("東"), "%E6%9D%B1");
}

TEST(FeedbackRequest, OnlyAnEmptyErrorCodeIsAccepted) {
  EXPECT_TRUE(VTFeedbackRequest::isAccepted(R"({"errorCode":""})"));
  // Refused are a code with text, a reply without the key, a number in place of a string, an
  // array, a page that is not JSON, and no body at all. A missing errorCode does not count as an
  // empty one.
  for (const char* body : {R"({"errorCode":"1"})", R"({"status":"1"})", R"({"errorCode":0})", "[]", "<html>", ""}) {
    EXPECT_FALSE(VTFeedbackRequest::isAccepted(body)) << body;
  }
}

class FeedbackForm : public PersonalTest {
 protected:
  // Loads the form from its nib into the window and settles, so that tests find it laid out and
  // with its opening work done.
  std::shared_ptr<VTFeedbackViewController> form() {
    auto f = ui::Nib::instantiateViewController<VTFeedbackViewController>(VTFeedbackViewController::kNibName);
    window->setRootViewController(f);
    settle();
    return f;
  }
};

TEST_F(FeedbackForm, SendButtonFollowsTheText) {
  auto f = form();
  ui::TextView& text = *f->messageField();
  EXPECT_FALSE(f->sendButton()->isEnabled());
  ASSERT_TRUE(text.becomeFirstResponder());
  // The offset is read only after the loop has run and a virtual second has passed, which gives
  // the table time to move to its editing position.
  settle();
  EXPECT_EQ(f->tableView()->contentOffset().y, VTFeedbackViewController::kEditingOffset);
  // The button is checked right after each edit, with no settle between, so the form has to update
  // it within the edit itself.
  text.insertText("a");
  EXPECT_TRUE(f->sendButton()->isEnabled());
  text.deleteBackward();
  EXPECT_FALSE(f->sendButton()->isEnabled());
}

TEST_F(FeedbackForm, MailBodyCarriesTheDeviceAndTheEscapedContext) {
  // These two values are global to the process. The checks below are EXPECTs, which go on after a
  // failure, so the reset at the end is still reached and later tests do not see the values.
  base::system::setBundleVersion("3.2.0");
  base::system::setVersion("9.0");
  auto f = form();
  const std::string plain = f->mailBody();
  EXPECT_TRUE(plain.starts_with("【機種名】\n"));
  EXPECT_NE(plain.find("【iOSバージョン】\n9.0\n\n【Appバージョン】\n3.2.0\n\n"), std::string::npos);
  EXPECT_TRUE(plain.ends_with("【お問い合わせ内容】\n（例：途中駅の表示方法がわからない）\n"));
  EXPECT_EQ(plain.find("【お問い合わせ情報】"), std::string::npos);
  // Setting the context adds one last section to the body, holding the context in the form
  // escapedContext gives it. Without one, even the section's heading is missing, as checked above.
  f->setPkey("FC=100&SF=1");
  EXPECT_TRUE(f->mailBody().ends_with("\n\n\n【お問い合わせ情報】\nFC%3D100%26SF%3D1"));
  base::system::reset();
}

TEST_F(FeedbackForm, RowsAndHeaders) {
  auto f = form();
  ui::TableView& table = *f->tableView();
  EXPECT_EQ(table.numberOfSections(), 3);
  EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath(1, 1)).height(), 230);
  EXPECT_EQ(cellAt(table, 1, 0)->textLabel().text(), "メールでのお問い合わせ");
  EXPECT_EQ(cellAt(table, 1, 0)->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
  EXPECT_EQ(cellAt(table, 2, 0)->detailTextLabel()->text(), "※ここからの報告には返信はできません。");
  EXPECT_EQ(f->tableViewTitleForHeaderInSection(table, 2), std::optional<std::string>("報告（返信が不要な方）"));
  // The field keeps 8 points free on both sides of the 320-point window: 8 + 304 + 8.
  EXPECT_EQ(f->messageField()->frame(), ui::Rect(8, 10, 304, 100));
  EXPECT_EQ(f->loadingView()->alpha(), 0);
  EXPECT_FALSE(f->loadingView()->isUserInteractionEnabled());
}

}  // namespace

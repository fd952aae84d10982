// The report text the form writes, its social post, and the budgets of the
// form and the comment editor, counted in UTF-16 units.
#include <gtest/gtest.h>

#include <string>

#include "Base/Text.h"
#include "BuildSettings.h"
#include "Traffic/VTReportCommentViewController.h"
#include "Traffic/VTReportMessageText.h"

namespace {

// Checks how report texts and social posts are put together and how many UTF-16 units they leave
// for a comment. A report is head, comment and tail in that order; head and tail bring their own
// spaces, so joining adds none.
const std::string kLink = build::kReportLinkURL;

TEST(ReportMessageText, HeadCommentAndTail) {
  const std::string head = VTReportMessageText::head("東京 モノレール", "羽田空港方面", "浜松町", "座れる", "平常運転");
  // The space inside the line name becomes "/", which keeps the name one word in a text whose
  // words are separated by spaces.
  EXPECT_EQ(head, "東京/モノレール 羽田空港方面 浜松町付近 混雑状況:座れる 運行状況:平常運転 ");
  // An empty status drops its label too but keeps its space, hence three spaces at the end.
  EXPECT_EQ(VTReportMessageText::head("山手線", "外回り", "渋谷", "", ""), "山手線 外回り 渋谷付近   ");
  const std::string tail = VTReportMessageText::tail("00001001");
  EXPECT_EQ(tail, " " + kLink + " #velora_r #e00001001");
  EXPECT_EQ(VTReportMessageText::text(head, "", tail),
            "東京/モノレール 羽田空港方面 浜松町付近 混雑状況:座れる 運行状況:平常運転  " + kLink + " #velora_r #e00001001");
  EXPECT_EQ(kLink.rfind("http://", 0), 0u);
  EXPECT_EQ(kLink.find(' '), std::string::npos);
}

TEST(ReportMessageText, TheSocialPost) {
  struct Case {
    const char* congestion;
    const char* operation;
    const char* statuses;
  } cases[] = {{"座れる", "平常運転", "座れる／平常運転"}, {"座れる", "", "座れる"}, {"", "平常運転", "平常運転"}, {"", "", ""}};
  for (const auto& c : cases) {
    // The "／" stands only between two statuses; one alone is written without it.
    const std::string middle =
        VTReportMessageText::socialMiddle("京急 本線", "品川方面", "蒲田", c.congestion, c.operation);
    EXPECT_EQ(middle, std::string(" #京急/本線 品川方面 蒲田付近 ") + c.statuses + " ");
    EXPECT_EQ(VTReportMessageText::socialText("混雑", middle), "混雑" + middle + kLink + " #ベロラリポート");
  }
}

TEST(ReportMessageText, AReportStaysUnder138Units) {
  const std::string head = VTReportMessageText::head("山手線", "外回り", "渋谷", "座れる", "平常運転");
  const std::string tail = VTReportMessageText::tail("00001001");
  const long budget = VTReportMessageText::commentBudget(head, tail);
  EXPECT_EQ(budget, 137 - static_cast<long>(base::text::utf16Length(head) + base::text::utf16Length(tail)));
  const std::string fits(static_cast<std::size_t>(budget), 'a');
  EXPECT_TRUE(VTReportMessageText::fits(head, fits, tail));
  EXPECT_FALSE(VTReportMessageText::fits(head, fits + "a", tail));
  // Units, not bytes or code points: a kana is one unit, an emoji two.
  std::string japanese;
  for (long i = 0; i < budget; ++i) japanese += "あ";
  EXPECT_TRUE(VTReportMessageText::fits(head, japanese, tail));
  std::string emoji;
  // Rounding down is harmless: with an even or an odd budget, one emoji more goes over it.
  for (long i = 0; i < budget / 2; ++i) emoji += "😀";
  EXPECT_TRUE(VTReportMessageText::fits(head, emoji, tail));
  EXPECT_FALSE(VTReportMessageText::fits(head, emoji + "😀", tail));
}

TEST(ReportCommentEditor, BudgetsOfBothModes) {
  VTReportCommentViewController tweet;
  tweet.setParamsOfTweet("渋谷 09:05着予定");
  EXPECT_EQ(tweet.tweetType(), VTReportCommentViewController::kTweet);
  EXPECT_EQ(tweet.optionMessage(), "渋谷 09:05着予定 #velora_tw");
  // 2 + 1 + 5 + 3 for the text, 1 for the space and 10 for the tag make 22, and 22 + 115 is the
  // same 137 a report may have.
  EXPECT_EQ(base::text::utf16Length(tweet.optionMessage()), 22u);
  EXPECT_EQ(tweet.textSize(), 115);

  VTReportCommentViewController comment;
  comment.setParamsOfReport("混雑😀", 40);
  EXPECT_EQ(comment.tweetType(), VTReportCommentViewController::kComment);
  EXPECT_EQ(comment.textSize(), 44) << "the room beside the comment plus its 4 units";
}

}  // namespace

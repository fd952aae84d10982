/*
 * Sends messages through the mail composer, reads the outbox files back and compares them with
 * what went in, then checks the MIME header and body codecs on their own. The fixture fixes the
 * clock, the sender and the permission to send, and empties the outbox, since that state is shared
 * between tests. A round trip goes from message to file path, from path to raw text, and from text
 * through the parser. Refusals are judged by the error code and by an outbox that stays empty.
 */
#include <gtest/gtest.h>

#include "Base/Calendar.h"
#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Services/Mail.h"

namespace {

using svc::MailComposer;
namespace mime = svc::mime;

class MailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Date header is later compared as literal text, so the clock must stand at a known
    // instant: 10:00 in Tokyo, written with "+0900".
    base::useVirtualClock(base::calendar::dateFrom(2026, 3, 1, 10, 0, 0, "Asia/Tokyo"));
    MailComposer::setCanSendMail(true);
    MailComposer::setSenderAddress("traveller@example.jp");
    // Tests compare the outbox with exactly one file or with none, so a file left by an earlier
    // test would fail them.
    base::files::removeAll(MailComposer::outboxFolder());
  }
};

TEST_F(MailTest, SentMessageDecodesToTheJapaneseTextSent) {
  svc::MailMessage m;
  m.toRecipients = {"friend@example.jp"};
  m.ccRecipients = {"a@example.com", "b@example.com"};
  // Over 100 bytes in UTF-8, so its header cannot fit on one 76-character line and must be folded
  // and joined again.
  m.subject = "乗り換え案内[東京 > 新大阪] のぞみで行く長い件名のテスト、折り返しが必要なほど長い件名です";
  m.body = "2026/03/01 10:00発\n[出発] 東京\n ｜ のぞみ265号\n[到着] 新大阪\n\nベロラ 乗換案内\nhttps://example.jp/app\n";
  svc::Error err;
  auto path = MailComposer::send(m, &err);
  ASSERT_TRUE(path) << err.message;
  EXPECT_EQ(MailComposer::outboxFiles(), std::vector<std::string>{*path});
  auto text = base::files::read(*path);
  ASSERT_TRUE(text);

  // Wire form: headers are ASCII, lines end with CRLF and stay short.
  for (unsigned char c : *text) ASSERT_LT(c, 0x80) << "8-bit byte in the message";
  // Here end is the LF, so the CR sits at end - 1 and the length without it is end - pos - 1: for
  // "ab\r\n" at 0, end is 3 and the length 2.
  for (std::size_t pos = 0, end; (end = text->find('\n', pos)) != std::string::npos; pos = end + 1) {
    ASSERT_GT(end, pos);
    EXPECT_EQ((*text)[end - 1], '\r');
    EXPECT_LE(end - pos - 1, 76u);
  }

  auto parsed = mime::parseMessage(*text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->subject, m.subject);
  EXPECT_EQ(parsed->body, m.body);
  EXPECT_EQ(parsed->header("From"), "traveller@example.jp");
  EXPECT_EQ(parsed->header("To"), "friend@example.jp");
  EXPECT_EQ(parsed->header("Cc"), "a@example.com, b@example.com");
  EXPECT_EQ(parsed->header("MIME-Version"), "1.0");
  EXPECT_EQ(parsed->header("Content-Type"), "text/plain; charset=UTF-8");
  // Japanese text goes out as base64; the ASCII body of the next test gets quoted-printable.
  EXPECT_EQ(parsed->header("Content-Transfer-Encoding"), "base64");
  EXPECT_EQ(parsed->header("Date"), "Sun, 01 Mar 2026 10:00:00 +0900");
  auto id = parsed->header("Message-ID");
  EXPECT_TRUE(id.starts_with("<") && id.ends_with("@example.jp>")) << id;
  // The parser's subject field is decoded, while header() gives the raw value, so the encoded word
  // is still visible here.
  EXPECT_NE(parsed->header("Subject").find("=?UTF-8?B?"), std::string::npos);
}

TEST_F(MailTest, EachSendIsItsOwnFileWithItsOwnId) {
  svc::MailMessage m;
  m.subject = "plain";
  m.body = "one = two";
  // Nothing advances the virtual clock between the two sends, so the time alone cannot tell the
  // files or ids apart.
  auto a = MailComposer::send(m);
  auto b = MailComposer::send(m);
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  auto pa = mime::parseMessage(*base::files::read(*a));
  auto pb = mime::parseMessage(*base::files::read(*b));
  EXPECT_NE(pa->header("Message-ID"), pb->header("Message-ID"));
  EXPECT_EQ(pa->header("Content-Transfer-Encoding"), "quoted-printable");
  EXPECT_EQ(pa->body, "one = two");
  EXPECT_EQ(pa->header("Subject"), "plain");
  EXPECT_EQ(pa->header("To"), "") << "no recipients, no To";
}

TEST_F(MailTest, RefusalsWriteNothing) {
  struct Case {
    const char* name;
    bool canSend;
    std::vector<std::string> to;
    int code;
  } cases[] = {
      {"no mail account", false, {"a@example.jp"}, svc::kMailErrorCannotSend},
      {"header injection", true, {"a@example.jp\r\nBcc: victim@example.jp"}, svc::kMailErrorBadAddress},
      {"two addresses in one", true, {"a@example.jp, b@example.jp"}, svc::kMailErrorBadAddress},
      {"no at sign", true, {"support"}, svc::kMailErrorBadAddress},
  };
  for (const auto& c : cases) {
    MailComposer::setCanSendMail(c.canSend);
    svc::MailMessage m;
    m.toRecipients = c.to;
    m.subject = "s";
    svc::Error err;
    EXPECT_FALSE(MailComposer::send(m, &err)) << c.name;
    EXPECT_EQ(err.code, c.code) << c.name;
  }
  // Looked at once after all the cases: a single file from any of them fails it.
  EXPECT_TRUE(MailComposer::outboxFiles().empty());
}

TEST_F(MailTest, SubjectLineBreaksCannotAddHeaders) {
  svc::MailMessage m;
  m.subject = "hello\r\nBcc: victim@example.jp";
  auto path = MailComposer::send(m);
  ASSERT_TRUE(path);
  auto parsed = mime::parseMessage(*base::files::read(*path));
  EXPECT_EQ(parsed->header("Bcc"), "");
  // CR and LF each become one blank, hence the two blanks before "Bcc", which stays part of the
  // subject.
  EXPECT_EQ(parsed->subject, "hello  Bcc: victim@example.jp");
}

TEST(MimeTest, EncodedWordsAndQuotedPrintable) {
  // Encoded words never exceed 75 characters and never split a character.
  std::string subject;
  // 40 characters of 3 bytes make 120 bytes, or 160 in base64, so one word of 75 cannot hold them.
  for (int i = 0; i < 40; ++i) subject += "運";
  auto encoded = mime::encodeHeaderText(subject);
  std::size_t start = 0;
  while (start < encoded.size()) {
    auto end = encoded.find("\r\n ", start);
    std::string word = encoded.substr(start, end == std::string::npos ? std::string::npos : end - start);
    EXPECT_LE(word.size(), 75u);
    auto decoded = mime::decodeHeaderText(word);
    EXPECT_EQ(decoded.size() % 3, 0u) << "a character was split";
    // Words are separated by CR, LF and a blank, so the next one starts 3 past the break.
    start = end == std::string::npos ? encoded.size() : end + 3;
  }
  EXPECT_EQ(mime::decodeHeaderText(encoded), subject);

  struct Case {
    const char* header;
    const char* text;
  } headers[] = {
      {"=?UTF-8?B?5p2x5Lqs?=", "東京"},
      {"=?utf-8?q?a_b=3Dc?=", "a b=c"},
      {"Re: =?UTF-8?B?5p2x?= =?UTF-8?B?5Lqs?= end", "Re: 東京 end"},
      {"no words here", "no words here"},
      {"=?UTF-8?B?broken", "=?UTF-8?B?broken"},
  };
  for (const auto& c : headers) EXPECT_EQ(mime::decodeHeaderText(c.header), c.text) << c.header;

  std::string longLine(200, 'x');
  // A blank escaped before a line break at the end of a full line must still fit.
  std::string blankAtEdge = std::string(74, 'a') + " \nnext";
  // In the last text, 74 letters and "=20" would make 77 characters, one too many, so a soft break
  // has to come earlier.
  for (std::string s : {std::string("a=b trailing \nnext"), longLine, std::string("\xE6\x9D\xB1"), blankAtEdge}) {
    auto qp = mime::quotedPrintableEncode(s);
    for (std::size_t pos = 0, end; (end = qp.find("\r\n", pos)) != std::string::npos; pos = end + 2)
      EXPECT_LE(end - pos, 76u);
    std::string back = mime::quotedPrintableDecode(qp);
    std::string expected = s;
    // Decoding gives line breaks as CRLF where the input had LF, so they are folded back before
    // comparing.
    for (std::size_t at; (at = back.find("\r\n")) != std::string::npos;) back.replace(at, 2, "\n");
    EXPECT_EQ(back, expected);
  }
}

}  // namespace

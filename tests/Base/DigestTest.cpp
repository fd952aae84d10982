/*
 * Checks the digest, Base64 and random helpers against fixed answers and against properties of
 * their output. The HMAC comes back as raw bytes, so it passes through hex() before being compared
 * with printable text. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <set>

#include "Base/Digest.h"

namespace digest = base::digest;

namespace {

std::string hex(const std::string& raw) {
  static const char* k = "0123456789abcdef";
  std::string out;
  // Reading through unsigned char keeps a byte such as 0xb6 at 182, so c >> 4 is 11 and picks 'b'.
  // Where char is signed, the same byte would be negative and index outside the table.
  for (unsigned char c : raw) {
    out += k[c >> 4];
    out += k[c & 15];
  }
  return out;
}

TEST(Digest, KnownVectors) {
  EXPECT_EQ(digest::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(digest::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(digest::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(digest::md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  // Non-ASCII input is digested as its UTF-8 bytes.
  EXPECT_EQ(digest::md5Hex("日本"), "4dbed2e657457884e67137d3514119b3");
  // RFC 2202 test cases 1 and 2.
  EXPECT_EQ(hex(digest::hmacSha1(std::string(20, '\x0b'), "Hi There")), "b617318655057264e28bc0b6fb378c8ef146be00");
  EXPECT_EQ(hex(digest::hmacSha1("Jefe", "what do ya want for nothing?")), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

TEST(Digest, Base64RoundTripAndPadding) {
  struct {
    const char* raw;
    const char* encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(digest::base64Encode(c.raw), c.encoded);
    EXPECT_EQ(digest::base64Decode(c.encoded), c.raw);
  }
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  std::string encoded = digest::base64Encode(binary);
  EXPECT_EQ(encoded.find('\n'), std::string::npos);  // never wrapped
  EXPECT_EQ(digest::base64Decode(encoded), binary);
  EXPECT_EQ(digest::base64Decode("Zm9v\nYmFy"), "foobar");
}

TEST(Digest, Base64RejectsBadInput) {
  // In turn: a character outside the alphabet, a lone character, data after the padding, leftover
  // bits that are not zero ('h' is 100001, of which one byte uses the top two bits), and a fifth
  // character with no partner.
  for (const char* bad : {"Zm9v!", "Z", "Zg==Zg", "Zh==", "Zm9vY"}) {
    EXPECT_EQ(digest::base64Decode(bad), "") << bad;
  }
}

TEST(Digest, SecureRandomStaysInRangeAndCoversIt) {
  EXPECT_EQ(digest::secureRandom(0), 0u);
  EXPECT_EQ(digest::secureRandom(1), 0u);
  std::set<std::uint32_t> seen;
  // In 2000 even draws, the chance of missing one given value is 0.9^2000, far too small to make
  // the size check below flaky.
  for (int i = 0; i < 2000; ++i) {
    std::uint32_t v = digest::secureRandom(10);
    ASSERT_LT(v, 10u);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(digest::secureRandomBytes(0), "");
  EXPECT_EQ(digest::secureRandomBytes(33).size(), 33u);
  EXPECT_NE(digest::secureRandomBytes(16), digest::secureRandomBytes(16));
}

}  // namespace

/*
 * Wraps OpenSSL's digests, HMAC and random generator, and adds its own hex and Base64 coding. The
 * one-shot hex digests share a helper that hashes and then spells out the bytes, while Sha256
 * keeps an OpenSSL context between calls for input that comes in pieces. Random numbers and random
 * strings draw on one filler of raw bytes. One-shot digests, the HMAC and the Base64 decoder
 * report failure as an empty string, whereas Sha256 checks set-up, update and finish with
 * VT_CHECK.
 */
#include "Base/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <limits>
#include <random>

#include "Base/Check.h"

namespace base::digest {

namespace {

std::string toHex(const unsigned char* bytes, unsigned int n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (unsigned int i = 0; i < n; ++i) {
    // High half first: 0xAF gives 'a' (10), then 'f' (15).
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0xF];
  }
  return out;
}

std::string digestHex(const EVP_MD* md, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out, &len, md, nullptr) != 1) return {};
  return toHex(out, len);
}

void fillRandom(unsigned char* buf, std::size_t n) {
  while (n > 0) {
    // RAND_bytes takes an int length, so a large request goes in pieces of at most 1 MiB.
    int chunk = static_cast<int>(std::min<std::size_t>(n, 1 << 20));
    if (RAND_bytes(buf, chunk) != 1) {
      // The OpenSSL generator only fails when it cannot seed; the kernel's
      // generator behind random_device is the next best source.
      std::random_device rd;
      for (int i = 0; i < chunk; ++i) buf[i] = static_cast<unsigned char>(rd());
    }
    buf += chunk;
    n -= static_cast<std::size_t>(chunk);
  }
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string sha256Hex(std::string_view bytes) { return digestHex(EVP_sha256(), bytes); }

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  VT_CHECK(context_ && EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(context_), EVP_sha256(), nullptr))
      << "SHA-256 is available";
}

Sha256::~Sha256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context_)); }

void Sha256::update(std::string_view bytes) {
  VT_CHECK(EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(context_), bytes.data(), bytes.size())) << "SHA-256 takes bytes";
}

// Ends the digest: the context is not set up again afterwards, so neither update() nor a second
// finish() may follow.
std::string Sha256::finish() {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  VT_CHECK(EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(context_), out, &len)) << "SHA-256 finishes once";
  return std::string(reinterpret_cast<const char*>(out), len);
}

std::string md5Hex(std::string_view bytes) { return digestHex(EVP_md5(), bytes); }

std::string hmacSha1(std::string_view key, std::string_view message) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &len)) {
    return {};
  }
  return std::string(reinterpret_cast<const char*>(out), len);
}

std::string base64Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups of four: 4 bytes give 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
  std::size_t left = bytes.size() - i;
  if (left == 1) {
    // One byte fills two digits, the second ending in four zero bits: "M" (77) gives 19 and 16,
    // hence "TQ==".
    std::uint32_t v = byte(i) << 16;
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += "==";
  } else if (left == 2) {
    std::uint32_t v = (byte(i) << 16) | (byte(i + 1) << 8);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string base64Decode(std::string_view text) {
  // Line breaks and blanks are skipped (wrapped encodings); padding is
  // optional but nothing may follow it.
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t acc = 0;
  int bits = 0;
  int padding = 0;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    int v = base64Value(c);
    if (v < 0 || padding > 0) return {};
    // Used bits fall off the top of acc as it shifts; only its low bits, at most 12 here, are
    // still unread.
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // Six leftover bits cannot make a byte: the text was cut.
  if (bits >= 6 || padding > 2) return {};
  // Leftover bits must be zero: "TQ==" decodes to "M", but "TR==" leaves 0001 and is refused.
  if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return {};
  return out;
}

std::uint32_t secureRandom(std::uint32_t bound) {
  // Also keeps a bound of 0 away from the modulo below.
  if (bound <= 1) return 0;
  // Reject the low values that would make some results more likely than
  // others after the modulo.
  const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
  for (;;) {
    std::uint32_t r = 0;
    fillRandom(reinterpret_cast<unsigned char*>(&r), sizeof r);
    // The threshold equals 2^32 mod bound, so the count of accepted values is a multiple of bound:
    // for 10 it is 6, and 0 to 5 are drawn again.
    if (r >= threshold) return r % bound;
  }
}

std::string secureRandomBytes(std::size_t n) {
  std::string out(n, '\0');
  if (n > 0) fillRandom(reinterpret_cast<unsigned char*>(out.data()), n);
  return out;
}

}  // namespace base::digest

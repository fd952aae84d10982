// Digests and small crypto helpers (OpenSSL).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base::digest {

std::string sha256Hex(std::string_view bytes);  // 64 lower-case hex digits

// SHA-256 of bytes given in pieces: finish() answers the raw 32 bytes.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void update(std::string_view bytes);
  std::string finish();

 private:
  void* context_;
};
std::string md5Hex(std::string_view bytes);     // 32 lower-case hex digits
std::string hmacSha1(std::string_view key, std::string_view message);  // raw 20 bytes
std::string base64Encode(std::string_view bytes);
std::string base64Decode(std::string_view text);  // "" on bad input
// Cryptographically strong random integer in [0, bound).
std::uint32_t secureRandom(std::uint32_t bound);
std::string secureRandomBytes(std::size_t n);

}  // namespace base::digest

// Digests of texts as lower-case hexadecimal.
#pragma once

#include <string>
#include <string_view>

// SHA-256 of the bytes: 64 hexadecimal digits.
std::string SHA256String(std::string_view text);
// MD5 of the UTF-8 bytes: 32 hexadecimal digits.
std::string MD5(std::string_view text);

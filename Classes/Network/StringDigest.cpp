/*
 * Hands both digests to the base library, which does the hashing.
 */
#include "Network/StringDigest.h"

#include "Base/Digest.h"

std::string SHA256String(std::string_view text) { return base::digest::sha256Hex(text); }

std::string MD5(std::string_view text) { return base::digest::md5Hex(text); }

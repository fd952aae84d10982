// Keyed archives: a canonical, type-preserving binary encoding of base::Value.
// Dictionary keys are written sorted, each type has one encoding, so equal
// trees give equal bytes (stored conditions are compared by their bytes).
#pragma once

#include <string>
#include <string_view>

#include "Base/Value.h"

namespace base::archive {

std::string encode(const Value& v);
// A truncated or corrupt archive decodes as absent.
Value decode(std::string_view bytes);

// Archives stored as a data value (records keep their dictionaries so).
Value encodeToData(const Value& v);
// Absent when the value is not data or not a valid archive.
Value decodeData(const Value& data);

// Atomic write (temporary file in the same folder, flush, rename): a failed
// write keeps the old file. Answers success.
bool writeFile(const std::string& path, const Value& v);
// Absent when the file is missing, unreadable or corrupt.
Value readFile(const std::string& path);

}  // namespace base::archive

// Property lists and string tables of the bundle, read into base::Value.
//
// - XML property lists: <plist> holding one value of <dict> (<key> then a
//   value), <array>, <string>, <integer>, <real>, <true/>, <false/>, <date>
//   (ISO 8601, UTC) and <data> (base64).
// - String tables (".strings"): `"key" = "value";` pairs with /* */ and //
//   comments, the usual backslash escapes (\" \\ \n \t \r \Uxxxx), in UTF-8
//   or in UTF-16 with a byte-order mark.
//
// Both come from files on disk, so both are outside input: anything that is
// not well formed reads as absent (and is logged), never as a crash or a
// half-read tree.
#pragma once

#include <string>
#include <string_view>

#include "Base/Value.h"

namespace base {

// The value of an XML property list; absent when the text is not one.
Value propertyListFromData(std::string_view bytes);
// The same from a file; absent when the file is missing or malformed.
Value propertyListWithContentsOfFile(const std::string& path);

// A string table as a dictionary of strings; absent when malformed.
Value stringsTableFromData(std::string_view bytes);

}  // namespace base

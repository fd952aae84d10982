// Query-string writers over a dictionary of texts.
#pragma once

#include <string>
#include <vector>

#include "Base/Value.h"

// The keys of a dictionary in the platform's localised case-insensitive order
// (stable for keys that compare equal).
std::vector<std::string> sortedKeys(const base::Value& dictionary);

// key=value pairs joined by "&", keys sorted, values written as their text and
// not escaped; "" for an empty dictionary.
std::string keyValueString(const base::Value& dictionary);

// The same with each value escaped by the legacy value escaping (every
// character a URL cannot hold and each of !*'();:@&=+$,/?%#[] ); keys as they are.
std::string keyValueStringURLEncoding(const base::Value& dictionary);

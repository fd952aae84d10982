// Query strings over a dictionary of texts: the writers, and the dictionary
// of a query text (the reader is base::url::parseQuery).
#pragma once

#include <string>
#include <vector>

#include "Base/Url.h"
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

// The stored form of request parameters (route results and timetables keep
// it and are compared by it): keyValueString with "%", "&" and "=" in keys
// and values written as %25, %26 and %3D, so every value reads back exactly
// and a text without them is stored as keyValueString writes it.
std::string storedKeyValueString(const base::Value& dictionary);
// The dictionary of a stored form: split at "&" and the first "=", the three
// escapes read back; a piece without "=" is a key with an empty value.
base::Value dictionaryFromStoredKeyValueString(std::string_view stored);

// The pairs of a query text as a dictionary of texts; of two equal keys the
// later wins.
base::Value dictionaryFromQuery(std::string_view text, const base::url::QueryReading& how);

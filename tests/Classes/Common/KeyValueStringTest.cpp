#include <gtest/gtest.h>

#include "Common/Hardware.h"
#include "Common/KeyValueString.h"

namespace {

TEST(KeyValueString, SortsKeysCaseInsensitivelyWithoutEscaping) {
  base::Value d = base::Value::dictionary({{"b", "1,2"}, {"A", "x y"}, {"c", "a&b=c"}});
  EXPECT_EQ(keyValueString(d), "A=x y&b=1,2&c=a&b=c");
  EXPECT_EQ(keyValueString(base::Value::dictionary()), "");
}

TEST(KeyValueString, URLEncodingEscapesValuesOnly) {
  base::Value d = base::Value::dictionary({{"b", "1,2"}, {"A", "x y"}});
  EXPECT_EQ(keyValueStringURLEncoding(d), "A=x%20y&b=1%2C2");
  base::Value reserved = base::Value::dictionary({{"k", "!*'();:@&=+$,/?%#[]"}});
  EXPECT_EQ(keyValueStringURLEncoding(reserved), "k=%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
  base::Value japanese = base::Value::dictionary({{"n", "東京"}});
  EXPECT_EQ(keyValueStringURLEncoding(japanese), "n=%E6%9D%B1%E4%BA%AC");
}

// The stored form escapes only what would split it, so a value such as
// "A&B=C" reads back as itself and plain parameters are stored as
// keyValueString writes them (entries stored before read the same).
TEST(KeyValueString, StoredFormRoundTripsEveryValue) {
  struct Case {
    base::Value dictionary;
    const char* stored;
  } cases[] = {
      {base::Value::dictionary({{"SN", "A&B=C"}}), "SN=A%26B%3DC"},
      {base::Value::dictionary({{"FC", "100"}, {"SR", "0"}, {"SF_NAME", "東京駅 周辺"}}), "FC=100&SF_NAME=東京駅 周辺&SR=0"},
      {base::Value::dictionary({{"p", "100%"}, {"q", "%26"}, {"r", ""}}), "p=100%25&q=%2526&r="},
      {base::Value::dictionary({{"k&=", "=&="}}), "k%26%3D=%3D%26%3D"},
      {base::Value::dictionary(), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(storedKeyValueString(c.dictionary), c.stored);
    EXPECT_EQ(dictionaryFromStoredKeyValueString(c.stored), c.dictionary) << c.stored;
  }
  // Text stored before values were escaped reads as it did: other "%" stay.
  EXPECT_EQ(dictionaryFromStoredKeyValueString("a=50%OFF&b&c=1=2"),
            base::Value::dictionary({{"a", "50%OFF"}, {"b", ""}, {"c", "1=2"}}));
}

TEST(Hardware, ModelNamesFromMachineIdentifier) {
  struct Case {
    const char* identifier;
    const char* name;
  } cases[] = {
      {"iPhone5,2", "iPhone 5"},     {"iPhone3,3", "iPhone 4"},      {"iPod5,1", "iPod touch 5G"},
      {"iPad2,3", "iPad 2G"},        {"iPhone9,1", "iPhone (iPhone9,1)"}, {"iPad7,1", "iPad (iPad7,1)"},
      {"iPod9,1", "iPod touch (iPod9,1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hardware::platform(c.identifier), c.name) << c.identifier;
}

}  // namespace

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

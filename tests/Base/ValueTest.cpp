#include <gtest/gtest.h>

#include "Base/Value.h"

using base::Value;

TEST(Value, TolerantReadingNeverThrows) {
  Value doc = Value::dictionary({{"trainDoc", Value::dictionary({{"status", "0"}, {"list", Value::array({1, "x"})}})}});
  EXPECT_EQ(doc["trainDoc"]["status"].string(), "0");
  EXPECT_TRUE(doc["missing"]["below"]["deeper"].isAbsent());
  EXPECT_TRUE(doc["trainDoc"]["status"]["child"].isAbsent());  // key under a string
  EXPECT_TRUE(doc["trainDoc"]["list"][5].isAbsent());
  EXPECT_TRUE(doc["trainDoc"]["list"]["key"].isAbsent());     // key of an array
  EXPECT_TRUE(doc[0].isAbsent());                              // index of a dictionary
  EXPECT_EQ(doc.at({"trainDoc", "list"}).size(), 2u);
  EXPECT_EQ(doc["missing"].string(), "");
  EXPECT_EQ(doc["missing"].intValue(), 0);
}

TEST(Value, IntegerOfText) {
  struct Case { const char* text; std::int64_t expect; } cases[] = {
      {"42", 42}, {"  17abc", 17}, {"-5", -5}, {"+8", 8}, {"abc", 0}, {"", 0}, {"12.9", 12},
      {"\t 0009", 9}, {"- 3", 0}, {"99999999999999999999", INT64_MAX}, {"-99999999999999999999", INT64_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(Value(c.text).intValue(), c.expect) << c.text;
  EXPECT_EQ(Value(12.9).intValue(), 12);
  EXPECT_EQ(Value(true).intValue(), 1);
}

TEST(Value, ContainersAreSharedUntilDeepCopied) {
  Value a = Value::dictionary({{"k", Value::array({1})}});
  Value shared = a;
  shared.set("n", 2);
  EXPECT_EQ(a["n"].intValue(), 2);  // same container

  Value copy = a.deepCopy();
  copy.set("n", 3);
  copy.child("k").append(5);
  EXPECT_EQ(a["n"].intValue(), 2);
  EXPECT_EQ(a["k"].size(), 1u);
  EXPECT_EQ(copy["k"].size(), 2u);

  a.child("k").append(9);  // writes through the shared child
  EXPECT_EQ(shared["k"].size(), 2u);
}

TEST(Value, EqualityIsDeep) {
  Value a = Value::dictionary({{"x", 1}, {"y", Value::array({"a", 2.0})}});
  Value b = Value::dictionary({{"y", Value::array({"a", 2})}, {"x", 1.0}});
  EXPECT_EQ(a, b);
  b.child("y").append(Value(nullptr));
  EXPECT_NE(a, b);
  EXPECT_NE(Value(), Value(nullptr));
  EXPECT_NE(Value("1"), Value(1));
}

TEST(Value, SettingAbsentRemovesAndKeysKeepInsertionOrder) {
  Value d = Value::dictionary();
  d.set("b", 1).set("a", 2).set("c", 3);
  d.set("b", 4);
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"b", "a", "c"}));
  d.set("a", Value());
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"b", "c"}));
}

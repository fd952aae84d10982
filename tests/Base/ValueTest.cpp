#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Base/SharedValue.h"
#include "Base/Value.h"

using base::Array;
using base::Bytes;
using base::SharedValue;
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

TEST(Value, MovesTakeTheTreeAndClonesAreIndependent) {
  Value a = Value::dictionary({{"k", Value::array({1})}});
  const Array* node = &a["k"].items();
  Value moved = std::move(a);
  EXPECT_TRUE(a.isAbsent());  // NOLINT: the source of a move is left absent
  EXPECT_EQ(&moved["k"].items(), node);  // the same node, not a copy

  Value copy = moved.clone();
  copy.set("n", 3);
  copy.child("k").append(5);
  EXPECT_FALSE(moved.has("n"));
  EXPECT_EQ(moved["k"].size(), 1u);
  EXPECT_EQ(copy["k"].size(), 2u);
  EXPECT_EQ(Value::data("ab", 2).clone().bytes(), (Bytes{'a', 'b'}));

  // A node moved into a tree below itself is taken first.
  Value tree = Value::dictionary({{"inner", Value::dictionary({{"x", 1}})}});
  tree = std::move(tree.child("inner"));
  EXPECT_EQ(tree, Value::dictionary({{"x", 1}}));
  EXPECT_EQ(tree.take("x"), Value(1));
  EXPECT_TRUE(tree.empty());
}

TEST(Value, SharedValueIsOneTreeForEveryHolder) {
  SharedValue condition(Value::dictionary({{"SF", "東京"}}));
  SharedValue screen = condition;
  screen->set("ST", "新宿");
  EXPECT_EQ((*condition)["ST"].string(), "新宿");
  EXPECT_TRUE(screen.isSameAs(condition));

  Value copy = condition.clone();
  copy.set("ST", "渋谷");
  EXPECT_EQ(condition.value()["ST"].string(), "新宿");
  EXPECT_FALSE(SharedValue(std::move(copy)).isSameAs(condition));

  SharedValue::Weak weak = condition.weak();
  ASSERT_TRUE(SharedValue::lock(weak).has_value());
  condition = SharedValue();
  EXPECT_TRUE(SharedValue::lock(weak).has_value());  // the screen still holds it
  screen = SharedValue();
  EXPECT_FALSE(SharedValue::lock(weak).has_value());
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

// A text or key is kept in the value itself up to a length and elsewhere past
// it; every length and every byte reads back, whichever way it was made.
TEST(Value, TextsAndKeysOfEveryLengthReadBack) {
  std::string bytes;
  for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<char>(i % 3 == 1 ? '\0' : 'a' + i % 26));
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    const std::string text = bytes.substr(0, n);
    Value v(text);
    EXPECT_EQ(v.string(), text) << n;
    Value moved = std::move(v);
    EXPECT_EQ(moved.string(), text) << n;
    moved = moved.clone();
    EXPECT_EQ(moved.string(), text) << n;
    EXPECT_EQ(moved, Value(text));
    if (n > 0) {
      EXPECT_NE(moved, Value(text.substr(0, n - 1)));
    }

    base::Key key(text);
    EXPECT_EQ(key.view(), text) << n;
    base::Key copy = key;
    base::Key taken = std::move(key);
    EXPECT_EQ(copy, taken) << n;
    EXPECT_EQ(copy.hash(), base::Key(text).hash()) << n;
    EXPECT_EQ(taken.view(), text) << n;
    if (n > 0) {
      EXPECT_NE(copy, base::Key(text.substr(0, n - 1))) << n;
      EXPECT_NE(copy, base::Key(text.substr(0, n - 1) + "#")) << n;
    }

    Value d = Value::dictionary();
    d.set(text, Value(text));
    d.set(text + "z", 1);
    EXPECT_EQ(d[text].string(), text) << n;
    EXPECT_EQ(d.keys(), (std::vector<std::string>{text, text + "z"})) << n;
  }

  // An empty view need not point anywhere: one made by default, as the
  // reading of a missing column or the part of a text before a separator
  // that it starts with can be.
  const Value none{std::string_view()};
  EXPECT_TRUE(none.isString());
  EXPECT_EQ(none.string(), "");
  EXPECT_EQ(base::Key(std::string_view()).view(), "");
  Value d = Value::dictionary({{"name", std::string_view()}});
  EXPECT_TRUE(d["name"].isString());
}

// A large object looks for a repeated key through a table indexed by the low
// bits of each key's hash: keys that differ in any one place, early, in the
// middle or late in a long key, spread over the table.
TEST(Value, KeyHashesSpreadKeysThatDifferAnywhere) {
  for (std::size_t length : {2u, 5u, 8u, 12u, 24u, 40u}) {
    for (std::size_t place = 0; place < length; ++place) {
      std::set<std::uint64_t> buckets;
      std::string text(length, 'k');
      for (int i = 0; i < 256; ++i) {
        text[place] = static_cast<char>(i);
        buckets.insert(base::Key(text).hash() & 511);
      }
      // 256 keys into 512 buckets fill about 200 at random; all in a few is
      // a hash that misses that place.
      EXPECT_GT(buckets.size(), 150u) << "length " << length << ", byte " << place;
    }
  }
}

// Documents read from JSON and archives keep their containers in one arena.
// These cases move nodes in and out of documents, write into them and let
// them go in every order; the sanitizer build checks that no node outlives
// its memory and that nothing leaks.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>

#include "Base/Archive.h"
#include "Base/Json.h"
#include "Base/Value.h"

using base::Array;
using base::Value;
namespace json = base::json;

namespace {

// Texts and keys longer than any inline string: they live on the heap.
const std::string kLong = "東京メトロ丸ノ内線池袋行き各駅停車";
const std::string kLongKey = "aVeryLongKeyThatIsNotInline";

std::string reply() {
  return R"({"trainDoc":{"name":")" + kLong + R"(",")" + kLongKey + R"(":1,"routes":[{"a":")" + kLong +
         R"("},{"b":2},[1,2,")" + kLong + R"("]],"short":"x"}})";
}

// Both readers, so that every case runs on a JSON and on an archive document.
Value fromJson() { return json::parse(reply()); }
Value fromArchive() { return base::archive::decode(base::archive::encode(json::parse(reply()))); }

using Reader = Value (*)();
const Reader kReaders[] = {fromJson, fromArchive};

}  // namespace

TEST(ValueDocument, UntouchedDocumentsReadAndGo) {
  for (Reader read : kReaders) {
    Value doc = read();
    ASSERT_TRUE(doc.isDictionary());
    EXPECT_EQ(doc.at({"trainDoc", "name"}).string(), kLong);
    EXPECT_EQ(doc["trainDoc"][kLongKey].intValue(), 1);
    EXPECT_EQ(doc["trainDoc"]["routes"][2][2].string(), kLong);
    Value moved = std::move(doc);  // the root may move freely
    EXPECT_EQ(moved["trainDoc"]["short"].string(), "x");
  }
}

TEST(ValueDocument, NodesMovedOutOutliveTheirDocument) {
  for (Reader read : kReaders) {
    Value routes, first, items;
    Array elements;
    {
      Value doc = read();
      Value& trainDoc = doc.child("trainDoc");
      first = std::move(trainDoc.child("routes").child(0));
      elements = std::move(trainDoc.child("routes").child(2).mutableItems());
      routes = trainDoc.take("routes");
    }
    EXPECT_EQ(first["a"].string(), kLong);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[2].string(), kLong);
    EXPECT_EQ(routes.size(), 3u);
    EXPECT_TRUE(routes[0].isAbsent());  // moved out before
    EXPECT_EQ(routes[1]["b"].intValue(), 2);
    // A node of a document may grow after its document is gone.
    for (int i = 0; i < 100; ++i) first.set("k" + std::to_string(i), kLong);
    EXPECT_EQ(first.size(), 101u);
  }
}

TEST(ValueDocument, WritesIntoADocument) {
  for (Reader read : kReaders) {
    Value doc = read();
    Value& routes = doc.child("trainDoc").child("routes");
    for (int i = 0; i < 50; ++i) routes.append(Value::dictionary({{kLongKey, kLong}}));
    routes.removeAt(0);
    routes.insert(1, json::parse(reply()));  // another document inside this one
    doc.child("trainDoc").set("name", "short");
    doc.child("trainDoc").set(kLongKey, Value::array({kLong}));
    EXPECT_EQ(routes.size(), 53u);
    EXPECT_EQ(routes[1].at({"trainDoc", "name"}).string(), kLong);
    EXPECT_EQ(doc["trainDoc"][kLongKey][0].string(), kLong);
    Value clone = doc.clone();
    doc = Value();
    EXPECT_EQ(clone["trainDoc"]["routes"][1]["trainDoc"]["routes"][0]["a"].string(), kLong);
  }
}

TEST(ValueDocument, DocumentsInsideDocuments) {
  Value outer = fromJson();
  Value inner = fromArchive();
  // A child of one document placed into another, then the first one goes.
  outer.child("trainDoc").set("borrowed", inner.take("trainDoc"));
  inner = Value();
  EXPECT_EQ(outer.at({"trainDoc", "borrowed", "name"}).string(), kLong);
  // The whole of a document into a heap tree.
  Value heap = Value::dictionary();
  heap.set("doc", std::move(outer));
  EXPECT_EQ(heap["doc"]["trainDoc"]["borrowed"]["routes"][2][2].string(), kLong);
}

TEST(ValueDocument, RepeatedKeysWithLongTexts) {
  // The later value wins and keeps the first key's place; the entries move
  // while the document is built.
  Value doc = json::parse(R"({")" + kLongKey + R"(":")" + kLong + R"(","x":1,")" + kLongKey + R"(":")" + kLong +
                          R"(2","y":[")" + kLong + R"("]})");
  ASSERT_TRUE(doc.isDictionary());
  EXPECT_EQ(doc.keys(), (std::vector<std::string>{kLongKey, "x", "y"}));
  EXPECT_EQ(doc[kLongKey].string(), kLong + "2");
  EXPECT_EQ(doc["y"][0].string(), kLong);
}

// A dictionary given less room than it gets while built (the JSON reader's
// count of a huge object is only a lower bound): the entries past its room
// go to the heap, keep their order, and go with the document.
TEST(ValueDocument, ADictionaryOutgrowsItsRoomWhileBuilt) {
  base::DocumentBuilder builder(64);
  Value root;
  base::Dictionary& d = builder.makeDictionary(root, 1);
  for (int i = 0; i < 20; ++i) {
    const std::string key = i % 2 ? kLongKey + std::to_string(i) : "k" + std::to_string(i);
    builder.put(builder.append(d.entries(), key).second, std::string_view(kLong + std::to_string(i)));
  }
  Value doc = builder.finish(root);
  ASSERT_EQ(doc.size(), 20u);
  EXPECT_EQ(doc.keys().front(), "k0");
  EXPECT_EQ(doc.keys().back(), kLongKey + "19");
  EXPECT_EQ(doc["k18"].string(), kLong + "18");
  EXPECT_EQ(doc[kLongKey + "19"].string(), kLong + "19");
}

TEST(ValueDocument, ANodeMovedToAnotherThread) {
  Value doc = fromJson();
  Value routes = doc.child("trainDoc").take("routes");
  std::thread worker([r = std::move(routes)]() mutable {
    for (int i = 0; i < 20; ++i) r.append(kLong);
    EXPECT_EQ(r.size(), 23u);
  });
  // Both grow nodes of the same document at once.
  for (int i = 0; i < 20; ++i) doc.child("trainDoc").set("k" + std::to_string(i), i);
  doc = Value();
  worker.join();
}

TEST(ValueDocument, FailedReadsLeaveNothingBehind) {
  // Cut off inside the document, and too deep: absent, without leaks.
  EXPECT_TRUE(json::parse(reply().substr(0, reply().size() - 3)).isAbsent());
  std::string deep(600, '[');
  deep += "\"" + kLong + "\"" + std::string(600, ']');
  EXPECT_TRUE(json::parse(deep).isAbsent());
  std::string archived = base::archive::encode(json::parse(reply()));
  EXPECT_TRUE(base::archive::decode(archived.substr(0, archived.size() - 2)).isAbsent());
  // A scalar document has no containers.
  EXPECT_EQ(json::parse("\"" + kLong + "\"").string(), kLong);
}

// The keys and texts of a document live in its memory, or in the values
// themselves when short: a tree built by hand with the same keys and texts is
// equal to it, a key repeated in a large object is found at every length, and
// keys and texts moved out keep their bytes after the document is gone.
TEST(ValueDocument, KeysAndTextsOfEveryLength) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  Value byHand = Value::dictionary();
  std::string text = "{";
  for (std::size_t n = 0; n <= letters.size(); ++n) {
    const std::string key = letters.substr(0, n);
    const std::string value = letters.substr(letters.size() - n);
    byHand.set(key, value);
    text += (n ? "," : "") + ("\"" + key + "\":\"" + value + "\"");
  }
  // The same key once more, a large object's later value wins in the
  // first place.
  const std::string repeated = letters.substr(0, 9);
  byHand.set(repeated, "again");
  text += ",\"" + repeated + "\":\"again\"}";
  const Value fromText = json::parse(text);
  const Value decoded = base::archive::decode(base::archive::encode(fromText));
  for (const Value* doc : {&fromText, &decoded}) {
    ASSERT_TRUE(doc->isDictionary());
    EXPECT_EQ(doc->size(), letters.size() + 1);
    EXPECT_EQ(*doc, byHand);
    for (std::size_t n = 0; n <= letters.size(); ++n) {
      const std::string key = letters.substr(0, n);
      EXPECT_EQ((*doc)[key].string(), key == repeated ? "again" : letters.substr(letters.size() - n)) << n;
    }
  }
  EXPECT_EQ(fromText.keys(), byHand.keys());

  base::Dictionary entries;
  Value text20;
  {
    Value doc = json::parse(text);
    text20 = doc.take(letters.substr(0, 20));
    entries = std::move(doc.mutableDict());  // a heap dictionary from the document's entries
  }
  EXPECT_EQ(text20.string(), letters.substr(letters.size() - 20));
  ASSERT_EQ(entries.size(), letters.size());
  for (const auto& [key, value] : entries.entries()) {
    EXPECT_EQ(key.size() == 9 ? std::string("again") : letters.substr(letters.size() - key.size()), value.string());
    EXPECT_EQ(key, letters.substr(0, key.size()));
  }
}

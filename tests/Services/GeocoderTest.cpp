/*
 * Checks the geocoder in both directions, from a point to a Japanese address and from a text to
 * places, mostly against the shipped gazetteer. A request returns at once and its answer is queued
 * on the main loop, so a test asks, drains the loop and then reads the Answer its handler filled.
 * The backend is shared by the Geocoder objects, so SetUp installs the shipped data before each
 * test, and one test swaps in a scripted double. Two tests parse small gazetteers of their own and
 * read them directly, without the loop.
 */
#include <gtest/gtest.h>

#include <set>

#include "Base/RunLoop.h"
#include "Services/GeocoderControl.h"

namespace {

using svc::Gazetteer;
using svc::Geocoder;
using svc::Placemark;

// The handler captures this, so an Answer must stay in place until the loop has been drained. The
// called flag tells "no answer yet" from an answer with no placemarks.
struct Answer {
  bool called = false;
  std::vector<Placemark> placemarks;
  std::optional<svc::Error> error;
  svc::GeocodeCompletionHandler handler() {
    return [this](const std::vector<Placemark>& p, const std::optional<svc::Error>& e) {
      called = true;
      placemarks = p;
      error = e;
    };
  }
};

// The address the app builds: prefecture, district, city and block joined.
std::string address(const Placemark& p) {
  // A part that is not known is an empty string and drops out of the join, so a point in the
  // mountains compares equal to the bare prefecture name.
  return p.administrativeArea + p.subAdministrativeArea + p.locality + p.thoroughfare;
}

class GeocoderTest : public ::testing::Test {
 protected:
  // Needed before each test because the scripted test leaves its double installed as the backend.
  void SetUp() override { svc::GeocoderControl::setBackend(Gazetteer::loadDefault()); }
  void TearDown() override { base::RunLoop::main().reset(); }
};

TEST_F(GeocoderTest, ShippedGazetteerCoversJapan) {
  auto g = Gazetteer::loadDefault();
  // Sets count distinct names. The ward check also asks for the prefecture, since other cities
  // have wards with the same names.
  std::set<std::string> prefectures, tokyoWards;
  for (const auto& e : g->entries()) {
    if (e.kind == Gazetteer::Kind::Prefecture) prefectures.insert(e.name);
    if (e.kind == Gazetteer::Kind::Ward && e.prefecture == "東京都") tokyoWards.insert(e.name);
    // A loose box around Japan. It also catches swapped columns: a longitude such as 139 read as a
    // latitude fails the limit of 46.
    EXPECT_GT(e.coordinate.latitude, 20) << e.name;
    EXPECT_LT(e.coordinate.latitude, 46) << e.name;
    EXPECT_GT(e.coordinate.longitude, 122) << e.name;
    EXPECT_LT(e.coordinate.longitude, 154) << e.name;
  }
  EXPECT_EQ(prefectures.size(), 47u);
  EXPECT_EQ(tokyoWards.size(), 23u);
}

TEST_F(GeocoderTest, ReverseGivesPrefectureCityTownChain) {
  struct Case {
    double lat, lon;
    const char* address;
  } cases[] = {
      {35.681236, 139.767125, "東京都千代田区丸の内１丁目"},  // Tokyo Station
      {35.6900, 139.7004, "東京都新宿区新宿３丁目"},
      {35.4660, 139.6220, "神奈川県横浜市西区高島２丁目"},
      {34.7333, 135.5000, "大阪府大阪市淀川区西中島５丁目"},
      {35.7640, 140.3863, "千葉県成田市古込"},
      // Between stations, far from any town: the nearest city only.
      {35.60, 139.57, "東京都世田谷区"},
      // In the mountains: the prefecture only.
      {36.25, 138.00, "長野県"},
  };
  for (const auto& c : cases) {
    Answer a;
    Geocoder().reverseGeocodeLocation(svc::Location(c.lat, c.lon), a.handler());
    EXPECT_FALSE(a.called) << "answers arrive later, on the main loop";
    base::RunLoop::main().drain();
    ASSERT_TRUE(a.called);
    ASSERT_FALSE(a.error) << c.address;
    ASSERT_EQ(a.placemarks.size(), 1u);
    EXPECT_EQ(address(a.placemarks[0]), c.address);
    // The placemark carries the point that was asked for, not the position of the entry that
    // matched it.
    EXPECT_DOUBLE_EQ(a.placemarks[0].location.coordinate().latitude, c.lat);
  }
}

TEST_F(GeocoderTest, ReverseFarAtSeaFindsNothing) {
  Answer a;
  // Latitude 0, longitude 0 lies in the Atlantic off Africa, too far from the entries for even a
  // prefecture to be given.
  Geocoder().reverseGeocodeLocation(svc::Location(0, 0), a.handler());
  base::RunLoop::main().drain();
  ASSERT_TRUE(a.error);
  EXPECT_EQ(a.error->code, svc::kGeocodeErrorFoundNoResult);
  EXPECT_TRUE(a.placemarks.empty());
}

TEST_F(GeocoderTest, ForwardMatchesNamesReadingsAndAddresses) {
  struct Case {
    const char* query;
    const char* firstName;
    std::size_t count;  // 0: more than one, any number
  } cases[] = {
      {"新宿", "新宿駅", 2},                 // the station and its town; the prefix 新宿区 is left out
      {"しながわえき", "品川駅", 1},          // reading
      {"東京都千代田区丸の内1丁目", "丸の内１丁目", 1},  // ASCII digits match full-width
      {"千代田区 丸の内", "丸の内１丁目", 1},  // blanks ignored
      {"横浜市", "横浜市", 1},
      {"成田国際空港", "成田国際空港", 1},
      {"東京", "東京駅", 1},
      {"東京都", "東京都", 1},
      {"みなと", "港区", 0},                  // reading prefix
  };
  for (const auto& c : cases) {
    Answer a;
    Geocoder().geocodeAddressString(c.query, a.handler());
    base::RunLoop::main().drain();
    ASSERT_FALSE(a.error) << c.query;
    ASSERT_FALSE(a.placemarks.empty()) << c.query;
    // The order matters as well as the match: the best hit has to come first. For 東京 that is the
    // station, and the count of 1 shows that 東京都 is not added as a prefix match.
    EXPECT_EQ(a.placemarks[0].name, c.firstName) << c.query;
    if (c.count) {
      EXPECT_EQ(a.placemarks.size(), c.count) << c.query;
    }
    // Ten is the upper limit of an answer, also for a short reading prefix that fits many entries.
    EXPECT_LE(a.placemarks.size(), 10u);
  }
}

TEST_F(GeocoderTest, NamesWithBlanksOrAsciiDigitsAreFoundByThemselves) {
  // Nine columns split by tabs: kind, name, reading, prefecture, city, two for the town and its
  // block, latitude, longitude. Columns may be empty, as the landmark's reading is here.
  auto g = Gazetteer::parse(
      "landmark\tタワー 2\t\t東京都\t港区\t\t\t35.65\t139.74\n"
      "town\t芝公園4丁目\tしばこうえん\t東京都\t港区\t芝公園\t芝公園4丁目\t35.66\t139.75\n");
  ASSERT_EQ(g->entries().size(), 2u);
  // Queries and stored names must be folded in the same way. If only the query lost its blanks and
  // had its digits widened, an entry stored with a blank or an ASCII digit could not be found even
  // by its own name.
  for (const char* q : {"タワー 2", "タワー２", "タワー", "芝公園4丁目", "芝公園４丁目", "東京都港区芝公園4丁目"}) {
    const svc::GeocodeResult r = g->forward(q);
    EXPECT_FALSE(r.placemarks.empty()) << q;
  }
  // Folding serves the comparison only; the name comes back as it was stored, blank included.
  EXPECT_EQ(g->forward("タワー 2").placemarks.at(0).name, "タワー 2");
}

TEST_F(GeocoderTest, ForwardNoMatchIsAnError) {
  // Blanks are ignored, so the second query is as empty as the first. An empty text is a prefix of
  // every name, so it has to count as no match.
  for (const char* q : {"", "   ", "ニューヨーク"}) {
    Answer a;
    Geocoder().geocodeAddressString(q, a.handler());
    base::RunLoop::main().drain();
    ASSERT_TRUE(a.error) << q;
    EXPECT_EQ(a.error->code, svc::kGeocodeErrorFoundNoResult);
  }
}

TEST_F(GeocoderTest, MalformedGazetteerLinesAreSkipped) {
  // Only the 本町１丁目 line is good, and its CR before the newline must not spoil the longitude. The
  // others fail one by one: a comment, too few columns, an unknown kind, a latitude that is no
  // number, then values that parse but are not finite or are out of range.
  auto g = Gazetteer::parse(
      "# header\n"
      "town\t本町１丁目\tほんちょう\t東京都\t中野区\t本町\t本町１丁目\t35.7\t139.68\r\n"
      "town\tmissing columns\n"
      "river\t多摩川\tたまがわ\t東京都\t\t\t\t35.6\t139.5\n"
      "town\t壊れた\t\t東京都\t\t\t\tnorth\t139.5\n"
      // Points that are not on the earth would win or lose every distance.
      "town\t非数\t\t東京都\t\t\t\tnan\t139.5\n"
      "town\t無限\t\t東京都\t\t\t\t35.6\tinf\n"
      "town\t範囲外\t\t東京都\t\t\t\t91\t139.5\n"
      "town\t範囲外\t\t東京都\t\t\t\t35.6\t-180.5\n"
      "\n");
  ASSERT_EQ(g->entries().size(), 1u);
  EXPECT_EQ(g->entries()[0].thoroughfare, "本町１丁目");
}

TEST_F(GeocoderTest, ScriptedDoubleAnswersInOrderThenFails) {
  auto scripted = std::make_shared<svc::ScriptedGeocoder>();
  Placemark p;
  p.administrativeArea = "東京都";
  p.locality = "港区";
  // Forward and reverse requests draw on one queue. The first call takes the answer, the second
  // takes the error, and the third finds the queue empty and gets the no-result error.
  scripted->pushAnswer({p});
  scripted->pushError(svc::kLocationErrorNetwork);
  svc::GeocoderControl::setBackend(scripted);
  Answer first, second, third;
  Geocoder().geocodeAddressString("港区", first.handler());
  Geocoder().reverseGeocodeLocation(svc::Location(35, 139), second.handler());
  Geocoder().reverseGeocodeLocation(svc::Location(35, 139), third.handler());
  base::RunLoop::main().drain();
  ASSERT_EQ(first.placemarks.size(), 1u);
  EXPECT_EQ(first.placemarks[0].locality, "港区");
  EXPECT_EQ(second.error->code, svc::kLocationErrorNetwork);
  EXPECT_EQ(third.error->code, svc::kGeocodeErrorFoundNoResult);
  EXPECT_EQ(scripted->forwardQueries(), std::vector<std::string>{"港区"});
  // Queries are recorded even when they end in an error, so both reverse calls count.
  EXPECT_EQ(scripted->reverseQueries().size(), 2u);
}

}  // namespace

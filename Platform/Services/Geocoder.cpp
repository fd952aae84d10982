/*
 * Answers geocoding requests from a table of places or from a queue of prepared results. A request
 * asks the current backend at once, on the caller's thread, and only the delivery to the handler
 * is posted to the main run loop. In the table, reverse search widens from towns to cities to
 * prefectures by distance, while forward search scores text matches and keeps the best class
 * alone. The backend in use is one pointer shared by all geocoders, guarded by a mutex and filled
 * on first need.
 */
#include "Services/Geocoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Services/GeocoderControl.h"

namespace svc {

namespace {

// Keeps empty fields, so columns stay in place: "a\t\tb" gives "a", "" and "b", and n tabs give n
// + 1 fields. Gazetteer::parse relies on this to count the columns.
std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    auto tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return out;
}

std::optional<Gazetteer::Kind> kindOf(std::string_view s) {
  using K = Gazetteer::Kind;
  if (s == "pref") return K::Prefecture;
  if (s == "metro") return K::Metro;
  if (s == "city") return K::City;
  if (s == "ward") return K::Ward;
  if (s == "town") return K::Town;
  if (s == "station") return K::Station;
  if (s == "landmark") return K::Landmark;
  return std::nullopt;
}

// One coordinate: a whole decimal number within `limit` degrees ("nan",
// "inf" and points off the earth are not places).
bool parseDegrees(std::string_view s, double limit, double& out) {
  std::string t(s);
  if (t.empty()) return false;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out) && std::fabs(out) <= limit;
}

Error noResult() { return Error{kLocationErrorDomain, kGeocodeErrorFoundNoResult, "no result"}; }

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Orders equally good matches in forward, lowest first: wide areas before stations, landmarks and
// towns.
int kindRank(Gazetteer::Kind k) {
  using K = Gazetteer::Kind;
  switch (k) {
    case K::Prefecture: return 0;
    case K::Metro: return 1;
    case K::City:
    case K::Ward: return 2;
    case K::Station: return 3;
    case K::Landmark: return 4;
    case K::Town: return 5;
  }
  return 6;
}

}  // namespace

// ---- Gazetteer ------------------------------------------------------------

std::shared_ptr<Gazetteer> Gazetteer::parse(std::string_view text) {
  auto g = std::make_shared<Gazetteer>();
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    // With CRLF endings the CR would stay in the last column, and parseDegrees would reject the
    // longitude.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    auto f = splitTabs(line);
    if (f.size() != 9) continue;
    auto kind = kindOf(f[0]);
    Entry e;
    if (!kind || f[1].empty() || !parseDegrees(f[7], 90, e.coordinate.latitude) ||
        !parseDegrees(f[8], 180, e.coordinate.longitude))
      continue;
    e.kind = *kind;
    e.name = f[1];
    e.reading = f[2];
    e.prefecture = f[3];
    e.locality = f[4];
    e.town = f[5];
    e.thoroughfare = f[6];
    g->entries_.push_back(std::move(e));
  }
  return g;
}

std::shared_ptr<Gazetteer> Gazetteer::loadDefault() {
  auto text = base::files::read(base::Paths::resource("gazetteer.tsv"));
  return parse(text ? *text : std::string());
}

Placemark Gazetteer::placemarkFor(const Entry& e) {
  Placemark p;
  p.administrativeArea = e.prefecture;
  if (e.kind != Kind::Prefecture) p.locality = e.locality;
  p.subLocality = e.town;
  p.thoroughfare = e.thoroughfare;
  switch (e.kind) {
    case Kind::Station:
    case Kind::Landmark: p.name = e.name; break;
    case Kind::Town: p.name = e.thoroughfare.empty() ? e.town : e.thoroughfare; break;
    default: p.name = e.name; break;
  }
  p.country = "日本";
  p.ISOcountryCode = "JP";
  p.location = Location(e.coordinate, base::Date::now(), kLocationAccuracyHundredMeters);
  return p;
}

GeocodeResult Gazetteer::reverse(const Location& location) {
  struct Tier {
    std::vector<Kind> kinds;
    double radius;
  };
  const Tier tiers[] = {
      {{Kind::Town, Kind::Station, Kind::Landmark}, 3'000},
      {{Kind::City, Kind::Ward}, 25'000},
      {{Kind::Prefecture}, 200'000},
  };
  // The nearest entry of a tier is found before its radius is tested. With the nearest town at 4
  // km and the nearest city at 10 km, the first tier fails and the city answers, even if a
  // prefecture's point lies nearer.
  for (const auto& tier : tiers) {
    const Entry* best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    for (const auto& e : entries_) {
      if (std::find(tier.kinds.begin(), tier.kinds.end(), e.kind) == tier.kinds.end()) continue;
      double d = greatCircleDistance(location.coordinate(), e.coordinate);
      // Towns beat stations at the same point: an address, not a building.
      if (d < bestDistance || (d == bestDistance && best && best->kind != Kind::Town && e.kind == Kind::Town)) {
        best = &e;
        bestDistance = d;
      }
    }
    if (best && bestDistance <= tier.radius) {
      Entry chain = *best;
      // A station or landmark stands for its surroundings here: as a Town, placemarkFor names the
      // result by block or town and not by the building.
      if (chain.kind == Kind::Station || chain.kind == Kind::Landmark) chain.kind = Kind::Town;
      Placemark p = placemarkFor(chain);
      // The answer carries the point that was asked about, not the entry's representative point.
      p.location = location;
      return {{p}, std::nullopt};
    }
  }
  return {{}, noResult()};
}

std::string Gazetteer::normalize(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (text.substr(i, 3) == "\xE3\x80\x80") {  // ideographic space
      i += 3;
    } else if (c >= '0' && c <= '9') {
      // Full-width digit: U+FF10 + d = EF BC 90+d.
      out += "\xEF\xBC";
      out += static_cast<char>(0x90 + (c - '0'));
      ++i;
    } else {
      // Multi-byte characters pass through byte by byte; their bytes are 0x80 or above, so none is
      // mistaken for an ASCII blank or digit.
      out += static_cast<char>(c);
      ++i;
    }
  }
  return out;
}

GeocodeResult Gazetteer::forward(const std::string& address) {
  std::string q = normalize(address);
  // An empty query would be a prefix of every name and match the whole table.
  if (q.empty()) return {{}, noResult()};
  // Scores run from 0 for exact through 1 for prefix to 2 for inside; 3 means no match and is not
  // collected.
  constexpr int kNone = 3;
  std::vector<std::pair<int, const Entry*>> scored;
  for (const auto& e : entries_) {
    std::vector<std::string> exactNames{e.name};
    // "駅" takes three bytes in UTF-8, so "東京駅" is also known exactly as "東京"; the size test keeps
    // a name that is only "駅" from becoming empty.
    if (e.kind == Kind::Station && e.name.size() > 3 && e.name.ends_with("駅"))
      exactNames.push_back(e.name.substr(0, e.name.size() - 3));
    // Makes a bare town name an exact match for its blocks: "丸の内" finds a town entry with the
    // block "丸の内１丁目" at score 0.
    if (e.kind == Kind::Town && !e.town.empty()) exactNames.push_back(e.town);
    std::string place = e.kind == Kind::Prefecture ? "" : (e.thoroughfare.empty() ? e.town : e.thoroughfare);
    std::string full = e.prefecture + (e.kind == Kind::Prefecture ? "" : e.locality) + place;
    std::string local = e.kind == Kind::Prefecture ? e.prefecture : e.locality + place;
    // Buildings are matched by name and reading alone; with their address in full, a search for a
    // town would also bring up the stations in it.
    if (e.kind == Kind::Station || e.kind == Kind::Landmark) full = local = e.name;
    // Both sides read the same way: a name written with blanks or ASCII
    // digits is found by itself as by its full-width form.
    for (auto& n : exactNames) n = normalize(n);
    full = normalize(full);
    local = normalize(local);
    const std::string name = normalize(e.name);
    const std::string reading = normalize(e.reading);

    int score = kNone;
    for (const auto& n : exactNames)
      if (n == q) score = 0;
    if (score > 0 && (reading == q || full == q || local == q)) score = 0;
    if (score > 1 && (startsWith(name, q) || (!reading.empty() && startsWith(reading, q)) || startsWith(full, q) ||
                      startsWith(local, q)))
      score = 1;
    if (score > 2 && (name.find(q) != std::string::npos || full.find(q) != std::string::npos ||
                      (!reading.empty() && reading.find(q) != std::string::npos)))
      score = 2;
    if (score < kNone) scored.push_back({score, &e});
  }
  if (scored.empty()) return {{}, noResult()};
  int best = std::min_element(scored.begin(), scored.end())->first;
  std::vector<const Entry*> hits;
  for (auto& [s, e] : scored)
    if (s == best) hits.push_back(e);
  // Stable, so entries of one rank keep the table's order, which also decides who survives the cut
  // to 10.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Entry* a, const Entry* b) { return kindRank(a->kind) < kindRank(b->kind); });
  if (hits.size() > 10) hits.resize(10);
  GeocodeResult r;
  for (auto* e : hits) r.placemarks.push_back(placemarkFor(*e));
  return r;
}

// ---- ScriptedGeocoder -----------------------------------------------------

void ScriptedGeocoder::pushAnswer(std::vector<Placemark> placemarks) {
  queue_.push_back({std::move(placemarks), std::nullopt});
}

void ScriptedGeocoder::pushError(int code) {
  queue_.push_back({{}, Error{kLocationErrorDomain, code, "scripted failure"}});
}

// Queued results are used up one by one, while the default can be returned again and again.
// Reverse and forward requests share the queue, so answers must be queued in the order of all
// requests together.
GeocodeResult ScriptedGeocoder::next() {
  if (queue_.empty()) return default_;
  auto r = queue_.front();
  queue_.pop_front();
  return r;
}

GeocodeResult ScriptedGeocoder::reverse(const Location& location) {
  reverseQueries_.push_back(location);
  return next();
}

GeocodeResult ScriptedGeocoder::forward(const std::string& address) {
  forwardQueries_.push_back(address);
  return next();
}

// ---- Geocoder -------------------------------------------------------------

namespace {
std::mutex gBackendMutex;
std::shared_ptr<GeocoderBackend> gBackend;

void answer(GeocodeResult r, GeocodeCompletionHandler handler) {
  if (!handler) return;
  base::RunLoop::main().post([r = std::move(r), handler = std::move(handler)] { handler(r.placemarks, r.error); });
}
}  // namespace

// Returns a shared pointer, so a request keeps its backend alive even when setBackend replaces it
// meanwhile. The lock also covers the first load, so two threads do not both read the table.
std::shared_ptr<GeocoderBackend> Geocoder::backend() {
  std::lock_guard<std::mutex> lock(gBackendMutex);
  if (!gBackend) gBackend = Gazetteer::loadDefault();
  return gBackend;
}

void GeocoderControl::setBackend(std::shared_ptr<GeocoderBackend> b) {
  std::lock_guard<std::mutex> lock(gBackendMutex);
  // A null pointer makes the next backend() call load the bundle gazetteer anew.
  gBackend = std::move(b);
}

void Geocoder::reverseGeocodeLocation(const Location& location, GeocodeCompletionHandler handler) {
  answer(backend()->reverse(location), std::move(handler));
}

void Geocoder::geocodeAddressString(const std::string& address, GeocodeCompletionHandler handler) {
  answer(backend()->forward(address), std::move(handler));
}

}  // namespace svc

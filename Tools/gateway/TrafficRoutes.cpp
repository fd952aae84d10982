/*
 * Keeps service status and travellers' reports in memory and answers the gateway functions that
 * read or add to them. TrafficState holds the data behind one mutex, and the first call that needs
 * the built-in data creates it through seed. A posted text is logged, checked for form and then
 * content, and stored as a report, which the list and count replies then include. The routes wrap
 * each function so that a pinned fixture answers before the state is touched.
 */
#include "TrafficRoutes.h"

#include <algorithm>
#include <cmath>

#include "AdRoutes.h"
#include "Base/Date.h"
#include "Base/DateFormatter.h"
#include "Base/Files.h"
#include "Base/Json.h"
#include "Base/Text.h"
#include "Base/Value.h"
#include "BuildSettings.h"

namespace gateway {

namespace {

constexpr const char* kGuest = "ゲスト";
// These paths go out as they stand: listDocument puts a host only in front of kAvatarPath.
constexpr const char* kOtherIcon = "/ios/info/image/icon_report.png";
constexpr const char* kVerifiedIcon = "/ios/info/image/icon_report_verified.png";
// Words a report may not carry.
constexpr const char* kAbusiveWords[] = {"死ね", "殺す", "バカ", "アホ"};

std::string clock(base::Date d) { return base::formatDate(d, "yyyyMMddHHmm"); }

// A report text as the app writes it: head, comment, tail.
std::string reportText(const std::string& line, const std::string& direction, const std::string& station,
                       const std::string& congestion, const std::string& operation, const std::string& comment,
                       const std::string& lineId) {
  // commentOf finds the comment by counting blanks, so line, direction and station must not
  // contain any. The blanks around an empty status are still written.
  const std::string c = congestion.empty() ? "" : "混雑状況:" + congestion;
  const std::string o = operation.empty() ? "" : "運行状況:" + operation;
  return line + " " + direction + " " + station + "付近 " + c + " " + o + " " + comment + " " +
         build::kReportLinkURL + " #velora_r #e" + lineId;
}

// The comment words of a report text (between the statuses and the link).
std::string commentOf(const std::string& message) {
  // Five words come before the comment and three after it. With both statuses given and a one-word
  // comment the text has nine words, so only index 5 is taken. The blank added after each word
  // keeps neighbouring words from running together in the content checks.
  const auto words = base::text::split(message, ' ');
  std::string comment;
  for (std::size_t i = 5; i + 3 < words.size(); ++i) comment += words[i] + " ";
  return comment;
}

// Counts digits in UTF-16 units, where a full-width digit is a single unit. In "090-1234-5678" the
// hyphens leave the count alone and the tenth digit, 7, ends the search. In "03 1234 5678" each
// blank resets it, so the count never passes 4.
bool hasTelephoneNumber(const std::string& text) {
  // Ten digits or more (ASCII or full-width), with hyphens allowed between them.
  int digits = 0;
  for (char16_t c : base::text::toUtf16(text)) {
    if ((c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９')) {
      if (++digits >= 10) return true;
    } else if (c != u'-' && c != u'－' && c != u'ー') {
      digits = 0;
    }
  }
  return false;
}

}  // namespace

// ---- State -------------------------------------------------------------------------

void TrafficState::seed() {
  // The caller must already hold mutex_; locking it here would deadlock, as std::mutex is not
  // recursive. The flag makes the built-in data appear once, so times count from the first call
  // that needed them.
  if (seeded_) return;
  seeded_ = true;
  // A single reading of the clock keeps the distances between all built-in times exact.
  const base::Date now = base::Date::now();
  const auto ago = [now](double minutes) { return now.addingSeconds(-minutes * 60); };
  const auto ms = [](base::Date d) { return static_cast<std::int64_t>(std::llround(d.secondsSince1970() * 1000)); };
  const std::string avatar = kAvatarPath;
  // Listed from oldest to newest, so the ids made below rise with time. The first is 26 hours old
  // and thus dates from an earlier day; the others are between 180 and 12 minutes old.
  const std::vector<TrafficReport> morning = {
      {"00001002", reportText("中央線快速", "東京方面", "新宿", "圧迫される", "遅延(30分～)", "", "00001002"), "",
       "通勤さん", "tokyo_commuter", avatar, ms(ago(26 * 60)), 1},
      {"00001001", reportText("山手線", "外回り", "東京", "座れる", "平常運転", "", "00001001"), "", "ベロラ公式",
       "velora_official", kVerifiedIcon, ms(ago(180)), 12},
      {"00001001", reportText("山手線", "内回り", "新宿", "座れない", "遅延(～10分)", "信号確認で少し遅れています", "00001001"),
       "", "通勤さん", "tokyo_commuter", avatar, ms(ago(45)), 5},
      {"00005001", reportText("京急本線", "品川方面", "京急蒲田", "混んでいる", "遅延(～10分)", "強風で徐行運転中", "00005001"),
       "", kGuest, "", kOtherIcon, ms(ago(25)), 2},
      {"00001002", reportText("中央線快速", "高尾方面", "三鷹", "乗れない", "運転見合わせ", "人身事故の影響で止まっています", "00001002"),
       "", kGuest, "", kOtherIcon, ms(ago(20)), 8},
      {"00001001", reportText("山手線", "外回り", "渋谷", "混んでいる", "平常運転", "ホームに人があふれています", "00001001"), "",
       kGuest, "", kOtherIcon, ms(ago(12)), 3},
  };
  // Copied because the list is const; the copy can then be moved into reports_. The six reports
  // get the ids "1" to "6".
  for (auto r : morning) {
    r.statusId = std::to_string(nextId_++);
    reports_.push_back(std::move(r));
  }

  base::Value info = base::Value::array();
  // A line with several notices carries arrays whose entries belong together by index: the
  // suspension 50 minutes ago, then the delay 15 minutes ago. The second line, with one notice,
  // carries plain strings instead.
  info.append(base::Value::dictionary(
      {{"LINE_ID", "00001002"},
       {"COMPANY", "1"},
       {"TIME", base::Value::array({clock(ago(50)), clock(ago(15))})},
       {"STATUS", base::Value::array({"運転見合わせ", "遅延"})},
       {"TEXT", base::Value::array({"中央線快速電車は、三鷹駅での人身事故の影響で、東京～高尾駅間の上下線で運転を見合わせています。",
                                    "中央線快速電車は、三鷹駅での人身事故の影響で、上下線に遅れが出ています。"})}}));
  info.append(base::Value::dictionary({{"LINE_ID", "00005001"},
                                       {"COMPANY", "5"},
                                       {"TIME", clock(ago(30))},
                                       {"STATUS", "遅延"},
                                       {"TEXT", "京急本線は、強風の影響で、一部列車に遅れが出ています。"}}));
  if (statusOverride_.empty()) {
    statusOverride_ =
        base::json::write(base::Value::dictionary({{"STATUS", "0"}, {"TIME", clock(now)}, {"INFO", std::move(info)}}));
  }
}

void TrafficState::setStatusDocument(std::string json) {
  std::lock_guard<std::mutex> lock(mutex_);
  seed();
  statusOverride_ = std::move(json);
}

void TrafficState::clearReports() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Seeding has to come before clearing, or the next call would bring the built-in reports back.
  // nextId_ is not reset, so ids already given out are not made again.
  seed();
  reports_.clear();
}

std::string TrafficState::addReport(TrafficReport report) {
  std::lock_guard<std::mutex> lock(mutex_);
  seed();
  // A report that brings its own id keeps it and uses up no number.
  if (report.statusId.empty()) report.statusId = std::to_string(nextId_++);
  // Copied out first, since the report is moved from on the next step.
  std::string id = report.statusId;
  reports_.push_back(std::move(report));
  return id;
}

// Returns copies, so the caller can use them after the lock is released. Walking backwards before
// a stable sort puts the later added of two reports with the same millisecond first.
std::vector<TrafficReport> TrafficState::reports(const std::string& lineId) {
  std::lock_guard<std::mutex> lock(mutex_);
  seed();
  std::vector<TrafficReport> out;
  for (auto it = reports_.rbegin(); it != reports_.rend(); ++it) {
    if (it->lineId == lineId) out.push_back(*it);
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.createdAtMs > b.createdAtMs; });
  return out;
}

// Holds only what came in through post, so built-in reports and those given to addReport don't
// appear and no seeding is needed.
std::vector<std::string> TrafficState::receivedMessages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

std::string TrafficState::statusDocument() {
  std::lock_guard<std::mutex> lock(mutex_);
  seed();
  return statusOverride_;
}

// Counts reports of any age, with lines in the order they first occur in reports_. The built-in
// data give 00001002 two, 00001001 three and 00005001 one; the counts are written as strings.
std::string TrafficState::countsDocument() {
  std::lock_guard<std::mutex> lock(mutex_);
  seed();
  std::vector<std::pair<std::string, int>> counts;
  for (const auto& r : reports_) {
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == r.lineId; });
    if (it == counts.end()) {
      counts.emplace_back(r.lineId, 1);
    } else {
      ++it->second;
    }
  }
  base::Value result = base::Value::array();
  for (const auto& [lineId, count] : counts) {
    result.append(base::Value::dictionary({{"lineId", lineId}, {"count", std::to_string(count)}}));
  }
  return base::json::write(base::Value::dictionary({{"result", std::move(result)}}));
}

std::string TrafficState::listDocument(const std::string& lineId, std::size_t limit, const std::string& host) {
  base::Value tweets = base::Value::array();
  // reports takes the mutex itself, so this method must not hold it. The loop runs on a copy,
  // which later posts and likes don't change.
  for (const auto& r : reports(lineId)) {
    // The newest come first, so the limit cuts off the oldest.
    if (tweets.size() >= limit) break;
    // A picture of this gateway is named by its full address.
    const bool local = r.profileImageUrl == kAvatarPath;
    tweets.append(base::Value::dictionary({{"message", r.message},
                                           {"statusId", r.statusId},
                                           {"userScreenName", r.userScreenName},
                                           {"userName", r.userName},
                                           {"createdAt", r.createdAtMs},
                                           {"profileImageUrlHttps", local ? "http://" + host + r.profileImageUrl : r.profileImageUrl},
                                           {"like", r.like}}));
  }
  return base::json::write(base::Value::dictionary({{"tweets", std::move(tweets)}}));
}

// Raises the count of the first report with this id; false means there is none, which the route
// answers with "0".
bool TrafficState::like(const std::string& statusId) {
  std::lock_guard<std::mutex> lock(mutex_);
  seed();
  for (auto& r : reports_) {
    if (r.statusId == statusId) {
      ++r.like;
      return true;
    }
  }
  return false;
}

// The text is logged before any check, so receivedMessages shows refused ones too. The form is
// checked before the content: a text without a line id gives "2" even if its comment would be
// refused.
std::string TrafficState::post(const std::string& message, const std::string& userName,
                               const std::string& profileImageUrl) {
  {
    // The inner block releases the lock before addReport takes it again.
    std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(message);
  }
  const auto lineId = lineIdOf(message);
  if (!lineId) return "2";
  if (isRefused(message)) return "10";
  TrafficReport report;
  report.lineId = *lineId;
  report.message = message;
  // Without a name the report is a guest's: it gets the guest label and the general icon, and a
  // picture sent along is ignored.
  report.userScreenName = userName.empty() ? kGuest : userName;
  report.userName = userName;
  report.profileImageUrl = userName.empty() ? kOtherIcon : profileImageUrl;
  report.createdAtMs = static_cast<std::int64_t>(std::llround(base::Date::now().secondsSince1970() * 1000));
  addReport(std::move(report));
  return "1";
}

std::optional<std::string> TrafficState::lineIdOf(const std::string& message) {
  const auto words = base::text::split(message, ' ');
  const std::string& last = words.back();
  // Ten characters are "#e" plus an eight-character id, so "#e00001001" yields "00001001". The id
  // is not compared with any list of lines.
  if (words.size() < 6 || last.rfind("#e", 0) != 0 || last.size() != 10) return std::nullopt;
  return last.substr(2);
}

bool TrafficState::isRefused(const std::string& message) {
  // Only the comment is examined, because the report's own link stands in the tail and must not
  // count as an address.
  const std::string comment = commentOf(message);
  for (const char* address : {"http://", "https://", "www."}) {
    if (comment.find(address) != std::string::npos) return true;
  }
  for (const char* word : kAbusiveWords) {
    if (comment.find(word) != std::string::npos) return true;
  }
  return hasTelephoneNumber(comment);
}

// ---- Routes ------------------------------------------------------------------------

namespace {

// A pinned reply of the fixtures folder given to the gateway, when it holds one.
std::optional<std::string> fixture(const LocalGateway& gateway, const std::string& fc) {
  const std::string dir = gateway.settings().fixturesDir;
  // An empty folder name would turn the path into one at the root, such as "/1000.json".
  if (dir.empty()) return std::nullopt;
  return base::files::read(dir + "/" + fc + ".json");
}

// The name the client used, so that addresses in a reply work for it; without a Host header, the
// loopback address and this gateway's port.
std::string hostOf(const Request& request, const LocalGateway& gateway) {
  const std::string host = request.header("Host");
  return host.empty() ? "127.0.0.1:" + std::to_string(gateway.port()) : host;
}

std::string statusReply(const std::string& status) {
  return base::json::write(base::Value::dictionary({{"status", status}}));
}

// A round picture: a blue disc with a white head and shoulders.
std::string avatarPng() {
  constexpr int kSize = 96;
  return rgbPng(kSize, kSize, [](int x, int y) -> std::array<unsigned char, 3> {
    // Adding 0.5 measures from pixel centres, so columns 0 and 95 lie at -47.5 and 47.5 and the
    // picture is symmetric.
    const double cx = x - kSize / 2.0 + 0.5, cy = y - kSize / 2.0 + 0.5;
    const bool head = std::hypot(cx, cy + 12) < 16;
    // The circle is centred 38 below the middle, so its top is at 8 and the lower edge of the
    // picture cuts it off, leaving shoulders. The head ends at 4, which leaves a narrow gap
    // between them.
    const bool body = std::hypot(cx, cy - 38) < 30;
    if (head || body) return {255, 255, 255};
    return {0, 107, 223};
  });
}

}  // namespace

// The local helper registers each function with the fixture check in front. A pinned "1102"
// therefore adds no like, and a pinned "1103" logs and stores no text.
void addTrafficRoutes(LocalGateway& gateway) {
  const auto function = [&gateway](const char* fc, std::function<std::string(const Request&, LocalGateway&)> answer) {
    // Copied into a string the handler owns, since the handler is called long after this function
    // has returned.
    const std::string code = fc;
    gateway.onFunction(code, [code, answer](const Request& request, LocalGateway& g) {
      if (auto pinned = fixture(g, code)) return Response::json(*pinned);
      return Response::json(answer(request, g));
    });
  };
  function("1000", [](const Request&, LocalGateway& g) { return g.traffic().statusDocument(); });
  function("1101", [](const Request&, LocalGateway& g) { return g.traffic().countsDocument(); });
  function("1100", [](const Request& r, LocalGateway& g) {
    const std::int64_t limit = base::leadingInteger(r.param("limit"));
    // A limit of zero or less means ten reports.
    return g.traffic().listDocument(r.param("lineCode"), limit > 0 ? static_cast<std::size_t>(limit) : 10,
                                    hostOf(r, g));
  });
  function("1102", [](const Request& r, LocalGateway& g) {
    return statusReply(g.traffic().like(r.param("statusId")) ? "1" : "0");
  });
  function("1103", [](const Request& r, LocalGateway& g) {
    return statusReply(g.traffic().post(r.param("message"), r.param("userName"), r.param("profileImageUrl")));
  });
  gateway.addRoute("GET", kAvatarPath, [](const Request&) {
    Response r;
    r.contentType = "image/png";
    r.body = avatarPng();
    return r;
  });
}

}  // namespace gateway

// Any bytes as a reply of the service-status tab and of the reports, read
// by their typed readers: the service status ("1000") into the status the
// tab shows, the report counts ("1101"), a line's reports ("1100"), the
// outcome of a posted report ("1103") and the social service's answer about
// the chosen account. Nothing crashes; a status document is kept only with
// STATUS "0"; every line reads a status text, and a line the document does
// not name reads "運行情報なし"; a report count is a whole number, never
// negative; a report shown names its line, a line id it holds is 8 units, its
// like count is never negative and can take one more like; only status "1"
// posts; a picture address is never empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "Base/Files.h"
#include "Base/Json.h"
#include "Base/RunLoop.h"
#include "Base/Text.h"
#include "BuildPaths.h"
#include "Traffic/VTReportCellData.h"
#include "Traffic/VTReportListDocument.h"
#include "Traffic/VTReportPostRequest.h"
#include "Traffic/VTServiceStatusDocument.h"
#include "Traffic/VTSocialAccountReply.h"
#include "Traffic/VTTrafficData.h"

namespace {

// A home of its own with the shipped station database installed (reports
// are shown only for lines it knows), on a fixed clock.
void setUp() {
  static const bool done = [] {
    useFuzzFolderAsHome();
    const std::string support = base::Paths::applicationSupport();
    if (!base::files::createDirectory(support) ||
        !base::files::copy(std::string(build::kBuildResourceDir) + "/localdata.db",
                           base::Paths::join(support, "localdata.db"))) {
      std::abort();
    }
    base::useVirtualClock(base::Date(1748822400));  // 2025-06-02 09:00 JST
    return true;
  }();
  (void)done;
}

bool isCount(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

void readStatus(const std::string& body) {
  VTTrafficData& data = VTTrafficData::sharedManager();
  data.clearData();
  base::Value document = VTServiceStatusDocument::read(body);
  if (document.isAbsent()) return;
  check(document[VTTrafficData::kStatus].text() == "0", "a kept status document has STATUS 0");
  data.setTrafficData(std::move(document));
  data.setAttentionDataMap();
  (void)data.getUpdateTime();
  for (const auto& entry : data.trafficResponseData()[VTTrafficData::kInfo].items()) {
    const std::string lineId = entry[VTTrafficData::kLineId].text();
    check(!data.statusText(lineId).empty(), "a line has a status text");
    (void)VTTrafficData::entryStatusText(entry);
  }
  check(data.statusText("no such line") == VTTrafficData::kNoInformation, "an unnamed line has no information");
}

void readCounts(const base::Value& reply) {
  VTTrafficData& data = VTTrafficData::sharedManager();
  data.setReportCounts(reply);
  check(data.reportCounts().has_value(), "a count reply sets the counts");
  for (const auto& [lineId, count] : *data.reportCounts()) {
    check(isCount(count), "a report count is a whole number, never negative");
  }
}

void readReports(const std::string& body) {
  const VTReportListDocument::Records records = VTReportListDocument::read(body);
  check(records.usable.size() <= records.items, "no more reports than items");
  for (const auto& record : records.usable) {
    check(record != nullptr, "a usable report is a record");
    check(!record->getLineName().empty(), "a report names its line");
    // A short report (five words or fewer) has no line id; a longer one's is 8 units.
    check(!record->getLineId() || base::text::utf16Length(*record->getLineId()) == VTReportCellData::kLineIdLength,
          "a report's line id is 8 units");
    const std::int64_t likes = record->getLikeCount();
    check(likes >= 0, "a like count is never negative");
    record->addLike();
    check(record->getLikeCount() >= likes && record->getIsLike(), "a like adds to the count");
    if (auto comment = record->getComment()) check(base::text::utf16Length(*comment) >= 2, "a comment has words");
    (void)record->getTweetDate();
    (void)record->getCongestionStatusImageName();
    (void)record->getTrafficStatusCellImage();
    (void)record->getTrafficStatusColor();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  setUp();
  const std::string body(reinterpret_cast<const char*>(data), size);
  readStatus(body);
  readCounts(base::json::parse(body));
  readReports(body);
  const VTReportPostRequest::Outcome outcome = VTReportPostRequest::read(body);
  check(outcome != VTReportPostRequest::Outcome::Accepted || base::json::parse(body)["status"].text() == "1",
        "only status 1 posts");
  const auto picture = VTSocialAccountReply::profileImageUrl(200, body);
  check(!picture || !picture->empty(), "a picture address is not empty");
  check(!VTSocialAccountReply::profileImageUrl(401, body), "a refused answer has no picture");
  return 0;
}

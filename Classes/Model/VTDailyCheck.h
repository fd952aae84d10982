// The two gateway requests that keep localdata.db current: the daily check
// (function "2000": the data revision and the newest notice date) and the
// database archive download (function "2010": a zip holding localdata.db).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Base/Value.h"

struct VTDailyCheck {
  static constexpr const char* kIdentifier = "2000";
  // The reply field that carries the date of the newest notice (an integer,
  // or a text holding one). The local gateway writes the same name.
  static constexpr const char* kNoticeDateKey = "notice_date";
  static constexpr const char* kRevisionKey = "revision";
  static constexpr const char* kDownloadURLKey = "download_url";

  // {FC: "2000", PTFM: "0"}.
  static base::Value parameters();

  // What a reply says. Anything that is not a JSON object reads as a reply
  // with no fields; fields of the wrong kind read as absent.
  struct Reply {
    bool isObject = false;
    std::optional<std::string> revision;     // a non-empty text (or a number's text)
    std::optional<std::string> downloadURL;  // a non-empty text
    base::Value noticeDate;                  // an integer or a text; absent otherwise
  };
  static Reply parse(std::string_view body);
};

struct VTDatabaseArchiveRequest {
  static constexpr const char* kIdentifier = "2010";
  // {FC: "2010"}.
  static base::Value parameters();
};

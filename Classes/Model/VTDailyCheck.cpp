/*
 * Builds the parameters of two gateway requests and reads the daily check's reply field by field,
 * so one bad field does not spoil the others.
 */
#include "Model/VTDailyCheck.h"

#include "Base/Json.h"

base::Value VTDailyCheck::parameters() { return base::Value::dictionary({{"FC", "2000"}, {"PTFM", "0"}}); }

base::Value VTDatabaseArchiveRequest::parameters() { return base::Value::dictionary({{"FC", "2010"}}); }

VTDailyCheck::Reply VTDailyCheck::parse(std::string_view body) {
  Reply reply;
  base::Value doc = base::json::parse(body);
  if (!doc.isDictionary()) return reply;
  reply.isObject = true;

  const base::Value& revision = doc[kRevisionKey];
  // A revision sent as the number 12 is kept as a text, like one sent in quotes.
  if (revision.isString() || revision.isInteger() || revision.isReal()) {
    std::string text = revision.text();
    if (!text.empty()) reply.revision = std::move(text);
  }
  const base::Value& url = doc[kDownloadURLKey];
  if (url.isString() && !url.string().empty()) reply.downloadURL = url.string();

  const base::Value& notice = doc[kNoticeDateKey];
  // An integer 0 is kept, an empty text is not.
  if (notice.isInteger() || (notice.isString() && !notice.string().empty())) reply.noticeDate = notice.clone();
  return reply;
}

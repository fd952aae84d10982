// Any bytes as the reply to a report of the feedback form ("5000"), read as
// the form reads it (VTFeedbackRequest::isAccepted): nothing crashes, and
// the form says "報告を送信しました。" only for a reply that says so. The
// bytes are also tried as the value of "errorCode" (accepted only when they
// are empty) and beside an accepted answer in an object (which stays
// accepted: other members change nothing), and as an array (never accepted).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "Base/Json.h"
#include "Base/Value.h"
#include "Personal/VTFeedbackRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const bool accepted = VTFeedbackRequest::isAccepted(bytes);
  if (accepted) {
    const base::Value reply = base::json::parse(bytes);
    check(reply.isDictionary(), "an accepted reply is an object");
    check(reply["errorCode"].isString() && reply["errorCode"].string().empty(), "an accepted reply has no error");
  }

  const std::string code = base::json::write(base::Value(bytes));
  const bool isText = !base::json::parse(code).isAbsent();
  if (isText) {
    check(VTFeedbackRequest::isAccepted("{\"errorCode\":" + code + "}") == bytes.empty(),
          "an error code refuses the report, an empty one accepts it");
    check(VTFeedbackRequest::isAccepted("{\"message\":" + code + ",\"errorCode\":\"\"}"),
          "other members of an accepted reply change nothing");
  }
  check(!VTFeedbackRequest::isAccepted("[" + bytes + "]"), "an array is no answer");
  check(!VTFeedbackRequest::isAccepted("{\"errorCode\":[" + bytes + "]}"), "an error code is a text");
  return 0;
}

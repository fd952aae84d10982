/*
 * Turns one train node of a station timetable into the strings shown and sent for it. Hour and
 * minute are read as integers and formatted here, while hourText keeps the node's own text. The
 * subject and body are joined from these pieces, and both write the time through messageTime so
 * that they agree. No state is kept; the functions read the node they are given.
 */
#include "Timetable/VTDepartureMessageBody.h"

#include <cstdio>
#include <optional>

#include "Model/VTRouteDocument.h"
#include "Timetable/VTStationTimetableDocument.h"

namespace {

using Doc = VTRouteDocument;

// The train's own destination, nothing when absent or the two blanks of "none".
std::optional<std::string> ownDestination(const base::Value& train) {
  const base::Value& node = train["stationTo"]["stationName"];
  // The comparison is exact: a name of one blank or three blanks would count as a destination.
  if (!Doc::hasText(node) || Doc::text(node) == "  ") return std::nullopt;
  return Doc::text(node);
}

// The pattern must take exactly two ints. For 7 and 5, "%d:%02d" gives "7:05" and "%02d:%02d"
// gives "07:05"; text beyond the buffer is cut by snprintf.
std::string formatTime(const char* pattern, int hour, int minute) {
  char text[32];
  std::snprintf(text, sizeof text, pattern, hour, minute);
  return text;
}

}  // namespace

int VTTimetableDeparture::hour(const base::Value& train) {
  return static_cast<int>(Doc::integer(train["stationTo"]["time"]["hour"]));
}
int VTTimetableDeparture::minute(const base::Value& train) {
  return static_cast<int>(Doc::integer(train["stationTo"]["time"]["min"]));
}
bool VTTimetableDeparture::isServiceDayTime(const base::Value& train) {
  const base::Value& time = train["stationTo"]["time"];
  return VTServiceDay::isTime(Doc::integer(time["hour"]), Doc::integer(time["min"]));
}
std::string VTTimetableDeparture::hourText(const base::Value& train) {
  return Doc::text(train["stationTo"]["time"]["hour"]);
}
// Only the minute is padded. The hour is the node's text unchanged, so "7" and 5 give "7:05", and
// an hour written "07" stays "07".
std::string VTTimetableDeparture::wheelTime(const base::Value& train) {
  char minutes[16];
  std::snprintf(minutes, sizeof minutes, ":%02d", minute(train));
  return hourText(train) + minutes;
}
std::string VTTimetableDeparture::twoDigitTime(const base::Value& train) {
  return formatTime("%02d:%02d", hour(train), minute(train));
}
std::string VTTimetableDeparture::messageTime(const base::Value& train) {
  return formatTime("%d:%02d", hour(train), minute(train));
}
std::string VTTimetableDeparture::kind(const base::Value& train) { return Doc::text(train["kind"]); }
std::string VTTimetableDeparture::timetableKey(const base::Value& train) {
  return Doc::text(train["trainTimetableKey"]);
}
// Passing false selects the train branch of destinationText, the one that falls back to the
// direction's name.
std::string VTTimetableDeparture::boundFor(const base::Value& train, const base::Value& timetableInfo) {
  return VTStationTimetableDocument::boundForLabel(
      VTStationTimetableDocument::destinationText(train, timetableInfo, false));
}

// The newline belongs to the returned line, so a train without a destination leaves no blank line
// in the body.
std::string VTTimetableDeparture::boundForLine(const base::Value& train) {
  const auto own = ownDestination(train);
  return own ? VTStationTimetableDocument::boundForLabel(*own) + "\n" : "";
}

std::string VTDepartureMessageBody::subject(const base::Value& train) {
  return "時刻表[" + VTTimetableDeparture::messageTime(train) + "発]";
}

std::string VTDepartureMessageBody::body(const base::Value& train, const std::string& stationName,
                                         const std::string& lineName, const std::string& directionName,
                                         const std::string& dayLabel, const std::string& revisionLine) {
  // Carries its own newline for the same reason as boundForLine. The other parts have theirs added
  // unconditionally, so an empty kind still takes up a line.
  const std::string firstTrain = VTStationTimetableDocument::isFirstTrain(train) ? stationName + "始発\n" : "";
  return stationName + " [" + lineName + "]\n" + directionName + "\n" + dayLabel + "\n" + firstTrain +
         VTTimetableDeparture::messageTime(train) + "発\n" + VTTimetableDeparture::kind(train) + "\n" +
         VTTimetableDeparture::boundForLine(train) + revisionLine + "\n";
}

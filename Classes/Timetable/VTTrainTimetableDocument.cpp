/*
 * Builds the request for one train's or one bus's timetable and interprets the reply, keeping no
 * state of its own. checkReply parses the body into a value owned by the caller, and the reading
 * functions return references and pointers into it, so it must outlive them unchanged. Train and
 * bus replies store the same facts in different places, which the form argument settles. On top of
 * this plain reading sit the derived results: merged rows, the row to highlight, the coupling
 * marks and the information text.
 */
#include "Timetable/VTTrainTimetableDocument.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "Base/Json.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDoc.h"
#include "Model/VTTrainDocManager.h"

namespace {

using Doc = VTRouteDocument;
using Form = VTTrainTimetableDocument::Form;

// A value given by the form: an attribute of a train node, a child node's
// text of a bus node.
const base::Value& formValue(const base::Value& node, const char* name, Form form) {
  return form == Form::Train ? Doc::attr(node, name) : node[name][Doc::kText];
}

// Takes an entry of arrivalDepartureTime; hour and minute sit one level deeper, in its inner time
// node.
VTTrainTimetableDocument::Time timeOf(const base::Value& time) {
  return VTTrainTimetableDocument::Time{static_cast<int>(Doc::integer(time["time"]["hour"])),
                                        static_cast<int>(Doc::integer(time["time"]["min"]))};
}

}  // namespace

// ---- The request ------------------------------------------------------------------------------------

base::Value VTTrainTimetableDocument::makeEngineParameter(const base::Value* given, Form form) {
  // Works on a clone, so the caller's params stay as they were.
  base::Value params = given && given->isDictionary() ? given->clone() : base::Value::dictionary();
  auto setDefault = [&params](const char* key, const char* value) {
    // Tests presence, not content: an empty string given by the caller counts as given and is
    // kept.
    if (!params[key].isPresent()) params.set(key, value);
  };
  // Fixed values overwrite what the caller sent, defaults just fill gaps. For a train, FC "1" and
  // DW "2" come out as FC "315" and DW "2". Keys named in neither list pass through unchanged.
  if (form == Form::Train) {
    for (const auto& [key, value] : {std::pair{"FC", "315"}, {"V", "180"}, {"NF", "0"}, {"PN", "-1"}, {"CHAR", "2"},
                                     {"AN", "-1"}, {"FA", "0"}, {"TR", "1"}, {"PC", "0"}, {"SN", "0"}}) {
      params.set(key, value);
    }
    for (const auto& [key, value] : {std::pair{"TM", "-1"}, {"SF", ""}, {"D", "1"}, {"DW", "1"}, {"TX", "0"}}) {
      setDefault(key, value);
    }
  } else {
    params.set("FC", "515");
    params.set("TR", "0");
    for (const auto& [key, value] : {std::pair{"SF", ""}, {"DW", "1"}, {"TX", "0"}}) setDefault(key, value);
  }
  return params;
}

VTTrainTimetableDocument::ReplyCheck VTTrainTimetableDocument::checkReply(const std::string& body, base::Value& result) {
  result = base::json::parse(body);
  // Anything but a dictionary becomes an empty one. The status checks then read a dictionary, and
  // the later empty() tests recognise that there is no timetable.
  if (!result.isDictionary()) result = base::Value::dictionary();
  if (Doc::isRefused(result)) return {ReplyCheck::Outcome::Refused, kRefusedMessage, kRefusedSeconds};
  if (Doc::isSuccess(result)) return {ReplyCheck::Outcome::Success, std::nullopt, 0};
  // A reply that is not ours (not JSON, no status) still tells the table's
  // own text: the user never sees an empty toast.
  return {ReplyCheck::Outcome::Failed,
          VTTrainDocManager::errorMessageForDocument(VTTrainDocManager::ErrorTable::OntTrainTimetable, result),
          kErrorSeconds};
}

// ---- Reading -----------------------------------------------------------------------------------------

const base::Value& VTTrainTimetableDocument::lineTimetable(const base::Value& document) {
  return Doc::trainDoc(document)["lineTimetable"];
}

const base::Value& VTTrainTimetableDocument::lineInfoList(const base::Value& document) {
  return lineTimetable(document)["timetableLineInfoList"];
}

std::vector<const base::Value*> VTTrainTimetableDocument::columns(const base::Value& document) {
  // The pointers lead into document and dangle once it is reassigned or destroyed.
  return Doc::nodes(lineTimetable(document)["timetableTrainDataList"]["timetableTrainData"]);
}

std::vector<const base::Value*> VTTrainTimetableDocument::columnStops(const base::Value& column) {
  return Doc::nodes(column["timetableTrainStationInfo"]);
}

std::int64_t VTTrainTimetableDocument::rowNumber(const base::Value& stop, Form form) {
  return formValue(stop, "groupId", form).intValue();
}

// checkSelectGroupId compares this text with std::to_string of the number, so a match needs the
// plain decimal form: "7", not "07".
std::string VTTrainTimetableDocument::rowNumberText(const base::Value& stop, Form form) {
  return formValue(stop, "groupId", form).text();
}

std::string VTTrainTimetableDocument::stopName(const base::Value& stop, Form form) {
  return Doc::text(stop["station"][form == Form::Train ? "stationName" : "name"]);
}

std::string VTTrainTimetableDocument::type(const base::Value& node, Form form) {
  return formValue(node, "type", form).text();
}

std::string VTTrainTimetableDocument::Time::text() const {
  char out[32];
  // Pads to two digits, so 7 and 5 give "07:05"; an hour such as 25 is printed as it is. Two ints
  // take at most 11 characters apiece, which with the colon and the terminator makes 24 of the 32
  // bytes.
  std::snprintf(out, sizeof out, "%02d:%02d", hour, minute);
  return out;
}

// Reads trains, hence the fixed form. Arrival and departure entries may come in either order, and
// a later entry of the same kind replaces an earlier one. The platform can come from any entry,
// the last one with text winning.
VTTrainTimetableDocument::StopTimes VTTrainTimetableDocument::stopTimes(const base::Value& stop) {
  StopTimes times;
  for (const base::Value* time : Doc::nodes(stop["arrivalDepartureTime"])) {
    const std::string kind = type(*time, Form::Train);
    if (kind == "arrival") times.arrival = timeOf(*time);
    if (kind == "departure") times.departure = timeOf(*time);
    if (Doc::hasText((*time)["platformNumber"])) times.platform = Doc::text((*time)["platformNumber"]);
  }
  return times;
}

std::optional<VTTrainTimetableDocument::Time> VTTrainTimetableDocument::firstBusTime(const base::Value& stop) {
  for (const base::Value* time : Doc::nodes(stop["arrivalDepartureTime"])) {
    const std::string kind = type(*time, Form::Bus);
    // The first entry of either kind in reply order wins: arrival 10:02 followed by departure
    // 10:03 gives 10:02.
    if (kind == "arrival" || kind == "departure") return timeOf(*time);
  }
  return std::nullopt;
}

std::vector<const base::Value*> VTTrainTimetableDocument::stopRows(const base::Value& lineInfoList, Form form) {
  std::vector<const base::Value*> rows;
  for (const base::Value* section : Doc::nodes(lineInfoList["timetableLineInfo"])) {
    for (const base::Value* stop : Doc::nodes((*section)["timetableStationInfoList"]["timetableStationInfo"])) {
      // Where one section ends and the next begins, the shared stop appears twice. Sections with
      // groups 0, 1, 2 and 2, 3 give the rows 0, 1, 2, 3. The comparison is with the row before,
      // so an id that returns after a different one gets a row again.
      if (!rows.empty() && rowNumber(*rows.back(), form) == rowNumber(*stop, form)) continue;
      rows.push_back(stop);
    }
  }
  return rows;
}

std::int64_t VTTrainTimetableDocument::checkSelectGroupId(const base::Value& document, const base::Value* selectStation,
                                                          Form form) {
  // -1 means that no row is selected; 0 cannot serve for that, being a real group.
  if (!document.isDictionary() || document.empty()) return -1;
  if (!selectStation || !selectStation->isDictionary()) return -1;
  const base::Value& chosen = (*selectStation)["stationTo"]["time"];
  const std::int64_t hour = Doc::integer(chosen["hour"]);
  const std::int64_t minute = Doc::integer(chosen["min"]);

  // A bus passes the stop asked for only where a run of its row begins
  // with that stop's code.
  std::set<std::string> candidates;
  if (form == Form::Bus) {
    const std::string asked = Doc::text(Doc::trainDoc(document)["condition"]["stationFrom"]["code"]);
    for (const base::Value* section : Doc::nodes(lineInfoList(document)["timetableLineInfo"])) {
      // Starts over per section, so a section's first stop begins a run even if the previous
      // section ended on the same row.
      const base::Value* before = nullptr;
      for (const base::Value* stop : Doc::nodes((*section)["timetableStationInfoList"]["timetableStationInfo"])) {
        // If row 3 lists the codes X and Y in succession, the run begins with X: asking for X
        // makes 3 a candidate, asking for Y does not.
        const bool beginsRun = !before || rowNumber(*before, form) != rowNumber(*stop, form);
        if (beginsRun && Doc::text((*stop)["station"]["code"]) == asked) {
          candidates.insert(std::to_string(rowNumber(*stop, form)));
        }
        before = stop;
      }
    }
  }
  for (const base::Value* column : columns(document)) {
    for (const base::Value* stop : columnStops(*column)) {
      // With no candidates a bus skips its stops altogether and the answer is -1. A train is
      // matched by time alone.
      if (form == Form::Bus && !candidates.contains(rowNumberText(*stop, form))) continue;
      for (const base::Value* time : Doc::nodes((*stop)["arrivalDepartureTime"])) {
        // Arrivals are passed over, so a stop with just an arrival cannot be selected. The first
        // departure with the chosen hour and minute ends the search, in column order and then stop
        // order.
        if (type(*time, form) != "departure") continue;
        if (Doc::integer((*time)["time"]["hour"]) == hour && Doc::integer((*time)["time"]["min"]) == minute) {
          return rowNumber(*stop, form);
        }
      }
    }
  }
  return -1;
}

// ---- Couplings -----------------------------------------------------------------------------------------

VTTrainTimetableDocument::AnnexationMap VTTrainTimetableDocument::annexationData(
    const base::Value& column, const std::vector<const base::Value*>& rows) {
  // The map is keyed by index into rows, and a later entry replaces an earlier one on the same
  // row.
  AnnexationMap map;
  const auto stops = columnStops(column);
  const std::int64_t last = stops.empty() ? 0 : rowNumber(*stops.back(), Form::Train);
  const std::int64_t n = static_cast<std::int64_t>(rows.size());
  auto rowNamed = [&rows](const std::string& name) -> std::optional<std::int64_t> {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Names must match exactly, and the first row with the name is taken. A station that is not
      // among the rows gives nullopt, which the cases below treat as not shown.
      if (stopName(*rows[i], Form::Train) == name) return static_cast<std::int64_t>(i);
    }
    return std::nullopt;
  };
  // A single node where the reply should hold a list, or the reverse, ends
  // the reading: the marks set so far stand.
  const base::Value& list = column["annexationTrain"];
  if (!list.isArray()) return map;
  for (const base::Value& entry : list.items()) {
    if (!entry.isDictionary()) break;
    const base::Value& key = entry["trainTimetableKey"];
    const base::Value& from = entry["stationFrom"];
    const base::Value& to = entry["stationTo"];
    if (key.isArray() || from.isArray() || to.isArray() || from["stationName"].isArray() ||
        to["stationName"].isArray()) {
      break;
    }
    const std::string k = Doc::text(key);
    const std::string nameA = Doc::text(from["stationName"]);
    const std::string nameB = Doc::text(to["stationName"]);
    const auto a = rowNamed(nameA);
    const auto b = rowNamed(nameB);
    // The key is what openAnnexationController puts into TX. The texts say that cars are coupled
    // at the first station or detached at the second.
    const Annexation coupling{kCoupling, k, nameA + "で車両が連結されます"};
    const Annexation splitting{kSplitting, k, nameB + "で車両が切り離されます"};
    // Coupled from the first row on, so there is no coupling to mark, just the split. With rows 0
    // to 4, a = 0 and b = 3 mark row 3, provided this train runs that far.
    if (a && *a == 0) {
      // Compares a group id with a row index, which relies on group ids numbering the rows from 0.
      if (b && last >= *b) map[*b] = splitting;
    } else if (b && *b == n - 1) {
      // The coupling lasts to the last row, so no split is marked: a = 1 and b = 4 of five rows
      // mark row 1.
      if (a) map[*a] = coupling;
    } else if (b) {
      // Both ends lie inside: a = 1 and b = 3 mark the coupling at 1 and the split at 3. If the
      // first station is not shown, the split is marked alone.
      if (a) map[*a] = coupling;
      map[*b] = splitting;
    }
  }
  return map;
}

// ---- Information ----------------------------------------------------------------------------------------

std::optional<std::string> VTTrainTimetableDocument::informationText(const base::Value& document, Form form) {
  if (!document.isDictionary() || document.empty()) return std::nullopt;
  std::string text;
  if (form == Form::Train) {
    int i = 0;
    for (const base::Value* column : columns(document)) {
      const base::Value& c = *column;
      text += "(" + std::to_string(++i) + ")情報\n";
      // The number is read within the kind: a kind "K" with trainGo 5 gives "K 5号", and trainGo
      // without a kind is left out.
      if (c["kind"].isPresent()) {
        text += Doc::text(c["kind"]);
        text += c["trainGo"].isPresent() ? " " + Doc::text(c["trainGo"]) + "号\n" : "\n";
      }
      if (c["startingStation"].isPresent()) text += Doc::text(c["startingStation"]) + "発\n";
      if (c["boundFor"].isPresent()) text += VTTrainDoc::boundForText(Doc::text(c["boundFor"])) + "\n";
      if (c["changeDate"].isPresent()) text += Doc::text(c["changeDate"]) + "\n";
      for (const base::Value* remark : Doc::nodes(c["trainRemark"])) {
        const std::string remarkType = Doc::attrText(*remark, "type");
        // Remarks of these two types are left out; the others follow in reply order.
        if (remarkType == "rezervecode" || remarkType == "time_change") continue;
        text += Doc::text(*remark) + "\n";
      }
      text += "\n";
    }
    return text;
  }
  // The heading stands even if neither part below adds a line, so a bus reply with content gives a
  // text.
  text = "バス詳細\n\n情報\n";
  // A node of the wrong kind ends the part being read.
  [&] {
    // Each part is a lambda so that a return ends that part alone: lines already added stay, and
    // the signs are still read after a break in the sections.
    const base::Value& sections = lineInfoList(document)["timetableLineInfo"];
    for (const base::Value& section : sections.items()) {
      if (!section.isDictionary()) return;
      const base::Value& companies = section["companyList"]["company"];
      // An absent company list is acceptable and the line name is still added; a single node in
      // place of the list ends the part.
      if (companies.isPresent() && !companies.isArray()) return;
      for (const base::Value& company : companies.items()) {
        if (!company.isDictionary()) return;
        if (company["name"].isPresent()) text += "・" + Doc::text(company["name"]) + "\n";
      }
      if (section["line"]["name"].isPresent()) text += "・" + Doc::text(section["line"]["name"]) + "\n";
    }
  }();
  [&] {
    for (const base::Value* column : columns(document)) {
      const base::Value& signs = (*column)["signList"]["sign"];
      if (signs.isPresent() && !signs.isArray()) return;
      for (const base::Value& sign : signs.items()) {
        if (!sign.isDictionary()) return;
        text += "・" + Doc::text(sign) + "\n";
      }
    }
  }();
  return text;
}

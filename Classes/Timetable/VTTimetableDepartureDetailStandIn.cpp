/*
 * Two screens that share one text page: the train one looks its departure up by index in the
 * timetable and adds the day type, while the bus one is given the departure node itself. Both read
 * their values in loadView, so the setters must come first.
 */
#include "Timetable/VTTimetableDepartureDetailStandIn.h"

#include <cstdio>

#include "Model/VTRouteDocument.h"
#include "View/VTStyle.h"

namespace {
using Doc = VTRouteDocument;

// Only the minute is padded: hour 9 and minute 5 give "9:05".
std::string timeOf(const base::Value& departure) {
  const base::Value& time = departure["stationTo"]["time"];
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(Doc::integer(time["hour"])),
                static_cast<int>(Doc::integer(time["min"])));
  return text;
}

std::shared_ptr<ui::View> page(const std::string& text) {
  auto root = VTStyle::view(ui::Rect(0, 0, 320, 460), ui::Color::white());
  auto label = VTStyle::multilineLabel(ui::Rect(16, 16, 288, 200), VTFont::hiraKaku(14), VTColor::text());
  label->setText(text);
  root->addSubview(label);
  return root;
}
}  // namespace

void VTTimetableDepartureDetailStandIn::loadView() {
  navigationItem().setTitle("発車時刻");
  const auto departures = Doc::nodes(timetable_["timetableDataList"]["timetableData"]);
  // An index outside the list gives an empty time, so the page still appears, with just the suffix
  // and the day type.
  const std::string time = selectIndex_ >= 0 && static_cast<std::size_t>(selectIndex_) < departures.size()
                               ? timeOf(*departures[static_cast<std::size_t>(selectIndex_)])
                               : "";
  setView(page(time + "発\n" + Doc::text(timetable_["timetableInfo"]["weekPattern"])));
}

void VTBusTimetableOneBusStandIn::loadView() {
  navigationItem().setTitle("バス");
  setView(page(timeOf(selectStation_) + "発"));
}

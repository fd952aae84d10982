/*
 * Renders one stored timetable reply as a single block of text and marks its list as the screen to
 * resume. The constructor takes both titles from the kind; loadView() then builds one label and
 * fills it from summary(). That happens just once, so the request and the reply have to be set
 * before the view loads. The resume value is written on appearing and removed as soon as the
 * screen starts to leave.
 */
#include "Timetable/VTTimetableResultListStandIn.h"

#include "Application/VTResumeKey.h"
#include "Common/KeyValueString.h"
#include "Model/VTRouteDocument.h"
#include "View/VTStyle.h"

VTTimetableResultListStandIn::VTTimetableResultListStandIn(const VTTimetableKind& kind) : kind_(kind) {
  setTitle(kind.title);
  navigationItem().setTitle(kind.title);
}

// Bus and train replies name the stop, the line and the direction under different keys, hence the
// two branches. The direction comes from the first day type's entry only.
std::string VTTimetableResultListStandIn::summary() const {
  const base::Value& info = VTRouteDocument::trainDoc(result_)["timetableListInfo"];
  const base::Value& weeks = info["timetableDirectionWeekList"]["timetableDirectionWeek"];
  const base::Value& firstWeek = weeks[std::size_t{0}];
  std::string text;
  if (kind_.isBus) {
    text = VTRouteDocument::text(info["stationFrom"]["name"]) + "\n" + VTRouteDocument::text(info["line"]["name"]) +
           " " + VTRouteDocument::text(firstWeek["direction"]["name"]);
  } else {
    text = VTRouteDocument::text(info["station"]["stationName"]) + "\n" +
           VTRouteDocument::text(info["line"]["lineName"]) + " " + VTRouteDocument::text(firstWeek["directionName"]);
  }
  text += "\n";
  for (const auto& timetable : VTRouteDocument::trainDoc(result_)["timetableList"]["timetable"].items()) {
    const base::Value& departures = timetable["timetableDataList"]["timetableData"];
    // Departures that are not an array count as none, so such a day type reads "0本".
    text += "\n" + VTRouteDocument::text(timetable["timetableInfo"]["weekPattern"]) + ": " +
            std::to_string(departures.isArray() ? departures.size() : 0) + "本";
  }
  text += "\n\n" + keyValueString(params_) + "\n\n保存された時刻表";
  return text;
}

void VTTimetableResultListStandIn::loadView() {
  auto root = VTStyle::view(ui::Rect(0, 0, 320, 460), ui::Color::white());
  label_ = VTStyle::multilineLabel(ui::Rect(16, 16, root->bounds().width() - 32, 400), VTFont::hiraKaku(14),
                                   VTColor::text());
  label_->setLineBreakMode(ui::LineBreakMode::CharWrap);
  label_->setText(summary());
  root->addSubview(label_);
  setView(root);
}

void VTTimetableResultListStandIn::viewDidAppear(bool) { VTResumeKey::write(kind_.resultResumeValue); }

void VTTimetableResultListStandIn::viewWillDisappear(bool) { VTResumeKey::remove(); }

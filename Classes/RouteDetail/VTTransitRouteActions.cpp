// The route page's actions: what its station and line rows' buttons, the
// charge choice and the screens it opens ask of it. Every re-search edits a
// copy of the request of the result screen that shows the page and searches
// again through that screen.
#include <string>

#include "Base/RunLoop.h"
#include "Base/Text.h"
#include "Model/VTLineEntry.h"
#include "Model/VTRouteEntry.h"
#include "Model/VTRouteSearchRequest.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTStationRecord.h"
#include "Model/VTTransitCondition.h"
#include "RouteDetail/VTExitMapViewController.h"
#include "RouteDetail/VTRoutePageActions.h"
#include "RouteDetail/VTRouteTrainTimetableRequest.h"
#include "RouteDetail/VTTransitBoardViewController.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "RouteDetail/VTTransitTrafficViewController.h"
#include "RouteDetail/VTTransitTrainTableViewController.h"
#include "RouteDetail/VTWorkingMapViewController.h"
#include "Services/URLOpener.h"
#include "Traffic/VTReportDirectionViewController.h"
#include "Traffic/VTReportViewController.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"

namespace {

// The station a row stands for: the leg's departure on a departure or
// transfer row, its arrival on the arrival row.
VTStationPoint rowStation(const VTTransitStationCell& cell) {
  const VTLineEntry leg(*cell.line());
  const bool leaves = (cell.cellIdentifier() == VTTransitStationCell::kStyleDeparture) ||
                      (cell.cellIdentifier() == VTTransitStationCell::kStyleTransfer);
  return leaves ? leg.stationFrom() : leg.stationTo();
}

// The station record of a row's station: the local database's, or, for a
// station it does not know, the row's own name and code.
base::Value stationRecord(const VTStationPoint& point) {
  base::Value record = VTSQLiteManager::sharedManager().stationDataForCode(point.codeValue());
  if (record.isDictionary() && !VTStationRecord(record).code().empty() && !VTStationRecord(record).name().empty()) {
    return record;
  }
  return base::Value::dictionary({{VTStationRecord::kName, point.name()}, {VTStationRecord::kCode, point.code()}});
}

std::string fill(std::string pattern, const std::string& first, const std::string& second) {
  const auto a = pattern.find("%@");
  if (a != std::string::npos) pattern.replace(a, 2, first);
  const auto b = pattern.find("%@", a == std::string::npos ? 0 : a + first.size());
  if (b != std::string::npos) pattern.replace(b, 2, second);
  return pattern;
}

}  // namespace

VTTransitRouteResultHost* VTTransitRouteViewController::resultScreen() const {
  return dynamic_cast<VTTransitRouteResultHost*>(parentViewController());
}

void VTTransitRouteViewController::showNotice(const char* message) {
  ui::AlertView::make(kNoticeTitle, message, this, "OK")->show();
}

// ---- Charges --------------------------------------------------------------------------------

void VTTransitRouteViewController::changeChargeIndex(int, base::Value& line) {
  if (base::Value* route = shownRoute()) VTRoutePageActions::recomputeCharges(*route, lineList_, line);
  tableView()->reloadData();
  // The choice is part of the result kept for the next launch: it is written
  // now, not at the next drawing, so that a quit right after it keeps it.
  if (VTTransitRouteResultHost* screen = resultScreen()) screen->saveLastResult();
}

// ---- Station functions ------------------------------------------------------------------------

void VTTransitRouteViewController::pushStationFunctionId(int functionId, VTTransitStationCell& cell) {
  if (!cell.line()) return;
  const VTLineEntry leg(*cell.line());
  switch (functionId) {
    case 0: {  // the one-train timetable of the leg
      const base::Value* route = shownRoute();
      const auto prevNextKey = route ? VTRouteEntry(*route).previousNextTrainKey() : std::nullopt;
      const auto linkKey = leg.timetableLinkKey();
      if (!prevNextKey || !linkKey) {
        showNotice(kNoTrainTableMessage);
        return;
      }
      VTTransitRouteResultHost* screen = resultScreen();
      auto table = std::make_shared<VTTransitTrainTableViewController>();
      table->setParams(VTRouteTrainTimetableRequest::make(screen ? screen->params() : engineParams_, *prevNextKey,
                                                          *linkKey));
      table->setRouteViewController(
          std::static_pointer_cast<VTTransitRouteViewController>(shared_from_this()));
      presentViewController(table, true);
      return;
    }
    case 1: {  // the boarding position
      auto board = std::make_shared<VTTransitBoardViewController>();
      board->setLine(cell.line()->clone());
      board->setTransferPositionInfoLine(cell.transferPositionInfoLine().clone());
      presentViewController(board, true);
      return;
    }
    case 2: {  // the station exit map
      const VTStationPoint station = rowStation(cell);
      auto exits = std::make_shared<VTExitMapViewController>();
      exits->setCoordinate(ui::LocationCoordinate2D(base::Value(station.latitude()).doubleValue(),
                                                    base::Value(station.longitude()).doubleValue()));
      exits->setStationCode(station.code());
      presentViewController(exits, true);
      return;
    }
    case 3:
      offerReroute(cell);
      return;
    case 4: {  // a report about the station
      const base::Value record = stationRecord(rowStation(cell));
      const VTStationRecord station(record);
      if (station.name().empty()) return;
      // The flow's own screen hosts the storyboard's first screen, the
      // directions' stack, whose first step learns the station before it loads.
      auto flow = std::make_shared<VTReportViewController>();
      auto* navigation = dynamic_cast<ui::NavigationController*>(flow->initialViewController());
      auto* direction =
          navigation ? dynamic_cast<VTReportDirectionViewController*>(navigation->topViewController()) : nullptr;
      if (!direction) return;
      direction->setStation(station.name(), true);
      presentViewController(flow, true);
      return;
    }
    default:
      return;
  }
}

void VTTransitRouteViewController::offerReroute(VTTransitStationCell& cell) {
  VTTransitRouteResultHost* screen = resultScreen();
  if (!screen) return;
  const VTTransitCondition searched(screen->stData());
  const bool isReturn = (cell.cellIdentifier() == VTTransitStationCell::kStyleArrival);
  base::Value departure;
  base::Value arrival;
  if (isReturn) {
    departure = searched.arrival().clone();
    arrival = searched.departure().clone();
  } else if ((cell.cellIdentifier() == VTTransitStationCell::kStyleTransfer)) {
    departure = stationRecord(VTLineEntry(*cell.line()).stationFrom());
    arrival = searched.arrival().clone();
  } else {
    departure = searched.departure().clone();
    arrival = searched.arrival().clone();
  }
  // A search needs both ends' codes.
  if (VTStationRecord(departure).code().empty() || VTStationRecord(arrival).code().empty()) return;
  const std::string message = fill(kRerouteMessage, VTStationRecord(departure).name(), VTStationRecord(arrival).name());
  rerouteDictionary_ = VTTransitCondition::make(std::move(departure), std::move(arrival));
  ui::AlertView::make(isReturn ? kReturnTitle : kRerouteTitle, message, this, "閉じる",
                      {kRerouteSetDate, kRerouteNow})
      ->show();
}

void VTTransitRouteViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (alert.title() != kRerouteTitle && alert.title() != kReturnTitle) return;
  if (buttonIndex == 1) rerouteToTopViewController();
  if (buttonIndex == 2) rerouteToNow();
}

void VTTransitRouteViewController::rerouteToTopViewController() {
  if (!rerouteDictionary_.isDictionary()) return;
  if (VTTransitRouteResultHost* screen = resultScreen()) screen->sendTransitStationDictionary(rerouteDictionary_.clone());
}

void VTTransitRouteViewController::rerouteToNow() {
  if (!rerouteDictionary_.isDictionary()) return;
  if (VTTransitRouteResultHost* screen = resultScreen()) screen->rerouteToNow(rerouteDictionary_);
}

// ---- Previous and next train, avoided lines, a chosen train -------------------------------------

void VTTransitRouteViewController::pushStationPrevNextKey(const std::string&, bool isDeparture) {
  const base::Value* route = shownRoute();
  const auto key = route ? VTRouteEntry(*route).previousNextTrainKey() : std::nullopt;
  if (!key) {
    showNotice(kNoPrevNextMessage);
    return;
  }
  VTTransitRouteResultHost* screen = resultScreen();
  if (!screen || !screen->resultView()) return;
  // A picture of the result screen; the overlay lies over the whole window,
  // the tab bar included, and answers reqestPrevNextSearch.
  auto overlay = std::make_shared<VTMovePrevNextView>(*screen->resultView());
  overlay->setDelegate(std::static_pointer_cast<VTTransitRouteViewController>(shared_from_this()));
  overlay->setPrevNextKey(*key);
  overlay->setIsDeparture(isDeparture);
  ui::View* cover = screen->resultView()->window();
  (cover ? cover : screen->resultView())->addSubview(overlay);
  overlay->startAnimation();
}

void VTTransitRouteViewController::reqestPrevNextSearch(int mode, const std::string& prevNextKey) {
  if (VTTransitRouteResultHost* screen = resultScreen()) screen->reqestPrevNextSearch(mode, prevNextKey);
}

void VTTransitRouteViewController::requestBlockLineCode(const std::string& codes) {
  const auto lines = VTRoutePageActions::blockLineCodes(codes);
  if (!lines) return;
  if (VTTransitRouteResultHost* screen = resultScreen()) screen->requestBlockLineCode(*lines);
}

void VTTransitRouteViewController::requestTargetTrain(const std::string& trainKey, const std::string& prevNextKey) {
  if (VTTransitRouteResultHost* screen = resultScreen()) screen->requestTargetTrain(trainKey, prevNextKey);
}

// ---- Line functions ----------------------------------------------------------------------------

void VTTransitRouteViewController::pushLineFunctionId(int functionId, VTTransitLineCell& cell) {
  if (!cell.line()) return;
  const VTLineEntry leg(*cell.line());
  switch (functionId) {
    case VTTransitLineCell::kTraffic: {
      VTTransitRouteResultHost* screen = resultScreen();
      auto traffic = std::make_shared<VTTransitTrafficViewController>();
      if (result_) traffic->setResult(*result_);
      traffic->setLine(*cell.line());
      // A search for one chosen train cannot avoid lines.
      traffic->set_repeatOk(!(screen && screen->params().has(VTRouteSearchRequest::kTrainKey)));
      traffic->setRouteViewController(std::static_pointer_cast<VTTransitRouteViewController>(shared_from_this()));
      presentViewController(traffic, true);
      return;
    }
    case VTTransitLineCell::kWalkMap: {
      auto walk = std::make_shared<VTWorkingMapViewController>();
      walk->setLine(cell.line()->clone());
      presentViewController(walk, true);
      return;
    }
    default:
      if (const auto url = VTRoutePageActions::linePageURL(functionId, *cell.line())) {
        svc::URLOpener::sharedManager().openURL(*url);
      }
      return;
  }
}

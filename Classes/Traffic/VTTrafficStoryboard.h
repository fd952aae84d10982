// The layout files of service status and reports, found by name: the
// storyboard "VTTraffic" (the tab's stack: the top screen, the area, company
// and line pages, the line detail) and the storyboard "VTReport" (the report
// detail and the report flow: station, direction, form and status steps),
// and the nib of the comment editor, which the route result opens too.
// Registered when the app launches, before any screen asks for one.
#pragma once

struct VTTrafficStoryboard {
  static constexpr const char* kName = "VTTraffic";
  // Scenes of "VTTraffic".
  static constexpr const char* kNavigation = "trafficNavigation";  // the first screen: the tab's stack
  static constexpr const char* kTop = "trafficTop";
  static constexpr const char* kAreaPage = "trafficArea";
  static constexpr const char* kCompanyPage = "trafficCompany";
  static constexpr const char* kLinePage = "trafficLine";
  static constexpr const char* kDetail = "trafficDetail";
  // Segues of "VTTraffic" (spelled as the top screen's segue to the lists is).
  static constexpr const char* kToLinesSegue = "ToTrafiicLine";
  static constexpr const char* kToDetailSegue = "ToTrafficDetail";
  static constexpr const char* kLineSegue = "TrafficLine";
  static constexpr const char* kJumpLineSegue = "TrafficJumpLine";

  static constexpr const char* kReportName = "VTReport";
  // Scenes of "VTReport".
  static constexpr const char* kReportDetail = "VTReportDetail";
  static constexpr const char* kSelectStation = "VTReportSelectStation";
  static constexpr const char* kDirection = "VTReportDirection";
  static constexpr const char* kDirectionNavi = "VTReportDirectionNavi";
  static constexpr const char* kReportForm = "VTReportForm";
  static constexpr const char* kSelectStatus = "VTReportSelectStatus";
  // Segues of "VTReport".
  static constexpr const char* kToDirectionSegue = "ToDirection";
  static constexpr const char* kToReportFormSegue = "ToReportForm";
  static constexpr const char* kToSelectStatusSegue = "ToSelectStatus";

  static void registerLayouts();
};

/*
 * Wires the scene names of the two storyboards to controller classes and names the segues that
 * join them. Screens then move on by segue name alone, so a name used in
 * performSegueWithIdentifier() has to be registered here for the scene that performs it.
 */
#include "Traffic/VTTrafficStoryboard.h"

#include "Traffic/VTReportCommentViewController.h"
#include "Traffic/VTReportDetailViewController.h"
#include "Traffic/VTReportDirectionViewController.h"
#include "Traffic/VTReportFormViewController.h"
#include "Traffic/VTReportSelectStationViewController.h"
#include "Traffic/VTReportSelectStatusViewController.h"
#include "Traffic/VTTrafficDetailViewController.h"
#include "Traffic/VTTrafficLineViewController.h"
#include "Traffic/VTTrafficTopViewController.h"
#include "View/VTLayoutRegistry.h"

void VTTrafficStoryboard::registerLayouts() {
  const VTLayoutRegistry traffic(kName);
  traffic.navigation(kNavigation, kTop);
  traffic.initialScene(kNavigation);
  traffic.scene<VTTrafficTopViewController>(kTop);
  // One class stands behind three scene names, which lets the same controller follow itself on the
  // stack with a different page type.
  traffic.scene<VTTrafficLineViewController>(kAreaPage);
  traffic.scene<VTTrafficLineViewController>(kCompanyPage);
  traffic.scene<VTTrafficLineViewController>(kLinePage);
  traffic.scene<VTTrafficDetailViewController>(kDetail);
  traffic.segue(kTop, kToLinesSegue, kAreaPage);
  traffic.segue(kTop, kToDetailSegue, kDetail);
  // kLineSegue is registered once per source scene and leads one level down from each: area to
  // company, company to line, line to detail. The controller can thus use one name on all three
  // pages.
  traffic.segue(kAreaPage, kLineSegue, kCompanyPage);
  traffic.segue(kAreaPage, kJumpLineSegue, kLinePage);
  traffic.segue(kCompanyPage, kLineSegue, kLinePage);
  traffic.segue(kLinePage, kLineSegue, kDetail);

  const VTLayoutRegistry report(kReportName);
  report.scene<VTReportDetailViewController>(kReportDetail);
  report.scene<VTReportSelectStationViewController>(kSelectStation);
  report.scene<VTReportDirectionViewController>(kDirection);
  report.navigation(kDirectionNavi, kDirection);
  // What VTReportViewController hosts: the flow that starts at a station.
  report.initialScene(kDirectionNavi);
  report.scene<VTReportFormViewController>(kReportForm);
  report.scene<VTReportSelectStatusViewController>(kSelectStatus);
  report.segue(kSelectStation, kToDirectionSegue, kDirection);
  report.segue(kDirection, kToReportFormSegue, kReportForm);
  report.segue(kReportForm, kToSelectStatusSegue, kSelectStatus);

  // The comment editor belongs to neither storyboard and is registered by its nib name instead.
  VTLayoutRegistry::nib<VTReportCommentViewController>(VTReportCommentViewController::kNibName);
}

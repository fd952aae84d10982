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
#include "UI/NavigationController.h"
#include "UI/Nib.h"
#include "UI/Storyboard.h"

namespace {

template <class T>
void scene(const char* storyboard, const char* sceneId) {
  ui::Storyboard::registerScene(storyboard, sceneId, [] { return std::make_shared<T>(); });
}

// A navigation controller whose first screen is a scene of the same storyboard.
void navigation(const char* storyboard, const char* sceneId, const char* rootScene) {
  ui::Storyboard::registerScene(storyboard, sceneId, [storyboard, rootScene] {
    auto root = ui::Storyboard::storyboardWithName(storyboard)->instantiateViewControllerWithIdentifier(rootScene);
    return std::make_shared<ui::NavigationController>(root);
  });
}

void segue(const char* storyboard, const char* from, const char* identifier, const char* to) {
  ui::Storyboard::registerSegue(storyboard, from, identifier, {to});
}

}  // namespace

void VTTrafficStoryboard::registerLayouts() {
  navigation(kName, kNavigation, kTop);
  ui::Storyboard::setInitialScene(kName, kNavigation);
  scene<VTTrafficTopViewController>(kName, kTop);
  scene<VTTrafficLineViewController>(kName, kAreaPage);
  scene<VTTrafficLineViewController>(kName, kCompanyPage);
  scene<VTTrafficLineViewController>(kName, kLinePage);
  scene<VTTrafficDetailViewController>(kName, kDetail);
  segue(kName, kTop, kToLinesSegue, kAreaPage);
  segue(kName, kTop, kToDetailSegue, kDetail);
  segue(kName, kAreaPage, kLineSegue, kCompanyPage);
  segue(kName, kAreaPage, kJumpLineSegue, kLinePage);
  segue(kName, kCompanyPage, kLineSegue, kLinePage);
  segue(kName, kLinePage, kLineSegue, kDetail);

  scene<VTReportDetailViewController>(kReportName, kReportDetail);
  scene<VTReportSelectStationViewController>(kReportName, kSelectStation);
  scene<VTReportDirectionViewController>(kReportName, kDirection);
  navigation(kReportName, kDirectionNavi, kDirection);
  // What VTReportViewController hosts: the flow that starts at a station.
  ui::Storyboard::setInitialScene(kReportName, kDirectionNavi);
  scene<VTReportFormViewController>(kReportName, kReportForm);
  scene<VTReportSelectStatusViewController>(kReportName, kSelectStatus);
  segue(kReportName, kSelectStation, kToDirectionSegue, kDirection);
  segue(kReportName, kDirection, kToReportFormSegue, kReportForm);
  segue(kReportName, kReportForm, kToSelectStatusSegue, kSelectStatus);

  ui::Nib::registerViewController(VTReportCommentViewController::kNibName,
                                  [] { return std::make_shared<VTReportCommentViewController>(); });
}

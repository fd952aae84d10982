// The settings menu, first screen of the settings tab: three sections of
// rows that open the account menu, the route-search and other settings, the
// guides, the notices (marked "NEW" while unread), the FAQ, the feedback
// form, the usage-support page and the about screen, under a banner slot.
#pragma once

#include <memory>

#include "UI/TableView.h"
#include "UI/ViewController.h"
#include "View/VTDfpAdView.h"

class VTSettingsTopViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public VTDfpAdViewDelegate {
 public:
  static constexpr const char* kNewMark = "NEW";
  static constexpr double kBannerHeight = 50;

  VTSettingsTopViewController();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void prepareForSegue(ui::StoryboardSegue& segue, const std::any& sender) override;

  ui::TableView* tableView() const { return tableView_.get(); }
  // The banner; the delegate's adView(view, error) stays callable beside it.
  using VTDfpAdViewDelegate::adView;
  VTDfpAdView* adView() const { return adView_.get(); }

  // Table.
  int numberOfSectionsInTableView(ui::TableView& tableView) override { return 3; }
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
  double tableViewHeightForFooterInSection(ui::TableView& tableView, int section) override { return 14; }
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  // Banner.
  void adViewDidLoad(VTDfpAdView& view) override;
  void adViewDidStoped(VTDfpAdView& view) override;

 private:
  // Pushes a screen of the settings storyboard under a title.
  void pushScene(const char* sceneId, const char* title);
  void openInformation();
  void makeBanner();

  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<VTDfpAdView> adView_;
};

// The commuter-pass fares of one route: for each kind of pass the fares by
// term and the commuter routes the engine advises instead, and the
// registration of the route (or of an advised one) as the user's commuter
// pass, which route searches then count. The result screen presents it from
// its toolbar for the route of the page shown; it reads only the route
// document and the local station database, and sends nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "UI/AlertView.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

class VTNavigationBar;

class VTTransitCommuterViewController : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::AlertViewDelegate {
 public:
  static constexpr const char* kNibName = "VTTransitCommuterViewController";
  static constexpr const char* kTitle = "定期代";
  static constexpr const char* kRegistTitle = "登録";
  static constexpr const char* kOutOfService = "この経路の定期券は登録できません。";
  static constexpr const char* kFareCell = "Cell";
  static constexpr const char* kAdviceCell = "CellAdvice";
  static constexpr double kSectionHeaderHeight = 23;
  static constexpr double kFareRowHeight = 44;

  VTTransitCommuterViewController();

  // The result screen's document (referred to; it outlives this screen) and
  // the ids of the route shown. Called once, before the view loads.
  void setResult(const base::Value* result, std::int64_t routeId, std::int64_t subRouteId);
  const base::Value* result() const { return result_; }
  std::int64_t routeId() const { return routeId_; }
  std::int64_t subRouteId() const { return subRouteId_; }

  void loadView() override;
  void viewDidLoad() override;
  bool shouldAutorotate() const override { return false; }

  void pushCloseButton();
  void btnRegistDown();

  // ---- The rules -------------------------------------------------------------------------------
  // The title of a section by the pass type ("定期(その他)" for any other).
  static std::string sectionTitle(const std::string& type);
  // The first and last station names and the "経由:" text of a pass label
  // (name, code, name, code ...); no via text for two stations or fewer.
  struct Ends {
    std::string from, to;
    std::optional<std::string> via;
  };
  static Ends endsOfLabel(const std::string& labels);
  // The commuter-pass key of an advised route's previous/next-train key:
  // {"stationFm", "stationTo", "commuterKey"}, the names absent when no
  // station of the key is in the local database; nothing for an empty key.
  // Marker records (the codes 10900 and 10901) add no station and drop the
  // section before them; a section is added only with a station after it.
  static std::optional<base::Value> convertCommuterRegistKeyForPrevNextKey(const std::string& key);

  // ---- Table -----------------------------------------------------------------------------------
  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  bool tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return kSectionHeaderHeight; }
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<ui::IndexPath> tableViewWillSelectRowAtIndexPath(ui::TableView& tableView,
                                                                 ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  // ---- Alerts ----------------------------------------------------------------------------------
  void didDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) override;

  // ---- Inspection ------------------------------------------------------------------------------
  const std::string& key() const { return key_; }
  const std::string& labels() const { return labels_; }
  const base::Value& advData() const { return advData_; }
  ui::Label* lblFmSt() const { return lblFmSt_.get(); }
  ui::Label* lblToSt() const { return lblToSt_.get(); }
  ui::Label* lblCvSt() const { return lblCvSt_.get(); }
  ui::Label* lblOutOfService() const { return lblOutOfService_.get(); }
  ui::TableView* tableView() const { return tableView_.get(); }
  ui::BarButtonItem* btnRegist() const { return btnRegist_.get(); }

 private:
  enum class Pending { None, Own, Advice };
  // The fares of section `section`, then its advice entries.
  std::vector<const base::Value*> fares(int section) const;
  std::vector<const base::Value*> advices(int section) const;
  void regist(const std::string& key, const std::string& message);

  const base::Value* result_ = nullptr;
  std::int64_t routeId_ = 0;
  std::int64_t subRouteId_ = 0;
  base::Value route_ = base::Value::dictionary();
  std::string searchedFrom_, searchedTo_;
  std::string key_;
  std::string labels_;
  std::vector<const base::Value*> commuterList_;
  base::Value advData_ = base::Value::dictionary();
  Pending pending_ = Pending::None;
  std::optional<ui::IndexPath> alertRow_;

  std::shared_ptr<VTNavigationBar> navigationBar_;
  std::shared_ptr<ui::BarButtonItem> btnRegist_;
  std::shared_ptr<ui::Label> lblFmSt_;
  std::shared_ptr<ui::Label> lblToSt_;
  std::shared_ptr<ui::Label> lblCvSt_;
  std::shared_ptr<ui::Label> lblOutOfService_;
  std::shared_ptr<ui::TableView> tableView_;
  base::WeakPtrFactory<VTTransitCommuterViewController> weakFactory_{this};
};

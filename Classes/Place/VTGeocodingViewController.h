// The spot search of the map selection: an address or a place name typed in
// its search field is geocoded forward; one hit goes straight back to the
// map, several are listed to choose from.
#pragma once

#include <memory>
#include <vector>

#include "Base/WeakPtr.h"
#include "Services/Geocoder.h"
#include "UI/NavigationBar.h"
#include "UI/SearchBar.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"

// Receives the outcome of the spot search; implemented by the screen that opened it.
class VTGeocodingViewDelegate {
 public:
  virtual ~VTGeocodingViewDelegate() = default;
  // Called once a location is chosen, just before the search screen starts to close. Closing
  // without a choice makes no call.
  virtual void geocodingLocation(const svc::Location& location) = 0;
};

// Acts as data source and delegate of its own table and as delegate of its search bar, so it must
// detach from both when destroyed.
class VTGeocodingViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::SearchBarDelegate {
 public:
  static constexpr const char* kPlaceholder = "スポット検索";
  static constexpr const char* kNoHit = "文字を増やしたりスペースで区切るなど、より詳しく入力してください";

  VTGeocodingViewController();
  ~VTGeocodingViewController() override;

  // Held weakly: the caller has to keep the delegate alive, or the choice is dropped.
  void setDelegate(std::weak_ptr<VTGeocodingViewDelegate> d) { delegate_ = std::move(d); }
  // Null until viewDidLoad has built the controls, as is tableView().
  ui::SearchBar* searchBar() const { return searchBar_.get(); }
  ui::TableView* tableView() const { return tableView_.get(); }
  const std::vector<svc::Placemark>& placemarks() const { return placemarks_; }

  void pushCloseButton();

  void viewDidLoad() override;

  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;

  int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  void choose(const svc::Location& location);

  std::weak_ptr<VTGeocodingViewDelegate> delegate_;
  std::shared_ptr<ui::NavigationBar> navigationBar_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::TableView> tableView_;
  svc::Geocoder geocoder_;
  // The hits of the last search that found several; the table's row numbers index into it.
  std::vector<svc::Placemark> placemarks_;
  // Declared last, so it is destroyed first, before the members that the geocoder's callback uses.
  base::WeakPtrFactory<VTGeocodingViewController> weakFactory_{this};
};

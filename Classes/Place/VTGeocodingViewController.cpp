/*
 * Turns typed text into a location by forward geocoding and hands it to a weakly held delegate.
 * The search button starts the request, and the number of hits decides what follows: one is chosen
 * at once, none brings a toast, several fill the table. A tapped row and a single hit both end in
 * choose, which reports the location and then closes the screen. The table reads placemarks_, so
 * that vector and the reload belong together.
 */
#include "Place/VTGeocodingViewController.h"

#include "Place/VTPlaceViewController.h"
#include "UI/Image.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"
#include "View/VTTableViewCell.h"
#include "View/VTToast.h"

namespace {
constexpr const char* kCell = "STATION";
// The search field leaves this much of the bar's width to its buttons.
constexpr double kBarButtonsWidth = 120;
constexpr double kStatusBarHeight = 20;
}  // namespace

VTGeocodingViewController::VTGeocodingViewController() = default;

// The search bar and table are shared objects that may outlive this controller, so their raw
// pointers back to it are cleared. Both are null if the view never loaded, hence the tests.
VTGeocodingViewController::~VTGeocodingViewController() {
  if (searchBar_) searchBar_->setDelegate(nullptr);
  if (tableView_) {
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
  }
}

void VTGeocodingViewController::viewDidLoad() {
  ui::View& root = *view();
  root.setBackgroundColor(ui::Color::white());
  const double width = root.bounds().width();
  const double top = kStatusBarHeight + ui::NavigationBar::kHeight;

  tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, top, width, root.bounds().height() - top));
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root.addSubview(tableView_);

  // The bar is attached to the top: it reaches up under the status bar.
  navigationBar_ = VTStyle::navigationBar(width, "", kStatusBarHeight);
  // The bar's left button and its title view share one navigation item; the search field takes the
  // place of a title.
  ui::NavigationItem& item = *navigationBar_->topItem();
  item.setLeftBarButtonItem(VTStyle::barButton("閉じる", [this](ui::BarButtonItem&) { pushCloseButton(); }));
  // On a 320 point wide bar the field is 200 points wide, leaving 120 for the buttons.
  searchBar_ = std::make_shared<ui::SearchBar>(
      ui::Rect(0, 0, navigationBar_->bounds().width() - kBarButtonsWidth, navigationBar_->bounds().height()));
  searchBar_->setPlaceholder(kPlaceholder);
  searchBar_->setBackgroundImage(ui::Image::imageWithColor(ui::Color::clear(), ui::Size(20, 20)));
  searchBar_->setDelegate(this);
  item.setTitleView(searchBar_);
  root.addSubview(navigationBar_);
  // Raises the keyboard at once, so the user can type without tapping the field.
  searchBar_->becomeFirstResponder();
}

// Needs viewDidLoad to have run, as the search bar is used untested. The dismissal goes through
// the presenter and is skipped when there is none.
void VTGeocodingViewController::pushCloseButton() {
  searchBar_->resignFirstResponder();
  if (ui::ViewController* presenter = presentingViewController()) presenter->dismissViewController(true);
}

// Reports before closing, so the delegate gets the location while this screen is still up. If the
// delegate is gone, the screen just closes.
void VTGeocodingViewController::choose(const svc::Location& location) {
  if (auto delegate = delegate_.lock()) delegate->geocodingLocation(location);
  pushCloseButton();
}

void VTGeocodingViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
  geocoder_.geocodeAddressString(
      searchBar.text(),
      base::bindWeak(weakFactory_.weakPtr(), [this](const std::vector<svc::Placemark>& placemarks,
                                                    const std::optional<svc::Error>&) {
        // A single hit skips the table and leaves placemarks_ as it was.
        if (placemarks.size() == 1) {
          choose(placemarks.front().location);
          return;
        }
        if (placemarks.empty()) {
          // Failure and no match look the same here, since the error is not read. The keyboard
          // goes down for the toast, and hits of an earlier search stay listed.
          searchBar_->resignFirstResponder();
          VTToast::sharedManager().showToast(kNoHit, 2);
          return;
        }
        // The rows are counted and drawn from placemarks_, so it must be replaced before the
        // reload.
        placemarks_ = placemarks;
        tableView_->reloadData();
      }));
}

int VTGeocodingViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(placemarks_.size());
}

std::shared_ptr<ui::TableViewCell> VTGeocodingViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                            ui::IndexPath indexPath) {
  // The cast also turns an empty dequeue into null, so one test covers both cases and a styled
  // cell is made.
  auto cell = std::dynamic_pointer_cast<VTTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCell));
  if (!cell) {
    cell = std::make_shared<VTTableViewCell>(ui::TableViewCellStyle::Subtitle, kCell);
    VTStyle::plainCell(*cell);
  }
  const svc::Placemark& placemark = placemarks_[static_cast<std::size_t>(indexPath.row)];
  cell->textLabel().setText(VTPlaceViewController::addressText(placemark));
  cell->detailTextLabel()->setText(placemark.name);
  return cell;
}

void VTGeocodingViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // Guards the index against a tap on a row the current hits no longer have.
  if (indexPath.row < static_cast<int>(placemarks_.size())) {
    choose(placemarks_[static_cast<std::size_t>(indexPath.row)].location);
  }
}

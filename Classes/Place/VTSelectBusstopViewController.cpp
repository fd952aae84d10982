/*
 * Supplies the bus-stop side of the shared picker list: the gateway search, the stored records and
 * the cell texts. A search runs through searchBusstop, which clears the hits, shows a cached reply
 * or sends a request; httpResponse then reads and caches the answer, and showHits puts it on
 * screen. Whether searchBusstopList_ is present decides between the hits and the stored lists. A
 * choice goes out through the enclosing navigation controller, after which the picker closes.
 */
#include "Place/VTSelectBusstopViewController.h"

#include "Model/VTBusstopRecord.h"
#include "Model/VTMyDataManager.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTGatewayRequest.h"
#include "Network/VTNetworkManager.h"
#include "Place/VTBusstopHits.h"
#include "Place/VTSelectBusstopController.h"
#include "UI/Image.h"
#include "View/VTTableViewCell.h"
#include "View/VTToast.h"

VTSelectBusstopViewController::VTSelectBusstopViewController()
    : VTPickerListViewController(Kind{kTitle, kPlaceholder, kNoSaved, kSearchDelay, kSavedSection, kHistorySection, 2}) {
  historyList_ = base::Value::array();
  bookmarkList_ = base::Value::array();
}

VTSelectBusstopViewController::~VTSelectBusstopViewController() = default;

std::string VTSelectBusstopViewController::hitCountTitle(const base::Value& hits) {
  return VTBusstopHits::countTitle(hits);
}

void VTSelectBusstopViewController::viewDidLoad() {
  // Copied before the base class's viewDidLoad, so that its set-up can already see the flag.
  // Inside any other navigation controller the flag keeps its earlier value.
  if (auto* picker = dynamic_cast<VTSelectBusstopController*>(navigationController())) {
    isNoEditable_ = picker->isNoEditable();
  }
  VTPickerListViewController::viewDidLoad();
}

void VTSelectBusstopViewController::readLists() {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  historyList_ = data.getBusstopHistoryList();
  bookmarkList_ = data.getBusstopBookmarkList();
}

int VTSelectBusstopViewController::hitRowCount() const {
  return static_cast<int>(VTBusstopHits::shownCount(searchBusstopList_));
}

// ---- Choosing ----

void VTSelectBusstopViewController::selectBusstop(const base::Value& busstop) {
  // The delegate and identifier live in the navigation controller, so without a
  // VTSelectBusstopController around this screen the choice goes nowhere.
  if (auto* picker = dynamic_cast<VTSelectBusstopController*>(navigationController())) picker->selectBusstop(busstop);
}

void VTSelectBusstopViewController::choose(const base::Value& busstop) {
  // Hand over first, close second: the hand-over needs the navigation controller that closing
  // takes away.
  selectBusstop(busstop);
  pushCloseButton();
}

// ---- The search ----

void VTSelectBusstopViewController::searchBusstopInterval(double seconds) { searchAfter(seconds); }

// The one place that assigns searchBusstopList_, so the stored hits and the display change
// together. An absent value ends search mode.
void VTSelectBusstopViewController::showHits(base::Value hits) {
  searchBusstopList_ = std::move(hits);
  showSearchResults();
}

void VTSelectBusstopViewController::searchBusstop() {
  const std::string& text = searchBar_->text();
  if (text.empty()) {
    showHits(base::Value());
    return;
  }
  // A text already answered in this presentation needs no new request. The hits shown are a clone,
  // which leaves the cached reply intact for the next lookup.
  if (auto cached = incSearch_.find(text); cached != incSearch_.end()) {
    showHits(cached->second.clone());
    return;
  }
  veloraEngineRequest(base::Value::dictionary({{"q", text}}));
}

void VTSelectBusstopViewController::veloraEngineRequest(const base::Value& params) {
  // Working on a clone keeps the caller's parameters unchanged; anything other than a dictionary
  // starts as an empty query.
  base::Value query = params.isDictionary() ? params.clone() : base::Value::dictionary();
  query.set("FC", kFunctionCode);
  query.set("func", "t_bus");
  // The text goes as typed: the request frame percent-encodes every value.
  const std::string text = query["q"].text();
  // shared_from_this requires that a shared_ptr owns this controller, as the storyboard scene
  // arranges. The search text goes along as the request's identifier, which httpResponse uses as
  // its cache key.
  auto self = std::static_pointer_cast<VTSelectBusstopViewController>(shared_from_this());
  VTNetworkManager::sharedManager()
      .setHttpRequestQueue(VTAuthApiRequestQueue::getRequestQueueWithUrlDictionary(
          VTGatewayRequest::baseURL() + VTGatewayRequest::kSearchPath, query, self, text))
      .requestStart();
}

void VTSelectBusstopViewController::httpResponse(const std::string& body,
                                                 const std::shared_ptr<VTNetworkRequestQueue>& request) {
  // An empty body counts as no reply and closes the whole picker after the toast. The delayed call
  // holds a weak pointer because the user may have closed the screen within those 0.8 seconds.
  if (body.empty()) {
    VTToast::sharedManager().showToast(kNoReply, 1);
    base::callAfter(weakFactory_.weakPtr(), kCloseDelay, [this] { pushCloseButton(); });
    return;
  }
  base::Value reply = VTBusstopHits::read(body);
  // An unreadable reply is not cached, so searching the same text again sends a new request.
  if (reply.isAbsent()) {
    showHits(base::Value());
    return;
  }
  // The cache takes its clone before the reply is moved into the display; in the other order it
  // would copy a moved-from value.
  incSearch_[request->identifier] = reply.clone();
  showHits(std::move(reply));
}

// A transport failure leaves the hits as they are; the next edit searches again.
void VTSelectBusstopViewController::httpResponseError(const base::http::Error&,
                                                      const std::shared_ptr<VTNetworkRequestQueue>&) {}

bool VTSelectBusstopViewController::searchBarShouldChangeTextInRange(ui::SearchBar& searchBar, ui::TextRange,
                                                                     const std::string& replacement) {
  // Return arrives as a newline and is handled here, then refused so that it never enters the
  // field. Other edits pass through.
  if (replacement != "\n") return true;
  // Both counts are needed because hitRowCount leaves out a final "more" element. One bus stop
  // followed by that element gives 1 row but size 2, so return merely drops the keyboard; a lone
  // complete hit is chosen at once.
  if (hitRowCount() == 1 && searchBusstopList_.size() == 1) {
    // A copy, so the record stays valid whatever happens to searchBusstopList_ while the picker
    // closes.
    const base::Value hit = searchBusstopList_[0].clone();
    VTToast::sharedManager().showToast("「" + VTBusstopRecord(hit).name() + "」", 1);
    choose(hit);
  } else {
    searchBar.resignFirstResponder();
  }
  return false;
}

// ---- The saved bus stops and the history ----

base::Value VTSelectBusstopViewController::removeBookmark(const base::Value& record) {
  // This and the overrides after it connect the base list's editing to the bus-stop store in
  // VTMyDataManager; the store's results go back to the base unchanged.
  return VTMyDataManager::sharedManager().removeBusstopBookmarkObject(record);
}

base::Value VTSelectBusstopViewController::removeHistory(const base::Value& record) {
  return VTMyDataManager::sharedManager().removeBusstopHistoryObject(record);
}

base::Value VTSelectBusstopViewController::storeBookmarkList(const base::Value& list) {
  return VTMyDataManager::sharedManager().setBusstopBookmarkList(list);
}

bool VTSelectBusstopViewController::hasBookmark(const base::Value& record) {
  return VTMyDataManager::sharedManager().hasBusstopBookmarkObject(record);
}

bool VTSelectBusstopViewController::canAppendBookmark() {
  return VTMyDataManager::sharedManager().isAppendingBusstopBookmark();
}

base::Value VTSelectBusstopViewController::appendBookmark(const base::Value& record) {
  return VTMyDataManager::sharedManager().putBusstopBookmark(record);
}

// ---- Rows ----

void VTSelectBusstopViewController::showHit(VTTableViewCell& cell, const base::Value& hit) {
  const VTBusstopRecord busstop(hit);
  cell.textLabel().setText(busstop.name());
  cell.detailTextLabel()->setText(busstop.ruby());
}

// Every entry wears the bus-stop icon.
void VTSelectBusstopViewController::prepareEntryCell(VTTableViewCell& cell) {
  cell.imageView().setImage(ui::Image::imageNamed("ico_a_46_1.png"));
  cell.imageView().setHighlightedImage(ui::Image::imageNamed("ico_a_46_2.png"));
}

void VTSelectBusstopViewController::showEntry(VTTableViewCell& cell, ui::IndexPath, const base::Value& record) {
  cell.textLabel().setText(VTBusstopRecord(record).name());
  // Cleared explicitly, since a reused cell could still carry the detail text that showHit gave
  // it.
  cell.detailTextLabel()->setText("");
}

/*
 * Shows one route of a search result as a table. setResult flattens the chosen route into two
 * parallel lists, a style and a leg index per row, and the table callbacks read heights and cells
 * from them: makeCell builds the fixed parts of a style, fillCell puts in the content. Choosing
 * another sub-route runs setResult again and reloads. The route and leg pointers lead into the
 * caller's result document, which must outlive their use here.
 */
#include "RouteDetail/VTTransitRouteViewController.h"

#include <algorithm>
#include <cstdio>

#include "Base/Check.h"
#include "BuildSettings.h"
#include "Model/VTLineEntry.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTRouteEntry.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTTrainDocManager.h"
#include "RouteDetail/VTAirLineGroups.h"
#include "RouteDetail/VTSuggestSelectView.h"
#include "RouteDetail/VTTransitHeaderView.h"
#include "UI/AlertView.h"
#include "UI/Layer.h"
#include "UI/Window.h"
#include "View/ScreenImage.h"
#include "View/TextMeasure.h"
#include "View/VTStyle.h"
#include "View/border.h"

namespace {

constexpr int kContentTag = 1;  // the header view, the advice and notice buttons
constexpr const char* kNormalRoute = "通常のルート";
// The message types shown at first; setResult skips messages of a type that is not in the set
// filled from this list.
const char* const kMessageTypes[] = {"construction", "support", "beforehand", "delay"};

// A style string is both the reuse identifier and the kind of row. makeCell and fillCell both ask
// this test, which is what makes the downcast to a station cell in fillCell valid.
bool isStationStyle(const std::string& style) {
  return style == VTTransitStationCell::kStyleDeparture || style == VTTransitStationCell::kStyleTransfer ||
         style == VTTransitStationCell::kStyleRiding || style == VTTransitStationCell::kStyleArrival;
}

bool isLineStyle(const std::string& style) {
  return style == VTTransitLineCell::kStyleLine || style == VTTransitLineCell::kStyleAir ||
         VTTransitLineCell::isChargeStyle(style);
}

// Routes whose fare needs the IC note get the taller header; a null route gets the plain height.
double headerHeight(const base::Value* route) {
  return route && VTTransitHeaderView::checkFareIC(*route) ? VTTransitHeaderView::kHeightWithNote
                                                           : VTTransitHeaderView::kHeight;
}

bool isTravelPair(const VTLineEntry& line) {
  return VTSQLiteManager::sharedManager().isTravelStation(line.stationFrom().codeValue(), line.stationTo().codeValue());
}

}  // namespace

// ---- Creation ------------------------------------------------------------------------

VTTransitRouteViewController::VTTransitRouteViewController(const ui::Rect& frame, std::int64_t routeId,
                                                           base::Value* result)
    : initialFrame_(frame), routeId_(routeId) {
  ui::TableView* table = tableView();  // loads the view, which makes the banner
  table->setFrame(frame);
  table->setBackgroundColor(ui::Color::white(0, 0));
  table->setDelegate(this);
  table->setDataSource(this);
  table->setContentInset(ui::EdgeInsets(kTopInset, 0, kBottomInset, 0));
  // At rest the rows start below the top inset, where the holder's toolbar sits.
  table->setContentOffset(ui::Point(0, -kTopInset));
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  table->setShowsHorizontalScrollIndicator(false);
  table->setShowsVerticalScrollIndicator(false);
  table->setScrollsToTop(true);
  table->setClipsToBounds(false);
  // Must come before setResult, which filters the messages of the legs by this set.
  for (const char* type : kMessageTypes) displayLineMessageTypes_.insert(type);
  setResult(result);
}

// Runs during construction, at the first tableView() call, so initialFrame_ has to be set in the
// initializer list. For the same reason an override in a derived class would not be used at that
// point.
void VTTransitRouteViewController::loadView() {
  setView(std::make_shared<ui::TableView>(initialFrame_, ui::TableViewStyle::Plain));
}

void VTTransitRouteViewController::viewDidLoad() {
  dfpAdView_ = std::make_shared<VTDfpAdView>();
  dfpAdView_->setAdSize(svc::kAdSizeMediumRectangle);
  dfpAdView_->setAdUnitId(build::kAdUnitRouteResultFooter, ui::Rect(0, 0, kBannerWidth, kBannerHeight));
  dfpAdView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
  // Ten points taller than the banner, because makeCell places the banner at y 10 inside it.
  dfpCellView_ = std::make_shared<ui::View>(ui::Rect(0, 0, kBannerWidth, kBannerHeight + 10));
}

// view() is not const since it may load the view, hence the cast; calling this const method can
// therefore create the table.
ui::TableView* VTTransitRouteViewController::tableView() const {
  return &base::downcast<ui::TableView>(*const_cast<VTTransitRouteViewController*>(this)->view());
}

void VTTransitRouteViewController::didMoveToParentViewController(ui::ViewController* parent) {
  // A null parent means the page was taken out of its holder. The loaded test keeps this from
  // creating a view just to remove it.
  if (!parent && isViewLoaded()) view()->removeFromSuperview();
}

// ---- Rows ------------------------------------------------------------------------------

void VTTransitRouteViewController::setResult(base::Value* result) {
  // Rebuilds the rows from the document. The pointer is kept, not a copy, so that a charge choice
  // reaches the document. Row building starts once the route group is known, since shownRoute and
  // the tests of fares and charges read routeList_.
  result_ = result;
  isSuggestAll_ = false;
  if (!result_) return;
  // The groups are views of the document's own routes; the page holds the
  // document for writing (the charge choice), so it may write through them.
  routeList_.clear();
  for (const base::Value* route : VTTrainDocManager::routeListForResult(*result_, routeId_)) {
    routeList_.push_back(const_cast<base::Value*>(route));
  }
  if (routeList_.empty()) return;

  base::Value* shown = shownRoute();
  if (!shown) return;
  const VTRouteEntry route(*shown);
  lineList_ = VTMutableRouteEntry(*shown).lines();
  cellStyles_.clear();
  cellLines_.clear();
  // Appends to both lists together, which keeps them the same length. The node is an index into
  // lineList_, or -1 for a row that belongs to no leg.
  auto add = [this](std::string style, int node) {
    cellStyles_.push_back(std::move(style));
    cellLines_.push_back(node);
  };

  if (route.isSuggestAll()) {
    isSuggestAll_ = true;
    add(kStyleAdviceAll, -1);
  }
  add(kStyleHeader, -1);
  // The advice row needs suggestion info, a position other than the bottom one, and something to
  // offer: a second route in the group or a guide.
  if (route.hasSuggestInfo() && route.position() != VTRouteEntry::kPositionBottom &&
      (routeList_.size() > 1 || route.hasGuide())) {
    // A group of one route whose advice has no long comment has nothing to
    // say: no advice row then.
    const std::string advice = adviceText();
    if (!advice.empty()) {
      // The text is measured at a width of 252. One line gives the 44-point row, two or more the
      // 59-point one.
      const int lines = TextMeasure::numberOfLinesWithFont(advice, VTFont::system(13), 252, ui::LineBreakMode::WordWrap);
      add(lines < 2 ? kStyleAdvice : kStyleAdviceLong, -1);
    }
  }

  std::vector<std::string> messages;
  const std::size_t n = lineList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const VTLineEntry line(*lineList_[i]);
    const int node = static_cast<int>(i);
    if (i == 0) {
      add(VTTransitStationCell::kStyleDeparture, node);
    } else {
      // Staying on the same train makes this a riding row, which has its own height and no
      // transfer.
      add(line.isSameTrain(*lineList_[i - 1]) ? VTTransitStationCell::kStyleRiding : VTTransitStationCell::kStyleTransfer,
          node);
    }
    add(lineStyle(*lineList_[i]), node);
    if (i + 1 == n) add(VTTransitStationCell::kStyleArrival, node);
    for (const auto& [type, text] : line.lineMessages()) {
      if (!displayLineMessageTypes_.count(type)) continue;
      // Each text once, in the order first met.
      if (std::find(messages.begin(), messages.end(), text) == messages.end()) messages.push_back(text);
    }
  }
  lineMessageString_.clear();
  // A blank line follows each text, so the alert shows the messages as separate paragraphs. With
  // no messages the string stays empty and the row is left out.
  for (const auto& text : messages) lineMessageString_ += text + "\n\n";
  if (!lineMessageString_.empty()) add(kStyleInformation, -1);
}

base::Value* VTTransitRouteViewController::shownRoute() const {
  // Null when there are no routes or the chosen sub-route is out of range, so callers have to test
  // the result.
  if (routeList_.empty() || subRouteId_ < 0 || subRouteId_ >= subRouteCount()) return nullptr;
  return routeList_[static_cast<std::size_t>(subRouteId_)];
}

base::Value* VTTransitRouteViewController::lineAt(int node) const {
  // A row without a leg has node -1 and gets null here.
  if (node < 0 || node >= static_cast<int>(lineList_.size())) return nullptr;
  return lineList_[static_cast<std::size_t>(node)];
}

std::string VTTransitRouteViewController::adviceText() const {
  const base::Value* shown = shownRoute();
  if (!shown) return "";
  // The long comment of the shown route comes first. Otherwise the short comment of the second
  // route stands in, followed by the number of routes beyond the first two: four routes give "
  // /他2件", two routes give no suffix.
  if (auto comment = VTRouteEntry(*shown).commentLong()) return *comment;
  if (routeList_.size() < 2) return "";
  const std::string shortComment = VTRouteEntry(*routeList_[1]).commentShort().value_or("");
  if (routeList_.size() < 3) return shortComment;
  char others[64];
  std::snprintf(others, sizeof others, " /他%zu件", routeList_.size() - 2);
  return shortComment + others;
}

std::string VTTransitRouteViewController::lineStyle(const base::Value& line) const {
  // Charges are tested first, since they decide whether the row needs a charge button. Among legs
  // with charges the shinkansen travel offer goes before the Skyliner, and the plain charge style
  // is what remains.
  if (!isExceptChargeLine(line)) {
    return isReserveAirLine(line) ? VTTransitLineCell::kStyleAir : VTTransitLineCell::kStyleLine;
  }
  if (isTravelLine(line)) return VTTransitLineCell::kStyleTravel;
  if (isKeiseiSkyLinerLine(line)) return VTTransitLineCell::kStyleKeisei;
  return VTTransitLineCell::kStyleExp;
}

void VTTransitRouteViewController::setSubRouteId(std::int64_t subRouteId, bool) { setSubRouteId(subRouteId); }

void VTTransitRouteViewController::setSubRouteId(std::int64_t subRouteId) {
  // Stored even without a result, so that a later setResult starts with this sub-route.
  subRouteId_ = subRouteId;
  if (!result_) return;
  // Cleared here because setResult returns early when the group is empty or the sub-route is out
  // of range; the table then becomes empty instead of keeping the rows of the earlier sub-route.
  cellStyles_.clear();
  cellLines_.clear();
  setResult(result_);
  tableView()->reloadData();
}

base::Value VTTransitRouteViewController::titleDictionary() const {
  char title1[64];
  if (isSuggestAll_) {
    std::snprintf(title1, sizeof title1, "こんな行き方も...");
  } else {
    // Route ids count from 0 and titles from 1, so id 0 reads "ルート 1".
    std::snprintf(title1, sizeof title1, "ルート %lld", static_cast<long long>(routeId_ + 1));
  }
  std::string title2;
  if (const base::Value* shown = shownRoute()) {
    const VTRouteEntry route(*shown);
    char date[64];
    std::snprintf(date, sizeof date, "%04d年%d月%d日", route.departureYear(), route.departureMonth(),
                  route.departureDay());
    title2 = date;
  }
  return base::Value::dictionary({{"title1", title1}, {"title2", title2}});
}

std::string VTTransitRouteViewController::suggestCommetAtSubRouteId(std::int64_t subRouteId, bool isLong) const {
  // An unknown sub-route and a route without a guide both read as the normal route. A guide that
  // lacks the requested comment gives an empty string instead.
  if (subRouteId < 0 || subRouteId >= subRouteCount()) return kNormalRoute;
  const VTRouteEntry route(*routeList_[static_cast<std::size_t>(subRouteId)]);
  if (!route.hasGuide()) return kNormalRoute;
  return (isLong ? route.commentLong() : route.commentShort()).value_or("");
}

// ---- Tests of routes and lines ----------------------------------------------------------

bool VTTransitRouteViewController::isCommuter() const {
  const base::Value* shown = shownRoute();
  return shown && isCommuter(*shown);
}

bool VTTransitRouteViewController::isCommuter(const base::Value& route) {
  VTMyDataManager& settings = VTMyDataManager::sharedManager();
  // With the commuter switch off, the fares are not looked at.
  if (!settings.isCommuterSetting()) return false;
  const bool ic = settings.isShowFareIc();
  const VTRouteEntry r(route);
  const char* except = VTRouteEntry::fareKey(ic, true);
  // A route without a fare outside the pass is one the pass does not touch:
  // it is drawn with its plain fares.
  if (!r.hasAmount(except)) return false;
  // The pass has to make the route cheaper: 150 against 200 counts, 200 against 200 does not. Both
  // amounts are of the same fare type, IC or not.
  return r.amount(except) < r.amount(VTRouteEntry::fareKey(ic, false));
}

bool VTTransitRouteViewController::isExceptChargeLine(const base::Value& line) const {
  // Asks for the charges that fit the shown route, so the same leg can get another row style when
  // the pass applies to the route.
  return VTLineEntry(line).hasCharges(isCommuter());
}

bool VTTransitRouteViewController::isTravelLine(const base::Value& line) {
  const VTLineEntry l(line);
  // Needs both the train type and a station pair the database lists for travel offers.
  return l.isShinkansen() && isTravelPair(l);
}

bool VTTransitRouteViewController::isKeiseiSkyLinerLine(const base::Value& line) {
  // Without a button name in the database there is nothing to offer, and the leg falls back to the
  // plain charge style.
  return VTLineEntry(line).isSkyliner() &&
         VTSQLiteManager::sharedManager().getOptionServiceButtonName(VTTransitLineCell::kSkylinerService).has_value();
}

bool VTTransitRouteViewController::isReserveAirLine(const base::Value& line) {
  const auto prefix = VTLineEntry(line).namePrefix();
  return prefix && VTAirLineGroups::groupForPrefix(*prefix).has_value();
}

// ---- Table ----------------------------------------------------------------------------------

int VTTransitRouteViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  // The banner row follows the rows, once there are rows.
  return cellStyles_.empty() ? 0 : static_cast<int>(cellStyles_.size()) + 1;
}

// These heights have to agree with the layout in VTTransitLineCell::setLine, which sizes the bar,
// the strip and the button places for them. Change both together.
double VTTransitRouteViewController::rowHeight(const std::string& style, int node) const {
  if (style == kStyleHeader) return headerHeight(shownRoute()) == VTTransitHeaderView::kHeightWithNote ? 70 : 44;
  if (style == kStyleAdviceAll || style == kStyleAdvice) return 44;
  if (style == kStyleAdviceLong) return 59;
  if (style == VTTransitStationCell::kStyleRiding) return VTTransitStationCell::kRidingHeight;
  if (isStationStyle(style)) return VTTransitStationCell::kHeight;
  if (style == kStyleInformation) return 65;
  if (style == kStyleDfpAd) return kBannerHeight + 10;
  const base::Value* leg = lineAt(node);
  if (isLineStyle(style) && leg) {
    const VTLineEntry line(*leg);
    // A travel pair adds one button to a shinkansen or flight row that has no charge or seat
    // button: 94 instead of 67.
    if (style == VTTransitLineCell::kStyleLine) return (line.isShinkansen() || line.isAir()) && isTravelPair(line) ? 94 : 67;
    if (style == VTTransitLineCell::kStyleExp) return 94;
    // A seat button alone needs 100; together with the travel button it needs 142.
    if (style == VTTransitLineCell::kStyleAir) return line.isAir() && isTravelPair(line) ? 142 : 100;
    return 142;  // the travel and Skyliner styles
  }
  return 44;
}

double VTTransitRouteViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  // The banner has no entry in the lists; it is the row just after the last one.
  if (row >= cellStyles_.size()) return rowHeight(kStyleDfpAd, -1);
  return rowHeight(cellStyles_[row], cellLines_[row]);
}

std::shared_ptr<ui::TableViewCell> VTTransitRouteViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  const std::string style = row < cellStyles_.size() ? cellStyles_[row] : kStyleDfpAd;
  const int node = row < cellLines_.size() ? cellLines_[row] : -1;
  // Reuse goes by style, so a reused cell already has the subviews that fillCell expects. Its
  // content is from another row, which is why fillCell also runs on cells that were not just made.
  std::shared_ptr<ui::TableViewCell> cell = tableView.dequeueReusableCellWithIdentifier(style);
  if (!cell) cell = makeCell(style);
  fillCell(*cell, style, node);
  return cell;
}

// Builds the parts that stay the same for a style. What depends on the route is left to fillCell,
// which finds the header and the advice button by kContentTag.
std::shared_ptr<ui::TableViewCell> VTTransitRouteViewController::makeCell(const std::string& style) {
  std::shared_ptr<ui::TableViewCell> cell;
  if (isStationStyle(style)) {
    auto station = VTTransitStationCell::make(style);
    station->setDelegate(this);
    cell = station;
  } else if (isLineStyle(style)) {
    auto line = VTTransitLineCell::make(style);
    line->setDelegate(this);
    cell = line;
  } else {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, style);
  }
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->setBackgroundColor(ui::Color::clear());

  if (style == kStyleHeader) {
    cell->textLabel().setAlpha(0);
    const double h = headerHeight(shownRoute());
    auto holder = VTStyle::view(ui::Rect(0, 0, 320, h + 10), ui::Color::fromRGB255(251, 251, 251));
    border::setBottomBorderColor(*holder, ui::Color::fromRGB255(204, 204, 204), 0.5);
    auto header = std::make_shared<VTTransitHeaderView>(ui::Rect(0, 6, 320, h));
    header->setTag(kContentTag);
    holder->addSubview(header);
    // Added to the cell itself and not to its content view, so fillCell searches from the cell for
    // the header but from the content view for the advice button.
    cell->addSubview(holder);
  } else if (style == kStyleAdvice || style == kStyleAdviceLong) {
    // Both sizes leave 11 points free below the button: 44 - 33 and 59 - 48. Half the height is
    // used as corner radius, which rounds the ends fully.
    const double h = style == kStyleAdvice ? 33 : 48;
    auto button = std::make_shared<ui::Button>(ui::Rect(8, 0, 304, h));
    button->setTag(kContentTag);
    button->titleLabel().setFont(VTFont::light(13));
    button->titleLabel().setNumberOfLines(2);
    button->setTitleColor(VTColor::buttonTitle(), ui::ControlStateNormal);
    button->setTitleColor(ui::Color::white(), ui::ControlStateHighlighted);
    button->setTitleShadowColor(ui::Color::white(), ui::ControlStateNormal);
    button->setTitleShadowColor(ui::Color::clear(), ui::ControlStateHighlighted);
    button->setImage(ui::Image::imageNamed("btn_a_17_1.png"), ui::ControlStateNormal);
    button->setImage(ui::Image::imageNamed("btn_a_17_2.png"), ui::ControlStateHighlighted);
    button->setImage(ui::Image::imageNamed("btn_a_17_3.png"), ui::ControlStateSelected);
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Top);
    button->setTitleEdgeInsets(ui::EdgeInsets(8, 12, 8, 12));
    button->setImageEdgeInsets(ui::EdgeInsets(5, 12, 5, 4));
    border::setCornerRadius(*button, h / 2);
    BackgroundColorForState::setBackgroundColor(*button, ui::Color::clear(), ui::ControlStateNormal);
    BackgroundColorForState::setBackgroundColor(*button, ui::Color::fromRGB255(0, 127, 247),
                                                ui::ControlStateHighlighted);
    border::setBorderColor(*button, ui::Color::fromRGB255(129, 135, 142), 0.5);
    button->setClipsToBounds(true);
    button->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { showAdviceList(); }),
                      ui::ControlEventTouchUpInside);
    cell->contentView().addSubview(button);
  } else if (style == kStyleAdviceAll) {
    ui::Label& text = cell->textLabel();
    text.setFont(VTFont::light(12));
    text.setTextColor(VTColor::buttonTitle());
    text.setNumberOfLines(2);
    cell->imageView().setImage(ui::Image::imageNamed("btn_a_17_3.png"));
    cell->imageView().setFrame(ui::Rect(0, 0, 30, 30));
    cell->setBackgroundView(VTStyle::view(cell->bounds(), ui::Color::fromRGB255(251, 251, 251)));
    // One device pixel on a screen of scale 2, one point on others. The line lies at y 44, the
    // bottom edge of this row.
    const double hairline = ui::Screen::mainScreen().scale() == 2 ? 0.5 : 1;
    auto separator = ui::Layer::make(ui::Rect(0, 44, 320, hairline), ui::Color::fromRGB255(209, 210, 212));
    separator->setShadowColor(ui::Color::white());
    separator->setShadowOffset(ui::Size(0, 1));
    separator->setShadowRadius(0);
    separator->setShadowOpacity(hairline);
    cell->layer().addSublayer(separator);
  } else if (style == kStyleInformation) {
    auto button = VTStyle::imageButton(ui::Rect(8, 16, 304, 33), "btn_a_09_1.png", "btn_a_09_2.png", 16, 16);
    button->setTag(kContentTag);
    button->setTitle(kInformationTitle, ui::ControlStateNormal);
    button->titleLabel().setFont(VTFont::bold(15));
    button->setTitleColor(VTColor::buttonTitle(), ui::ControlStateNormal);
    button->setTitleColor(ui::Color::white(), ui::ControlStateHighlighted);
    button->setTitleShadowColor(ui::Color::white(1, 0.6), ui::ControlStateNormal);
    button->setTitleShadowColor(ui::Color::clear(), ui::ControlStateHighlighted);
    button->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { showInformation(); }),
                      ui::ControlEventTouchUpInside);
    cell->contentView().addSubview(button);
  } else if (style == kStyleDfpAd && dfpCellView_ && dfpAdView_) {
    border::setFrameY(*dfpAdView_, 10);
    border::setFrameX(*dfpAdView_, 10);
    dfpCellView_->addSubview(dfpAdView_);
    cell->contentView().addSubview(dfpCellView_);
  }
  return cell;
}

void VTTransitRouteViewController::fillCell(ui::TableViewCell& cell, const std::string& style, int node) {
  const base::Value* shown = shownRoute();
  if (isStationStyle(style)) {
    auto& station = base::downcast<VTTransitStationCell>(cell);
    station.setIsCommuter(isCommuter());
    station.setLine(lineAt(node));
    // These styles are given from the second leg on, so node - 1 is a valid index.
    if (style == VTTransitStationCell::kStyleTransfer || style == VTTransitStationCell::kStyleRiding) {
      station.setPreLine(lineAt(node - 1));
    }
    // The copy is needed for the element type: a vector of plain pointers does not convert to a
    // vector of pointers to const.
    station.adjustTransferPosition(std::vector<const base::Value*>(lineList_.begin(), lineList_.end()),
                                   static_cast<std::size_t>(node));
    station.setDelegate(this);
    // A reused row may still have its functions open from an earlier use; it is closed without
    // animation because it is just coming into view.
    station.setFunctionViewOpenAnimated(false, false);
  } else if (isLineStyle(style)) {
    base::downcast<VTTransitLineCell>(cell).setLine(lineAt(node));
  } else if (style == kStyleHeader) {
    // The reused header cell may have been sized for a sub-route with another height, so the
    // holder and the header are both resized to the route shown now.
    const double h = headerHeight(shown);
    auto& header = base::downcast<VTTransitHeaderView>(*cell.viewWithTag(kContentTag));
    header.setRoute(shown, effective_);
    header.setIsCommuter(isCommuter());
    header.superview()->setFrame(ui::Rect(0, 0, 320, h + 10));
    header.setFrame(ui::Rect(0, 6, 320, h));
  } else if (style == kStyleAdvice || style == kStyleAdviceLong) {
    cell.textLabel().setText("");
    auto& button = base::downcast<ui::Button>(*cell.contentView().viewWithTag(kContentTag));
    const std::string advice = adviceText();
    button.setTitle(advice, ui::ControlStateNormal);
    button.setTitle(advice, ui::ControlStateSelected);
    // Selected while one of the alternatives is shown, not the first route of the group. The title
    // is set for both states so that the text stays the same.
    button.setSelected(subRouteId_ > 0);
  } else if (style == kStyleAdviceAll) {
    cell.textLabel().setText(shown ? VTRouteEntry(*shown).commentLong().value_or("") : "");
  } else if (style == kStyleInformation) {
    cell.textLabel().setText("");
  }
}

void VTTransitRouteViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  auto* host = dynamic_cast<VTTransitRouteToolBarHost*>(parentViewController());
  ui::View* toolBar = host ? host->toolBarView() : nullptr;
  ui::View* pager = view()->superview();
  if (!toolBar || !pager) return;
  ui::Rect frame = toolBar->frame();
  // Makes the toolbar move with the rows. With the holder at y 0 and a toolbar 44 high, an offset
  // of -44 gives 0 - 44 + 44 = 0, and scrolling to offset 0 gives -44, just above the holder's top
  // edge.
  frame.origin.y = pager->frame().y() - frame.height() - scrollView.contentOffset().y;
  toolBar->setFrame(frame);
}

// ---- Appearance, notices and advice ------------------------------------------------------------

void VTTransitRouteViewController::viewWillAppear(bool) {
  // Refills the visible rows, so a commuter or fare setting changed on another screen shows in the
  // fares on return.
  tableView()->reloadData();
  if (!dfpAdView_) return;
  // Needs the page to be owned by a shared_ptr, so the request is made here and not in the
  // constructor.
  dfpAdView_->loadAdvertising(shared_from_this(), bannerTargeting());
}

base::Value VTTransitRouteViewController::bannerTargeting() const {
  // The searched ends' codes are the keys; an end without a code is left out.
  base::Value targeting = base::Value::dictionary();
  // An empty dictionary when there is no result to take the stations from.
  if (!result_) return targeting;
  const base::Value& condition = VTRouteDocument::trainDoc(*result_)["condition"];
  const std::string from = VTRouteDocument::attrText(condition["stationFrom"], "code");
  const std::string to = VTRouteDocument::attrText(condition["stationTo"], "code");
  if (!from.empty()) targeting.set(from, "sf");
  if (!to.empty()) targeting.set(to, "st");
  return targeting;
}

void VTTransitRouteViewController::showInformation() {
  // Uses the text gathered by setResult. No delegate is passed, as closing the alert needs no
  // answer.
  ui::AlertView::make(kInformationTitle, lineMessageString_, nullptr, "閉じる")->show();
}

void VTTransitRouteViewController::showAdviceList() {
  ui::TableView* table = tableView();
  // The position at rest, with the first row just below the inset.
  const ui::Point top(0, -table->contentInset().top);
  // The overlay is added when the scrolling has ended, so the table is already at rest under it.
  // That step is bound weakly because the page may be gone by then.
  ui::View::animate(kAdviceScrollDuration, [table, top] { table->setContentOffset(top); },
                    base::bindWeak(weakFactory_.weakPtr(), [this](bool) {
                      ui::ViewController* parent = parentViewController();
                      // The page may have been taken out of its holder during the animation.
                      if (!parent || !parent->view()) return;
                      // Over the whole window, the tab bar included.
                      auto overlay = std::make_shared<VTSuggestSelectView>(
                          std::static_pointer_cast<VTTransitRouteViewController>(shared_from_this()));
                      ui::View* cover = parent->view()->window();
                      (cover ? cover : parent->view())->addSubview(overlay);
                      overlay->startAnimation();
                    }));
}

// ---- Rows and banner -----------------------------------------------------------------------------

void VTTransitRouteViewController::stationCell(VTTransitStationCell&, bool) {
  // Closes the functions of the departure, transfer and arrival rows in sight, with animation. The
  // sender is not left out. Rows out of sight need nothing, since fillCell closes them when they
  // come back.
  for (const auto& indexPath : tableView()->indexPathsForVisibleRows()) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The banner row lies past the end of the lists and has no style to read.
    if (row >= cellStyles_.size()) continue;
    const std::string& style = cellStyles_[row];
    if (style != VTTransitStationCell::kStyleDeparture && style != VTTransitStationCell::kStyleArrival &&
        style != VTTransitStationCell::kStyleTransfer) {
      continue;
    }
    // The cast also skips a row that has no cell at the moment.
    if (auto cell = std::dynamic_pointer_cast<VTTransitStationCell>(tableView()->cellForRowAtIndexPath(indexPath))) {
      cell->setFunctionViewOpenAnimated(false, true);
    }
  }
}

void VTTransitRouteViewController::adViewDidLoad(VTDfpAdView& view) { view.fadeInBanner(); }

void VTTransitRouteViewController::adViewDidStoped(VTDfpAdView& view) {
  // A banner that is not showing needs no animation.
  if (!view.isShowBanner()) return;
  const double bottom = this->view()->frame().height();
  // Fades the banner while it slides to the bottom of the page. The flag is cleared after the
  // animation, so until then the banner still counts as shown.
  ui::View::animate(VTDfpAdView::kFadeDuration,
                    [&view, bottom] {
                      view.setAlpha(0);
                      border::setFrameY(view, bottom);
                    },
                    base::bindWeak(weakFactory_.weakPtr(), [this](bool) { dfpAdView_->setIsShowBanner(false); }));
}

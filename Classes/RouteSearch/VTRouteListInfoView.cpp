/*
 * Draws a row of cards with the time, fare and transfers of the route chosen in each group. Groups
 * and chosen ids come through separate setters, and refresh leaves summaries_ empty until both
 * have arrived. It works the texts out ahead of drawing, along with the commuter and IC fare
 * settings, so a change of these settings shows only after another refresh.
 */
#include "RouteSearch/VTRouteListInfoView.h"

#include <algorithm>
#include <cmath>

#include "Common/Money.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTRouteDocument.h"
#include "RouteSearch/VTRoundedRectPath.h"
#include "UI/GraphicsContext.h"
#include "UI/Image.h"
#include "UI/TextMetrics.h"
#include "View/VTStyle.h"

namespace {


using Doc = VTRouteDocument;

// A walk comes in two forms: as the rail kind itself, or as the kind 移動 with the walk in the line
// name.
bool isWalk(const base::Value& line) {
  const std::string kind = Doc::text(line["railKind"]);
  return kind == "徒歩" || (kind == "移動" && Doc::text(line["lineName"]) == "徒歩");
}

ui::Font textFont() { return VTFont::bold(10); }

}  // namespace

VTRouteListInfoView::VTRouteListInfoView(const ui::Rect& frame) : ui::View(frame) { setClipsToBounds(false); }

void VTRouteListInfoView::setRouteLists(VTTrainDocManager::RouteGroups groups) {
  routeLists_ = std::move(groups);
  hasRouteLists_ = true;
  refresh();
}

void VTRouteListInfoView::setSubRouteIds(std::vector<std::int64_t> ids) {
  subRouteIds_ = std::move(ids);
  hasSubRouteIds_ = true;
  refresh();
}

// Takes the walks at the route's coded ends off the stated count. With 2 transfers, a first walk
// from code 10900 and a last walk to 10901, the result is 0.
std::int64_t VTRouteListInfoView::transfersOfRoute(const base::Value& route) {
  std::int64_t n = Doc::integer(route["transfer"]);
  const base::Value& lines = Doc::lines(route);
  if (lines.isArray() && !lines.empty()) {
    const base::Value& first = lines[std::size_t{0}];
    const base::Value& last = lines[lines.size() - 1];
    if (Doc::attrText(first["stationFrom"], "code") == "10900" && isWalk(first)) --n;
    // A single line is both first and last; the size test keeps it from being taken off twice.
    if (lines.size() >= 2 && Doc::attrText(last["stationTo"], "code") == "10901" && isWalk(last)) --n;
  }
  return std::max<std::int64_t>(n, 0);
}

VTRouteListInfoView::Summary VTRouteListInfoView::summaryOfRoute(const base::Value& route, bool isCommuterSetting,
                                                                 bool isShowFareIc) {
  Summary s;
  const base::Value& time = route["time"];
  // Hours are left out when 0: 1 and 5 give "1時間5分", 0 and 45 give "45分".
  if (Doc::integer(time["hour"]) > 0) s.time = Doc::text(time["hour"]) + "時間";
  s.time += Doc::text(time["min"]) + "分";
  // Counts as a commuter fare only when it is strictly lower than the full one. The plain fares
  // decide this even when the IC fare is the one shown.
  s.commuter = isCommuterSetting && route["exceptCommuterFare"].isPresent() &&
               Doc::integer(route["exceptCommuterFare"]) < Doc::integer(route["fare"]);
  const char* key = s.commuter ? (isShowFareIc ? "exceptCommuterFareIc" : "exceptCommuterFare")
                               : (isShowFareIc ? "fareIc" : "fare");
  s.fare = Money::moneyValue(Doc::text(route[key])) + " 円";
  s.transfer = "乗換 " + std::to_string(transfersOfRoute(route)) + " 回";
  return s;
}

void VTRouteListInfoView::refresh() {
  summaries_.clear();
  if (!hasRouteLists_ || !hasSubRouteIds_) return;
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  const bool commuter = data.isCommuterSetting();
  const bool ic = data.isShowFareIc();
  for (std::size_t i = 0; i < subRouteIds_.size(); ++i) {
    const base::Value* route = nullptr;
    if (i < routeLists_.size()) {
      // The id is an index into its group. A negative one is raised to 0 before the cast, which
      // would otherwise turn it into a huge number.
      const auto sub = static_cast<std::size_t>(std::max<std::int64_t>(subRouteIds_[i], 0));
      if (sub < routeLists_[i].size()) route = routeLists_[i][sub];
    }
    // A group without a matching route gets empty texts, so that summary i still belongs to column
    // i.
    summaries_.push_back(route ? summaryOfRoute(*route, commuter, ic) : Summary{});
  }
  setNeedsDisplay();
}

void VTRouteListInfoView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
  const double w = routeWidth_;
  // The width divides the area's edges below, so it must be above 0.
  if (w <= 0) return;
  const double h = bounds().height();
  const ui::Font font = textFont();
  const ui::TextStyle style = VTRouteListTextStyle(font, ui::Color::white(), ui::TextAlignment::Left, ui::LineBreakMode::TruncateTail);
  auto card = ui::Image::imageNamed("oth_a_49.png");
  // Only the cards of the columns the area meets: the panel spans every
  // group while a few are on screen, and it is drawn at every frame of a
  // scroll. The card to their left comes too: its commuter mark may reach
  // past its own column.
  const double firstColumn = std::max(0.0, std::floor(rect.minX() / w) - 1);
  const double lastColumn = std::floor(rect.maxX() / w);
  for (std::size_t i = static_cast<std::size_t>(firstColumn); i < summaries_.size(); ++i) {
    if (static_cast<double>(i) > lastColumn) break;
    const Summary& s = summaries_[i];
    const double x = static_cast<double>(i) * w;
    ctx.drawImageInRect(*card, ui::Rect(x + 2, 0, w - 4, h - 10));
    // Centres a line in its column, at most w - 10 wide, and returns its right end, which places
    // the commuter mark 2 points behind the fare.
    auto draw = [&](const std::string& text, double y) {
      const double width = std::min(ui::textMetrics().lineWidth(text, font), w - 10);
      const double left = x + w / 2 - width / 2;
      ctx.drawText(text, ui::Rect(left, y, width, 12), style);
      return left + width;
    };
    draw(s.time, 15);
    const double fareEnd = draw(s.fare, 30);
    if (s.commuter) ctx.drawImage(*ui::Image::imageNamed("btn_a_18_1.png"), ui::Point(fareEnd + 2, 29));
    draw(s.transfer, 45);
  }
}

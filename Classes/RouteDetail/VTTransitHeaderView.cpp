/*
 * Draws a route's duration, fare and transfers as one centred line, with a fare note below when
 * the IC fares call for it. setRoute reads the texts, amounts and IC-card setting out of the route
 * once and asks for a redraw; drawRect then works mostly from those stored values. Colours come
 * from comparing them with the best values in effective_, which the two-argument setRoute or
 * setEffective supplies.
 */
#include "RouteDetail/VTTransitHeaderView.h"

#include <vector>

#include "Common/Money.h"
#include "Model/VTEffectiveRouteValues.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTRouteEntry.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "UI/GraphicsContext.h"
#include "UI/Image.h"
#include "View/TextDrawing.h"
#include "View/VTStyle.h"

namespace {

// Figures are set in a larger font than the words beside them, so each has its own top offset to
// make them sit on one line.
constexpr double kNumberY = -4;
constexpr double kStringY = 5;
constexpr double kCommuterMarkWidth = 19;

// The notes under the line: which fare is shown, and when the other kind is
// cheaper, which to use.
struct FareNote {
  const char* note;
  std::optional<const char*> advice;
};

// Compares the two fares of the same kind, both outside the pass or both for the whole route.
// Advice needs a strictly lower fare: with a ticket at 210 and IC at 206, the ticket display
// recommends the card, while equal fares give no advice. drawRect calls this only after
// checkFareIC has found both IC fares present.
FareNote fareNote(const VTRouteEntry& route, bool ic, bool commuter) {
  const char* ticket = commuter ? VTRouteEntry::kExceptCommuterFare : VTRouteEntry::kFare;
  const char* icCard = commuter ? VTRouteEntry::kExceptCommuterFareIc : VTRouteEntry::kFareIc;
  const auto ticketFare = route.amount(ticket);
  const auto icFare = route.amount(icCard);
  if (ic) {
    FareNote n{commuter ? "定期区間外をICカード優先で利用した時の運賃です" : "ICカード優先で利用した時の運賃です", {}};
    if (ticketFare < icFare) n.advice = "切符を利用した方がお得です";
    return n;
  }
  FareNote n{commuter ? "定期区間外を切符で利用した時の運賃です" : "切符で利用した時の運賃です", {}};
  if (icFare < ticketFare) n.advice = "ICカードを利用した方がお得です";
  return n;
}

}  // namespace

VTTransitHeaderView::VTTransitHeaderView(const ui::Rect& frame)
    : ui::View(frame), numberFont_(VTFont::light(23)), stringFont_(VTFont::light(13)) {
  setBackgroundColor(ui::Color::clear());
  setClipsToBounds(false);
  layer().setShadowColor(ui::Color::white(1, 0.9));
  layer().setShadowOffset(ui::Size(0, 1));
  layer().setShadowOpacity(1);
}

// Needs just the route and the current IC-card setting, not a view. Both IC amounts must be
// present even though one fare is tested; a pass covering the whole trip, with 0 left to pay,
// therefore gives 0 and no note.
int VTTransitHeaderView::checkFareIC(const base::Value& route) {
  VTRouteEntry r(route);
  if (!r.hasAmount(VTRouteEntry::kFareIc) || !r.hasAmount(VTRouteEntry::kExceptCommuterFareIc)) return 0;
  const bool ic = VTMyDataManager::sharedManager().isShowFareIc();
  const bool commuter = VTTransitRouteViewController::isCommuter(route);
  return r.amount(VTRouteEntry::fareKey(ic, commuter)) != 0 ? 1 : 0;
}

void VTTransitHeaderView::setRoute(const base::Value* route, const base::Value* effective) {
  // Stored first, since the other setRoute leaves effective_ alone and requests the redraw.
  effective_ = effective;
  setRoute(route);
}

void VTTransitHeaderView::setRoute(const base::Value* route) {
  route_ = route;
  // Everything read from the previous route is emptied first, so a null route leaves no old texts
  // or amounts for the accessors to return.
  hour_.clear();
  min_.clear();
  fare_.clear();
  transfer_.clear();
  intFare_ = 0;
  intTransfer_ = 0;
  arrivalDate_.reset();
  if (route_) {
    VTRouteEntry r(*route_);
    hour_ = r.hourText();
    min_ = r.minuteText();
    isCommuter_ = VTTransitRouteViewController::isCommuter(*route_);
    isShowFareIc_ = VTMyDataManager::sharedManager().isShowFareIc();
    const char* key = VTRouteEntry::fareKey(isShowFareIc_, isCommuter_);
    intFare_ = r.amount(key);
    // An absent fare is drawn as nothing.
    if (r.hasAmount(key)) fare_ = Money::moneyValue(r.amountText(key));
    intTransfer_ = r.countedTransfers();
    transfer_ = std::to_string(intTransfer_);
    arrivalDate_ = r.arrivalMoment();
  }
  setNeedsDisplay();
}

// Changes the mark and the wording of the note, but not the fare, which was chosen in setRoute.
// The next non-null route sets the flag again.
void VTTransitHeaderView::setIsCommuter(bool on) {
  isCommuter_ = on;
  setNeedsDisplay();
}

void VTTransitHeaderView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  if (!route_) return;
  static const base::Value kNoBestValues = base::Value::dictionary();
  const base::Value& best = effective_ ? *effective_ : kNoBestValues;

  // 1. Colours against the best main route. The fare is compared with the
  // best of the kind shown (IC card or ticket), so the cheapest route is
  // always the one drawn blue.
  const auto bestArrival = VTEffectiveRouteValues::arrival(best);
  // Judged by arrival time, not by length: arriving no later than the best is blue. If either
  // moment is missing, the plain text colour is used.
  const ui::Color durationColour = bestArrival && arrivalDate_ && *arrivalDate_ <= *bestArrival ? VTColor::linkBlue() : VTColor::text();
  // Falls back to the general best fare when the best values hold no IC fare.
  const bool icBest = isShowFareIc_ && best.has(VTEffectiveRouteValues::kFareIc);
  const long long bestFare = icBest ? VTEffectiveRouteValues::fareIc(best) : VTEffectiveRouteValues::fare(best);
  const ui::Color fareColour = intFare_ > bestFare ? VTColor::text() : VTColor::linkBlue();
  const ui::Color transferColour = intTransfer_ > VTEffectiveRouteValues::transfer(best) ? VTColor::text() : VTColor::linkBlue();

  // 2. The pieces of the line, left to right, each with the gap after it.
  struct Piece {
    std::string text;
    bool number;
    ui::Color colour;
    double gap;
    bool commuterMark = false;
  };
  std::vector<Piece> pieces;
  // An hour of zero is left out, so a short trip starts with its minutes.
  if (!hour_.empty() && hour_ != "0") {
    pieces.push_back({hour_, true, durationColour, 2});
    pieces.push_back({"時間", false, durationColour, 2});
  }
  pieces.push_back({min_, true, durationColour, 2});
  pieces.push_back({"分", false, durationColour, 8});
  pieces.push_back({fare_, true, fareColour, 2});
  pieces.push_back({"円", false, fareColour, 1});
  if (isCommuter_) pieces.push_back({"", false, fareColour, 0, true});
  // Widens the gap before the transfers after whichever piece came last: 1 + 7 after the yen sign,
  // or 0 + 7 after the pass mark.
  pieces.back().gap += 7;
  pieces.push_back({"乗換", false, transferColour, 2});
  pieces.push_back({transfer_, true, transferColour, 2});
  pieces.push_back({"回", false, transferColour, 0});

  // 3. Centred in the width.
  double total = 0;
  for (const auto& p : pieces) {
    total += p.commuterMark ? kCommuterMarkWidth : TextDrawing::sizeWithFont(p.text, p.number ? numberFont_ : stringFont_).width;
    total += p.gap;
  }
  const ui::TextShadow shadow{ui::Color::white(), ui::Size(0, 1), 0};
  double x = (bounds().width() - total) / 2;
  for (const auto& p : pieces) {
    if (p.commuterMark) {
      ctx.drawImage(*ui::Image::imageNamed(kCommuterMark), ui::Point(x, 3));
      x += kCommuterMarkWidth;
    } else {
      const ui::Font& font = p.number ? numberFont_ : stringFont_;
      TextDrawing::drawAtPoint(ctx, p.text, ui::Point(x, p.number ? kNumberY : kStringY), font, p.colour, shadow);
      x += TextDrawing::sizeWithFont(p.text, font).width;
    }
    x += p.gap;
  }

  // 4. The fare note.
  if (checkFareIC(*route_) == 0) return;
  const FareNote note = fareNote(VTRouteEntry(*route_), isShowFareIc_, isCommuter_);
  const ui::Font noteFont = VTFont::hiraKakuBold(10);
  const double width = bounds().width() - 40;
  // A note on its own is placed at 32, about midway between the 25 and 38 used when advice follows
  // it.
  TextDrawing::drawAtPoint(ctx, note.note, ui::Point(20, note.advice ? 25 : 32), width, noteFont, VTColor::text(),
                           ui::LineBreakMode::Clip, shadow);
  if (note.advice) {
    TextDrawing::drawAtPoint(ctx, *note.advice, ui::Point(20, 38), width, noteFont, ui::Color::red(),
                             ui::LineBreakMode::Clip, shadow);
  }
}

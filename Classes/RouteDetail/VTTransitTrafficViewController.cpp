/*
 * Shows the service notices that belong to one line of a route and offers a search that avoids the
 * affected lines. The setters come first, because the view is filled once from the line and the
 * notices they stored. loadView then builds the fixed frame of bar, line name, button and scroll
 * view, and viewDidLoad adds the header and stacks the matching notices in the scroll view. The
 * line's block codes decide whether the search button can be used, and its tap passes them on to
 * the route page.
 */
#include "RouteDetail/VTTransitTrafficViewController.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "Common/VTSystemVersion.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTSQLiteManager.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "UI/NavigationBar.h"
#include "UI/TextMetrics.h"
#include "View/VTLabel.h"
#include "View/VTNavigationBar.h"
#include "View/VTStyle.h"

namespace {

using Doc = VTRouteDocument;

constexpr double kWidth = 320;
// Measured from the top of the line name label. loadView places the scroll view by it and
// viewDidLoad the header, so the two stay joined.
constexpr double kHeaderOffset = 126;
constexpr double kHeaderHeight = 23;
constexpr double kCompanyHeight = 33;
constexpr double kDateHeight = 30;
// The row width less the body text's insets, 320 - 12 - 12; it has to change with them, or
// measured and drawn text would wrap differently.
constexpr double kTextWidth = 296;
constexpr double kTextLimit = 10000;

// The numbers of "yyyyMMddHHmm" (the minute as written); nothing unless
// the first twelve characters are all digits.
struct Stamp {
  int year, month, day, hour;
  // Kept as text so that its leading zero survives: hour 9 and minute "07" print as 9:07.
  std::string minute;
};
std::optional<Stamp> stamp(const std::string& text) {
  // The digit check comes before std::stoi, which would throw on text that does not start with a
  // number. Characters after the twelfth are ignored, so a stamp with seconds is read as well.
  if (text.size() < 12 || !std::all_of(text.begin(), text.begin() + 12, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  auto number = [&](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
  return Stamp{number(0, 4), number(4, 2), number(6, 2), number(8, 2), text.substr(10, 2)};
}

// A separator: a grey line with a light line under it.
std::shared_ptr<ui::View> separator(const ui::Rect& frame) {
  auto line = std::make_shared<ui::View>(frame);
  line->setBackgroundColor(ui::Color::fromRGB255(209, 210, 212));
  line->layer().setShadowColor(ui::Color::white());
  line->layer().setShadowOffset(ui::Size(0, 1));
  line->layer().setShadowRadius(1);
  line->layer().setShadowOpacity(1);
  line->setUserInteractionEnabled(false);
  return line;
}

std::shared_ptr<VTLabel> label(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                               ui::EdgeInsets insets) {
  auto l = std::make_shared<VTLabel>(frame);
  l->setBackgroundColor(ui::Color::clear());
  l->setFont(font);
  l->setTextColor(color);
  l->setContentEdgeInsets(insets);
  return l;
}

}  // namespace

VTTransitTrafficViewController::VTTransitTrafficViewController() { setNibName(kNibName); }

void VTTransitTrafficViewController::setResult(const base::Value& document) {
  // Cloned, so the notices do not depend on the caller's document staying alive or unchanged.
  trafficInfoNotice_ = Doc::trainDoc(document)["trafficInfoNotice"].clone();
}

// Defined here because the header only declares VTLabel ahead, and turning its pointer into a
// ui::Label pointer needs the full class.
ui::Label* VTTransitTrafficViewController::lineNameLabel() const { return lineNameLabel_.get(); }

// ---- The rules ---------------------------------------------------------------------------------

std::optional<std::string> VTTransitTrafficViewController::updateText(const std::string& dateTime) {
  const auto s = stamp(dateTime);
  if (!s) return std::nullopt;
  char buffer[96];
  // "202403050907" becomes "2024年3月5日 9:07 更新".
  std::snprintf(buffer, sizeof buffer, "%d年%d月%d日 %d:%s 更新", s->year, s->month, s->day, s->hour,
                s->minute.c_str());
  return std::string(buffer);
}

std::optional<std::string> VTTransitTrafficViewController::publishedText(const std::string& dateTime) {
  const auto s = stamp(dateTime);
  if (!s) return std::nullopt;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%d月%d日 %d:%s 発表", s->month, s->day, s->hour, s->minute.c_str());
  return std::string(buffer);
}

std::string VTTransitTrafficViewController::blockLineCodeText(const base::Value& line) {
  std::string text;
  for (const base::Value* node : Doc::nodes(line["blockLineCodeList"]["blockLineCode"])) {
    const std::string code = Doc::text(*node);
    long value = -1;
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
    // The whole text must be one number: an empty text, "12a" and "-1" are skipped and the
    // remaining codes still count. The upper limit keeps each code to four digits, so 26 and 300
    // together give "001A012C".
    if (error != std::errc() || end != code.data() + code.size() || value < 0 || value > 0xFFFF) continue;
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04lX", value);
    text += buffer;
  }
  return text;
}

// ---- The screen --------------------------------------------------------------------------------

void VTTransitTrafficViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  const double width = root->bounds().width();
  // From iOS 7 on the view reaches under the status bar, so the navigation bar starts 20 points
  // lower.
  const double top = VTSystemVersion::isAbove("7.0") ? 20 : 0;
  root->setBackgroundColor(ui::Color::white());

  navigationBar_ = VTStyle::navigationBar(width, kTitle, top);
  // Both buttons' closures capture a bare `this`, so they are bound to this weak pointer, which
  // does not keep the screen alive.
  base::WeakPtr<VTTransitTrafficViewController> weak = weakFactory_.weakPtr();
  navigationBar_->topItem()->setLeftBarButtonItem(
      VTStyle::barButton("閉じる", base::bindWeak(weak, [this](auto&) { pushCloseButton(); })));
  root->addSubview(navigationBar_);

  const double barBottom = top + ui::NavigationBar::kHeight;
  lineNameLabel_ = label(ui::Rect(0, barBottom + 12, kWidth, 30), VTFont::bold(17), VTColor::text(),
                         ui::EdgeInsets{0, 12, 0, 12});
  root->addSubview(lineNameLabel_);
  rerouteButton_ = VTStyle::textButton(ui::Rect(40, barBottom + 60, 240, 44), kRerouteTitle);
  rerouteButton_->addTarget(base::bindWeak(weak, [this](ui::Control&) { pushRerouteButton(); }),
                            ui::ControlEventTouchUpInside);
  root->addSubview(rerouteButton_);

  // Comes to barBottom + 12 + 126 + 23 = barBottom + 161; the last 23 points are left free for the
  // header that viewDidLoad adds.
  const double scrollTop = lineNameLabel_->frame().y() + kHeaderOffset + kHeaderHeight;
  scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, scrollTop, width, root->bounds().height() - scrollTop));
  scrollView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight | ui::AutoresizingFlexibleWidth);
  root->addSubview(scrollView_);
  setView(root);
}

void VTTransitTrafficViewController::viewDidLoad() {
  // Needs both a line without a block status and the caller's permission. The check at the end of
  // viewDidLoad can only switch the button off again, never on.
  rerouteButton_->setEnabled(!line_.has("blockLineStatus") && repeatOk_);

  const double y = lineNameLabel_ ? lineNameLabel_->frame().y() + kHeaderOffset : kHeaderOffset;
  headerLabel_ = label(ui::Rect(0, y, kWidth, kHeaderHeight), VTFont::bold(14), ui::Color::white(),
                       ui::EdgeInsets{0, 10, 0, 0});
  headerLabel_->setBackgroundColor(ui::Color::white(170.0 / 255, 0.8));
  headerLabel_->setText("運行情報");
  // Placed in the header's own coordinates: 120 + 200 reaches the right edge of the 320-point
  // header.
  headerTimeLabel_ = label(ui::Rect(120, 0, 200, kHeaderHeight), VTFont::bold(12), ui::Color::white(),
                           ui::EdgeInsets{0, 0, 0, 12});
  headerTimeLabel_->setTextAlignment(ui::TextAlignment::Right);
  // A missing or unreadable time leaves the label empty rather than showing a partial date.
  headerTimeLabel_->setText(updateText(Doc::text(trafficInfoNotice_["dateTime"])).value_or(""));
  headerLabel_->addSubview(headerTimeLabel_);
  view()->addSubview(headerLabel_);

  buildNotices();
  // Without a usable code pushRerouteButton would return without doing anything, so the button is
  // not left enabled.
  if (blockLineCodeText(line_).empty()) rerouteButton_->setEnabled(false);
}

void VTTransitTrafficViewController::buildNotices() {
  // Only the line's first ID is looked up. Without one the method ends early and both the line
  // name and the list stay empty.
  const auto ids = Doc::nodes(line_["trafficInfo"]["ID"]);
  if (ids.empty()) return;
  const std::string id = Doc::text(*ids.front());
  // A line without an id links to no detail (not even to one without an id).
  if (id.empty()) return;
  // The top of the next row, carried on through all companies so that their blocks stack without
  // overlapping.
  double y = 0;
  for (const base::Value* company : Doc::nodes(trafficInfoNotice_["trafficInfoList"])) {
    const auto details = Doc::nodes((*company)["trafficInfoDetail"]);
    // Takes at most one detail per company, the first with this id. Several companies may match;
    // each adds its own block, and the line name shown is that of the last match.
    const auto found = std::find_if(details.begin(), details.end(),
                                    [&](const base::Value* d) { return Doc::attrText(*d, "id") == id; });
    if (found != details.end()) {
      const base::Value& detail = **found;
      lineNameLabel_->setText(Doc::text(detail["lineName"]));
      const auto names = VTSQLiteManager::sharedManager().getTrafficInfoCompany(Doc::attrText(*company, "company"));
      auto source = label(ui::Rect(0, y, kWidth, kCompanyHeight), VTFont::system(12), VTColor::text(),
                          ui::EdgeInsets{0, 12, 0, 12});
      source->setTextAlignment(ui::TextAlignment::Right);
      // A company the database does not know leaves only the prefix, and its notices are still
      // listed.
      source->setText("情報提供元:" + (names.empty() ? std::string() : names.front()));
      source->addSubview(separator(ui::Rect(0, kCompanyHeight - 1, kWidth, 1)));
      scrollView_->addSubview(source);
      y += kCompanyHeight;

      for (const base::Value* notice : Doc::nodes(detail["infoDetailList"]["infoDetail"])) {
        auto date = label(ui::Rect(0, y, kWidth, kDateHeight), VTFont::system(12),
                          ui::Color::white(136.0 / 255), ui::EdgeInsets{0, 12, 0, 0});
        date->setText(publishedText(Doc::text((*notice)["dateTime"])).value_or(""));
        scrollView_->addSubview(date);
        y += kDateHeight;
        const std::string text = Doc::text((*notice)["text"]);
        // Measured with the font, width and wrapping that the body label uses, because the result
        // becomes its height and the next row starts from it.
        const double h = ui::textMetrics()
                             .sizeOfText(text, VTFont::system(14), ui::Size(kTextWidth, kTextLimit),
                                         ui::LineBreakMode::CharWrap)
                             .height;
        auto body = label(ui::Rect(0, y, kWidth, h), VTFont::system(14), VTColor::text(),
                          ui::EdgeInsets{0, 12, 0, 12});
        body->setLineBreakMode(ui::LineBreakMode::CharWrap);
        body->setNumberOfLines(100);
        body->setText(text);
        scrollView_->addSubview(body);
        // The first notice's text starts at 33 + 30 = 63. With a height of 51 it ends at 114, y
        // becomes 125 and the separator stands at 123, 9 points below the text.
        y += h + 11;
        scrollView_->addSubview(separator(ui::Rect(0, y - 2, kWidth, 1)));
      }
    }
    // Width 0 leaves nothing to scroll sideways; the height is the sum of the rows stacked so far.
    scrollView_->setContentSize(ui::Size(0, y));
  }
}

void VTTransitTrafficViewController::pushCloseButton() { dismissViewController(true); }

void VTTransitTrafficViewController::pushRerouteButton() {
  const std::string codes = blockLineCodeText(line_);
  if (codes.empty()) return;
  // The page is held weakly, so it may be gone by now; the screen then just closes. If it is
  // there, it receives the codes before the dismissal starts.
  if (auto page = routeViewController_.lock()) page->requestBlockLineCode(codes);
  dismissViewController(true);
}

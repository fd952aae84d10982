/*
 * Keeps one tree of views, built in the constructor, and updates it in place. A call to view()
 * sets the clock, the date and the badge where they differ from what is shown, then hands out the
 * root, which this object still owns. The banner runs apart from that: showBanner() stores the
 * notification and starts a timer on the main run loop, and dismissBanner() clears both, called by
 * the timer or from outside. A non-zero hideTask_ means a timer is pending.
 */
#include "Sim/HomeScreen.h"

#include <cstdio>

#include "Base/Calendar.h"
#include "Base/Date.h"
#include "Base/RunLoop.h"
#include "UI/Label.h"
#include "UI/View.h"

namespace sim {

namespace {

std::shared_ptr<ui::Label> label(ui::Rect frame, const ui::Font& font, ui::Color color,
                                 ui::TextAlignment alignment = ui::TextAlignment::Center) {
  auto l = std::make_shared<ui::Label>(frame);
  l->setFont(font);
  l->setTextColor(color);
  l->setTextAlignment(alignment);
  l->setBackgroundColor(ui::Color::clear());
  return l;
}

// Sunday comes first, at index 0.
const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};

}  // namespace

HomeScreen::HomeScreen(std::string appName) : appName_(std::move(appName)) { build(); }

HomeScreen::~HomeScreen() {
  // The pending callback holds this object's raw address and would otherwise run after it is gone.
  if (hideTask_) base::RunLoop::main().cancel(hideTask_);
}

// Later subviews lie above earlier ones, so the badge is added after the icon and the banner last
// of all.
void HomeScreen::build() {
  const ui::Rect screen = ui::Screen::mainScreen().bounds();
  root_ = std::make_shared<ui::View>(screen);
  root_->setBackgroundColor(ui::Color::fromRGB255(22, 28, 44));

  clock_ = label(ui::Rect(0, 104, screen.width(), 70), ui::Font::systemFont(64), ui::Color::white());
  date_ = label(ui::Rect(0, 174, screen.width(), 24), ui::Font::systemFont(16), ui::Color::white(0.85));
  root_->addSubview(clock_);
  root_->addSubview(date_);

  // The application's icon in the first slot of the grid, its name below.
  const double iconSize = 60, iconX = 20, iconY = 240;
  icon_ = std::make_shared<ui::View>(ui::Rect(iconX, iconY, iconSize, iconSize));
  icon_->setBackgroundColor(ui::Color::fromRGB255(0, 122, 204));
  icon_->layer().setCornerRadius(13);
  auto initial = label(ui::Rect(0, 0, iconSize, iconSize), ui::Font::boldSystemFont(32), ui::Color::white());
  // Takes one byte, a whole letter when the name begins with an ASCII character; an empty name
  // gives an empty initial.
  initial->setText(appName_.substr(0, 1));
  icon_->addSubview(initial);
  root_->addSubview(icon_);
  // The label reaches 14 points past the icon on both sides, from 6 to 94, and so shares its
  // centre at x = 50.
  iconLabel_ = label(ui::Rect(iconX - 14, iconY + iconSize + 4, iconSize + 28, 16), ui::Font::systemFont(11),
                     ui::Color::white());
  iconLabel_->setText(appName_);
  root_->addSubview(iconLabel_);

  // The badge overlaps the icon's top-right corner.
  badge_ = std::make_shared<ui::View>(ui::Rect(iconX + iconSize - 14, iconY - 10, 26, 26));
  badge_->setBackgroundColor(ui::Color::fromRGB255(255, 59, 48));
  badge_->layer().setCornerRadius(13);
  badgeLabel_ = label(ui::Rect(0, 0, 26, 26), ui::Font::boldSystemFont(15), ui::Color::white());
  badge_->addSubview(badgeLabel_);
  root_->addSubview(badge_);

  bannerView_ = std::make_shared<ui::View>(bannerFrame());
  bannerView_->setBackgroundColor(ui::Color::white(0.96, 0.82));
  bannerView_->layer().setCornerRadius(14);
  bannerView_->setClipsToBounds(true);
  const double inner = bannerFrame().width() - 24;
  bannerTitle_ = label(ui::Rect(12, 8, inner, 18), ui::Font::boldSystemFont(14), ui::Color::black(),
                       ui::TextAlignment::Left);
  bannerTitle_->setText(appName_);
  bannerBody_ = label(ui::Rect(12, 28, inner, 30), ui::Font::systemFont(13), ui::Color::white(0.1),
                      ui::TextAlignment::Left);
  bannerBody_->setNumberOfLines(2);
  bannerView_->addSubview(bannerTitle_);
  bannerView_->addSubview(bannerBody_);
  bannerView_->setHidden(true);
  root_->addSubview(bannerView_);
}

ui::Rect HomeScreen::bannerFrame() const {
  const ui::Rect screen = ui::Screen::mainScreen().bounds();
  return ui::Rect(kBannerMargin, kBannerTop, screen.width() - 2 * kBannerMargin, kBannerHeight);
}

ui::View* HomeScreen::view(int badgeNumber) {
  const auto c = base::calendar::components(base::Date::now());
  char text[64];
  std::snprintf(text, sizeof text, "%d:%02d", c.hour, c.minute);
  if (clock_->text() != text) clock_->setText(text);
  // Adding 6 modulo 7 turns a weekday counted from 1 into an index: 1 gives 0 (日) and 7 gives 6
  // (土).
  std::snprintf(text, sizeof text, "%d月%d日(%s)", c.month, c.day, kWeekdays[(c.weekday + 6) % 7]);
  if (date_->text() != text) date_->setText(text);
  const bool showBadge = badgeNumber > 0;
  // Being hidden while it should show, or the reverse, is the one case that needs a change. At
  // zero or below the badge hides and keeps its old text; 99 shows as is and 100 becomes 99+.
  if (badge_->isHidden() == showBadge) badge_->setHidden(!showBadge);
  const std::string count = badgeNumber > 99 ? "99+" : std::to_string(badgeNumber);
  if (showBadge && badgeLabel_->text() != count) badgeLabel_->setText(count);
  return root_.get();
}

void HomeScreen::showBanner(const svc::LocalNotification& n) {
  banner_ = n;
  bannerBody_->setText(n.alertBody());
  bannerView_->setHidden(false);
  // The older banner's timer must go, or it would cut the new one short: with banners at 0 and 3
  // seconds, the second stays until 8 and not 5.
  if (hideTask_) base::RunLoop::main().cancel(hideTask_);
  hideTask_ = base::RunLoop::main().callAfter(kBannerSeconds, [this] {
    // The task is already running, so its number is cleared first and dismissBanner() does not try
    // to cancel it.
    hideTask_ = 0;
    dismissBanner();
  });
}

void HomeScreen::dismissBanner() {
  if (hideTask_) base::RunLoop::main().cancel(hideTask_);
  hideTask_ = 0;
  banner_.reset();
  bannerView_->setHidden(true);
}

}  // namespace sim

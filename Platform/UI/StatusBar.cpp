/*
 * Draws the strip's dots, time and battery in a single ink colour, with no background of its own.
 * The dots and the charge are fixed drawings; the time is read afresh on each draw, and the style
 * is consulted there too, which is why changing it asks for a redraw.
 */
#include "UI/StatusBar.h"

#include "Base/Date.h"
#include "Base/DateFormatter.h"
#include "UI/GraphicsContext.h"

namespace ui {

StatusBar::StatusBar() : View(Rect(0, 0, Screen::mainScreen().bounds().width(), kHeight)) {
  setUserInteractionEnabled(true);
}

void StatusBar::setStyle(StatusBarStyle style) {
  if (style == style_) return;
  style_ = style;
  setNeedsDisplay();
  noteChange();
}

std::string StatusBar::timeText() { return base::formatDate(base::Date::now(), "H:mm"); }

void StatusBar::drawRect(GraphicsContext& ctx, const Rect&) {
  const Color ink = style_ == StatusBarStyle::LightContent ? Color::white() : Color::black();
  const double w = bounds().width(), mid = kHeight / 2;

  // Signal: five dots, all full.
  ctx.setFillColor(ink);
  for (int i = 0; i < 5; ++i) {
    ctx.beginPath();
    // Dots 5.5 wide at a step of 6.5 leave gaps of 1: the first starts at 6, the fifth at 32.
    ctx.addEllipseInRect(Rect(6 + 6.5 * i, mid - 2.75, 5.5, 5.5));
    ctx.fillPath();
  }

  TextStyle time;
  time.font = Font::boldSystemFont(12);
  time.color = ink;
  time.alignment = TextAlignment::Center;
  time.verticallyCentered = true;
  ctx.drawText(timeText(), Rect(w / 2 - 50, 0, 100, kHeight), time);

  // Battery: a full cell with its cap, the charge written before it.
  const Rect body(w - 6 - 2 - 22, mid - 5, 22, 10);
  ctx.setStrokeColor(ink);
  ctx.setLineWidth(1);
  ctx.beginPath();
  ctx.addRoundedRect(body.insetBy(0.5, 0.5), 2);
  ctx.strokePath();
  ctx.fillRect(body.insetBy(2, 2));
  ctx.beginPath();
  // On a 320-wide bar the body spans 290 to 312 and the cap 312.5 to 314, leaving a margin of 6.
  ctx.addRoundedRect(Rect(body.maxX() + 0.5, mid - 2, 1.5, 4), 0.75);
  ctx.fillPath();
  TextStyle charge = time;
  charge.font = Font::systemFont(12);
  charge.alignment = TextAlignment::Right;
  ctx.drawText("100%", Rect(body.minX() - 4 - 50, 0, 50, kHeight), charge);
}

}  // namespace ui

/*
 * Builds a fixed 320 by 568 screen out of live views and runs it as a small application. Launch
 * makes the window, calls makeDemoScreen() and puts the returned root into it. The DemoScreen
 * shares ownership of the tree through root, while its plain pointers are shortcuts into that tree
 * and last as long as the views do. It also owns the two delegate objects that the bar and the
 * scroll view are given by raw pointer. Taps come back through a lambda that writes buttonTaps.
 * Two views draw themselves, one of them tile by tile.
 */
#include "Sim/DemoScreen.h"

#include <cstdio>
#include <string>

#include "UI/GraphicsContext.h"
#include "UI/Image.h"
#include "UI/Window.h"

namespace sim {

namespace {

// A short route drawn by hand: a coloured line with station marks and the
// station names set vertically under each mark.
class RouteSketchView : public ui::View {
 public:
  using ui::View::View;

  // Marks sit at x = 30, 106, 182 and 258, so the last one keeps 22 points from the right edge of
  // a 280-point view. The line goes down first, because the white discs have to cover it where
  // they meet.
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect&) override {
    static const char* const kStations[] = {"東京", "神田", "秋葉原", "上野"};
    const double left = 30, step = 76, lineY = 24;
    ctx.setStrokeColor(ui::Color::fromRGB255(0, 178, 229));
    ctx.setLineWidth(6);
    ctx.setLineCap(ui::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo({left, lineY});
    ctx.lineTo({left + step * 3, lineY});
    ctx.strokePath();
    ui::TextStyle name;
    name.font = ui::Font("HiraKakuProN-W3", 13);
    name.color = ui::Color::white(0.2);
    for (int i = 0; i < 4; ++i) {
      double x = left + step * i;
      ctx.setFillColor(ui::Color::white());
      ctx.setStrokeColor(ui::Color::fromRGB255(0, 120, 170));
      ctx.setLineWidth(2.5);
      // The disc is filled before its outline is stroked. A stroke of 2.5 on a radius of 7 covers
      // 5.75 to 8.25, and a fill coming second would hide its inner half.
      ctx.beginPath();
      ctx.addArc({x, lineY}, 7, 0, 2 * ui::kPi, true);
      ctx.closePath();
      ctx.fillPath();
      ctx.beginPath();
      ctx.addArc({x, lineY}, 7, 0, 2 * ui::kPi, true);
      ctx.strokePath();
      // The name's column is 20 wide, centred on the mark, and takes the height left below it: in
      // a view 112 high it starts at 36 and is 76 tall.
      ctx.drawVerticalText(kStations[i], ui::Rect(x - 10, lineY + 12, 20, bounds().height() - lineY - 12), name);
    }
  }
};

// Sets no alignment, so a caller that wants text at the right edge sets it afterwards. The label
// is not in any view until the caller adds it.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, const ui::Font& font,
                                 const ui::Color& color) {
  auto l = std::make_shared<ui::Label>(frame);
  l->setText(text);
  l->setFont(font);
  l->setTextColor(color);
  return l;
}

// Twenty stations in a row, each a mark on a line with its time above and
// its name below, drawn tile by tile on the tile workers; each tile shows
// its edge faintly, so the tiles can be seen as the strip scrolls and zooms.
class StationStripView : public ui::View {
 public:
  // Station k has its mark at kFirst + kSlot * k + 10, which is 40 for the first and 1370 for the
  // twentieth. The constructor's width, 30 + 70 * 20 + 50 = 1480, leaves room for the last name
  // and time.
  static constexpr double kSlot = 70, kFirst = 30;
  static constexpr int kStations = 20;
  explicit StationStripView(double height) : ui::View(ui::Rect(0, 0, kFirst + kSlot * kStations + 50, height)) {
    layer().setTileSize(ui::Size(256, 256));
    // From here on drawRect may run for several tiles at once. It therefore works with locals,
    // constants and bounds(), and must not write to members or other shared state.
    layer().setDrawsTilesConcurrently(true);
  }

  // The rect is the tile being drawn, in the view's own coordinates, so a station has the same x
  // whichever tile asks for it. What crosses a tile's edge is drawn by both neighbours and has to
  // come out the same in both.
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override {
    static const char* const kNames[] = {"東京", "有楽町", "新橋", "浜松町", "田町", "高輪", "品川", "大崎", "五反田", "目黒"};
    ctx.setStrokeColor(ui::Color::fromRGB255(0, 120, 170, 0.25));
    ctx.setLineWidth(1);
    ctx.setLineDash({3, 3});
    // The inset of half a point keeps the one-point line wholly inside the tile. The dash is
    // cleared right after, or the station outlines below would be dashed too.
    ctx.strokeRect(rect.insetBy(0.5, 0.5));
    ctx.setLineDash({});

    const double lineY = 30;
    ui::TextStyle time;
    time.font = ui::Font("HelveticaNeue", 11);
    time.color = ui::Color::white(0.3);
    time.alignment = ui::TextAlignment::Center;
    ui::TextStyle name;
    name.font = ui::Font("HiraKakuProN-W3", 11);
    name.color = ui::Color::white(0.2);
    for (int k = 0; k < kStations; ++k) {
      // A margin of one slot on both sides keeps stations whose segment or text reaches into the
      // tile from outside. For a tile from 256 to 512 the marks from 186 to 582 count, which are
      // stations 3 (x = 250) to 7 (x = 530). Station 2, at 180, has a segment that ends at 250 and
      // cannot be seen there.
      const double x = kFirst + kSlot * k + 10;
      // Only the stations near this tile.
      if (x < rect.minX() - kSlot || x > rect.maxX() + kSlot) continue;
      // A segment runs from its own station to the next, so the last station has none. Both ends
      // are covered by marks drawn later: its own just below, the next one in the following turn
      // of the loop.
      if (k + 1 < kStations) {
        ctx.setFillColor(ui::Color::fromRGB255(0, 178, 229));
        ctx.fillRect(ui::Rect(x, lineY - 3, kSlot, 6));
      }
      ctx.setFillColor(ui::Color::white());
      ctx.setStrokeColor(ui::Color::fromRGB255(0, 120, 170));
      ctx.setLineWidth(2);
      ctx.beginPath();
      ctx.addEllipseInRect(ui::Rect(x - 6, lineY - 6, 12, 12));
      ctx.drawPath(ui::PathDrawingMode::FillStroke);
      char hhmm[16];
      std::snprintf(hhmm, sizeof hhmm, "12:%02d", (34 + 2 * k) % 60);
      ctx.drawText(hhmm, ui::Rect(x - 20, 4, 40, 14), time);
      // Ten names serve twenty stations, so station 10 shows the first name again.
      ctx.drawVerticalText(kNames[k % 10], ui::Rect(x - 8, lineY + 10, 16, bounds().height() - lineY - 12), name);
    }
  }
};

// Lets the strip zoom.
class StripZooming : public ui::ScrollViewDelegate {
 public:
  // The content is not owned: the strip belongs to its scroll view and must outlive any call to
  // this delegate.
  explicit StripZooming(ui::View* content) : content_(content) {}
  ui::View* viewForZoomingInScrollView(ui::ScrollView&) override { return content_; }

 private:
  ui::View* content_;
};

// The demo's bar lies under the status bar, as a screen's own bar does.
class AttachedToTop : public ui::NavigationBarDelegate {
 public:
  ui::BarPosition positionForBar(ui::NavigationBar&) override { return ui::BarPosition::TopAttached; }
};

}  // namespace

// Subviews are placed in their parent's coordinates, and each plain pointer is taken from a view
// that has been or is about to be added. A view left out of the tree would be destroyed on return
// and leave its pointer dangling.
std::unique_ptr<DemoScreen> makeDemoScreen() {
  auto demo = std::make_unique<DemoScreen>();
  auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 568));
  root->setBackgroundColor(demoBackground());
  demo->root = root;

  // The navigation bar reaches up under the window's status bar.
  auto nav = std::make_shared<ui::NavigationBar>(ui::Rect(0, 20, 320, ui::NavigationBar::kHeight));
  // The bar gets a raw pointer, so the object is stored in the DemoScreen; a local would be gone
  // when this function returns.
  demo->attachedToTop = std::make_unique<AttachedToTop>();
  nav->setDelegate(demo->attachedToTop.get());
  nav->setBackgroundImage(ui::Image::imageNamed("navigation_bar.png")->stretchableImage(5, 20));
  auto item = std::make_shared<ui::NavigationItem>("経路検索");
  item->setRightBarButtonItem(ui::BarButtonItem::withTitle("編集", ui::BarButtonItemStyle::Plain, nullptr));
  nav->setItems({item});
  root->addSubview(nav);
  demo->navigationBar = nav.get();

  // Station names in the named fonts.
  auto tokyo = label(ui::Rect(20, 76, 130, 44), "東京", ui::Font("HiraKakuProN-W3", 30), ui::Color::white(0.15));
  auto shinjuku =
      label(ui::Rect(170, 76, 130, 44), "新宿", ui::Font("HiraKakuProN-W6", 30), ui::Color::white(0.15));
  shinjuku->setTextAlignment(ui::TextAlignment::Right);
  root->addSubview(tokyo);
  root->addSubview(shinjuku);
  demo->tokyoLabel = tokyo.get();
  demo->shinjukuLabel = shinjuku.get();
  auto latin = label(ui::Rect(20, 122, 280, 22), "Tokyo → Shinjuku  (HelveticaNeue)", ui::Font("HelveticaNeue", 15),
                     ui::Color::white(0.3));
  root->addSubview(latin);
  auto light = label(ui::Rect(20, 144, 280, 22), "東京 → 新宿  HelveticaNeue-Light", ui::Font("HelveticaNeue-Light", 15),
                     ui::Color::white(0.3));
  root->addSubview(light);

  // A white panel with rounded corners and a soft shadow.
  auto panel = std::make_shared<ui::View>(ui::Rect(20, 178, 280, 150));
  panel->setBackgroundColor(ui::Color::white());
  panel->layer().setCornerRadius(10);
  panel->layer().setShadowColor(ui::Color::black());
  panel->layer().setShadowOpacity(0.3);
  panel->layer().setShadowOffset(ui::Size(0, 3));
  panel->layer().setShadowRadius(5);
  root->addSubview(panel);
  demo->panel = panel.get();
  auto departure = label(ui::Rect(16, 10, 160, 22), "次の電車  12:34 発", ui::Font("HiraKakuProN-W6", 15),
                         ui::Color::fromRGB255(92, 99, 106));
  panel->addSubview(departure);
  // The fare ends at 170 + 94 = 264, which leaves the same 16 points on the right that the
  // departure text has on the left.
  auto fare = label(ui::Rect(170, 10, 94, 22), "200 円", ui::Font("HelveticaNeue-Bold", 15),
                    ui::Color::fromRGB255(230, 80, 40));
  fare->setTextAlignment(ui::TextAlignment::Right);
  panel->addSubview(fare);
  // The sketch spans the panel's full width and ends at 36 + 112 = 148, just inside its height of
  // 150.
  auto sketch = std::make_shared<RouteSketchView>(ui::Rect(0, 36, 280, 112));
  panel->addSubview(sketch);
  demo->routeView = sketch.get();

  // A button whose background stretches with caps of 7 points.
  auto button = std::make_shared<ui::Button>(ui::Rect(20, 352, 280, 46));
  button->setBackgroundImage(ui::Image::imageNamed("button_rounded.png")->stretchableImage(7, 7));
  button->setBackgroundImage(ui::Image::imageNamed("button_rounded_pressed.png")->stretchableImage(7, 7),
                             ui::ControlStateHighlighted);
  button->setTitle("この条件で検索");
  button->setTitleColor(ui::Color::white(0.25));
  button->setTitleColor(ui::Color::white(0.8), ui::ControlStateHighlighted);
  button->setTitleShadowColor(ui::Color::white(1, 0.8));
  button->titleLabel().setFont(ui::Font::boldSystemFont(18));
  button->titleLabel().setShadowOffset(ui::Size(0, 1));
  // The handler runs long after this function has returned, so it captures the address of the
  // DemoScreen and not the local unique_ptr. Returning the unique_ptr moves ownership but not the
  // object, so the address stays good while the DemoScreen lives.
  DemoScreen* self = demo.get();
  button->addTarget(
      [self](ui::Control& sender) {
        ++self->buttonTaps;
        // The cast holds because this handler is attached to a Button and nothing else. The count
        // is raised first, so the first tap shows (1).
        static_cast<ui::Button&>(sender).setTitle("検索しました (" + std::to_string(self->buttonTaps) + ")");
      },
      ui::ControlEventTouchUpInside);
  root->addSubview(button);
  demo->button = button.get();

  // A station strip far wider than the screen, in tiles; a pinch (control
  // and the wheel, or the `pinch` script command) zooms it.
  auto stripScroll = std::make_shared<ui::ScrollView>(ui::Rect(0, 408, 320, 104));
  stripScroll->setBackgroundColor(ui::Color::white());
  auto strip = std::make_shared<StationStripView>(104);
  stripScroll->addSubview(strip);
  // The content is 1480 by 104 in a frame of 320 by 104, so at scale 1 it scrolls sideways and not
  // up or down.
  stripScroll->setContentSize(strip->bounds().size);
  // Zooming needs both this delegate, which names the view to scale, and limits that differ.
  // Between 0.5 and 2 the strip's width goes from 740 to 2960 points.
  demo->zooming = std::make_unique<StripZooming>(strip.get());
  stripScroll->setDelegate(demo->zooming.get());
  stripScroll->setMinimumZoomScale(0.5);
  stripScroll->setMaximumZoomScale(2);
  stripScroll->setShowsVerticalScrollIndicator(false);
  root->addSubview(stripScroll);
  demo->stripScroll = stripScroll.get();
  demo->strip = strip.get();

  // The five tabs, the last with a badge.
  auto tabBar = std::make_shared<ui::TabBar>(ui::Rect(0, 568 - ui::TabBar::kHeight, 320, ui::TabBar::kHeight));
  struct Tab {
    const char* title;
    const char* image;
  };
  const Tab tabs[] = {{"経路検索", "tab_route"},
                      {"時刻表", "tab_timetable"},
                      {"バス時刻表", "tab_bus"},
                      {"運行情報", "tab_status"},
                      {"設定", "tab_settings"}};
  std::vector<std::shared_ptr<ui::TabBarItem>> items;
  int tag = 0;
  for (const Tab& t : tabs) {
    // Tags count from 0 to 4 in the order of the table. The image argument is null because the
    // next call sets both pictures: tab_route gives tab_route_on.png when selected and
    // tab_route.png otherwise.
    auto tabItem = std::make_shared<ui::TabBarItem>(t.title, nullptr, tag++);
    tabItem->setFinishedSelectedImage(ui::Image::imageNamed(std::string(t.image) + "_on.png"),
                                      ui::Image::imageNamed(std::string(t.image) + ".png"));
    items.push_back(tabItem);
  }
  items.back()->setBadgeValue("NEW");
  tabBar->setItems(items);
  // The selection comes after setItems(), so that the chosen item is already one of the bar's own.
  tabBar->setSelectedItem(items.front().get());
  root->addSubview(tabBar);
  demo->tabBar = tabBar.get();
  return demo;
}

// The tree is complete and in the window before the window is made visible. Until this has run,
// window() and demo() answer null.
bool DemoApplicationDelegate::didFinishLaunchingWithOptions(ui::Application&, const base::Value&) {
  window_ = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 568));
  window_->setBackgroundColor(ui::Color::black());
  demo_ = makeDemoScreen();
  window_->addSubview(demo_->root);
  window_->makeKeyAndVisible();
  return true;
}

void DemoApplicationDelegate::applicationDidEnterBackground(ui::Application&) {
  std::printf("VeloraTransit: entered the background\n");
}

void DemoApplicationDelegate::applicationWillEnterForeground(ui::Application&) {
  std::printf("VeloraTransit: back in the foreground\n");
}

// The URL is printed and accepted whatever it holds; the screen does not change.
bool DemoApplicationDelegate::openURL(ui::Application&, const std::string& url, const std::string&,
                                      const base::Value&) {
  std::printf("VeloraTransit: opened by URL %s\n", url.c_str());
  return true;
}

// Has the shape of a DelegateFactory, so AppSession can call it at every launch. Each call makes a
// new delegate, so a relaunch begins with a new screen and a tap count of zero.
std::shared_ptr<ui::ApplicationDelegate> makeDemoDelegate() { return std::make_shared<DemoApplicationDelegate>(); }

}  // namespace sim

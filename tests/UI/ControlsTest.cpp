/*
 * Checks the standard controls through three outlets: frames after layout, drawing calls captured
 * by a RecordingGraphicsContext, and actions counted in lambdas. Controls that are touched sit in
 * the fixture's window, so a tap passes through hit testing and control events before a counter
 * moves. Those tested only for layout or drawing are built bare and asked directly. Expected
 * positions rest on fixed text metrics, where a character is 10 points wide and an 18-point line
 * fits in 22 points, so the numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "UI/Button.h"
#include "UI/Controls.h"
#include "UI/ImageView.h"
#include "UITestSupport.h"

using namespace ui;

namespace {

// Adds one helper to the shared UI fixture, whose window and touch driver the touch tests use.
class ControlsTest : public uitest::UITest {
 protected:
  // Puts a control in the window with a ValueChanged counter attached and hands it back typed, so
  // a test can go on to call the subclass's own methods.
  template <typename T>
  std::shared_ptr<T> place(std::shared_ptr<T> c, int& changes) {
    // The action holds a reference to the caller's counter, so that variable has to live as long
    // as the control can still send events.
    c->addTarget([&changes](Control&) { ++changes; }, ControlEventValueChanged);
    window->addSubview(c);
    return c;
  }
};

}  // namespace

// State changes and layout are checked on one button in sequence: each setHighlighted or
// setEnabled call sets up the expectations that follow it.
TEST_F(ControlsTest, ButtonFallsBackToTheNormalStateAndLaysOutImageAndTitle) {
  auto b = std::make_shared<Button>(Rect(0, 0, 200, 44));
  b->setTitle("検索");
  b->setTitleColor(Color::white(0.2));
  b->setTitleColor(Color::white(), ControlStateHighlighted);
  b->setImage(Image::imageWithColor(Color::red(), Size(20, 20)));
  b->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
  b->setContentEdgeInsets(EdgeInsets(0, 10, 0, 0));
  b->setTitleEdgeInsets(EdgeInsets(0, 5, 0, -5));
  // No title was set for the selected state, so the one set without a state answers for it.
  EXPECT_EQ(b->titleForState(ControlStateSelected), "検索");
  EXPECT_EQ(b->currentTitleColor(), Color::white(0.2));
  b->setHighlighted(true);
  EXPECT_EQ(b->currentTitleColor(), Color::white());
  EXPECT_EQ(b->titleLabel().textColor(), Color::white());
  b->setHighlighted(false);
  // The frames below are read straight after this call, since the button's image and title are
  // placed during layout.
  b->layoutIfNeeded();
  // x is the left content inset of 10; y centres a 20-point image in 44 points: (44 - 20) / 2 =
  // 12.
  EXPECT_EQ(b->imageView().frame(), Rect(10, 12, 20, 20));
  // Title after the image, shifted by its insets; 2 characters of 10 points at font 18.
  EXPECT_EQ(b->titleLabel().frame().x(), 35);
  // 10 of content inset + 20 of image + 5 of title inset gave x = 35. The right inset of -5
  // cancels the left 5, so the title moves without losing any of its 20 points.
  EXPECT_EQ(b->titleLabel().frame().width(), 20);
  b->setEnabled(false);
  EXPECT_EQ(b->state(), static_cast<unsigned>(ControlStateDisabled));
}

// The two images fade by different routes: the background in the alpha passed when the button
// draws it, the foreground in the alpha of its image view. Both are therefore checked.
TEST_F(ControlsTest, DisabledButtonFadesItsImagesUnlessItHasItsOwn) {
  auto b = std::make_shared<Button>(Rect(0, 0, 50, 50));
  b->setBackgroundImage(Image::imageWithColor(Color::red(), Size(50, 50)));
  b->setImage(Image::imageWithColor(Color::blue(), Size(20, 20)));
  // Draws into a new recording each time, so images()[0] is the background as the button's current
  // state shows it. The -1 means that nothing was drawn, which keeps a missing image from passing
  // as an opaque one.
  auto drawnAlpha = [&] {
    RecordingGraphicsContext ctx;
    b->drawRect(ctx, b->bounds());
    return ctx.images().empty() ? -1.0 : ctx.images()[0].alpha;
  };
  EXPECT_EQ(drawnAlpha(), 1.0);
  b->setEnabled(false);
  EXPECT_EQ(drawnAlpha(), Button::kDisabledImageAlpha);
  EXPECT_EQ(b->imageView().alpha(), Button::kDisabledImageAlpha);
  b->setAdjustsImageWhenDisabled(false);
  EXPECT_EQ(drawnAlpha(), 1.0);
  EXPECT_EQ(b->imageView().alpha(), 1.0);
  b->setAdjustsImageWhenDisabled(true);
  // Fading is on again here, yet an image given for the disabled state itself is drawn at full
  // strength; the fade is for a normal image standing in.
  b->setBackgroundImage(Image::imageWithColor(Color::gray(), Size(50, 50)), ControlStateDisabled);
  EXPECT_EQ(drawnAlpha(), 1.0);
  b->setEnabled(true);
  EXPECT_EQ(b->imageView().alpha(), 1.0);
}

// The table pairs button types with and without an image of their own. The info types draw the
// ring and letter themselves, so those appear in the button's own recording.
TEST_F(ControlsTest, InfoButtonsDrawACircledIInTheirTitleColourUntilGivenAnImage) {
  struct Case {
    const char* what;
    ButtonType type;
    bool withImage;
    bool glyph;
  };
  const Case cases[] = {
      {"dark info", ButtonType::InfoDark, false, true},
      {"light info", ButtonType::InfoLight, false, true},
      {"detail disclosure", ButtonType::DetailDisclosure, false, true},
      {"info with an image of its own", ButtonType::InfoDark, true, false},
      {"system", ButtonType::System, false, false},
      {"custom", ButtonType::Custom, false, false},
  };
  for (const Case& c : cases) {
    auto b = Button::buttonWithType(c.type);
    b->setFrame(Rect(0, 0, 26, 26));
    if (c.withImage) b->setImage(Image::imageWithColor(Color::blue(), Size(20, 20)));
    RecordingGraphicsContext ctx;
    b->drawRect(ctx, b->bounds());
    // An image of its own replaces the glyph, and the system and custom types never had one:
    // neither ring nor letter may be recorded.
    if (!c.glyph) {
      EXPECT_EQ(ctx.count("addEllipseInRect"), 0) << c.what;
      EXPECT_TRUE(ctx.texts().empty()) << c.what;
      continue;
    }
    // A 22-point ring in a 26-point button leaves (26 - 22) / 2 = 2 points on each side. The
    // ellipse lies half a point further in, at 2.5 and 21 across, so a one-point line along it
    // spans the full 22.
    EXPECT_EQ(ctx.count("addEllipseInRect 2.5 2.5 21 21"), 1) << c.what << ": a 22-point ring in the middle";
    EXPECT_EQ(ctx.count("strokePath"), 1) << c.what;
    ASSERT_EQ(ctx.texts().size(), 1u) << c.what;
    EXPECT_EQ(ctx.texts()[0].text, "i") << c.what;
    EXPECT_EQ(ctx.texts()[0].style.color, b->tintColor()) << c.what;
    EXPECT_EQ(b->sizeThatFits(Size()), Size(22, 22)) << c.what;
    // Held down, it dims as the title would.
    b->setHighlighted(true);
    // Without clearing, the letter from the first drawing would still be in the recording and the
    // count below would be 2.
    ctx.clear();
    b->drawRect(ctx, b->bounds());
    ASSERT_EQ(ctx.texts().size(), 1u) << c.what;
    EXPECT_EQ(ctx.texts()[0].style.color, b->tintColor().withAlpha(0.2)) << c.what;
  }
}

// Alignment first places the title in what the insets leave of 320 by 46 points. Its width is that
// of the text, 20, unless the room left is smaller: insets of 150 and 160 leave 320 - 150 - 160 =
// 10, and the title is cut to that. Centred, it starts at (320 - 20) / 2 = 150, and an inset of 10
// on one side shifts the middle by 5.
TEST_F(ControlsTest, TitleInsetsMoveTheTitleWithoutNarrowingItBelowItsText) {
  struct Case {
    const char* what;
    ContentHorizontalAlignment h;
    ContentVerticalAlignment v;
    EdgeInsets insets;
    Rect title;
  } cases[] = {
      // A label fits 18-point lines in 22 points with the fixed metrics; 2 characters are 20 wide.
      {"top left, moved in", ContentHorizontalAlignment::Left, ContentVerticalAlignment::Top, EdgeInsets(11, 16, 11, 44),
       Rect(16, 11, 20, 22)},
      {"centred, a left inset moves it half way", ContentHorizontalAlignment::Center, ContentVerticalAlignment::Center,
       EdgeInsets(0, 10, 0, 0), Rect(150 + 5, 12, 20, 22)},
      {"right, a right inset moves it left", ContentHorizontalAlignment::Right, ContentVerticalAlignment::Bottom,
       EdgeInsets(0, 0, 4, 30), Rect(320 - 30 - 20, 46 - 4 - 22, 20, 22)},
      {"insets wider than the room cut the title", ContentHorizontalAlignment::Left, ContentVerticalAlignment::Top,
       EdgeInsets(0, 150, 0, 160), Rect(150, 0, 10, 22)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Button b(Rect(0, 0, 320, 46));
    b.setTitle("東京");
    // The expected sizes of 20 by 22 hold for this font size, so it is set here and not left to
    // the default.
    b.titleLabel().setFont(Font::boldSystemFont(18));
    b.setContentHorizontalAlignment(c.h);
    b.setContentVerticalAlignment(c.v);
    b.setTitleEdgeInsets(c.insets);
    b.layoutIfNeeded();
    const Rect f = b.titleLabel().frame();
    EXPECT_NEAR(f.x(), c.title.x(), 1e-9);
    EXPECT_NEAR(f.y(), c.title.y(), 1e-9);
    EXPECT_NEAR(f.width(), c.title.width(), 1e-9);
    EXPECT_NEAR(f.height(), c.title.height(), 1e-9);
  }
}

// Both controls are created with a zero size. The switch is checked to take its own fixed size,
// and the taps on the stepper likewise land inside one that was given no size.
TEST_F(ControlsTest, SwitchAndStepperChangeByTouch) {
  int switchChanges = 0, stepperChanges = 0;
  auto sw = place(std::make_shared<Switch>(Rect(10, 10, 0, 0)), switchChanges);
  EXPECT_EQ(sw->frame().size, Switch::kSize);
  driver.tap(Point(30, 25));
  EXPECT_TRUE(sw->isOn());
  EXPECT_EQ(switchChanges, 1);
  sw->setOn(false);  // code changes tell no one
  EXPECT_EQ(switchChanges, 1);

  auto st = place(std::make_shared<Stepper>(Rect(100, 100, 0, 0)), stepperChanges);
  st->setMinimumValue(1);
  st->setMaximumValue(11);
  st->setValue(1);
  driver.tap(Point(110, 110));  // minus at the minimum: nothing
  // Zero here also shows that setting the limits and the value from code sent no action.
  EXPECT_EQ(stepperChanges, 0);
  // From 1 to 11 takes ten steps, so the last two of the twelve taps meet the maximum: the value
  // stays and no action is sent.
  for (int i = 0; i < 12; ++i) driver.tap(Point(180, 110));
  EXPECT_EQ(st->value(), 11);
  EXPECT_EQ(stepperChanges, 10);
  st->setWraps(true);
  // With wrapping on, a step up from the maximum of 11 lands on the minimum of 1.
  st->step(1);
  EXPECT_EQ(st->value(), 1);
}

// The first half follows selection by touch, the second what is drawn. The drawing part relies on
// the taps having left segment 1 selected.
TEST_F(ControlsTest, SegmentedControlSelectsAndUsesPerStateLooks) {
  int changes = 0;
  auto seg = place(std::make_shared<SegmentedControl>(std::vector<std::string>{"出発", "到着", "始発", "終電"}), changes);
  seg->setFrame(Rect(0, 40, 200, 30));  // below the status bar, which takes the taps above 20
  seg->setSelectedSegmentIndex(0);
  EXPECT_EQ(changes, 0);
  driver.tap(Point(75, 55));  // the second of four 50-point segments
  EXPECT_EQ(seg->selectedSegmentIndex(), 1);
  EXPECT_EQ(changes, 1);
  driver.tap(Point(75, 55));  // the same one again: no change
  EXPECT_EQ(changes, 1);
  seg->setEnabledForSegment(false, 3);
  // 190 falls in the fourth segment, 150 to 200, which was just disabled, so the selection stays
  // at 1.
  driver.tap(Point(190, 55));
  EXPECT_EQ(seg->selectedSegmentIndex(), 1);

  auto normal = Image::imageWithColor(Color::white(), Size(10, 10));
  // The recording lists images by name, so each picture gets one to be recognised by below.
  normal->setName("normal");
  auto selected = Image::imageWithColor(Color::blue(), Size(10, 10));
  selected->setName("selected");
  auto divider = Image::imageWithColor(Color::black(), Size(1, 10));
  divider->setName("divider");
  seg->setBackgroundImage(normal, ControlStateNormal);
  seg->setBackgroundImage(selected, ControlStateSelected);
  // The states name the left and right neighbours of the boundary. With segment 1 selected, normal
  // on the left of selected is the boundary between segments 0 and 1.
  seg->setDividerImage(divider, ControlStateNormal, ControlStateSelected);
  seg->setTitleTextAttributes({Font::boldSystemFont(14), Color::white(), std::nullopt, std::nullopt}, ControlStateSelected);
  seg->setTitleTextAttributes({Font::systemFont(14), Color::white(0.3), std::nullopt, std::nullopt}, ControlStateNormal);
  RecordingGraphicsContext ctx;
  seg->drawRect(ctx, seg->bounds());
  // Four segment backgrounds and one divider make five. The order checked next puts a divider
  // after the backgrounds on both of its sides.
  ASSERT_GE(ctx.images().size(), 5u);
  EXPECT_EQ(ctx.images()[0].name, "normal");
  EXPECT_EQ(ctx.images()[1].name, "selected");
  EXPECT_EQ(ctx.images()[2].name, "divider");  // normal | selected
  EXPECT_EQ(ctx.texts()[1].text, "到着");
  EXPECT_EQ(ctx.texts()[1].style.font, Font::boldSystemFont(14));
  EXPECT_EQ(ctx.texts()[0].style.color, Color::white(0.3));
}

// Where the tap falls decides the direction, not the page: each tap moves one page. Two taps on
// the right go 0, 1, 2, and the third sends no action.
TEST_F(ControlsTest, PageControlStepsTowardTheTap) {
  int changes = 0;
  auto pc = place(std::make_shared<PageControl>(Rect(0, 500, 320, 15)), changes);
  pc->setNumberOfPages(3);
  driver.tap(Point(300, 507));
  driver.tap(Point(300, 507));
  driver.tap(Point(300, 507));  // already at the last page
  EXPECT_EQ(pc->currentPage(), 2);
  EXPECT_EQ(changes, 2);
  driver.tap(Point(10, 507));
  EXPECT_EQ(pc->currentPage(), 1);
  // Fewer pages than the current one requires: page 1 no longer exists, so the current page drops
  // to 0.
  pc->setNumberOfPages(1);
  EXPECT_EQ(pc->currentPage(), 0);
}

// The spinner hides itself until started and again once stopped. Six phases in half a second make
// twelve a second, and a stopped spinner keeps its phase while the clock runs on.
TEST_F(ControlsTest, ActivityIndicatorSpinsOnTheClockAndHidesWhenStopped) {
  ActivityIndicatorView spinner(ActivityIndicatorViewStyle::WhiteLarge);
  EXPECT_EQ(spinner.frame().size, Size(37, 37));
  EXPECT_TRUE(spinner.isHidden());
  spinner.startAnimating();
  EXPECT_FALSE(spinner.isHidden());
  advance(0.5);
  EXPECT_EQ(spinner.phase(), 6);
  spinner.stopAnimating();
  advance(0.5);
  EXPECT_EQ(spinner.phase(), 6);
  EXPECT_TRUE(spinner.isHidden());
}

// The image is 20 by 10, the same 2:1 shape as the view, so filling and fitting agree at first.
// Center leaves (100 - 20) / 2 = 40 and (50 - 10) / 2 = 20.
TEST_F(ControlsTest, ImageViewPlacesItsImageByContentMode) {
  ImageView iv(Rect(0, 0, 100, 50));
  iv.setImage(Image::imageWithColor(Color::red(), Size(20, 10)));
  struct Case {
    ContentMode mode;
    Rect expected;
  } cases[] = {{ContentMode::ScaleToFill, Rect(0, 0, 100, 50)},
               {ContentMode::ScaleAspectFit, Rect(0, 0, 100, 50)},
               {ContentMode::Center, Rect(40, 20, 20, 10)},
               {ContentMode::TopLeft, Rect(0, 0, 20, 10)},
               {ContentMode::BottomRight, Rect(80, 40, 20, 10)}};
  for (const auto& c : cases) {
    iv.setContentMode(c.mode);
    EXPECT_EQ(iv.imageRect(), c.expected) << static_cast<int>(c.mode);
  }
  // A square view tells fitting from filling: the smaller scale, 100 / 20 = 5, gives 100 by 50,
  // centred with (100 - 50) / 2 = 25 above.
  iv.setFrame(Rect(0, 0, 100, 100));
  iv.setContentMode(ContentMode::ScaleAspectFit);
  EXPECT_EQ(iv.imageRect(), Rect(0, 25, 100, 50));
  auto hi = Image::imageWithColor(Color::blue(), Size(5, 5));
  iv.setHighlightedImage(hi);
  iv.setHighlighted(true);
  EXPECT_EQ(iv.currentImage(), hi);
}

// A handler that takes the event can place the touch in a view of its choice, here the row and not
// the button that sent the action.
TEST_F(ControlsTest, ActionsCarryTheTouchThatSentThem) {
  auto row = std::make_shared<View>(Rect(0, 100, 320, 66));
  auto plus = std::make_shared<Button>(Rect(270, 13, 40, 40));
  row->addSubview(plus);
  window->addSubview(row);
  std::vector<Point> where;
  int withoutEvent = 0;
  plus->addEventTarget(
      [&](Control&, const Event* event) {
        // Both a missing event and one without touches count as sent by code, and front() below
        // needs at least one touch.
        if (!event || event->allTouches.empty()) {
          ++withoutEvent;
          return;
        }
        where.push_back(event->allTouches.front()->locationInView(row.get()));
      },
      ControlEventTouchUpInside);
  int plain = 0;
  plus->addTarget([&](Control&) { ++plain; }, ControlEventTouchUpInside);

  driver.tap(Point(285, 130));
  ASSERT_EQ(where.size(), 1u);
  // The row starts at y = 100 in the window, so the tap at 130 is 30 within it; x is the same in
  // both.
  EXPECT_EQ(where[0], Point(285, 30));
  EXPECT_EQ(plain, 1);
  // Sent by code there is no touch to tell of.
  plus->sendActionsForControlEvents(ControlEventTouchUpInside);
  EXPECT_EQ(withoutEvent, 1);
  EXPECT_EQ(plain, 2);
}

// An offset belongs to one segment and shifts its content from that segment's rect. The last
// segment has none and is drawn exactly in its rect.
TEST_F(ControlsTest, EachSegmentDrawsItsContentAtItsOwnOffset) {
  SegmentedControl seg({"駅名", "時間", "他"});
  seg.setFrame(Rect(0, 0, 150, 30));
  seg.setContentOffset(Size(0, 1), 0);
  seg.setContentOffset(Size(0, 1), 1);
  seg.setContentOffset(Size(5, 5), 7);  // no such segment: ignored
  EXPECT_EQ(seg.contentOffsetForSegmentAtIndex(1), Size(0, 1));
  EXPECT_EQ(seg.contentOffsetForSegmentAtIndex(2), Size());
  RecordingGraphicsContext ctx;
  seg.drawRect(ctx, seg.bounds());
  ASSERT_EQ(ctx.texts().size(), 3u);
  EXPECT_EQ(ctx.texts()[0].rect, seg.rectForSegment(0).offsetBy(0, 1));
  EXPECT_EQ(ctx.texts()[1].rect, seg.rectForSegment(1).offsetBy(0, 1));
  EXPECT_EQ(ctx.texts()[2].rect, seg.rectForSegment(2));
}

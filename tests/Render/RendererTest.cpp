// Drawing view trees: geometry, alpha, hidden, clipping, corners, borders,
// shadows, transforms, snapshots and values of running animations.
#include <gtest/gtest.h>

#include "Base/RunLoop.h"
#include "Canvas.h"
#include "Render/PangoTextMetrics.h"
#include "Render/PngImageProvider.h"
#include "Render/Renderer.h"
#include "UI/Label.h"
#include "UI/View.h"

namespace {

using rendertest::Rgba;

// A rendered tree, read back by points.
class Picture {
 public:
  explicit Picture(ui::View& root) : surface_(render::Renderer::renderToSurface(root, 2, ui::Color::white())) {}
  ~Picture() { cairo_surface_destroy(surface_); }
  Rgba at(double x, double y) const { return rendertest::pixelOf(surface_, int(x * 2), int(y * 2)); }

 private:
  cairo_surface_t* surface_;
};

bool isWhite(Rgba c) { return c.r > 245 && c.g > 245 && c.b > 245; }
bool isRed(Rgba c) { return c.r > 230 && c.g < 30 && c.b < 30; }
bool isBlue(Rgba c) { return c.b > 230 && c.r < 30 && c.g < 30; }

std::shared_ptr<ui::View> box(const ui::Rect& frame, const ui::Color& color) {
  auto v = std::make_shared<ui::View>(frame);
  v->setBackgroundColor(color);
  return v;
}

struct RendererTest : ::testing::Test {
  std::shared_ptr<ui::View> root = box(ui::Rect(0, 0, 100, 100), ui::Color::white());
};

TEST_F(RendererTest, ChildrenSitAtTheirFramesAndHiddenOrTransparentOnesVanish) {
  root->addSubview(box(ui::Rect(10, 10, 20, 20), ui::Color::red()));
  auto hidden = box(ui::Rect(50, 50, 20, 20), ui::Color::blue());
  hidden->setHidden(true);
  root->addSubview(hidden);
  auto half = box(ui::Rect(50, 10, 20, 20), ui::Color::black());
  half->setAlpha(0.5);
  // A child of a half-transparent view is not seen through its parent's
  // opaque background: the pair fades as one.
  half->addSubview(box(ui::Rect(0, 0, 10, 20), ui::Color::black()));
  root->addSubview(half);
  auto none = box(ui::Rect(10, 50, 20, 20), ui::Color::blue());
  none->setAlpha(0);
  root->addSubview(none);

  Picture p(*root);
  EXPECT_TRUE(isRed(p.at(11, 11)));
  EXPECT_TRUE(isRed(p.at(29, 29)));
  EXPECT_TRUE(isWhite(p.at(31, 31)));
  EXPECT_TRUE(isWhite(p.at(60, 60)));
  EXPECT_TRUE(isWhite(p.at(20, 60)));
  EXPECT_NEAR(p.at(55, 15).r, 128, 3);
  EXPECT_NEAR(p.at(65, 15).r, 128, 3);
}

TEST_F(RendererTest, ClippingConfinesSubviewsOnlyWhenAsked) {
  for (bool clips : {true, false}) {
    auto parent = box(ui::Rect(10, 10, 40, 40), ui::Color::clear());
    parent->setClipsToBounds(clips);
    parent->addSubview(box(ui::Rect(20, 20, 40, 40), ui::Color::red()));
    root->addSubview(parent);
    Picture p(*root);
    EXPECT_TRUE(isRed(p.at(40, 40))) << clips;
    EXPECT_EQ(isRed(p.at(60, 60)), !clips) << clips;
    parent->removeFromSuperview();
  }
}

TEST_F(RendererTest, OwnDrawingStaysInTheBoundsEvenWithoutClipping) {
  struct Overdraw : ui::View {
    using ui::View::View;
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect&) override {
      ctx.setFillColor(ui::Color::blue());
      ctx.fillRect(ui::Rect(-20, -20, 100, 100));
    }
  };
  auto v = std::make_shared<Overdraw>(ui::Rect(30, 30, 20, 20));
  root->addSubview(v);
  Picture p(*root);
  EXPECT_TRUE(isBlue(p.at(31, 31)));
  EXPECT_TRUE(isWhite(p.at(25, 25)));
  EXPECT_TRUE(isWhite(p.at(55, 55)));
}

// A label's line taller than the label shows past its top and bottom, as the
// phone's labels draw it; a label that clips to its bounds cuts it there.
TEST_F(RendererTest, ALabelsLineShowsPastItsTopAndBottomUnlessItClips) {
  render::PangoTextMetrics::install();
  for (bool clips : {false, true}) {
    auto r = box(ui::Rect(0, 0, 100, 100), ui::Color::white());
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 40, 80, 10));
    label->setFont(ui::Font("HiraKakuProN-W6", 30));
    label->setText("東京");
    label->setClipsToBounds(clips);
    r->addSubview(label);
    cairo_surface_t* surface = render::Renderer::renderToSurface(*r, 2, ui::Color::white());
    const ui::Rect ink = rendertest::inkBox(surface, 2, rendertest::isDark);
    cairo_surface_destroy(surface);
    ASSERT_FALSE(ink.isEmpty()) << clips;
    if (clips) {
      EXPECT_GE(ink.minY(), 40 - 0.5);
      EXPECT_LE(ink.maxY(), 50 + 0.5);
    } else {
      EXPECT_LT(ink.minY(), 35);
      EXPECT_GT(ink.maxY(), 51);
    }
  }
}

TEST_F(RendererTest, CornerRadiusRoundsTheBackgroundAndMasksTheContent) {
  for (bool masks : {true, false}) {
    auto round = box(ui::Rect(10, 10, 60, 60), ui::Color::red());
    round->layer().setCornerRadius(20);
    round->layer().setMasksToBounds(masks);
    round->addSubview(box(ui::Rect(0, 0, 60, 30), ui::Color::blue()));
    root->addSubview(round);
    Picture p(*root);
    EXPECT_TRUE(isWhite(p.at(11, 69))) << masks;  // the background's corner is cut either way
    EXPECT_TRUE(isBlue(p.at(40, 20))) << masks;
    EXPECT_EQ(isWhite(p.at(11, 11)), masks) << masks;  // the child's corner is cut only by the mask
    round->removeFromSuperview();
  }
}

TEST_F(RendererTest, BordersAreDrawnInsideTheEdgeAboveTheContent) {
  auto framed = box(ui::Rect(20, 20, 40, 40), ui::Color::white());
  framed->layer().setBorderWidth(3);
  framed->layer().setBorderColor(ui::Color::blue());
  framed->addSubview(box(ui::Rect(0, 0, 40, 10), ui::Color::red()));
  root->addSubview(framed);
  Picture p(*root);
  EXPECT_TRUE(isBlue(p.at(21, 40)));
  EXPECT_TRUE(isBlue(p.at(40, 21)));  // over the red child
  EXPECT_TRUE(isWhite(p.at(19, 40)));
  EXPECT_TRUE(isWhite(p.at(24, 40)));
  EXPECT_TRUE(isRed(p.at(40, 25)));
}

TEST_F(RendererTest, TransformsTurnAViewAboutItsCentre) {
  auto bar = box(ui::Rect(30, 45, 40, 10), ui::Color::red());
  bar->setTransform(ui::AffineTransform::makeRotation(ui::kPi / 2));
  root->addSubview(bar);
  Picture p(*root);
  EXPECT_TRUE(isRed(p.at(50, 33)));
  EXPECT_TRUE(isRed(p.at(50, 67)));
  EXPECT_TRUE(isWhite(p.at(33, 50)));
  EXPECT_TRUE(isWhite(p.at(67, 50)));
}

TEST_F(RendererTest, ShadowsFollowAFilledOutlineOrWhatAClearViewDraws) {
  auto filled = box(ui::Rect(10, 10, 30, 30), ui::Color::white());
  filled->layer().setShadowOpacity(1);
  filled->layer().setShadowColor(ui::Color::blue());
  filled->layer().setShadowOffset(ui::Size(0, 5));
  filled->layer().setShadowRadius(0);
  root->addSubview(filled);

  auto clear = box(ui::Rect(60, 10, 30, 30), ui::Color::clear());
  clear->layer().setShadowOpacity(1);
  clear->layer().setShadowColor(ui::Color::blue());
  clear->layer().setShadowOffset(ui::Size(5, 0));
  clear->layer().setShadowRadius(0);
  clear->addSubview(box(ui::Rect(0, 0, 10, 30), ui::Color::red()));
  root->addSubview(clear);

  Picture p(*root);
  EXPECT_TRUE(isWhite(p.at(25, 25)));   // the panel itself
  EXPECT_TRUE(isBlue(p.at(25, 42)));    // its shadow below
  EXPECT_TRUE(isWhite(p.at(25, 46)));
  EXPECT_TRUE(isRed(p.at(62, 20)));
  EXPECT_TRUE(isBlue(p.at(72, 20)));    // the red strip's shadow, 5 points right
  EXPECT_TRUE(isWhite(p.at(80, 20)));   // nothing for the clear area
}

TEST_F(RendererTest, ABlurredShadowFadesOutPastTheShapesEdge) {
  for (const ui::Color& bg : {ui::Color::white(), ui::Color::clear()}) {
    auto v = box(ui::Rect(20, 20, 40, 40), bg);
    if (bg.isClear()) v->addSubview(box(ui::Rect(0, 0, 40, 40), ui::Color::white()));
    v->layer().setShadowOpacity(1);
    v->layer().setShadowColor(ui::Color::black());
    v->layer().setShadowOffset(ui::Size(0, 0));
    v->layer().setShadowRadius(6);
    root->addSubview(v);
    Picture p(*root);
    // Just outside the edge: partly dark; well outside: untouched.
    Rgba edge = p.at(40, 61.5), far = p.at(40, 75);
    EXPECT_LT(edge.r, 235) << bg.a;
    EXPECT_GT(edge.r, 20) << bg.a;
    EXPECT_TRUE(isWhite(far)) << bg.a;
    EXPECT_TRUE(isWhite(p.at(40, 40))) << bg.a;  // the view itself covers its shadow
    v->removeFromSuperview();
  }
}

TEST_F(RendererTest, SnapshotIsTheViewAtScaleTwoWithTransparentCorners) {
  auto button = box(ui::Rect(123, 45, 100, 40), ui::Color::red());
  button->layer().setCornerRadius(5);
  auto image = render::Renderer::snapshot(*button);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 200);
  EXPECT_EQ(image->pixelHeight(), 80);
  EXPECT_EQ(image->size(), ui::Size(100, 40));
  EXPECT_EQ(image->pixelAt(0, 0).a, 0);
  EXPECT_EQ(image->pixelAt(199, 79).a, 0);
  EXPECT_EQ(image->pixelAt(100, 40).a, 1);
  EXPECT_EQ(image->pixelAt(100, 40).r, 1);
}

// A snapshot, drawn straight into the image's pixels, holds the very bytes
// of the view drawn into a surface and copied out: opaque, clear and
// partly covered pixels (a corner's edge, a half-transparent view over a
// clear one, text), at whole and odd scales and sizes.
TEST_F(RendererTest, SnapshotHoldsTheBytesOfTheSurfaceItWouldCopy) {
  auto clear = box(ui::Rect(0, 0, 61, 33), ui::Color::clear());
  auto corner = box(ui::Rect(3, 2, 50, 25), ui::Color(0.2, 0.6, 0.9, 1));
  corner->layer().setCornerRadius(7);
  clear->addSubview(corner);
  auto half = box(ui::Rect(20, 10, 30, 20), ui::Color(1, 0.5, 0, 0.5));
  clear->addSubview(half);
  auto label = std::make_shared<ui::Label>(ui::Rect(5, 5, 50, 20));
  label->setText("乗換 12:34");
  clear->addSubview(label);
  for (double scale : {1.0, 2.0, 3.0, 1.5}) {
    SCOPED_TRACE(scale);
    const auto snapshot = render::Renderer::snapshot(*clear, scale);
    cairo_surface_t* surface = render::Renderer::renderToSurface(*clear, scale);
    const auto copied = render::imageFromSurface(surface, scale);
    cairo_surface_destroy(surface);
    ASSERT_TRUE(snapshot && copied);
    EXPECT_EQ(snapshot->pixelWidth(), copied->pixelWidth());
    EXPECT_EQ(snapshot->pixelHeight(), copied->pixelHeight());
    EXPECT_EQ(snapshot->scale(), scale);
    ASSERT_TRUE(snapshot->pixels() && copied->pixels());
    EXPECT_TRUE(*snapshot->pixels() == *copied->pixels());
    // Each kind of pixel is there to compare.
    bool sawClear = false, sawOpaque = false, sawPartial = false;
    for (std::size_t i = 3; i < snapshot->pixels()->size(); i += 4) {
      const std::uint8_t a = (*snapshot->pixels())[i];
      sawClear |= a == 0, sawOpaque |= a == 255, sawPartial |= a != 0 && a != 255;
    }
    EXPECT_TRUE(sawClear && sawOpaque && sawPartial);
  }
}

// An opaque view over its own drop shadow: the picture is the same bytes
// whether the shadow is drawn whole (given as a path of the same box) or
// only where the view does not cover it, at whole and fractional places,
// blurs, offsets and scales.
TEST_F(RendererTest, AnOpaqueViewOverItsShadowLooksTheSameWhateverOfItIsDrawnBeneath) {
  struct Case {
    ui::Rect frame;
    double blur;
    ui::Size offset;
  } cases[] = {
      {ui::Rect(10, 10, 60, 40), 5, ui::Size(0, 0)},
      {ui::Rect(10.3, 12.7, 55.5, 33.25), 5, ui::Size(1.5, 2)},
      {ui::Rect(20, 20, 40, 30), 0, ui::Size(3, 3)},
      {ui::Rect(15.5, 8.25, 50, 60), 2, ui::Size(0, 2)},
      {ui::Rect(5, 5, 80, 20.5), 8, ui::Size(-2, 1)},
  };
  for (const Case& c : cases) {
    for (double scale : {2.0, 3.0}) {
      SCOPED_TRACE(::testing::Message() << c.frame.x() << "," << c.frame.y() << " blur " << c.blur << " scale "
                                        << scale);
      auto picture = [&](bool wholeShadow) {
        auto base = box(ui::Rect(0, 0, 100, 100), ui::Color(0.9, 0.95, 1, 1));
        auto card = box(c.frame, ui::Color::white());
        card->layer().setShadowColor(ui::Color::black());
        card->layer().setShadowOpacity(0.5);
        card->layer().setShadowRadius(c.blur);
        card->layer().setShadowOffset(c.offset);
        if (wholeShadow) card->layer().setShadowPath(ui::Rect(0, 0, c.frame.width(), c.frame.height()));
        base->addSubview(card);
        return render::Renderer::snapshot(*base, scale);
      };
      const auto around = picture(false), whole = picture(true);
      ASSERT_TRUE(around && whole && around->pixels() && whole->pixels());
      EXPECT_TRUE(*around->pixels() == *whole->pixels());
      // The shadow shows beside the card either way.
      const ui::Color beside = around->pixelAt(static_cast<int>((c.frame.maxX() + 1) * scale),
                                               static_cast<int>(c.frame.midY() * scale));
      EXPECT_LT(beside.r, 0.9);
    }
  }
}

TEST_F(RendererTest, RunningAnimationsAreDrawnAtTheirPresentValues) {
  base::useVirtualClock(base::Date(1000));
  auto moving = box(ui::Rect(0, 40, 20, 20), ui::Color::red());
  root->addSubview(moving);
  ui::View::animate(1.0, 0, ui::AnimationOptionCurveLinear, [&] {
    moving->setCenter(ui::Point(90, 50));
    moving->setAlpha(0);
  });
  base::RunLoop::main().advance(0.5);
  Picture p(*root);
  // Halfway: centre at x = 50, alpha one half.
  EXPECT_NEAR(p.at(50, 50).g, 128, 10);
  EXPECT_TRUE(isWhite(p.at(10, 50)));
  EXPECT_TRUE(isWhite(p.at(85, 50)));
  base::RunLoop::main().advance(1);
  Picture done(*root);
  EXPECT_TRUE(isWhite(done.at(90, 50)));
}

}  // namespace

namespace {

// Records the rectangles drawRect is asked for.
struct AskedRects : ui::View {
  using ui::View::View;
  std::vector<ui::Rect> asked;
  void drawRect(ui::GraphicsContext&, const ui::Rect& rect) override { asked.push_back(rect); }
};

TEST_F(RendererTest, DrawRectIsAskedOnlyForTheVisiblePart) {
  // A tall view in a clipping window onto it, scrolled down by 1000 points.
  auto port = box(ui::Rect(0, 0, 100, 100), ui::Color::white());
  port->setClipsToBounds(true);
  port->setBounds(ui::Rect(0, 1000, 100, 100));
  auto tall = std::make_shared<AskedRects>(ui::Rect(0, 0, 100, 5000));
  port->addSubview(tall);
  root->addSubview(port);
  // A clipping view out of sight is not drawn at all.
  auto away = std::make_shared<AskedRects>(ui::Rect(0, 0, 50, 50));
  auto awayParent = box(ui::Rect(0, 300, 50, 50), ui::Color::white());
  awayParent->setClipsToBounds(true);
  awayParent->addSubview(away);
  root->addSubview(awayParent);

  Picture p(*root);
  ASSERT_EQ(tall->asked.size(), 1u);
  ui::Rect r = tall->asked[0];
  EXPECT_LE(r.minY(), 1000);
  EXPECT_GE(r.maxY(), 1100);
  EXPECT_LT(r.height(), 110);
  EXPECT_TRUE(away->asked.empty());
}

}  // namespace

namespace {

TEST(PathDrawing, OnePathIsFilledThenStrokedInOneCall) {
  rendertest::Canvas canvas(100, 60);
  auto& ctx = canvas.ctx();
  ctx.setFillColor(ui::Color::red());
  ctx.setStrokeColor(ui::Color::blue());
  ctx.setLineWidth(6);
  ctx.beginPath();
  ctx.addRoundedRect(ui::Rect(10, 10, 30, 40), 5);
  ctx.drawPath(ui::PathDrawingMode::FillStroke);
  // The stroke lies over the fill's edge; inside, the fill; the path is used up.
  EXPECT_TRUE(isBlue(canvas.at(11, 30)));
  EXPECT_TRUE(isRed(canvas.at(25, 30)));
  EXPECT_TRUE(isBlue(canvas.at(8, 30)));
  ctx.setFillColor(ui::Color::black());
  ctx.fillPath();
  EXPECT_TRUE(isRed(canvas.at(25, 30)));

  // A line width of 0 leaves only the fill.
  ctx.setLineWidth(0);
  ctx.setFillColor(ui::Color::red());
  ctx.beginPath();
  ctx.addRoundedRect(ui::Rect(60, 10, 30, 40), 5);
  ctx.drawPath(ui::PathDrawingMode::FillStroke);
  EXPECT_TRUE(isRed(canvas.at(61, 30)));
  EXPECT_TRUE(isWhite(canvas.at(59, 30)));

  // The even-odd rule leaves the inner of two nested squares open.
  rendertest::Canvas rings(60, 60);
  rings.ctx().setFillColor(ui::Color::blue());
  rings.ctx().beginPath();
  rings.ctx().addRect(ui::Rect(5, 5, 50, 50));
  rings.ctx().addRect(ui::Rect(20, 20, 20, 20));
  rings.ctx().drawPath(ui::PathDrawingMode::EOFill);
  EXPECT_TRUE(isBlue(rings.at(10, 10)));
  EXPECT_TRUE(isWhite(rings.at(30, 30)));
}

}  // namespace

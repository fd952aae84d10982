/*
 * Replays the drawing of a view tree into a context that paints nothing, and collects the lines of
 * text that come out cut or laid over one another. Walker goes down the tree working out
 * transforms and clips, hands them to the one shared FitContext, then calls the view's drawRect on
 * it. The context appends visible lines and the cuts it notices to two vectors owned by the
 * Walker. Overlaps need the complete list of lines, so finish() looks for them after the walk and
 * then gives the issues away, which makes a Walker good for one run.
 */
#include "UI/TextFit.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "UI/GraphicsContext.h"
#include "UI/ScrollView.h"
#include "UI/TextMetrics.h"
#include "UI/View.h"
#include "UI/Window.h"

namespace ui {

namespace {

// One drawn line of text, in the root's coordinates.
struct DrawnLine {
  // Dereferenced again in finish(), so the view must still exist once the whole walk is over.
  const View* view = nullptr;
  std::string text, line;
  Rect ink;  // the part of its ink that can be seen
};

// What clips a drawing: `fixed` the clips that cut a text for good (the
// view's bounds, clipping ancestors that do not scroll, clips the drawing
// sets, the screen); `seen` those and the scroll views' edges, which only
// hide what the user can scroll to.
struct Clips {
  Rect fixed, seen;
  // Whatever cuts `fixed` cuts `seen` too, so starting from equal rects `seen` stays inside
  // `fixed`. A row below the edge of a scroll view has an empty `seen` but an untouched `fixed`,
  // and so is not taken for cut text.
  void intersect(const Rect& r, bool scrolls) {
    seen = seen.intersection(r);
    if (!scrolls) fixed = fixed.intersection(r);
  }
};

// Follows a view's drawing: transforms, clips and the text it draws;
// everything else is ignored.
class FitContext final : public GraphicsContext {
 public:
  FitContext(std::vector<DrawnLine>& lines, std::vector<TextFitIssue>& issues) : lines_(lines), issues_(issues) {}

  // Drops leftover saves and path as well, so a drawing that ends with unbalanced saves cannot
  // affect the next view.
  void begin(const View* view, const AffineTransform& toRoot, const Clips& clips) {
    view_ = view;
    state_ = State{toRoot, clips};
    stack_.clear();
    clearPath();
  }

  void save() override { stack_.push_back(state_); }
  void restore() override {
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
  }
  void translate(double x, double y) override { state_.ctm = state_.ctm.translate(x, y); }
  void scale(double sx, double sy) override { state_.ctm = state_.ctm.scale(sx, sy); }
  void rotate(double radians) override { state_.ctm = state_.ctm.rotate(radians); }
  // a.concat(b) applies a first: t acts on the drawing's coordinates, then the transform so far
  // carries the result to the root.
  void concat(const AffineTransform& t) override { state_.ctm = t.concat(state_.ctm); }

  void setFillColor(const Color&) override {}
  void setStrokeColor(const Color&) override {}
  void setAlpha(double) override {}
  void setLineWidth(double) override {}
  void setLineCap(LineCap) override {}
  void setLineJoin(LineJoin) override {}
  void setLineDash(const std::vector<double>&, double) override {}

  // The path is kept just as one bounding box in root coordinates, since clipToPath is its sole
  // reader. Painting calls clear it, so a clip needs a path built after the last fill or stroke.
  void beginPath() override { clearPath(); }
  void moveTo(Point p) override { addPoint(p); }
  void lineTo(Point p) override { addPoint(p); }
  // Takes the full circle's box whatever the angles, so a clip made from an arc may be larger than
  // the arc but not smaller.
  void addArc(Point c, double r, double, double, bool) override { addBox(Rect(c.x - r, c.y - r, 2 * r, 2 * r)); }
  void addArcToPoint(Point p1, Point p2, double) override {
    addPoint(p1);
    addPoint(p2);
  }
  // A Bézier curve stays within the hull of its start, control and end points, so boxing the
  // points encloses the curve.
  void addCurveTo(Point cp1, Point cp2, Point end) override {
    addPoint(cp1);
    addPoint(cp2);
    addPoint(end);
  }
  void closePath() override {}
  void addRect(const Rect& r) override { addBox(r); }
  void addEllipseInRect(const Rect& r) override { addBox(r); }
  void addRoundedRect(const Rect& r, double) override { addBox(r); }
  void fillPath() override { clearPath(); }
  void strokePath() override { clearPath(); }
  void drawPath(PathDrawingMode) override { clearPath(); }
  void fillRect(const Rect&) override {}
  void strokeRect(const Rect&) override {}
  void clipToRect(const Rect& r) override { state_.clips.intersect(state_.ctm.apply(r.standardized()), false); }
  void clipToPath() override {
    // Without a path this intersects with a default Rect instead of leaving the clip as it was.
    state_.clips.intersect(hasPath_ ? path_ : Rect(), false);
    clearPath();
  }

  void drawText(const std::string& text, const Rect& rect, const TextStyle& style) override {
    if (text.empty() || style.color.a <= 0) return;
    const TextMetrics& m = textMetrics();
    TextPlacement placed = placeText(m, text, rect, style);
    // A copy, so that the clip to the text's own rect ends with this text and leaves later drawing
    // alone.
    Clips clips = state_.clips;
    if (placed.clipsToRect) clips.intersect(state_.ctm.apply(rect.standardized()), false);
    bool seen = false;
    for (const PlacedLine& line : placed.lines) {
      Rect ink = m.inkBounds(line.text, style.font);
      // addLine stands before the ||, otherwise the first visible line would short-circuit the
      // call and later lines would go unrecorded.
      seen = addLine(text, line.text, ink.offsetBy(line.x, line.baseline), clips) || seen;
    }
    // A shortened text with no line in sight is not reported, for example one that is scrolled
    // away.
    if (placed.truncated && seen) {
      TextFitIssue issue;
      issue.kind = TextFitIssue::Kind::Truncated;
      issue.text = text;
      issue.line = placed.lines.empty() ? std::string() : placed.lines.back().text;
      issues_.push_back(std::move(issue));
    }
  }

  // Stacks the code points downwards, one line height apart, each centred across the rect. Line
  // breaks take no space.
  void drawVerticalText(const std::string& text, const Rect& rect0, const TextStyle& style) override {
    if (text.empty() || style.color.a <= 0) return;
    const TextMetrics& m = textMetrics();
    Rect rect = rect0.standardized();
    double lineHeight = m.lineHeight(style.font);
    double ascender = m.ascender(style.font);
    double y = rect.y();
    for (std::string_view glyph : splitCodePoints(text)) {
      if (glyph == "\n" || glyph == "\r") continue;
      // A rect without height sets no limit. With a line height of 12 and a height of 30, glyphs
      // start at 0 and 12; the third would end at 36, past 30.01, so the text is reported and the
      // rest is not drawn. The 0.01 absorbs rounding.
      if (rect.height() > 0 && y + lineHeight > rect.maxY() + 0.01) {
        issues_.push_back({TextFitIssue::Kind::Truncated, text, std::string(glyph), Rect(), "", 0});
        return;
      }
      std::string g(glyph);
      double x = rect.x() + (rect.width() - m.lineWidth(g, style.font)) / 2;
      addLine(text, g, m.inkBounds(g, style.font).offsetBy(x, y + ascender), state_.clips);
      y += lineHeight;
    }
  }

  void drawImage(const Image&, Point, double) override {}
  void drawImageInRect(const Image&, const Rect&, double) override {}
  void drawTiledImage(const Image&, const Rect&) override {}

 private:
  struct State {
    AffineTransform ctm;
    Clips clips;
  };

  void clearPath() {
    path_ = Rect();
    hasPath_ = false;
  }
  void addPoint(Point p) { addBox(Rect(p.x, p.y, 0, 0)); }
  // Transforms on entry, so later changes to the transform do not move what was added. The union
  // is done with min and max so that the zero-size boxes of addPoint still widen it.
  void addBox(const Rect& r) {
    Rect box = state_.ctm.apply(r.standardized());
    if (!hasPath_) {
      path_ = box;
      hasPath_ = true;
      return;
    }
    double x0 = std::min(path_.minX(), box.minX()), y0 = std::min(path_.minY(), box.minY());
    double x1 = std::max(path_.maxX(), box.maxX()), y1 = std::max(path_.maxY(), box.maxY());
    path_ = Rect(x0, y0, x1 - x0, y1 - y0);
  }

  // Records one drawn line; answers whether any of it can be seen.
  bool addLine(const std::string& text, const std::string& line, const Rect& inkLocal, const Clips& clips) {
    if (inkLocal.isEmpty()) return false;  // blanks put no ink
    Rect ink = state_.ctm.apply(inkLocal);
    Rect seen = ink.intersection(clips.seen);
    if (seen.isEmpty()) return false;  // wholly out of sight: scrolled away or off screen
    // The largest overhang over the four sides, negative when the ink lies inside. Ink from 10 to
    // 68 under a clip ending at 64.8 gives 3.2.
    double past = std::max({clips.fixed.minX() - ink.minX(), ink.maxX() - clips.fixed.maxX(),
                            clips.fixed.minY() - ink.minY(), ink.maxY() - clips.fixed.maxY()});
    if (clips.fixed.isEmpty()) past = std::max(ink.width(), ink.height());
    if (past > kTextFitTolerance) {
      TextFitIssue issue;
      issue.kind = TextFitIssue::Kind::Clipped;
      issue.text = text;
      issue.line = line;
      issue.ink = ink;
      issue.by = past;
      issues_.push_back(std::move(issue));
    }
    // A clipped line is recorded too, so it can also be found overlapping another one.
    lines_.push_back({view_, text, line, seen});
    return true;
  }

  std::vector<DrawnLine>& lines_;
  std::vector<TextFitIssue>& issues_;
  const View* view_ = nullptr;
  State state_;
  std::vector<State> stack_;
  Rect path_;
  bool hasPath_ = false;
};

// Holds the results of one run. Clips are passed by value down the tree, so what one branch cuts
// does not narrow its siblings.
class Walker {
 public:
  void walk(View& v, const AffineTransform& parent, Clips clips, bool isRoot) {
    // Returning here leaves out the subviews as well.
    if (v.isHidden() || v.layer().isHidden() || v.presentationAlpha() <= 0.004) return;
    Rect bounds = v.presentationBounds();
    Rect box(0, 0, bounds.width(), bounds.height());
    AffineTransform toRoot;
    if (!isRoot) {
      Point c = v.presentationCenter();
      // Moves the view's centre to the origin, so its transform turns and scales about the centre,
      // then puts that centre at its place in the parent. For an untransformed 100x40 view centred
      // at 150,70 the top left corner goes to -50,-20 and then to 100,50.
      toRoot = AffineTransform::makeTranslation(-box.width() / 2, -box.height() / 2)
                   .concat(v.presentationTransform())
                   .concat(AffineTransform::makeTranslation(c.x, c.y))
                   .concat(parent);
    }
    // The root's own box stands for the screen, and its top left corner is the origin of the
    // reported coordinates.
    if (isRoot) clips = Clips{box, box};
    if (v.layer().masksToBounds()) clips.intersect(toRoot.apply(box), dynamic_cast<ScrollView*>(&v) != nullptr);

    // The view's own drawing: cut at its bounds and the outsets it asks for.
    const EdgeInsets out = v.drawingOutsets();
    Rect reach(-out.left, -out.top, box.width() + out.left + out.right, box.height() + out.top + out.bottom);
    Clips own = clips;
    own.intersect(toRoot.apply(reach), false);
    // Takes off the bounds origin, which is how scrolling shifts content: with bounds at y 100,
    // content at y 120 lands at 20. Subviews are placed in the same coordinates and get the same
    // transform.
    AffineTransform drawing = AffineTransform::makeTranslation(-bounds.x(), -bounds.y()).concat(toRoot);
    if (!own.seen.isEmpty() && !box.isEmpty()) {
      // Both rects have to be in drawing coordinates: the clip comes back from the root through
      // the inverse, and the reach moves by the bounds origin.
      Rect visible = drawing.invert().apply(own.seen).intersection(reach.offsetBy(bounds.x(), bounds.y()));
      if (!visible.isEmpty()) {
        // Must come before drawRect, as the context still carries the state of the view drawn
        // before.
        context_.begin(&v, drawing, own);
        v.drawRect(context_, visible);
      }
    }
    // The copied list holds shared ownership, so the children outlive any change to the tree made
    // while they draw.
    std::vector<std::shared_ptr<View>> subviews = v.subviews();
    for (const auto& sub : subviews) {
      // Passes `clips`, not `own`: a child may draw outside its parent unless the parent masks to
      // its bounds.
      if (sub) walk(*sub, drawing, clips, false);
    }
    if (auto* window = dynamic_cast<Window*>(&v)) {
      if (View* bar = window->statusBarView()) walk(*bar, drawing, clips, false);
    }
  }

  std::vector<TextFitIssue> finish() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      for (std::size_t j = i + 1; j < lines_.size(); ++j) {
        const DrawnLine& a = lines_[i];
        const DrawnLine& b = lines_[j];
        if (a.view == b.view || !siblings(*a.view, *b.view)) continue;
        Rect both = a.ink.intersection(b.ink);
        // The shared area must exceed the tolerance both ways: 12 wide by 0.4 high is not an
        // overlap.
        if (both.width() <= kTextFitTolerance || both.height() <= kTextFitTolerance) continue;
        TextFitIssue issue;
        issue.kind = TextFitIssue::Kind::Overlap;
        issue.text = a.text;
        issue.line = a.line;
        issue.ink = both;
        issue.other = b.text;
        issues_.push_back(std::move(issue));
      }
    }
    return std::move(issues_);
  }

 private:
  static bool siblings(const View& a, const View& b) {
    const View* pa = a.superview();
    const View* pb = b.superview();
    if (!pa || !pb) return false;
    if (pa == pb) return true;
    const View* ga = pa->superview();
    const View* gb = pb->superview();
    // Besides a shared grandparent this accepts a nesting one level deeper on one side: a title
    // inside a button has as grandparent the view that is parent to a label beside the button. The
    // null test keeps two parents that have no superview from matching.
    return (ga && ga == gb) || ga == pb || gb == pa;
  }

  std::vector<DrawnLine> lines_;
  std::vector<TextFitIssue> issues_;
  FitContext context_{lines_, issues_};
};

}  // namespace

std::vector<TextFitIssue> checkTextFit(View& root) {
  Walker walker;
  // The empty Clips are a filler; with isRoot set, walk replaces them by the root's box.
  walker.walk(root, AffineTransform(), Clips{}, true);
  return walker.finish();
}

std::string describe(const TextFitIssue& issue) {
  char where[96];
  std::snprintf(where, sizeof where, " at %.1f,%.1f %.1fx%.1f", issue.ink.x(), issue.ink.y(), issue.ink.width(),
                issue.ink.height());
  switch (issue.kind) {
    // No position is given here, because truncation issues are recorded without an ink rect.
    case TextFitIssue::Kind::Truncated:
      return "Truncated \"" + issue.text + "\" to \"" + issue.line + "\"";
    case TextFitIssue::Kind::Clipped: {
      char by[32];
      std::snprintf(by, sizeof by, " by %.1f", issue.by);
      return "Clipped \"" + issue.text + "\" (line \"" + issue.line + "\")" + by + where;
    }
    case TextFitIssue::Kind::Overlap:
      return "Overlap \"" + issue.text + "\" with \"" + issue.other + "\"" + where;
  }
  return "";
}

}  // namespace ui

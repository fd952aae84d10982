// The text-fit check on small trees, with the fixed metrics: characters 10
// points wide, lines 1.2 x the font size, ink the whole line box.
#include <gtest/gtest.h>

#include <functional>

#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/TextFit.h"
#include "UITestSupport.h"

using namespace ui;

namespace {

// Adds nothing of its own; it gives these tests their own name and the fixed text metrics of its
// base.
class TextFitTest : public uitest::UITest {};

// With these metrics the text's size can be read off the string: "abcde" is 50 wide and 12 high,
// so a frame of 50 by 12 fits it exactly.
std::shared_ptr<Label> label(const Rect& frame, const std::string& text) {
  auto l = std::make_shared<Label>(frame);
  l->setFont(Font::systemFont(10));  // lines 12 high
  l->setText(text);
  return l;
}

// A view that draws one line of text at a point of its own, as the screens'
// self-drawn labels do.
class DrawsText : public View {
 public:
  DrawsText(const Rect& frame, Point at, std::string text) : View(frame), at_(at), text_(std::move(text)) {}
  void drawRect(GraphicsContext& ctx, const Rect&) override {
    TextStyle s;
    s.font = Font::systemFont(10);
    // The rectangle gives only the starting point; its size of zero does not limit the text, which
    // may run past the view.
    ctx.drawText(text_, Rect(at_.x, at_.y, 0, 0), s);
  }

 private:
  Point at_;
  std::string text_;
};

// Used for the message of a failed check, so that it says what was found and not just that the
// kinds differ.
std::string kinds(const std::vector<TextFitIssue>& issues) {
  std::string s;
  for (const TextFitIssue& i : issues) s += (s.empty() ? "" : " ") + describe(i);
  return s;
}

}  // namespace

TEST_F(TextFitTest, FindsWhatIsCutOrOverlapsAndNothingElse) {
  // Each case builds its views into an empty root and lists the kinds of issue expected, in the
  // order the check reports them. An empty list means that nothing may be reported.
  struct Case {
    const char* name;
    std::function<void(View&)> build;
    std::vector<TextFitIssue::Kind> expected;
  };
  using K = TextFitIssue::Kind;
  const Case cases[] = {
      {"whole", [](View& r) { r.addSubview(label(Rect(10, 10, 50, 12), "abcde")); }, {}},
      {"too narrow: ellipsis", [](View& r) { r.addSubview(label(Rect(10, 10, 49, 12), "abcde")); }, {K::Truncated}},
      // A label draws its line past its top and bottom, as the phone's do.
      {"line box taller than the label", [](View& r) { r.addSubview(label(Rect(10, 10, 50, 10.8), "abcde")); }, {}},
      {"line box taller than a label that clips", [](View& r) {
         // The line needs 12 points and has 10.8. The frame is the same as in the case before, so
         // the clipping alone turns the overhang into a cut.
         auto l = label(Rect(10, 10, 50, 10.8), "abcde");
         l->setClipsToBounds(true);
         r.addSubview(l);
       }, {K::Clipped}},
      {"line box taller than the label's clipping parent", [](View& r) {
         // Here the label does not clip but its parent does, at the same height, so the check has
         // to look at the views above a label too.
         auto box = std::make_shared<View>(Rect(10, 10, 50, 10.8));
         box->setClipsToBounds(true);
         box->addSubview(label(Rect(0, 0, 50, 10.8), "abcde"));
         r.addSubview(box);
       }, {K::Clipped}},
      {"line box far taller than the label", [](View& r) { r.addSubview(label(Rect(10, 10, 50, 2), "abcde")); }, {}},
      {"less than half a point over is not a cut",
       [](View& r) { r.addSubview(label(Rect(10, 10, 50, 11.2), "abcde")); }, {}},
      {"hidden label", [](View& r) {
         // At 20 points wide this text would be reported if it were shown, so the empty result
         // comes from its being hidden.
         auto l = label(Rect(10, 10, 20, 12), "abcde");
         l->setHidden(true);
         r.addSubview(l);
       }, {}},
      {"clipping parent cuts the text", [](View& r) {
         // The text is 50 wide and the box shows 30. The label's own frame is wide enough, so this
         // is a cut by the parent and not an ellipsis.
         auto box = std::make_shared<View>(Rect(10, 10, 30, 30));
         box->setClipsToBounds(true);
         box->addSubview(label(Rect(0, 0, 50, 12), "abcde"));
         r.addSubview(box);
       }, {K::Clipped}},
      {"a parent that does not clip cuts nothing", [](View& r) {
         auto box = std::make_shared<View>(Rect(10, 10, 30, 30));
         box->addSubview(label(Rect(0, 0, 50, 12), "abcde"));
         r.addSubview(box);
       }, {}},
      {"a scroll view's edge only hides what scrolls", [](View& r) {
         auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 50));
         // The content is 200 high in a view of 50, so a text below the edge can be scrolled into
         // sight and does not count as cut.
         scroll->setContentSize(Size(100, 200));
         scroll->addSubview(label(Rect(0, 44, 50, 12), "half"));    // half under the edge
         scroll->addSubview(label(Rect(0, 120, 50, 12), "away"));   // out of sight
         r.addSubview(scroll);
       }, {}},
      {"past the screen's edge", [](View& r) { r.addSubview(label(Rect(290, 10, 50, 12), "abcde")); }, {K::Clipped}},
      {"drawn text past its view's bounds",
       [](View& r) { r.addSubview(std::make_shared<DrawsText>(Rect(0, 0, 60, 20), Point(30, 0), "abcd")); },
       {K::Clipped}},
      {"drawn text inside its view", [](View& r) {
         // Starting at 10, the text ends at 50 of 60 across, and at 16 of 20 down. In the case
         // before, it started at 30 and reached 70.
         r.addSubview(std::make_shared<DrawsText>(Rect(0, 0, 60, 20), Point(10, 4), "abcd"));
       }, {}},
      {"sibling labels whose texts meet", [](View& r) {
         r.addSubview(label(Rect(10, 10, 50, 12), "abcde"));
         // The first text ends at 60 and this one starts at 55, so they share 5 points.
         r.addSubview(label(Rect(55, 10, 50, 12), "fghij"));
       }, {K::Overlap}},
      {"a button's title over a sibling label", [](View& r) {
         auto b = Button::buttonWithType(ButtonType::Custom);
         // The title is six characters, or 60 points, and fills the button from 10 to 70; the
         // label beside it starts at 60.
         b->setFrame(Rect(10, 30, 60, 12));
         b->setTitle("abcdef");
         b->titleLabel().setFont(Font::systemFont(10));
         r.addSubview(b);
         r.addSubview(label(Rect(60, 30, 50, 12), "xyz"));
         // Puts the title label in its place inside the button before the check reads positions.
         r.layoutIfNeeded();
       }, {K::Overlap}},
      {"texts of unrelated rows may lie over each other", [](View& r) {
         // The texts are 12 high and only 6 apart, so they do lie over each other. Each label sits
         // two levels down in a row of its own, and that is what keeps the pair from being
         // reported.
         for (double y : {0.0, 6.0}) {
           auto row = std::make_shared<View>(Rect(0, y, 100, 20));
           auto content = std::make_shared<View>(Rect(0, 0, 100, 20));
           content->addSubview(label(Rect(0, 0, 50, 12), "abcde"));
           row->addSubview(content);
           r.addSubview(row);
         }
       }, {}},
  };
  for (const Case& c : cases) {
    // The root stands for the screen, so a text from 290 to 340 is cut by its right edge at 320.
    View root(Rect(0, 0, 320, 200));
    c.build(root);
    std::vector<TextFitIssue> issues = checkTextFit(root);
    std::vector<K> found;
    for (const TextFitIssue& i : issues) found.push_back(i.kind);
    // Compares the whole list, so an extra issue fails a case just as a missing one does.
    EXPECT_EQ(found, c.expected) << c.name << ": " << kinds(issues);
  }
}

TEST_F(TextFitTest, ReportsTheTextTheLineAndHowFarItIsCut) {
  View root(Rect(0, 0, 320, 200));
  auto box = std::make_shared<View>(Rect(100, 50, 30, 30));
  box->setClipsToBounds(true);
  box->addSubview(label(Rect(0, 0, 50, 12), "abcde"));
  root.addSubview(box);
  std::vector<TextFitIssue> issues = checkTextFit(root);
  // Stops here if the count is wrong, since the lines below read the first issue.
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].text, "abcde");
  EXPECT_EQ(issues[0].line, "abcde");
  EXPECT_DOUBLE_EQ(issues[0].by, 20);  // 50 wide in a box of 30
  // The rectangle is in the root's coordinates, with the box's position added, and covers the
  // whole text, not just the part left visible.
  EXPECT_EQ(issues[0].ink, Rect(100, 50, 50, 12));

  // A label's ellipsis: the shown line.
  View other(Rect(0, 0, 320, 200));
  other.addSubview(label(Rect(0, 0, 40, 12), "abcdefgh"));
  issues = checkTextFit(other);
  ASSERT_EQ(issues.size(), 1u);
  // The frame holds four characters of 10 points. The ellipsis takes one of them, which leaves
  // three letters of the eight.
  EXPECT_EQ(issues[0].line, std::string("abc") + kEllipsis);
}

// The smaller pieces of the kit that no screen uses yet: the indicator panel,
// the table header and the header and cell makers, the cells' two looks, the
// app-wide spinner, the bar buttons' look, the picker panel, the sheet
// button and the plain banner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "KitTestSupport.h"
#include "Services/AdBannerControl.h"
#include "UI/GraphicsContext.h"
#include "UI/Image.h"
#include "UI/NavigationBar.h"
#include "UI/Nib.h"
#include "UI/TableView.h"
#include "View/Custom.h"
#include "View/VTActionPicker.h"
#include "View/VTActionSheetButton.h"
#include "View/VTAdView.h"
#include "View/VTDesign.h"
#include "View/VTIndicatorView.h"
#include "View/VTNavigationBar.h"
#include "View/VTProgressView.h"
#include "View/VTTableViewHeader.h"

namespace {

const ui::Color kGrey51 = ui::Color::fromRGB255(51, 51, 51);
const ui::Color kBlue = ui::Color::fromRGB255(0, 122, 255);

}  // namespace

// The label and the spinner stand inside the panel, not directly in the indicator view, so moving
// or hiding the panel takes them with it.
TEST_F(KitTest, IndicatorViewTakesItsPanelFromItsLayoutFileWithRoundedCorners) {
  ui::Nib::resetRegistry();  // loaded on first use, as at a fresh launch
  VTIndicatorView indicator(ui::Rect(40, 200, 10, 10));
  // These three checks end the test at once when the layout gave no view, because the lines below
  // go through the pointers.
  ASSERT_NE(indicator.contentView(), nullptr);
  ASSERT_NE(indicator.indicatorView(), nullptr);
  ASSERT_NE(indicator.messageLabel(), nullptr);
  // The 10 x 10 frame passed to the constructor does not last: the view ends with the same frame
  // as the panel from the layout.
  EXPECT_EQ(indicator.frame(), indicator.contentView()->frame());
  EXPECT_EQ(indicator.contentView()->superview(), &indicator);
  EXPECT_EQ(indicator.indicatorView()->superview(), indicator.contentView());
  EXPECT_EQ(indicator.messageLabel()->superview(), indicator.contentView());
  EXPECT_DOUBLE_EQ(indicator.contentView()->layer().cornerRadius(), 4);
  EXPECT_TRUE(indicator.contentView()->clipsToBounds());
  // Each view has its own panel.
  VTIndicatorView other(ui::Rect(0, 0, 10, 10));
  // A view has a single superview, so a panel shared by both would leave the first indicator as
  // soon as the second took it in.
  EXPECT_NE(other.contentView(), indicator.contentView());
}

TEST_F(KitTest, TableHeaderKeepsItsLabelAlongTheBottom) {
  VTTableViewHeader header(ui::Rect(0, 0, 320, 40));
  // The label stands 10 points in from each side and keeps a height of 23 at the bottom edge: 320
  // - 20 = 300 wide, and 40 - 23 = 17 from the top.
  EXPECT_EQ(header.textLabel().frame(), ui::Rect(10, 17, 300, 23));
  header.setFrame(ui::Rect(0, 0, 300, 60));
  // The label is placed in the layout pass, so the pass is run here before the frame is read: 60 -
  // 23 = 37 from the top and 300 - 20 = 280 wide.
  header.layoutIfNeeded();
  EXPECT_EQ(header.textLabel().frame(), ui::Rect(10, 37, 280, 23));
}

namespace {

// A delegate that gives section 0 a header of 30 points and leaves the others to the table.
struct HeaderHeights : ui::TableViewDelegate {
  double tableViewHeightForHeaderInSection(ui::TableView&, int section) override {
    return section == 0 ? 30 : ui::kTableViewAutomaticDimension;
  }
};

}  // namespace

TEST_F(KitTest, HeaderMakersFollowTheDelegatesHeaderHeight) {
  using Maker = std::shared_ptr<VTTableViewHeader> (*)(ui::TableView&, int);
  // Both makers have one signature, so a single loop holds them to the same rules and the table
  // lists only the colours in which they differ.
  struct Case {
    const char* name;
    Maker make;
    ui::Color background, text;
  } cases[] = {{"default", &Custom::defaultHeaderLabelInSection, ui::Color::fromRGB255(170, 170, 170), ui::Color::white()},
               {"grouped", &Custom::groupedHeaderLabelInSection, ui::Color::clear(), kGrey51}};
  // Made before the loop so that it outlives each table, which is given no more than its address.
  HeaderHeights heights;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::TableView table(ui::Rect(0, 0, 300, 400));
    EXPECT_EQ(c.make(table, 0), nullptr) << "no delegate, no header";
    table.setDelegate(&heights);
    auto header = c.make(table, 0);
    ASSERT_NE(header, nullptr);
    // The width comes from the table (300) and the height from the delegate's answer for section 0
    // (30).
    EXPECT_EQ(header->frame(), ui::Rect(0, 0, 300, 30));
    EXPECT_EQ(header->textLabel().backgroundColor(), c.background);
    EXPECT_EQ(header->textLabel().textColor(), c.text);
    EXPECT_EQ(header->textLabel().font(), ui::Font::boldSystemFont(14));
    // Section 1 answers with the automatic dimension. That value is a marker and not a height, so
    // the maker must give no header instead of one sized by it.
    EXPECT_EQ(c.make(table, 1), nullptr) << "a height left to the table";
  }
}

TEST_F(KitTest, CellLooksGiveTextBackgroundsAndOneRowLine) {
  using Setup = void (*)(ui::TableViewCell&);
  for (Setup setup : {&Custom::designDefaultSetup, &Custom::designGroupedSetup}) {
    // A cell that stands lower in its table: its backgrounds cover its own area.
    ui::TableViewCell cell;
    cell.setFrame(ui::Rect(0, 88, 320, 44));
    // Set up twice on purpose, as happens to a cell that is reused: the second pass has to find
    // the line of the first and not add another, which the count of 1 below checks.
    setup(cell);
    setup(cell);
    ui::Label& text = cell.textLabel();
    EXPECT_EQ(text.textColor(), kGrey51);
    EXPECT_EQ(text.highlightedTextColor(), std::optional<ui::Color>(ui::Color::white()));
    EXPECT_EQ(text.font(), ui::Font::systemFont(18));
    EXPECT_EQ(text.shadowOffset(), ui::Size(0, 0));
    EXPECT_TRUE(text.backgroundColor().isClear());
    ASSERT_NE(cell.backgroundView(), nullptr);
    EXPECT_EQ(cell.backgroundView()->backgroundColor(), ui::Color::white());
    // The background is placed in the cell's own coordinates, so its origin is 0, 0 although the
    // cell stands at y = 88.
    EXPECT_EQ(cell.backgroundView()->frame(), ui::Rect(0, 0, 320, 44));
    EXPECT_EQ(cell.selectedBackgroundView()->backgroundColor(), kBlue);
    int lines = 0;
    // The comparison adds 1 for each subview that carries the line's tag and 0 for the others.
    for (const auto& s : cell.subviews()) lines += s->tag() == Custom::kBottomLineTag;
    EXPECT_EQ(lines, 1);
    // The line fills the last half point of the cell: 44 - 0.5 = 43.5.
    EXPECT_EQ(Custom::bottomLine(cell)->frame(), ui::Rect(0, 43.5, 320, 0.5));
    EXPECT_EQ(Custom::bottomLine(cell)->backgroundColor(), ui::Color::fromRGB255(205, 205, 205));

    // A background of the cell's own stays.
    ui::TableViewCell own;
    auto mine = std::make_shared<ui::View>();
    own.setBackgroundView(mine);
    setup(own);
    // Compared as pointers: the very view set before must still be there, not another that looks
    // like it.
    EXPECT_EQ(own.backgroundView(), mine);
  }
}

TEST_F(KitTest, DefaultCellOfATableIsBoldWithABlueTextBorder) {
  ui::TableView table(ui::Rect(0, 0, 320, 400));
  auto cell = Custom::instanceDefaultCell(table, ui::TableViewCellStyle::Subtitle, "Row");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->reuseIdentifier(), "Row");
  EXPECT_NE(cell->detailTextLabel(), nullptr) << "the style asked for";
  ui::Label& text = cell->textLabel();
  EXPECT_EQ(text.font(), ui::Font::boldSystemFont(18));
  EXPECT_EQ(text.textColor(), kGrey51);
  // The colour is optional, so it must be known to be there before the next line reads it.
  ASSERT_TRUE(text.highlightedTextColor());
  // A clear highlight colour makes the title vanish while the row is highlighted, unlike the white
  // that the two cell looks above give it.
  EXPECT_TRUE(text.highlightedTextColor()->isClear());
  EXPECT_EQ(text.layer().borderColor(), kBlue);
  EXPECT_DOUBLE_EQ(text.layer().borderWidth(), 1);
  EXPECT_EQ(cell->backgroundView()->backgroundColor(), ui::Color::white());
  EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor(), kBlue);
  // The line is looked up by its tag and may be null, so this check has to come before the height
  // is read.
  ASSERT_NE(Custom::bottomLine(*cell), nullptr);
  EXPECT_DOUBLE_EQ(Custom::bottomLine(*cell)->frame().height(), 0.5);
}

TEST_F(KitTest, ProgressIndicatorSpinsInTheMiddleOfAViewUntilRemoved) {
  VTProgressView& progress = VTProgressView::sharedManager();
  // Each call must give the same object, or a spinner shown through one could not be removed
  // through another.
  EXPECT_EQ(&progress, &VTProgressView::sharedManager());
  // A view below a bar: the middle of its own area, not of its frame.
  auto target = std::make_shared<ui::View>(ui::Rect(0, 64, 320, 400));
  window->addSubview(target);
  progress.showIndicatorTargetView(*target);
  // This pointer is read again after the removal, so the manager has to keep the spinner alive
  // once it has left its view.
  ui::ActivityIndicatorView* spinner = progress.indicator();
  EXPECT_EQ(spinner->superview(), target.get());
  // Centred in the target's bounds: (320 - 50) / 2 = 135 and (400 - 50) / 2 = 175. Taking the
  // middle of the frame would add the 64 points of the bar and give 239.
  EXPECT_EQ(spinner->frame(), ui::Rect(135, 175, 50, 50));
  EXPECT_TRUE(spinner->isAnimating());
  EXPECT_EQ(spinner->activityIndicatorViewStyle(), ui::ActivityIndicatorViewStyle::White);
  EXPECT_EQ(spinner->backgroundColor(), ui::Color::black().withAlpha(0.7));
  EXPECT_EQ(progress.dialogView()->superview(), nullptr) << "never shown";
  // One call does both halves of the clean-up: it takes the spinner out of the view and stops its
  // animation.
  progress.removeIndicator();
  EXPECT_EQ(spinner->superview(), nullptr);
  EXPECT_FALSE(spinner->isAnimating());
}

TEST_F(KitTest, BarButtonLookFollowsTheDoneStyle) {
  // Gives the names of the normal and the highlighted background, with "" where there is none, and
  // checks on the way that each image found has the same stretch margins.
  auto images = [](ui::BarButtonItem& item) {
    std::vector<std::string> out;
    for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted}) {
      auto image = item.backgroundImageForState(state);
      out.push_back(image ? image->name() : "");
      if (image) {
        EXPECT_EQ(image->capInsets(), ui::EdgeInsets(5, 10, 5, 10)) << image->name();
      }
    }
    return out;
  };
  const std::vector<std::string> plain = {"btn_nv_01_1.png", "btn_nv_01_2.png"};
  const std::vector<std::string> done = {"btn_nv_03_1.png", "btn_nv_03_2.png"};
  auto item = ui::BarButtonItem::withTitle("閉じる", ui::BarButtonItemStyle::Bordered, nullptr);
  // Any style but Done takes the plain pair, as Bordered does here. The way to Done and back to
  // Plain shows that the images are chosen anew at each change of style.
  VTDesign::setupAppearance(*item);
  EXPECT_EQ(images(*item), plain);
  // The style is changed through VTDesign because the images have to change along with it.
  VTDesign::setStyle(*item, ui::BarButtonItemStyle::Done);
  EXPECT_EQ(item->style(), ui::BarButtonItemStyle::Done);
  EXPECT_EQ(images(*item), done);
  VTDesign::setStyle(*item, ui::BarButtonItemStyle::Plain);
  EXPECT_EQ(images(*item), plain);

  // A system item made as Done has the done pair from the start, with no call to setStyle.
  EXPECT_EQ(images(*VTDesign::initWithBarButtonSystemItem(ui::BarButtonSystemItem::Done, nullptr)), done);
  // Other system items keep the platform's look.
  EXPECT_EQ(images(*VTDesign::initWithBarButtonSystemItem(ui::BarButtonSystemItem::Cancel, nullptr)),
            (std::vector<std::string>{"", ""}));
}

namespace {

// One object plays both the delegate and the data source, so the panel's two links to its opener
// can be watched, and cut, together.
struct Wheel : VTActionPickerDelegate, ui::PickerViewDataSource {
  int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
  int pickerViewNumberOfRowsInComponent(ui::PickerView&, int) override { return 3; }
  // Titles count from 1 while rows count from 0: row 2 reads "3分前".
  std::optional<std::string> pickerViewTitleForRow(ui::PickerView&, int row, int) override {
    return std::to_string(row + 1) + "分前";
  }
  // Records the row that is chosen at the moment of the call, so a list of {2} proves both that
  // the panel told its delegate and that the choice was still in place.
  void pickerViewDidFinished(ui::PickerView& picker) override { finished.push_back(picker.selectedRowInComponent(0)); }
  std::vector<int> finished;
};

}  // namespace

TEST_F(KitTest, PickerPanelSlidesUpAndTellsItsDelegateOnlyOnDone) {
  auto wheel = std::make_shared<Wheel>();
  struct Case {
    const char* button;
    std::vector<int> told;
  } cases[] = {{"閉じる", {}}, {"Done", {2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The same wheel serves both cases, so what an earlier case recorded must go first.
    wheel->finished.clear();
    auto panel = VTActionPicker::make("通知", wheel, wheel);
    // The reload asks the data source for its three rows. It comes before the selection, as row 2
    // can be chosen only once the wheel has it.
    panel->pickerView()->reloadAllComponents();
    panel->pickerView()->selectRow(2, 0, false);
    panel->show();
    EXPECT_EQ(panel->superview(), window.get());
    EXPECT_EQ(panel->frame(), window->bounds());
    ui::View* content = panel->contentView();
    // The content is as high as the wheel plus the 44 points of the bar above it.
    const double height = panel->pickerView()->frame().height() + 44;
    // The clock is virtual: this moves it past the end of the slide without waiting, so the frames
    // below are the final ones.
    advance(0.35);
    // The window is 568 points high, so a top edge at 568 - height sets the content exactly on the
    // bottom edge.
    EXPECT_EQ(content->frame(), ui::Rect(0, 568 - height, 320, height));
    EXPECT_EQ(panel->backgroundColor(), ui::Color::black().withAlpha(0.5));
    EXPECT_EQ(panel->pickerView()->frame().origin, ui::Point(0, 44));
    EXPECT_EQ(panel->pickerView()->superview(), content);
    EXPECT_EQ(panel->navigationBar()->topItem()->title(), "通知");
    EXPECT_EQ(panel->pickerView()->numberOfRowsInComponent(0), 3);

    if (std::string(c.button) == "Done") {
      panel->navigationBar()->topItem()->rightBarButtonItem()->trigger();
    } else {
      EXPECT_EQ(panel->navigationBar()->topItem()->leftBarButtonItem()->title(), "閉じる");
      panel->navigationBar()->topItem()->leftBarButtonItem()->trigger();
    }
    // Checked before the clock moves on: the delegate is told at the press and not when the panel
    // has slid away.
    EXPECT_EQ(wheel->finished, c.told);
    advance(0.35);
    EXPECT_EQ(panel->superview(), nullptr);
    // The content has slid to y = 568, just below the window. It can still be read because the
    // local pointer keeps the panel alive after it left the window.
    EXPECT_DOUBLE_EQ(content->frame().origin.y, 568);
  }

  // An opener that has gone leaves an empty wheel and tells no one.
  auto gone = std::make_shared<Wheel>();
  auto panel = VTActionPicker::make("通知", gone, gone);
  // This frees the wheel only if the panel holds it weakly. Were the panel an owner, the component
  // count below would be 1 and not 0.
  gone.reset();
  panel->show();
  panel->pickerView()->reloadAllComponents();
  EXPECT_EQ(panel->pickerView()->numberOfComponents(), 0);
  // Done must still close the panel when there is no delegate left to tell.
  panel->pushDoneButton();
  advance(0.35);
  EXPECT_EQ(panel->superview(), nullptr);
}

TEST_F(KitTest, SheetButtonCarriesASubtitleAndDrawsAsAButton) {
  VTActionSheetButton button(ui::Rect(0, 0, 278, 45));
  button.setSubTitle("210円");
  EXPECT_EQ(button.subTitle(), "210円");
  button.setTitle("IC", ui::ControlStateNormal);
  button.setTitle("IC ✓", ui::ControlStateSelected);
  auto row = ui::Image::imageNamed("btn_a_35_1");
  button.setBackgroundImage(row, ui::ControlStateNormal);
  // The title follows the state: selecting the button shows the title set for that state, and
  // deselecting brings the normal one back.
  button.setSelected(true);
  EXPECT_EQ(button.currentTitle(), "IC ✓");
  button.setSelected(false);
  EXPECT_EQ(button.currentTitle(), "IC");
  // Its background is drawn as any button's.
  ui::RecordingGraphicsContext ctx;
  button.drawRect(ctx, button.bounds());
  // The recording context keeps each image that would be drawn. Exactly one is expected, the
  // background, stretched over the whole button.
  ASSERT_EQ(ctx.images().size(), 1u);
  EXPECT_EQ(ctx.images()[0].rect, button.bounds());
}

namespace {

// Serves as both the controller and the delegate of the banner, and logs the calls in order so
// that the tests can compare whole sequences.
struct BannerScreen : ui::ViewController, VTAdViewDelegate {
  bool answersFailure = false;
  std::vector<std::string> calls;
  void adViewDidLoad(VTAdView&) override { calls.push_back("load"); }
  void adView(VTAdView&, const svc::Error&) override { calls.push_back("fail"); }
  // Plays the part of an optional delegate method: the banner asks this before it reports a
  // failure.
  bool respondsToFailure() const override { return answersFailure; }
  void adViewDidStoped(VTAdView&) override { calls.push_back("stopped"); }
};

}  // namespace

TEST_F(KitTest, PlainBannerIsTheAccountsUnitAndTellsItsScreenWhileItHasOne) {
  auto banner = std::make_shared<VTAdView>();
  EXPECT_EQ(banner->frame(), ui::Rect(0, 0, 320, 50));
  EXPECT_EQ(banner->adUnitID(), build::kAdUnitBanner);

  // The mode belongs to the control as a whole and not to this banner, so it outlasts the test
  // unless it is set back, as the last line does.
  svc::AdBannerControl::setMode(svc::AdBannerControl::Mode::Succeed);
  auto screen = std::make_shared<BannerScreen>();
  banner->loadAdvertising(screen);
  EXPECT_EQ(banner->rootViewController(), screen.get());
  // The answer to a load arrives through the run loop, so nothing is logged until the clock moves.
  advance(0.1);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"load"}));
  banner->stopAdvertising();
  // A second stop must be silent: the log below holds "stopped" only once.
  banner->stopAdvertising();
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"load", "stopped"}));
  EXPECT_EQ(banner->rootViewController(), nullptr);
  // Loads directly, without naming a screen. The load succeeds, yet the screen that was let go by
  // the stop must not hear of it.
  banner->loadRequest(svc::AdRequest::request());
  advance(0.1);
  EXPECT_EQ(screen->calls.size(), 2u) << "stopped: later banners reach nobody";

  // A failure is told only to a screen that answers it, with the stop after it.
  svc::AdBannerControl::setMode(svc::AdBannerControl::Mode::Fail);
  for (bool answers : {false, true}) {
    SCOPED_TRACE(answers);
    auto failing = std::make_shared<BannerScreen>();
    failing->answersFailure = answers;
    banner->loadAdvertising(failing);
    advance(0.1);
    // A screen that does not answer failures hears nothing at all, not even the stop.
    EXPECT_EQ(failing->calls, answers ? (std::vector<std::string>{"fail", "stopped"}) : std::vector<std::string>{});
  }
  svc::AdBannerControl::setMode(svc::AdBannerControl::Mode::Network);
}

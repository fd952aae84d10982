/*
 * Builds the whole screen once from the record, in four stacked views whose heights follow the
 * measured texts. The views are created empty with the root view and filled after loading, each
 * starting where the one above ends, so the record must be set before the view loads. Tapping the
 * like button passes the record to the like request and redraws only the like row from that same
 * shared record. Subviews are found again by tag, and tags are unique only within one of the four
 * views.
 */
#include "Traffic/VTReportDetailViewController.h"

#include "Traffic/VTReportCellData.h"
#include "Traffic/VTReportLikeRequest.h"
#include "Traffic/VTReportSelectStationViewController.h"
#include "Traffic/VTTrafficDetailViewController.h"
#include "Traffic/VTTrafficStoryboard.h"
#include "Traffic/VTTrafficStyle.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Storyboard.h"
#include "View/VTStyle.h"

namespace {

// The size of a text in the system font within a width (480 high, character wrap).
ui::Size measure(const std::string& text, double fontSize, double width) {
  // Wraps by character, as the labels made by tagged() do, so that the measured height matches the
  // lines drawn.
  return ui::textMetrics().sizeOfText(text, VTFont::system(fontSize), ui::Size(width, 480), ui::LineBreakMode::CharWrap);
}

ui::Color liked() { return VTColor::linkBlue(); }
ui::Color faint() { return ui::Color::fromRGB255(229, 229, 229); }

// Adds a wrapping label to the parent. Later siblings lie above earlier ones, so a background
// image has to be added before the labels it carries.
std::shared_ptr<ui::Label> tagged(ui::View& parent, int tag, const ui::Rect& frame, const ui::Font& font,
                                  const ui::Color& color) {
  auto label = VTStyle::multilineLabel(frame, font, color);
  label->setLineBreakMode(ui::LineBreakMode::CharWrap);
  label->setTag(tag);
  parent.addSubview(label);
  return label;
}

std::shared_ptr<ui::ImageView> taggedImage(ui::View& parent, int tag, const ui::Rect& frame,
                                           std::shared_ptr<ui::Image> image) {
  auto view = std::make_shared<ui::ImageView>(frame);
  view->setImage(std::move(image));
  view->setTag(tag);
  parent.addSubview(view);
  return view;
}

}  // namespace

void VTReportDetailViewController::loadView() {
  auto root = VTStyle::view(ui::Screen::mainScreen().bounds(), VTTrafficStyle::stepBackground());
  scrollView_ = std::make_shared<ui::ScrollView>(root->bounds());
  scrollView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  root->addSubview(scrollView_);
  // Zero height for now: viewDidLoad sets the real frames, and without a record the four views
  // stay empty.
  for (auto* v : {&detailView_, &statusView_, &userView_, &likeButtonView_}) {
    *v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 0));
    scrollView_->addSubview(*v);
  }
  setView(root);
}

void VTReportDetailViewController::viewDidLoad() {
  setTitle("リポート");
  navigationItem().setRightBarButtonItem(ui::BarButtonItem::withImage(
      ui::Image::imageNamed("ico_nv_10"), ui::BarButtonItemStyle::Bordered,
      base::bindWeak(weakFactory_.weakPtr(), [this](ui::BarButtonItem&) { sendReport(); })));
  // The bar button above is set even without a record; sendReport checks for one itself.
  // Everything below reads the record.
  if (!reportData_) return;
  const VTReportCellData& r = *reportData_;

  // Where and on which line.
  const std::string age = r.getTweetDate();
  // The age is measured to align it right: its label ends at x = 296 whatever its width. With w =
  // 50 it starts at 246, and the 13 wide clock spans 229 to 242, leaving a gap of 4.
  const double w = measure(age, 10, 163).width;
  const double h1 = measure(r.getStation(), 10, 163).height;
  const double h2 = measure(r.getLineName(), 18, 272).height;
  const double h3 = measure(r.getDirection(), 18, 272).height;
  // The three texts plus their margins. With h1 = 12 and h2 = h3 = 22, the line name spans 27 to
  // 49 and the direction 50 to 72, and y1 = 86 leaves 14 below. Changing an offset of these labels
  // means changing the 30 too.
  const double y1 = h1 + h2 + h3 + 30;
  detailView_->setFrame(ui::Rect(0, 0, 320, y1));
  auto card = taggedImage(*detailView_, 6, detailView_->bounds(),
                          ui::Image::imageNamed("btn_a_69_1")->stretchableImage(0, 10));
  auto ageLabel = tagged(*detailView_, 4, ui::Rect(296 - w, 11, w, 13), VTFont::system(10), VTTrafficStyle::mutedText());
  ageLabel->setText(age);
  auto clock = VTStyle::view(ui::Rect(279 - w, 12, 13, 13), VTTrafficStyle::rowLine());
  // Half of the side of 13, which turns the square into a circle.
  clock->layer().setCornerRadius(6.5);
  clock->setTag(5);
  detailView_->addSubview(clock);
  tagged(*detailView_, 1, ui::Rect(24, 11, 163, h1), VTFont::system(10), VTTrafficStyle::mutedText())
      ->setText(r.getStation());
  tagged(*detailView_, 2, ui::Rect(24, h1 + 15, 272, h2), VTFont::system(18), VTColor::text())->setText(r.getLineName());
  tagged(*detailView_, 3, ui::Rect(24, h1 + h2 + 16, 272, h3), VTFont::system(18), VTColor::text())
      ->setText(r.getDirection());

  // The statuses and the comment.
  const auto comment = r.getComment();
  const std::string commentText =
      comment ? *comment
              : (r.getUserScreenName() == VTTrafficDetailViewController::kGuestName
                     ? VTTrafficDetailViewController::kGuestComment
                     : VTTrafficDetailViewController::kNoComment);
  // 288 is the screen width of 320 less 16 on either side. The balloon starts at 69 and is
  // c.height + 38 high, so it ends exactly at the bottom of the status view, 25 below the text.
  const ui::Size c = measure(commentText, 14, 288);
  statusView_->setFrame(ui::Rect(0, y1, 320, c.height + 107));
  taggedImage(*statusView_, 6, ui::Rect(0, 69, 320, c.height + 38),
              ui::Image::imageNamed("oth_a_57")->stretchableImage(0, 14));
  tagged(*statusView_, 5, ui::Rect(16, 82, c.width, c.height), VTFont::system(14), comment ? VTColor::text() : faint())
      ->setText(commentText);
  // Each status is optional: its icon, colour and text are taken from the record only when it is
  // present, otherwise a fixed icon, the faint colour and kNoReport stand in.
  const bool hasCongestion = r.getCongestionStatus().has_value();
  taggedImage(*statusView_, 1, ui::Rect(20, 14, 48, 27),
              ui::Image::imageNamed(hasCongestion ? r.getCongestionStatusImageName() : "ico_a_39"));
  tagged(*statusView_, 2, ui::Rect(74, 14, 90, 27), VTFont::bold(14), hasCongestion ? r.getCongestionStatusColor() : faint())
      ->setText(hasCongestion ? *r.getCongestionStatus() : VTTrafficDetailViewController::kNoReport);
  const bool hasOperation = r.getTrafficStatus().has_value();
  taggedImage(*statusView_, 3, ui::Rect(168, 14, 48, 27),
              ui::Image::imageNamed(hasOperation ? r.getTrafficStatusIconImage() : "ico_a_40"));
  tagged(*statusView_, 4, ui::Rect(222, 14, 94, 27), VTFont::bold(14), hasOperation ? r.getTrafficStatusColor() : faint())
      ->setText(hasOperation ? *r.getTrafficStatus() : VTTrafficDetailViewController::kNoReport);
  // The x values are those of the two status icons, so each caption stands under its own icon.
  for (const auto& [x, caption] : {std::pair<double, const char*>{20, "混雑状況"}, {168, "運行状況"}}) {
    auto label = VTStyle::label(ui::Rect(x, 44, 140, 14), VTFont::system(11), VTTrafficStyle::mutedText());
    label->setText(caption);
    statusView_->addSubview(label);
  }

  // The reporter, below the whole balloon (it ends at hc + 107 in the status view).
  const double y2 = y1 + c.height + 107;
  // Continuing the example, y1 = 86 and a comment 17 high give y2 = 210, the like row at 280 and a
  // content height of 349.
  userView_->setFrame(ui::Rect(0, y2, 320, 70));
  taggedImage(*userView_, 4, userView_->bounds(), ui::Image::imageNamed("btn_a_69_1")->stretchableImage(0, 10));
  auto icon = taggedImage(*userView_, 1, ui::Rect(16, 13, 44, 44), r.getIconImage());
  // Without clipping, the rounded corners would not cut the image.
  icon->setClipsToBounds(true);
  icon->layer().setCornerRadius(2);
  tagged(*userView_, 3, ui::Rect(72, 0, 232, 70), VTFont::bold(15), VTColor::text())->setText(r.getUserScreenName());

  // The like.
  likeButtonView_->setFrame(ui::Rect(0, y2 + 70, 320, 49));
  taggedImage(*likeButtonView_, 1, likeButtonView_->bounds(), ui::Image::imageNamed("oth_a_41")->stretchableImage(6, 6));
  auto button = std::make_shared<ui::Button>(ui::Rect(96, 7, 128, 36));
  button->setTag(2);
  button->setBackgroundImage(ui::Image::imageNamed("btn_a_56_1")->stretchableImage(14, 14), ui::ControlStateNormal);
  // The disabled state shares the highlighted image, so a button that showLike disables keeps its
  // pressed look.
  for (unsigned state : {ui::ControlStateHighlighted, ui::ControlStateDisabled}) {
    button->setBackgroundImage(ui::Image::imageNamed("btn_a_56_2")->stretchableImage(14, 14), state);
  }
  // Bound weakly because the controller owns the view tree that holds this button; a strong
  // reference would keep both alive for ever.
  button->addTarget(base::bindWeak(weakFactory_.weakPtr(), [this](ui::Control&) { pushLikeButton(); }),
                    ui::ControlEventTouchUpInside);
  likeButtonView_->addSubview(button);
  // The mark, the count and the caption are siblings lying over the button. Their user interaction
  // is off so that a touch on them reaches the button underneath. The image stays null until
  // showLike sets it.
  auto mark = taggedImage(*likeButtonView_, 3, ui::Rect(108, 15, 20, 20), nullptr);
  mark->setUserInteractionEnabled(false);
  auto count = VTStyle::label(ui::Rect(132, 15, 32, 20), VTFont::bold(15), VTColor::text());
  count->setTag(4);
  count->setUserInteractionEnabled(false);
  likeButtonView_->addSubview(count);
  auto caption = VTStyle::label(ui::Rect(164, 15, 56, 20), VTFont::bold(13), VTColor::text());
  caption->setTag(5);
  caption->setText(kLikeCaption);
  caption->setUserInteractionEnabled(false);
  likeButtonView_->addSubview(caption);
  // Has to come after the tagged children are added, since showLike uses the views it looks up
  // without checking them.
  showLike();

  // The 70 of the reporter, the 49 of the like row and a margin of 20 at the end of the scrolling.
  scrollView_->setContentSize(ui::Size(320, y2 + 70 + 49 + 20));
}

// Brings the like row in line with the record: a liked one gets a disabled button, the other mark
// and blue texts. Needs a record and the children built in viewDidLoad.
void VTReportDetailViewController::showLike() {
  const VTReportCellData& r = *reportData_;
  auto* button = dynamic_cast<ui::Button*>(likeButtonView_->viewWithTag(2));
  auto* mark = dynamic_cast<ui::ImageView*>(likeButtonView_->viewWithTag(3));
  auto* count = dynamic_cast<ui::Label*>(likeButtonView_->viewWithTag(4));
  auto* caption = dynamic_cast<ui::Label*>(likeButtonView_->viewWithTag(5));
  button->setEnabled(!r.getIsLike());
  mark->setImage(ui::Image::imageNamed(r.getIsLike() ? "ico_a_19_2" : "ico_a_19_1"));
  count->setText(std::to_string(r.getLikeCount()));
  for (auto* label : {count, caption}) label->setTextColor(r.getIsLike() ? liked() : VTColor::text());
}

// Ignores a record already liked, so a direct call cannot send a second like for it. The row is
// redrawn right after the request call from what the record holds by then, without waiting for the
// reply. shared_from_this requires the controller to be owned by a shared_ptr.
void VTReportDetailViewController::pushLikeButton() {
  if (!reportData_ || reportData_->getIsLike()) return;
  VTReportLikeRequest::like(*reportData_, std::dynamic_pointer_cast<VTReportDetailViewController>(shared_from_this()));
  showLike();
}

void VTReportDetailViewController::sendReport() {
  auto storyboard = ui::Storyboard::storyboardWithName(VTTrafficStoryboard::kReportName);
  auto step = std::dynamic_pointer_cast<VTReportSelectStationViewController>(
      storyboard ? storyboard->instantiateViewControllerWithIdentifier(VTTrafficStoryboard::kSelectStation) : nullptr);
  // Does nothing when the storyboard gives no such step, when there is no navigation controller to
  // push on, or without a record.
  if (!step || !navigationController() || !reportData_) return;
  // The line is set before the push so that the step has it when its view loads; a missing line id
  // becomes an empty string.
  step->setLine(reportData_->getLineName(), reportData_->getLineId().value_or(""));
  navigationController()->pushViewController(step, true);
}

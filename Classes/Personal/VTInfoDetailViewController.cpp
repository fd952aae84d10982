/*
 * Lays out one notice on a white card whose height follows its text. loadView makes only the date
 * label and the link button; viewDidLoad measures and creates the rest while a running y moves
 * down, then sizes the card and the scroll content from the final y and moves the parts into them.
 * Since the notice is laid out only there, setDicInfo has to come before the view loads;
 * btnInfoDown reads the link from the same dictionary at the tap.
 */
#include "Personal/VTInfoDetailViewController.h"

#include <algorithm>

#include "Common/AddFormatter.h"
#include "Services/URLOpener.h"
#include "UI/Image.h"
#include "UI/TextMetrics.h"
#include "View/VTLabel.h"
#include "View/VTStyle.h"

namespace {

const ui::Color kText = ui::Color::fromRGB255(51, 51, 51);
constexpr double kCardWidth = 302;

// Height of a text in the font, wrapped by words within 264 x 300 points.
double measuredHeight(const std::string& text, const ui::Font& font) {
  return ui::textMetrics().sizeOfText(text, font, ui::Size(264, 300), ui::LineBreakMode::WordWrap).height;
}

std::shared_ptr<ui::Label> paragraphLabel(double y, double height, const ui::Font& font, const std::string& text) {
  // The label is 6 points wider than the 264 its text is measured at, so a line that fitted the
  // measurement fits here too.
  auto label = VTStyle::multilineLabel(ui::Rect(16, y, 270, height), font, kText);
  label->setText(text);
  return label;
}

}  // namespace

std::string VTInfoDetailViewController::displayDate(const base::Value& showDate) {
  if (!showDate.isString()) return "";
  // "2024-03-05" becomes "2024年03月05日"; text that does not parse gives "".
  auto date = AddFormatter::dateWithFormat("yyyy-MM-dd", std::string(showDate.string()));
  return date ? AddFormatter::stringWithFormat(*date, "yyyy年MM月dd日") : "";
}

void VTInfoDetailViewController::loadView() {
  // What the layout file places: the date label and the link button.
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  lblDate_ = VTStyle::label(ui::Rect(16, 14, 270, 14), VTFont::system(10), ui::Color::fromRGB255(102, 102, 102));
  // The empty frame is replaced in viewDidLoad once the button title has been measured.
  btnInfo_ = VTStyle::imageButton(ui::Rect(), "btn_a_46_1.png", "btn_a_46_2.png", 20, 0);
  root->addSubview(lblDate_);
  root->addSubview(btnInfo_);
  setView(root);
}

void VTInfoDetailViewController::viewDidLoad() {
  const base::Value& notice = dicInfo_;
  lblDate_->setFont(VTFont::system(10));
  lblDate_->setTextColor(ui::Color::fromRGB255(102, 102, 102));
  lblDate_->setText(displayDate(notice["showDate"]));

  // A running position builds the card from the top.
  double y = 58;
  // A missing title and a null one count alike: lblTitle_ stays null and the rule is drawn at y =
  // 58.
  const bool hasHeading = notice["title"].isPresent() && !notice["title"].isNull();
  if (hasHeading) {
    const std::string title = notice["title"].text();
    const double h = measuredHeight(title, VTFont::bold(20));
    lblTitle_ = std::make_shared<VTLabel>(ui::Rect(19, 40, 264, h));
    lblTitle_->setBackgroundColor(ui::Color::clear());
    lblTitle_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    lblTitle_->setNumberOfLines(0);
    lblTitle_->setTextAlignment(ui::TextAlignment::Center);
    lblTitle_->setIsMultiLineWithAlignmentLeft(true);
    lblTitle_->setFont(VTFont::bold(20));
    lblTitle_->setTextColor(kText);
    lblTitle_->setText(title);
    // The heading starts at 40, so the rule lies 18 points below it: a height of 24 ends at 64 and
    // puts the rule at 82.
    y = h + 58;
  }

  imgLine_ = VTStyle::imageView(ui::Rect(0, y, kCardWidth, 1), "oth_a_21.png");
  y += 22;

  std::vector<std::shared_ptr<ui::Label>> paragraphs;
  bool first = true;
  const base::Value& message = notice["message"];
  // A message that is not an array adds no paragraphs, and the card closes below the rule.
  if (message.isArray()) {
    for (const auto& paragraph : message.items()) {
      // The extra gap separates paragraphs, so the first goes without it. A caption 17 high with a
      // text 34 high moves y on by 17 + 5 + 34 + 5 = 61.
      if (!first) y += 22;
      first = false;
      const std::string caption = paragraph["caption"].text();
      const double c = measuredHeight(caption, VTFont::bold(14));
      paragraphs.push_back(paragraphLabel(y, c, VTFont::bold(14), caption));
      y += c + 5;
      const std::string text = paragraph["text"].text();
      const double t = measuredHeight(text, VTFont::system(14));
      paragraphs.push_back(paragraphLabel(y, t, VTFont::system(14), text));
      y += t + 5;
    }
  }

  const base::Value& buttonTitle = notice["buttonTitle"];
  const bool hasButton = buttonTitle.isPresent() && !buttonTitle.isNull();
  btnInfo_->setHidden(!hasButton);
  if (hasButton) {
    const std::string title = buttonTitle.text();
    const double w = std::min(300.0, ui::textMetrics().lineWidth(title, VTFont::system(15)));
    // The title gets 25 points of room on each side and the button is centred on the card: a title
    // 100 wide gives a width of 150 at x = 76.
    btnInfo_->setFrame(ui::Rect((kCardWidth - (w + 50)) / 2, y + 22, w + 50, 37));
    btnInfo_->setTitle(title);
    btnInfo_->titleLabel().setFont(VTFont::system(15));
    btnInfo_->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    btnInfo_->setTitleColor(ui::Color::white(), ui::ControlStateHighlighted);
    btnInfo_->addTarget([this](ui::Control&) { btnInfoDown(); }, ui::ControlEventTouchUpInside);
    y += 44;
  }

  // The button ends 59 points below the old y, and 44 + 24 = 68 leaves 9 points of card beneath
  // it.
  y += 24;
  baseView_ = VTStyle::view(ui::Rect(9, 9, kCardWidth, y), ui::Color::white());
  baseView_->layer().setCornerRadius(6);

  scrollView_ = std::make_shared<ui::ScrollView>(view()->bounds());
  scrollView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  // The card starts at 9 and is y high, so 13 points of background remain below it.
  scrollView_->setContentSize(ui::Size(320, y + 22));
  scrollView_->setBackgroundColor(ui::Color::clear());
  scrollView_->setClipsToBounds(true);

  // Loops over a copy, because removing a subview changes the list being walked. The date label
  // and the button survive removal through their shared_ptr members and are added to the card
  // below.
  for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(view()->subviews())) subview->removeFromSuperview();
  view()->setBackgroundColor(ui::Color::fromRGB255(222, 223, 224));
  view()->addSubview(scrollView_);
  scrollView_->addSubview(baseView_);
  baseView_->addSubview(lblDate_);
  if (lblTitle_) baseView_->addSubview(lblTitle_);
  baseView_->addSubview(imgLine_);
  for (const auto& label : paragraphs) baseView_->addSubview(label);
  if (hasButton) baseView_->addSubview(btnInfo_);
}

void VTInfoDetailViewController::btnInfoDown() {
  const std::string url = dicInfo_["buttonUrl"].text();
  const std::string scheme = svc::URLOpener::schemeOf(url);
  // Any other scheme, such as tel or mailto, ends the tap without effect.
  if (scheme != "http" && scheme != "https") return;
  svc::URLOpener::sharedManager().openURL(url);
}

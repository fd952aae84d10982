/*
 * Shows a guide's pictures in a paging scroll view and keeps the page control and the page title
 * in step with it. viewDidLoad looks up function_ and fills titles_, whose size sets the number of
 * pictures, the content width and the page count. A drag runs through scrollViewDidScroll to the
 * control, while a change of the control runs through pageControlDidChanged to the scroll view;
 * isAutoScrollAnimated_ silences the first path until that animation ends.
 */
#include "Personal/VTGuideViewController.h"

#include <cmath>
#include <cstdio>

#include "Base/Bundle.h"
#include "Base/UserDefaults.h"
#include "Personal/VTGuideFunction.h"
#include "UI/Image.h"
#include "UI/ImageView.h"
#include "View/VTStyle.h"

namespace {

// Both numbers are padded to two digits: picture 3, page 1 gives "guide_03_01".
std::string pictureName(int picture, int page) {
  char name[32];
  std::snprintf(name, sizeof name, "guide_%02d_%02d", picture, page);
  return name;
}

}  // namespace

VTGuideViewController::VTGuideViewController() { setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal); }

// Delegates so that a guide with a key gets the flip transition too.
VTGuideViewController::VTGuideViewController(std::string function) : VTGuideViewController() {
  function_ = std::move(function);
}

bool VTGuideViewController::presentGuideIfNeeded(ui::ViewController& top, const std::string& function) {
  base::UserDefaults& defaults = base::UserDefaults::standard();
  if (!defaults.boolean(function)) return false;
  top.presentViewController(std::make_shared<VTGuideViewController>(function), true);
  // Cleared as soon as the guide is presented, so the next call with this key returns false until
  // the guide list sets the flag again.
  defaults.set(function, base::Value(false));
  return true;
}

void VTGuideViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  const double width = root->bounds().width();
  backView_ = std::make_shared<VTGuideBackView>(root->bounds());
  backView_->setBackgroundColor(ui::Color::fromRGB255(53, 56, 57));
  backView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  root->addSubview(backView_);

  titleLabel_ = VTStyle::label(ui::Rect(0, 34, width, 22), VTFont::bold(17), ui::Color::white(),
                               ui::TextAlignment::Center);
  root->addSubview(titleLabel_);
  pageLabel_ = VTStyle::label(ui::Rect(0, 62, width, 18), VTFont::system(14), ui::Color::white(0.85),
                              ui::TextAlignment::Center);
  root->addSubview(pageLabel_);

  scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect((width - 260) / 2, 92, 260, 374));
  scrollView_->setPagingEnabled(true);
  scrollView_->setDelegate(this);
  root->addSubview(scrollView_);

  pageControl_ = std::make_shared<ui::PageControl>(ui::Rect(0, 474, width, 20));
  pageControl_->addTarget([this](ui::Control& control) { pageControlDidChanged(static_cast<ui::PageControl&>(control)); },
                          ui::ControlEventValueChanged);
  root->addSubview(pageControl_);

  closeButton_ = VTStyle::textButton(ui::Rect((width - 120) / 2, 504, 120, 40), "閉じる");
  closeButton_->addTarget([this](ui::Control&) { pushCloseButton(); }, ui::ControlEventTouchUpInside);
  root->addSubview(closeButton_);
  setView(root);
}

void VTGuideViewController::viewDidLoad() {
  // The back view keeps a bare pointer; scrollView_ holds the view for as long as this controller
  // lives.
  backView_->setTransferView(scrollView_.get());
  backView_->setUserInteractionEnabled(true);

  scrollView_->setBounds(ui::Rect(0, 0, 260, 374));
  // Without clipping, the neighbouring pages stay visible beside the strip.
  scrollView_->setClipsToBounds(false);
  scrollView_->setAlwaysBounceHorizontal(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);

  pageDict_ = base::Bundle::mainBundle().propertyListForResource("GuideInfo");
  const VTGuideFunction::Guide* guide = VTGuideFunction::guideForKey(function_);
  if (guide) {
    const base::Value& section = pageDict_["root"][guide->section];
    for (const auto& title : section["pageTitles"].items()) titles_.push_back(title.text());
    if (!titles_.empty()) pageLabel_->setText(titles_.front());
    titleLabel_->setText(section["title"].text());
  }

  const ui::Size size = scrollView_->bounds().size;
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    // Each page fills one 260-point stride less 16 points on either side: page index 1 starts at x
    // = 276 and is 228 wide.
    auto page = std::make_shared<ui::ImageView>(
        ui::Rect(static_cast<double>(i) * size.width + 16, 0, size.width - 32, size.height));
    page->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin | ui::AutoresizingFlexibleBottomMargin);
    // guide cannot be null here, since titles_ is filled only when it was found. Picture numbers
    // start at 1, page indexes at 0.
    page->setImage(ui::Image::imageNamed(pictureName(guide->picture, static_cast<int>(i) + 1)));
    page->setBackgroundColor(ui::Color::white());
    page->layer().setShadowColor(ui::Color::black());
    page->layer().setShadowOpacity(0.5);
    page->layer().setShadowRadius(5);
    scrollView_->addSubview(page);
  }
  // The zero height leaves nothing to scroll vertically; the width is what scrollViewDidScroll
  // divides to get its page count.
  scrollView_->setContentSize(ui::Size(size.width * static_cast<double>(titles_.size()), 0));
  pageControl_->setNumberOfPages(static_cast<int>(titles_.size()));
}

void VTGuideViewController::pushCloseButton() { dismissViewController(true); }

void VTGuideViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  if (isAutoScrollAnimated_) return;
  const double w = scrollView.bounds().width();
  if (w <= 0) return;
  const int pages = static_cast<int>(scrollView.contentSize().width / w);
  // The page changes when the scroll passes half a page.
  const int page = static_cast<int>(std::floor((scrollView.contentOffset().x - w / 2) / w)) + 1;
  // With w = 260, offset 129 still gives page 0 and offset 130 gives page 1. Bouncing more than
  // half a page past either end gives -1 or the page count, which is dropped here.
  if (page < 0 || page >= pages || page >= static_cast<int>(titles_.size())) return;
  pageControl_->setCurrentPage(page);
  pageLabel_->setText(titles_[static_cast<std::size_t>(page)]);
}

void VTGuideViewController::pageControlDidChanged(ui::PageControl& pageControl) {
  // Set before the scroll starts: going from page 0 to 1, the first scroll events still round to
  // page 0 and would put the control and the title back.
  isAutoScrollAnimated_ = true;
  const int page = pageControl.currentPage();
  if (page >= 0 && page < static_cast<int>(titles_.size())) pageLabel_->setText(titles_[static_cast<std::size_t>(page)]);
  scrollView_->setContentOffset(ui::Point(scrollView_->bounds().width() * page, 0), true);
}

void VTGuideViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { isAutoScrollAnimated_ = false; }

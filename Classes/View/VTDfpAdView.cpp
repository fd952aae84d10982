/*
 * Runs one banner slot by acting as the delegate of its own base class and passing the service's
 * callbacks on to the screen. setAdUnitId fixes size and unit, and loadAdvertising then connects
 * the screen and sends the request. stopAdvertising undoes those connections, and a later load
 * makes them again. The screen is held weakly, so callbacks after it is gone do nothing.
 */
#include "View/VTDfpAdView.h"

VTDfpAdView::VTDfpAdView() { initialization(); }

VTDfpAdView::~VTDfpAdView() { setDelegate(nullptr); }

void VTDfpAdView::setAdUnitId(const std::string& adUnitPath, const ui::Rect& frame) {
  // The slot's size is the creative's: a 300 x 250 slot asks for a
  // rectangle, not the band drawn into it.
  setAdSize(svc::AdSize{frame.width(), frame.height()});
  setFrame(frame);
  setAdUnitID(adUnitPath);
}

void VTDfpAdView::loadAdvertising(const std::shared_ptr<ui::ViewController>& screen) { load(screen, {}); }

void VTDfpAdView::loadAdvertising(const std::shared_ptr<ui::ViewController>& screen, const base::Value& targeting) {
  std::map<std::string, std::string> pairs;
  // Targeting that is not a dictionary is ignored and the request goes out with no pairs.
  if (targeting.isDictionary()) {
    for (const auto& [key, value] : targeting.dict().entries()) pairs[key.str()] = value.text();
  }
  load(screen, pairs);
}

void VTDfpAdView::load(const std::shared_ptr<ui::ViewController>& screen,
                       const std::map<std::string, std::string>& targeting) {
  svc::AdRequest request = svc::AdRequest::request();
  request.setCustomTargeting(targeting);
  // Connected before loadRequest, so a callback already finds its receiver, and on every load
  // because stopAdvertising clears it.
  setDelegate(this);
  // The cast gives null for a screen that is not a delegate, which leaves the slot silent.
  vtDelegate_ = std::dynamic_pointer_cast<VTDfpAdViewDelegate>(screen);
  setRootViewController(screen.get());
  loadRequest(request);
}

void VTDfpAdView::stopAdvertising() {
  // The screen is told first, while the weak reference to it still exists.
  if (auto d = vtDelegate_.lock()) d->adViewDidStoped(*this);
  setDelegate(nullptr);
  vtDelegate_.reset();
  setRootViewController(nullptr);
}

void VTDfpAdView::adViewDidReceiveAd(svc::AdBannerView&) {
  if (auto d = vtDelegate_.lock()) d->adViewDidLoad(*this);
}

void VTDfpAdView::didFailToReceiveAdWithError(svc::AdBannerView&, const svc::Error& error) {
  auto d = vtDelegate_.lock();
  if (!d || !d->respondsToFailure()) return;
  d->adView(*this, error);
  d->adViewDidStoped(*this);
}

void VTDfpAdView::adViewWillPresentScreen(svc::AdBannerView&) {
  if (auto d = vtDelegate_.lock()) d->adViewActionShouldBegin(*this);
}

void VTDfpAdView::adViewDidDismissScreen(svc::AdBannerView&) {
  if (auto d = vtDelegate_.lock()) d->adViewActionDidFinish(*this);
}

void VTDfpAdView::fadeInBanner() {
  if (isShowBanner_) return;
  // The shown flag changes when the fade ends, not when it starts, and the weak binding skips that
  // step if the view is gone by then.
  ui::View::animate(kFadeDuration, [this] { setAlpha(1); },
                    base::bindWeak(weakFactory_.weakPtr(), [this](bool) { setIsShowBanner(true); }));
}

void VTDfpAdView::fadeOutBanner(std::function<void()> then) {
  if (!isShowBanner_) return;
  ui::View::animate(kFadeDuration, [this] { setAlpha(0); }, [weak = weakFactory_.weakPtr(), then](bool) {
    if (VTDfpAdView* view = weak.get()) view->setIsShowBanner(false);
    // Runs even if the view was destroyed during the fade, so the caller's next step is not lost.
    if (then) then();
  });
}

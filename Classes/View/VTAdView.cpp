/*
 * Acts as its own banner delegate and translates the banner's events into calls on a weakly held
 * screen, between loadAdvertising() and stopAdvertising().
 */
#include "View/VTAdView.h"

#include "BuildSettings.h"

VTAdView::VTAdView() : svc::AdBannerView(svc::kAdSizeBanner, ui::Point(0, 0)) {
  setFrame(ui::Rect(0, 0, 320, 50));
  setAdUnitID(build::kAdUnitBanner);
  initialization();
}

// The banner's delegate is this very object, so it is detached before the base class is destroyed.
VTAdView::~VTAdView() { setDelegate(nullptr); }

void VTAdView::loadAdvertising(const std::shared_ptr<ui::ViewController>& screen) {
  setDelegate(this);
  // A screen that does not implement VTAdViewDelegate leaves this empty: the ad still loads, but
  // no events are passed on.
  vtDelegate_ = std::dynamic_pointer_cast<VTAdViewDelegate>(screen);
  setRootViewController(screen.get());
  loadRequest(svc::AdRequest::request());
}

void VTAdView::stopAdvertising() {
  // The screen is told first, because the lines below drop the link to it.
  if (auto d = vtDelegate_.lock()) d->adViewDidStoped(*this);
  setDelegate(nullptr);
  vtDelegate_.reset();
  setRootViewController(nullptr);
}

void VTAdView::adViewDidReceiveAd(svc::AdBannerView&) {
  if (auto d = vtDelegate_.lock()) d->adViewDidLoad(*this);
}

void VTAdView::didFailToReceiveAdWithError(svc::AdBannerView&, const svc::Error& error) {
  auto d = vtDelegate_.lock();
  // A delegate that does not handle failures gets neither the error nor the stop call.
  if (!d || !d->respondsToFailure()) return;
  d->adView(*this, error);
  d->adViewDidStoped(*this);
}

void VTAdView::adViewWillPresentScreen(svc::AdBannerView&) {
  if (auto d = vtDelegate_.lock()) d->adViewActionShouldBegin(*this);
}

void VTAdView::adViewDidDismissScreen(svc::AdBannerView&) {
  if (auto d = vtDelegate_.lock()) d->adViewActionDidFinish(*this);
}

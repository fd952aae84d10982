// A 320 x 50 banner of the advertising account's fixed unit (a build
// setting), with the slot's load, stop and forwarding rules of VTDfpAdView
// but no unit or targeting of its own choosing.
#pragma once

#include <memory>

#include "Services/AdBannerView.h"
#include "UI/ViewController.h"

class VTAdView;

// Every operation is optional; a screen that wants failures reported says so
// with respondsToFailure() and is then also told that the slot stopped.
class VTAdViewDelegate {
 public:
  virtual ~VTAdViewDelegate() = default;
  virtual void adViewDidLoad(VTAdView& view) {}
  virtual void adViewWillLoad(VTAdView& view) {}
  virtual void adView(VTAdView& view, const svc::Error& error) {}
  virtual bool respondsToFailure() const { return false; }
  virtual void adViewActionShouldBegin(VTAdView& view) {}
  virtual void adViewActionDidFinish(VTAdView& view) {}
  virtual void adViewDidStoped(VTAdView& view) {}
};

class VTAdView : public svc::AdBannerView, public svc::AdBannerViewDelegate {
 public:
  VTAdView();
  ~VTAdView() override;

  void initialization() {}
  // The screen is the root of full-screen ad pages and, when it answers
  // VTAdViewDelegate, the one told about the slot (not held).
  void loadAdvertising(const std::shared_ptr<ui::ViewController>& screen);
  void stopAdvertising();

  bool isShowBanner() const { return isShowBanner_; }
  void setIsShowBanner(bool on) { isShowBanner_ = on; }
  std::shared_ptr<VTAdViewDelegate> vtDelegate() const { return vtDelegate_.lock(); }

  // The advertising service's callbacks.
  void adViewDidReceiveAd(svc::AdBannerView& view) override;
  void didFailToReceiveAdWithError(svc::AdBannerView& view, const svc::Error& error) override;
  void adViewWillPresentScreen(svc::AdBannerView& view) override;
  void adViewDidDismissScreen(svc::AdBannerView& view) override;
  void adViewWillLeaveApplication(svc::AdBannerView& view) override {}

 private:
  std::weak_ptr<VTAdViewDelegate> vtDelegate_;
  bool isShowBanner_ = false;
};

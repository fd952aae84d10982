// The view of one banner slot: a banner of the advertising service with the
// slot's unit path and size, loaded with optional targeting, telling its
// screen when a banner arrived and when the slot stopped, so the screen can
// fade the banner in and out.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Base/Value.h"
#include "Base/WeakPtr.h"
#include "Services/AdBannerView.h"
#include "UI/ViewController.h"

class VTDfpAdView;

// Every operation is optional. A screen that wants failures reported says
// so with respondsToFailure(); the slot then also tells it that it stopped.
class VTDfpAdViewDelegate {
 public:
  virtual ~VTDfpAdViewDelegate() = default;
  virtual void adViewDidLoad(VTDfpAdView& view) {}
  virtual void adViewWillLoad(VTDfpAdView& view) {}
  virtual void adView(VTDfpAdView& view, const svc::Error& error) {}
  virtual bool respondsToFailure() const { return false; }
  virtual void adViewActionShouldBegin(VTDfpAdView& view) {}
  virtual void adViewActionDidFinish(VTDfpAdView& view) {}
  virtual void adViewDidStoped(VTDfpAdView& view) {}
};

class VTDfpAdView : public svc::AdBannerView, public svc::AdBannerViewDelegate {
 public:
  static constexpr double kFadeDuration = 0.2;

  VTDfpAdView();
  ~VTDfpAdView() override;

  void initialization() {}
  // The frame (whose size is also the size of creative asked for) and the
  // unit path.
  void setAdUnitId(const std::string& adUnitPath, const ui::Rect& frame);
  // The screen is the root of full-screen ad pages and, when it answers the
  // slot's protocol, its delegate (not held).
  void loadAdvertising(const std::shared_ptr<ui::ViewController>& screen);
  void loadAdvertising(const std::shared_ptr<ui::ViewController>& screen, const base::Value& targeting);
  void stopAdvertising();

  bool isShowBanner() const { return isShowBanner_; }
  void setIsShowBanner(bool on) { isShowBanner_ = on; }
  std::shared_ptr<VTDfpAdViewDelegate> vtDelegate() const { return vtDelegate_.lock(); }

  // The screens' answers: fade in over 0.2 s unless shown, then mark shown;
  // fade out over 0.2 s when shown, then unmark (and run `then`).
  void fadeInBanner();
  void fadeOutBanner(std::function<void()> then = {});

  // The advertising service's callbacks.
  void adViewDidReceiveAd(svc::AdBannerView& view) override;
  void didFailToReceiveAdWithError(svc::AdBannerView& view, const svc::Error& error) override;
  void adViewWillPresentScreen(svc::AdBannerView& view) override;
  void adViewDidDismissScreen(svc::AdBannerView& view) override;
  void adViewWillLeaveApplication(svc::AdBannerView& view) override {}

 private:
  void load(const std::shared_ptr<ui::ViewController>& screen, const std::map<std::string, std::string>& targeting);
  std::weak_ptr<VTDfpAdViewDelegate> vtDelegate_;
  bool isShowBanner_ = false;
  base::WeakPtrFactory<VTDfpAdView> weakFactory_{this};
};

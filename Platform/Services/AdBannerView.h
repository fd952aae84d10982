// A banner advertisement view. It loads a creative (a PNG banner) for its ad
// unit and size from the advertising host ($VELORA_AD_URL, else
// build::kAdBaseURL) and tells its delegate, always later, on the main run
// loop. Its double answers success or failure on command without any network.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Base/WeakPtr.h"
#include "Services/Error.h"
#include "UI/ImageView.h"
#include "UI/View.h"
#include "UI/ViewController.h"

namespace svc {

struct AdSize {
  double width = 0, height = 0;
  bool operator==(const AdSize&) const = default;
};
inline constexpr AdSize kAdSizeBanner{320, 50};
inline constexpr AdSize kAdSizeMediumRectangle{300, 250};

inline constexpr const char* kAdErrorDomain = "com.velora.ads";
enum AdErrorCode : int {
  kAdErrorInvalidRequest = 0,
  kAdErrorNoFill = 1,
  kAdErrorNetwork = 2,
  kAdErrorServer = 3,
};

class AdRequest {
 public:
  static AdRequest request() { return AdRequest(); }
  // Key-value targeting passed on to the ad server unchanged.
  const std::map<std::string, std::string>& customTargeting() const { return targeting_; }
  void setCustomTargeting(std::map<std::string, std::string> t) { targeting_ = std::move(t); }

 private:
  std::map<std::string, std::string> targeting_;
};

class AdBannerView;

class AdBannerViewDelegate {
 public:
  virtual ~AdBannerViewDelegate() = default;
  virtual void adViewDidReceiveAd(AdBannerView& view) {}
  virtual void didFailToReceiveAdWithError(AdBannerView& view, const Error& error) {}
  // A full-screen ad page opens and closes; a tap may leave the app.
  virtual void adViewWillPresentScreen(AdBannerView& view) {}
  virtual void adViewDidDismissScreen(AdBannerView& view) {}
  virtual void adViewWillLeaveApplication(AdBannerView& view) {}
};

class AdBannerView : public ui::View {
 public:
  explicit AdBannerView(AdSize size = kAdSizeBanner, ui::Point origin = {0, 0});
  ~AdBannerView() override;

  const std::string& adUnitID() const { return adUnitID_; }
  void setAdUnitID(std::string path) { adUnitID_ = std::move(path); }
  AdSize adSize() const { return adSize_; }
  void setAdSize(AdSize s);
  ui::ViewController* rootViewController() const { return root_; }
  void setRootViewController(ui::ViewController* vc) { root_ = vc; }
  AdBannerViewDelegate* delegate() const { return delegate_; }
  void setDelegate(AdBannerViewDelegate* d) { delegate_ = d; }

  // Loads a banner; a newer load supersedes one still on its way.
  void loadRequest(const AdRequest& request);
  bool hasAd() const { return !creative_.empty(); }
  const std::string& creativeBytes() const { return creative_; }

  // The user taps the banner: the ad page opens over the root view
  // controller (willPresentScreen); closeAdScreen closes it again.
  void tapBanner();
  void closeAdScreen();
  // The ad's page hands over to the browser: the app goes to the background.
  void leaveApplication();

  // The address of the last banner request (tests, debugging).
  const std::string& lastRequestURL() const { return lastURL_; }
  int loadCount() const { return loads_; }

  // Address of the banner for a unit, size and targeting.
  static std::string bannerURL(const std::string& base, const std::string& unit, AdSize size,
                               const std::map<std::string, std::string>& targeting);

 private:
  void deliver(std::optional<std::string> creative, std::optional<Error> error);

  std::string adUnitID_;
  AdSize adSize_;
  ui::ViewController* root_ = nullptr;
  AdBannerViewDelegate* delegate_ = nullptr;
  std::shared_ptr<ui::ImageView> imageView_;
  std::string creative_;
  std::string lastURL_;
  int loads_ = 0;
  bool screenOpen_ = false;
  // A newer load invalidates the older loads' weak pointers: their answers are dropped.
  base::WeakPtrFactory<AdBannerView> weakFactory_{this};
};

}  // namespace svc

/*
 * Fetches banner images and reports the outcome to a delegate. loadRequest builds the address from
 * the process-wide base URL, the view's unit and size and the request's targeting; the
 * process-wide mode then decides whether the answer is made locally or comes over HTTP. Either way
 * it ends in deliver, which shows the image and calls the delegate. Answers are bound to a weak
 * pointer, so that a newer load drops them. tapBanner and closeAdScreen work as a pair on one
 * flag.
 */
#include "Services/AdBannerView.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "Base/Http.h"
#include "Base/RunLoop.h"
#include "Base/Url.h"
#include "BuildSettings.h"
#include "Services/AdBannerControl.h"
#include "UI/Image.h"

namespace svc {

namespace {
std::atomic<AdBannerControl::Mode> gMode{AdBannerControl::Mode::Network};
std::mutex gBaseMutex;
std::string gBaseURL;

const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

// A plain banner the double shows: a PNG signature is all the view checks.
std::string placeholderCreative() { return kPngSignature; }

// Whole numbers only: the casts cut fractions off, so 320 by 50 gives "320x50" and a width of
// 320.9 still gives 320.
std::string sizeText(AdSize s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%dx%d", static_cast<int>(s.width), static_cast<int>(s.height));
  return buf;
}
}  // namespace

AdBannerView::AdBannerView(AdSize size, ui::Point origin)
    : ui::View(ui::Rect(origin.x, origin.y, size.width, size.height)), adSize_(size) {
  imageView_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, size.width, size.height));
  addSubview(imageView_);
}

AdBannerView::~AdBannerView() = default;

void AdBannerControl::setMode(Mode m) { gMode = m; }
AdBannerControl::Mode AdBannerControl::mode() { return gMode; }

void AdBannerControl::setBaseURL(std::string url) {
  std::lock_guard<std::mutex> lock(gBaseMutex);
  gBaseURL = std::move(url);
}

// A base set with setBaseURL wins; setting an empty one goes back to the environment, and an empty
// variable counts as unset. The fallback loses its trailing slashes because bannerURL adds
// "/ads/banner?" right after it.
std::string AdBannerControl::baseURL() {
  std::lock_guard<std::mutex> lock(gBaseMutex);
  if (!gBaseURL.empty()) return gBaseURL;
  // The run-time setting, as for the app's other hosts (the simulator's
  // script points it at the local gateway).
  std::string url;
  if (const char* env = std::getenv("VELORA_AD_URL"); env && *env) {
    url = env;
  } else {
    url = build::kAdBaseURL;
  }
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

void AdBannerView::setAdSize(AdSize s) {
  adSize_ = s;
  auto f = frame();
  setFrame(ui::Rect(f.origin.x, f.origin.y, s.width, s.height));
  imageView_->setFrame(ui::Rect(0, 0, s.width, s.height));
}

// The "t_" prefix keeps targeting apart from the fixed parameters: a key "size" is sent as
// "t_size". The map is walked in key order, so equal targeting gives the same address.
std::string AdBannerView::bannerURL(const std::string& base, const std::string& unit, AdSize size,
                                    const std::map<std::string, std::string>& targeting) {
  std::vector<std::pair<std::string, std::string>> pairs = {{"size", sizeText(size)}, {"unit", unit}};
  std::string url = base + "/ads/banner?" + base::url::queryString(pairs);
  // Targeting keys are outside text as well: escaped like the values.
  for (const auto& [k, v] : targeting)
    url += "&" + base::url::escapeComponent("t_" + k) + "=" + base::url::escapeComponent(v);
  return url;
}

void AdBannerView::loadRequest(const AdRequest& request) {
  ++loads_;
  weakFactory_.invalidateWeakPtrs();  // a load still on its way is superseded
  // Taken after the invalidation, which would otherwise cut off this load as well.
  auto weak = weakFactory_.weakPtr();
  if (adUnitID_.empty()) {
    base::post(weak, [this] { deliver(std::nullopt, Error{kAdErrorDomain, kAdErrorInvalidRequest, "no ad unit"}); });
    return;
  }
  lastURL_ = bannerURL(AdBannerControl::baseURL(), adUnitID_, adSize_, request.customTargeting());
  switch (AdBannerControl::mode()) {
    case AdBannerControl::Mode::Succeed:
      base::post(weak, [this] { deliver(placeholderCreative(), std::nullopt); });
      return;
    case AdBannerControl::Mode::Fail:
      base::post(weak, [this] { deliver(std::nullopt, Error{kAdErrorDomain, kAdErrorNoFill, "no ad to show"}); });
      return;
    case AdBannerControl::Mode::Network:
      break;
  }
  base::http::Request r;
  r.url = lastURL_;
  r.timeoutSeconds = 15;
  base::http::Callbacks cb;
  // A 200 must also begin with the PNG signature: an HTML page sent with status 200 ends as
  // kAdErrorServer, and so does a body shorter than the signature.
  cb.onComplete = base::bindWeak(weak, [this](base::http::Response resp) {
    if (resp.status == 204 || resp.status == 404) {
      deliver(std::nullopt, Error{kAdErrorDomain, kAdErrorNoFill, "no ad to show"});
    } else if (resp.status != 200 || resp.body.compare(0, kPngSignature.size(), kPngSignature) != 0) {
      deliver(std::nullopt, Error{kAdErrorDomain, kAdErrorServer, "bad ad response"});
    } else {
      deliver(std::move(resp.body), std::nullopt);
    }
  });
  cb.onError = base::bindWeak(weak, [this](base::http::Error e) {
    deliver(std::nullopt, Error{kAdErrorDomain, kAdErrorNetwork, e.message});
  });
  base::http::send(std::move(r), std::move(cb));
}

// The delegate is called last, when hasAd() and creativeBytes() already give the new banner. An
// error leaves the former creative and image in place, so hasAd() can stay true after a failed
// load.
void AdBannerView::deliver(std::optional<std::string> creative, std::optional<Error> error) {
  if (creative) {
    creative_ = std::move(*creative);
    imageView_->setImage(ui::Image::imageWithData(std::vector<std::uint8_t>(creative_.begin(), creative_.end())));
    if (delegate_) delegate_->adViewDidReceiveAd(*this);
  } else if (error) {
    if (delegate_) delegate_->didFailToReceiveAdWithError(*this, *error);
  }
}

void AdBannerView::tapBanner() {
  if (!hasAd() || screenOpen_) return;
  // Set before the delegate is called, so that a tap made from within the callback is ignored.
  screenOpen_ = true;
  if (delegate_) delegate_->adViewWillPresentScreen(*this);
}

void AdBannerView::leaveApplication() {
  if (delegate_) delegate_->adViewWillLeaveApplication(*this);
}

void AdBannerView::closeAdScreen() {
  if (!screenOpen_) return;
  screenOpen_ = false;
  if (delegate_) delegate_->adViewDidDismissScreen(*this);
}

}  // namespace svc

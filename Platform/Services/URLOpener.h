// Opening URLs in other applications. Which applications are installed is a
// device setting (a list of URL schemes); every URL opened is recorded. The
// simulator may hand http(s) addresses to the desktop browser; otherwise
// nothing leaves the process.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace svc {

class URLOpener {
 public:
  static URLOpener& sharedManager();
  URLOpener();

  // The scheme of a URL, lower-cased; "" when it has none.
  static std::string schemeOf(std::string_view url);

  bool canOpenURL(std::string_view url) const;
  // Records and hands over the URL when an installed application takes it.
  bool openURL(std::string_view url);
  const std::vector<std::string>& openedURLs() const { return opened_; }
  void clearOpenedURLs() { opened_.clear(); }

  // Installed applications by scheme. By default the browser (http, https),
  // mail, telephone, messages, maps and the store; not LINE ("line") nor
  // the car-navigation application ("mapfanplus").
  static std::set<std::string> defaultSchemes();
  void setInstalledSchemes(std::set<std::string> schemes) { installed_ = std::move(schemes); }
  void installScheme(const std::string& scheme);
  void uninstallScheme(const std::string& scheme);
  const std::set<std::string>& installedSchemes() const { return installed_; }

  // Simulator only: http(s) opens in the desktop browser (xdg-open, no
  // shell), other schemes print what would be opened. Off by default.
  void setDesktopHandOff(bool on) { desktop_ = on; }
  bool desktopHandOff() const { return desktop_; }

 private:
  std::set<std::string> installed_;
  std::vector<std::string> opened_;
  bool desktop_ = false;
};

}  // namespace svc

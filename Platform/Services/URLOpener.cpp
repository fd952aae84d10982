/*
 * Decides by its scheme whether a URL can be opened, then records it and may pass it on. openURL
 * relies on canOpenURL, which looks up the result of schemeOf in the installed set. Without the
 * desktop hand-off an accepted URL is only recorded; with it, web addresses go to xdg-open and
 * others are printed.
 */
#include "Services/URLOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "Base/Log.h"
#include "Base/Text.h"

extern char** environ;

namespace svc {

namespace {

bool hasControls(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7F;
  });
}

void launchBrowser(const std::string& url) {
  // Arguments go straight to the program: no shell sees the address.
  std::thread([url] {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) {
      int status = 0;
      // Collects the finished child so that it does not stay a zombie; the wait blocks only this
      // detached thread.
      waitpid(pid, &status, 0);
    } else {
      base::Log::debug() << "xdg-open is not available";
    }
  }).detach();
}

}  // namespace

URLOpener& URLOpener::sharedManager() {
  // Never deleted, so it can still be used while other statics are destroyed at exit.
  static URLOpener* o = new URLOpener();
  return *o;
}

URLOpener::URLOpener() : installed_(defaultSchemes()) {}

std::set<std::string> URLOpener::defaultSchemes() {
  return {"http", "https", "mailto", "tel", "sms", "maps", "itms-apps"};
}

std::string URLOpener::schemeOf(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "";
  std::string s = base::text::lower(url.substr(0, colon));
  auto isAlpha = [](char c) { return c >= 'a' && c <= 'z'; };
  if (!isAlpha(s[0])) return "";
  for (char c : s) {
    bool ok = isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!ok) return "";
  }
  return s;
}

// The added colon lets schemeOf lower-case and check the name. An invalid one is stored as "",
// which canOpenURL refuses anyway.
void URLOpener::installScheme(const std::string& scheme) { installed_.insert(schemeOf(scheme + ":")); }

void URLOpener::uninstallScheme(const std::string& scheme) { installed_.erase(schemeOf(scheme + ":")); }

bool URLOpener::canOpenURL(std::string_view url) const {
  auto scheme = schemeOf(url);
  return !scheme.empty() && !hasControls(url) && installed_.count(scheme) > 0;
}

bool URLOpener::openURL(std::string_view url) {
  if (!canOpenURL(url)) return false;
  opened_.emplace_back(url);
  if (!desktop_) return true;
  auto scheme = schemeOf(url);
  if (scheme == "http" || scheme == "https") {
    launchBrowser(std::string(url));
  } else {
    // A string_view need not end in a null, so the length is passed along.
    std::printf("open %.*s\n", static_cast<int>(url.size()), url.data());
    std::fflush(stdout);
  }
  return true;
}

}  // namespace svc

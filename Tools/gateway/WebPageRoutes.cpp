/*
 * Registers one GET route for each page in a fixed table and serves the page's HTML file from the
 * source tree.
 */
#include "WebPageRoutes.h"

#include <string>

#include "Base/Files.h"
#include "BuildPaths.h"
#include "BuildSettings.h"

namespace gateway {

void addWebPageRoutes(LocalGateway& gateway) {
  const std::pair<const char*, const char*> pages[] = {
      {"/ios/info/faq.html", "faq.html"},
      {"/ios/info/kiyaku.html", "kiyaku.html"},
      {"/ios/info/privacy.html", "privacy.html"},
      {"/app/support/", "support.html"},
  };
  for (const auto& [path, file] : pages) {
    const std::string source = std::string(build::kSourceDir) + "/Tools/gateway/pages/" + file;
    // The path is captured by value because the handler outlives the loop. Reading the file on
    // each request makes edits show at once; an unreadable file gives 404.
    gateway.addRoute("GET", path, [source](const Request&) {
      auto html = base::files::read(source);
      if (!html) return Response::ng(404);
      Response page;
      page.contentType = "text/html; charset=utf-8";
      page.body = std::move(*html);
      return page;
    });
  }
}

}  // namespace gateway

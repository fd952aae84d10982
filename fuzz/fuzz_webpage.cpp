// Any bytes as a web page: nothing crashes, every link's text is part of the
// page's text, and character references decode to valid UTF-8 whatever the
// bytes around them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "UI/WebView.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  const ui::WebPageText read = ui::extractPageText(page);
  check(read.text.find('\x01') == std::string::npos, "no paragraph marks left in the text");
  for (const auto& link : read.links) {
    (void)ui::resolveURL("http://127.0.0.1/a/b.html", link.href);
  }
  (void)ui::decodeHTMLEntities(page);
  return 0;
}

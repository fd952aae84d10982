/*
 * Starts the simulator from the command line and sees it through to its exit code. Options and
 * script are checked first, then the run loop, clock and renderer are set up, then the application
 * is launched and a device is wrapped around its session. The script is played either headless or
 * in a window. Bad options or scripts return 2, a failure while running returns 1.
 */
#include "Sim/Simulator.h"

#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Render/PangoTextMetrics.h"
#include "Render/PngImageProvider.h"
#include "Render/Renderer.h"
#include "Services/LocalNotification.h"
#include "Services/LocationControl.h"
#include "Services/MapLocation.h"
#include "Sim/ScriptRunner.h"
#include "Sim/UiDevice.h"
#include "UI/View.h"

namespace sim {

void installRenderer() {
  render::PangoTextMetrics::install();
  // Images come from the bundle: $VELORA_RESOURCES, an installed share
  // folder, or the source tree.
  std::string images = base::Paths::resource("Images");
  // With no image folder found, the image directory is left as it was.
  if (!images.empty()) ui::setImageDirectory(images);
  render::PngImageProvider::install();
}

// Draws the view afresh into the file, without the window's overlays. It answers false when there
// is no view to draw; the callers report that failure.
bool writeScreenshot(Device& device, const std::string& path) {
  ui::View* view = device.screenView();
  if (!view) return false;
  bool ok = render::Renderer::writePNG(*view, path, 2, ui::Color::black());
  if (ok) std::printf("VeloraTransit: screenshot written to %s\n", path.c_str());
  std::fflush(stdout);
  return ok;
}

int runHeadless(const Options& options, const std::string& scriptText, Device& device) {
  ScriptRunner runner =
      ScriptRunner::headless(device, [&device](const std::string& path) { return writeScreenshot(device, path); });
  std::string error;
  if (!runner.run(parseScript(scriptText), &error)) {
    std::fprintf(stderr, "VeloraTransit: script stopped: %s\n", error.c_str());
    return 1;
  }
  if (!options.screenshot.empty() && !writeScreenshot(device, options.screenshot)) {
    std::fprintf(stderr, "VeloraTransit: cannot write screenshot %s\n", options.screenshot.c_str());
    return 1;
  }
  return 0;
}

// Splits at the first colon: "A:B" gives from=A and to=B, while "A:B:C" gives to=B:C. A missing
// colon or an empty side gives an empty string, which the caller treats as an error.
std::string directionsRequestURL(const std::string& fromColonTo) {
  const auto colon = fromColonTo.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == fromColonTo.size()) return "";
  return "maps-directions://route?from=" + fromColonTo.substr(0, colon) + "&to=" + fromColonTo.substr(colon + 1);
}

int runSimulator(int argc, char** argv, const DelegateFactory& makeDelegate, const DelegateFactory& makeDemo) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = parseOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "VeloraTransit: %s\n%s", error.c_str(), usageText());
    return 2;
  }
  if (options->help) {
    std::printf("%s", usageText());
    return 0;
  }
  std::string scriptText;
  if (!options->scriptFile.empty()) {
    std::ifstream in(options->scriptFile, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "VeloraTransit: cannot read script %s\n", options->scriptFile.c_str());
      return 2;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    scriptText = ss.str();
  }
  if (!options->script.empty()) scriptText += (scriptText.empty() ? "" : "\n") + options->script;
  // Parsed here only to report every error before the application starts; the run parses the text
  // again.
  Script check = parseScript(scriptText);
  if (!check.ok()) {
    for (const ScriptError& e : check.errors) {
      std::fprintf(stderr, "VeloraTransit: script line %d: %s\n", e.line, e.message.c_str());
    }
    return 2;
  }

  base::RunLoop::main().bindToCurrentThread();
  // The virtual clock starts at the present time, so a headless application sees today's date. It
  // is set before the launch so that the session starts on it.
  if (options->headless) base::useVirtualClock(base::RealClock().now());
  installRenderer();
  svc::MapLocationFeed::install();  // maps that show the user ask the location service

  if (!options->location.empty() && !svc::LocationProvider::setFixedFromText(options->location)) {
    std::fprintf(stderr, "VeloraTransit: --location takes LAT,LON\n");
    return 2;
  }
  std::string directionsURL;
  if (!options->directions.empty()) {
    directionsURL = directionsRequestURL(options->directions);
    if (directionsURL.empty()) {
      std::fprintf(stderr, "VeloraTransit: --directions takes FROM:TO\n");
      return 2;
    }
  }
  // The demo delegate is used only if it was asked for and a factory for it was given; otherwise
  // the normal one serves.
  AppSession session(options->demo && makeDemo ? makeDemo : makeDelegate);
  ui::Application& app = ui::Application::shared();
  base::Value launchOptions = base::Value::dictionary();
  if (!options->notification.empty()) {
    svc::LocalNotification n;
    // The one option value serves as both the alert body and the key in the user info.
    n.setAlertBody(options->notification);
    n.setUserInfo(base::Value::dictionary({{"key", options->notification}}));
    launchOptions = svc::NotificationScheduler::launchOptionsFor(n);
  }
  // A launch URL reaches the application before it becomes active, as on
  // the device (a directions request comes from the maps application).
  if (!options->url.empty()) {
    session.launch(launchOptions, options->url);
    // The launch takes a single URL, so with both options given the directions request follows as
    // a separate open.
    if (!directionsURL.empty()) app.openURL(directionsURL, "maps");
  } else {
    session.launch(launchOptions, directionsURL, directionsURL.empty() ? "" : "maps");
  }
  auto device = std::make_unique<UiDevice>(&session);
  if (!device->screenView()) {
    std::fprintf(stderr, "VeloraTransit: the application shows no window\n");
    return 1;
  }
  // Work posted during the launch runs before the first script command.
  base::RunLoop::main().drain();
  int code = options->headless ? runHeadless(*options, scriptText, *device) : runWindow(*options, scriptText, *device);
  // The device holds a pointer to the session, so it goes before the session is terminated.
  device.reset();
  session.terminate();
  return code;
}

}  // namespace sim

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
#include "Sim/ScriptRunner.h"
#include "Sim/UiDevice.h"
#include "UI/View.h"

namespace sim {

void installRenderer() {
  render::PangoTextMetrics::install();
  // Images come from the bundle: $VELORA_RESOURCES, an installed share
  // folder, or the source tree.
  std::string images = base::Paths::resource("Images");
  if (!images.empty()) ui::setImageDirectory(images);
  render::PngImageProvider::install();
}

bool writeScreenshot(Device& device, const std::string& path) {
  ui::View* view = device.screenView();
  if (!view) return false;
  bool ok = render::Renderer::writePNG(*view, path, 2, ui::Color::black());
  if (ok) std::printf("VeloraTransit: screenshot written to %s\n", path.c_str());
  std::fflush(stdout);
  return ok;
}

int runHeadless(const Options& options, const std::string& scriptText, Device& device) {
  base::RunLoop& loop = base::RunLoop::main();
  ScriptRunner runner(
      device,
      [&loop](double seconds) {
        loop.drain();
        if (seconds > 0) loop.advance(seconds);
        loop.drain();
      },
      [&device](const std::string& path) { return writeScreenshot(device, path); });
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

int runSimulator(int argc, char** argv, const DelegateFactory& makeDelegate) {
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
  Script check = parseScript(scriptText);
  if (!check.ok()) {
    for (const ScriptError& e : check.errors) {
      std::fprintf(stderr, "VeloraTransit: script line %d: %s\n", e.line, e.message.c_str());
    }
    return 2;
  }

  base::RunLoop::main().bindToCurrentThread();
  if (options->headless) base::useVirtualClock(base::RealClock().now());
  installRenderer();

  std::unique_ptr<ui::ApplicationDelegate> delegate = makeDelegate();
  ui::Application& app = ui::Application::shared();
  app.setDelegate(delegate.get());
  app.launch();
  auto device = std::make_unique<UiDevice>();
  if (!device->screenView()) {
    std::fprintf(stderr, "VeloraTransit: the application shows no window\n");
    return 1;
  }
  base::RunLoop::main().drain();
  if (!options->url.empty()) device->openURL(options->url);
  int code = options->headless ? runHeadless(*options, scriptText, *device) : runWindow(*options, scriptText, *device);
  app.setDelegate(nullptr);
  return code;
}

}  // namespace sim

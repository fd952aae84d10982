// VeloraTransit: the application's entry point on Linux. The simulator shows
// the application's window (or, with --demo, the demonstration screen) and
// runs it with a window or headless.
#include <memory>

#include "Application/VTAppDelegate.h"
#include "Render/Renderer.h"
#include "Sim/DemoScreen.h"
#include "Sim/Simulator.h"
#include "View/ScreenImage.h"

int main(int argc, char** argv) {
  ScreenImage::setSnapshotter([](ui::View& view, double scale) { return render::Renderer::snapshot(view, scale); });
  return sim::runSimulator(
      argc, argv, [] { return std::shared_ptr<ui::ApplicationDelegate>(std::make_shared<VTAppDelegate>()); },
      sim::makeDemoDelegate);
}

// VeloraTransit: the application's entry point on Linux.
// Until the simulator window lands, this runs the main run loop headless.
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/RunLoop.h"

int main(int argc, char** argv) {
  double seconds = 2.0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::stod(argv[++i]);
  }
  std::printf("VeloraTransit: running the main run loop headless (no simulator window yet) for %.1f s\n", seconds);
  auto& loop = base::RunLoop::main();
  loop.callAfter(seconds, [&] { loop.stop(); });
  loop.run();
  std::printf("VeloraTransit: run loop stopped\n");
  return 0;
}

// vt-gateway: the local gateway as a program, for the simulator and demos.
//
//   vt-gateway [--port N] [--fixtures DIR] [--db PATH] [--revision R]
//              [--notice-date D] [--download-url] [--accounts FILE]
//
// --accounts reads the social accounts whose signed requests it accepts
// (see SocialRoutes.h; the device's accounts file will do); without it the
// build's test account is accepted.
// --port 0 (the default) picks a free port. Once listening it prints
// "listening on http://127.0.0.1:PORT" on stdout; it runs until SIGINT or
// SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "LocalGateway.h"
#include "SocialRoutes.h"

namespace {

void usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--port N] [--fixtures DIR] [--db PATH] [--revision R] [--notice-date D] "
               "[--download-url] [--accounts FILE]\n",
               program);
}

}  // namespace

int main(int argc, char** argv) {
  gateway::Settings settings;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--port") {
      char* end = nullptr;
      long p = std::strtol(value("--port"), &end, 10);
      if (!end || *end || p < 0 || p > 65535) {
        std::fprintf(stderr, "--port: not a port number\n");
        return 2;
      }
      port = static_cast<int>(p);
    } else if (arg == "--fixtures") {
      settings.fixturesDir = value("--fixtures");
    } else if (arg == "--db") {
      settings.databasePath = value("--db");
    } else if (arg == "--revision") {
      settings.revision = value("--revision");
    } else if (arg == "--notice-date") {
      settings.noticeDate = value("--notice-date");
    } else if (arg == "--download-url") {
      settings.giveDownloadURL = true;
    } else if (arg == "--accounts") {
      const char* path = value("--accounts");
      auto accounts = gateway::readSocialAccounts(path);
      if (!accounts) {
        // Only the path: the file holds secrets.
        std::fprintf(stderr, "--accounts: no usable account in %s\n", path);
        return 2;
      }
      settings.socialAccounts = std::move(*accounts);
    } else if (arg == "--help" || arg == "-h") {
      usage(argv[0]);
      return 0;
    } else {
      usage(argv[0]);
      return 2;
    }
  }

  // Signals are taken by sigwait below, so the server thread must not see them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  gateway::LocalGateway gateway(settings);
  // What the gateway keeps (the reports of the feedback form) goes to standard output.
  gateway.setLog([](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  if (!gateway.start(port)) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("listening on %s\n", gateway.baseURL().c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&signals, &received);
  gateway.stop();
  return 0;
}

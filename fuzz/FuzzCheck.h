// What every fuzz target shares: a property it holds for every input, a
// folder of its own for the files its runs write, and that folder as the
// app's home for a target that runs the app's own code.
#pragma once

#include <errno.h>  // program_invocation_short_name
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Files.h"
#include "Base/Log.h"

// A broken property says which and aborts, so that libFuzzer keeps the input
// as a finding. Each target is a program of its own file: the name stays short.
inline void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

// This process's private folder, made on first use and removed with all it
// holds when the process exits normally (the end of a run; after a finding
// it stays for a look). In memory when the system offers it: runs write and
// sync files, which on a disk would bound them to a few dozen a second.
// Objects made after the first call go before the folder does.
inline const std::string& fuzzFolder() {
  struct Folder {
    std::string path;
    pid_t owner = ::getpid();
    Folder() {
      std::error_code ec;
      const auto root = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                      : std::filesystem::temp_directory_path();
      path = (root / (std::string("vt-") + program_invocation_short_name + "-XXXXXX")).string();
      if (!::mkdtemp(path.data())) {
        std::perror("fuzz folder");
        std::abort();
      }
    }
    ~Folder() {
      // A child that exits leaves its parent's folder alone.
      if (::getpid() != owner) return;
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

// The input as the file at path, for a target whose code reads a file: in
// place, with no temporary to make, rename and sync the folder of (the app's
// atomic write was a fifteenth of a station database run, and nothing reads
// the folder while a run writes it). Aborts when it cannot be written.
inline void writeInputFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  for (std::size_t at = 0; ok && at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) at += static_cast<std::size_t>(n);
  }
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  check(ok, "the input is written as a file");
}

// Makes this process's folder the app's home, with its container, and the
// debug log quiet unless `log` (a run writes thousands of lines otherwise).
// Returns the folder.
inline const std::string& useFuzzFolderAsHome(bool log = false) {
  const std::string& dir = fuzzFolder();
  setenv("VELORA_HOME", dir.c_str(), 1);
  base::Paths::ensureContainer();
  base::Log::setEnabled(log);
  return dir;
}

// For LLVMFuzzerInitialize: sets libFuzzer's leak search after each run and
// its entropic schedule off, ahead of the caller's own flags, which win. For
// a target whose runs end with memory held by a library or a thread though
// nothing leaked (leaks are still looked for when the process ends), and
// whose runs touch so many features that the schedule's bookkeeping costs
// more than it gains.
inline void setCheapRunDefaults(int* argc, char*** argv) {
  static std::vector<char*> args;
  static char noLeakSearch[] = "-detect_leaks=0";
  static char noEntropic[] = "-entropic=0";
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, {noLeakSearch, noEntropic});
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}

// The target's LLVMFuzzerInitialize, setting those two off and nothing else.
#define VT_FUZZ_CHEAP_RUNS()                                    \
  extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { \
    setCheapRunDefaults(argc, argv);                            \
    return 0;                                                   \
  }

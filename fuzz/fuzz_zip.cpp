// Zip reader fuzz target: any bytes as an archive must open or fail cleanly,
// and every entry the reader accepts must extract or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Base/Zip.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // In the process's own folder, in memory: the reader seeks and reads in
  // small steps, each a system call, which on a disk cost most of a run.
  static const std::string archive = fuzzFolder() + "/archive.zip";
  static const std::string out = fuzzFolder() + "/entry.out";

  FILE* f = std::fopen(archive.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  std::string error;
  if (auto zip = base::ZipReader::open(archive, &error)) {
    zip->setMaxEntrySize(1 << 20);
    for (const auto& entry : zip->entries()) {
      (void)zip->contains(entry.name);
      if (base::ZipReader::isSafeEntryName(entry.name)) (void)zip->extract(entry.name, out, &error);
    }
  }
  std::remove(out.c_str());
  std::remove(archive.c_str());
  return 0;
}

// Checking and unpacking a station database. A downloaded archive is never
// unpacked as a whole: only its entry "localdata.db" is taken, into a
// temporary file beside the installed one, and only a file that passes the
// check may replace the installed database.
#pragma once

#include <optional>
#include <string>

struct VTDatabaseArchive {
  static constexpr const char* kEntryName = "localdata.db";

  // The file opens read-only as SQLite, holds every required table (and,
  // when asked, the "ver2" revision row) and passes SQLite's quick check.
  static bool isUsableDatabase(const std::string& path, bool requireRevision);

  // Extracts the database entry of the zip at zipPath to a temporary file in
  // the folder of installedPath and checks it. Answers the temporary path, or
  // nullopt (with nothing left behind) when the archive has no such entry,
  // the entry is unsafe, or the extracted file fails the check.
  static std::optional<std::string> extractDatabase(const std::string& zipPath, const std::string& installedPath);

  // Moves a checked file over the installed one in one rename.
  static bool replace(const std::string& checkedPath, const std::string& installedPath);
};

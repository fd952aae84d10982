// What still reads of a damaged object store, copied into a new one.
//
// The damaged file is read through a working copy whose first page (the
// file's header and its list of tables) is made anew from the new store's,
// each table at the root its damaged list names when that page is a table's
// page, else where a new store keeps it; so a damaged first page loses
// nothing. Each table is read on its own, row by row past pages that do not
// read (base::sql::readRowsPastDamage); a row that fails its checksum is left
// out as damaged; a list entry whose document was lost goes with it. Nothing
// is written into the damaged file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class VTStoreSalvage {
 public:
  struct Result {
    enum class Outcome {
      Salvaged,      // the new store holds what read
      BegunAnew,     // nothing of the store could be found in a file that is plainly
                     // damaged (all zeros, or cut short of the length its header gives):
                     // the new store is empty
      NothingFound,  // no table of the store in the file: it is no store of this model
      DiskFull,      // the new store could not be written for lack of room
      Failed,        // the new store could not be made
    };
    Outcome outcome = Outcome::Failed;
    // The lists (list entities, in the store's order) that lost entries, or
    // may have: a table of theirs that did not read whole, or an entry that
    // failed its checksum.
    std::vector<std::string> damagedLists;
    std::size_t rowsKept = 0;
    std::size_t rowsLeftOut = 0;  // rows that read but failed their checksum
    std::string error;
  };

  // Makes `intoPath` (replaced if there) from what reads of `damagedPath`,
  // with the model version given; working files beside `intoPath` are gone
  // when it returns. The caller puts the new file in place.
  static Result salvage(const std::string& damagedPath, const std::string& intoPath, int modelVersion);

 private:
  static Result salvagePages(const std::string& damagedPath, const std::string& damagedBytes, std::size_t pageSize,
                             const std::string& intoPath, int modelVersion);
};

/*
 * Fixes the reading options for a launch URL's query and leaves the parsing and the building of
 * the dictionary to dictionaryFromQuery.
 */
#include "Application/VTLaunchQuery.h"

#include "Base/Url.h"
#include "Common/KeyValueString.h"

namespace VTLaunchQuery {

base::Value dictionaryWithParameter(std::string_view query) {
  base::url::QueryReading how;
  how.unescape = false;
  how.skipPiecesWithoutEquals = true;
  how.valueEndsAtNextEquals = true;
  how.maxPairs = kMaxPairs;
  return dictionaryFromQuery(query, how);
}

}  // namespace VTLaunchQuery

#include "Network/ErrorDescription.h"

std::string errorDescription(const base::http::Error& error) {
  // Fields the transport does not know print as "(null)", as an empty
  // object reference does in the debugging log.
  return "code->[" + std::to_string(error.code) + "] helpAnchor->[(null)] domain->[URLErrorDomain] "
         "localizedDescription->[" + error.message + "] localizedFailureReason->[(null)] "
         "localizedRecoveryOptions->[(null)] localizedRecoverySuggestion->[(null)]";
}

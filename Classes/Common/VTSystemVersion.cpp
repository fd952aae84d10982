/*
 * Compares the system's version with a given one; equal counts as up to.
 */
#include "Common/VTSystemVersion.h"

#include "Base/SystemInfo.h"

std::string VTSystemVersion::current() { return base::system::version(); }

bool VTSystemVersion::isUpTo(const std::string& version) { return base::system::compareVersions(current(), version) <= 0; }

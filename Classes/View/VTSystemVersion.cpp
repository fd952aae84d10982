/*
 * Compares the running system's version with a limit, the limit itself included.
 */
#include "View/VTSystemVersion.h"

#include "UI/Application.h"

std::string VTSystemVersion::current() { return ui::Application::shared().systemVersion(); }

bool VTSystemVersion::isUpTo(const std::string& version) { return ui::compareVersions(current(), version) <= 0; }

#include "Traffic/VTTrafficViewController.h"

#include "Application/VTResumeKey.h"

VTTrafficViewController::VTTrafficViewController() : VTTabRootViewController("運行情報", VTResumeKey::kTrafficTop) {}

#include "Personal/VTSettingsViewController.h"

#include "Application/VTResumeKey.h"

VTSettingsViewController::VTSettingsViewController() : VTTabRootViewController("設定", VTResumeKey::kSettingTop) {}

// The layout files of the departure detail and the one-train and one-bus
// screens, registered by name at launch.
#pragma once

struct VTTimetableLayouts {
  static void registerLayouts();
};

// The layout files of the route search by name: the storyboard "VTTransit"
// with the input screen "VTTransitTop", and the nibs of the date picker and
// of the saved list under the input. Registered once, on first use.
#pragma once

struct VTTransitStoryboard {
  static void registerLayouts();
};

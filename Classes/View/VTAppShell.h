// What a screen may reach of the running app beyond its own stack: the window
// that overlays lie on, the tab container's view and items, and the two
// hand-overs between tabs. The application's delegate provides it; a screen
// asks VTAppShell::current() and does without when there is none (a screen
// shown alone, as in its tests). Screens never include Application/.
#pragma once

#include <cstdint>
#include <optional>

#include "Base/Date.h"

namespace ui {
class TabBarItem;
class View;
class Window;
}  // namespace ui

class VTAppShell {
 public:
  // The shell of the running application, when its delegate is one.
  static VTAppShell* current();

  // The window over which sheets and overlays are laid.
  virtual ui::Window* window() const = 0;
  // The tab container's view (covering the tab bar too), or none before launch.
  virtual ui::View* tabContainerView() const = 0;
  // A tab's item (its badge), or none.
  virtual ui::TabBarItem* tabItem(int index) const = 0;
  // The station as the departure (and the date, when given), in the route-search tab.
  virtual void sendTransitFromStationCode(std::int64_t stationCode, std::optional<base::Date> departureDate) = 0;
  // Back to the tab's first screen, then the tab.
  virtual void TopAndSelect(int index) = 0;

  virtual ~VTAppShell() = default;
};

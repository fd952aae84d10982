/*
 * Finds the shell by a checked cast, giving null for another delegate type.
 */
#include "View/VTAppShell.h"

#include "UI/Application.h"

VTAppShell* VTAppShell::current() {
  return dynamic_cast<VTAppShell*>(ui::Application::shared().delegate());
}

// STAND-IN of the screens a route page opens whose own work has not landed:
// the report about a station. It is a plain screen with the screen's title
// and a text of what the page handed over, presented modally over the page.
// Replace each call with the real screen when it lands, and delete this pair
// with the last one.
#pragma once

#include <string>

#include "UI/ViewController.h"

struct VTRouteDetailScreensStandIn {
  static void present(ui::ViewController& presenter, const std::string& title, const std::string& body);
};

// The simulator's entry: options, the renderer's text metrics and images,
// then either the SDL window or the headless script runner.
//
// What runs is chosen at start: a factory makes the application delegate
// (today the demo's; later the application's own), which the simulator
// launches through ui::Application and drives as a device.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Sim/AppSession.h"
#include "Sim/Device.h"
#include "Sim/Options.h"
#include "UI/Application.h"

namespace sim {

// Installs the pango text metrics and PNG images for the whole process.
void installRenderer();

// Runs the simulator; answers the process exit code.
// `makeDemo`, when given, is what --demo shows instead.
int runSimulator(int argc, char** argv, const DelegateFactory& makeDelegate, const DelegateFactory& makeDemo = {});

// The URL under which the device's maps application hands a directions
// request to an application: "maps-directions://route?from=A&to=B", each end
// "LAT,LON" or "current". Answers "" for text that is not "A:B".
std::string directionsRequestURL(const std::string& fromColonTo);

// Writes the device's screen to a PNG at scale 2 (parent folders created).
bool writeScreenshot(Device& device, const std::string& path);

// Headless: the script runs on a virtual clock; `wait` advances it without
// sleeping. Answers the exit code (0 when every command ran).
int runHeadless(const Options& options, const std::string& scriptText, Device& device);

// The SDL window (Platform/Sim/SdlWindow.cpp).
int runWindow(const Options& options, const std::string& scriptText, Device& device);

}  // namespace sim

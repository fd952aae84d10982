// VeloraTransit: the application's entry point on Linux. The simulator shows
// the screen in a window (or runs a script headless); what it shows is
// chosen here.
#include "Sim/DemoScreen.h"
#include "Sim/Simulator.h"

int main(int argc, char** argv) { return sim::runSimulator(argc, argv, sim::makeDemoDelegate); }

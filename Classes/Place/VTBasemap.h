// What the maps draw in place of tiles, from the station database: every
// line of its order table through its stations in the line's colour, and
// every station, named in the map font where the zoom leaves room. The
// application delegate fills it at launch and again when a downloaded
// database replaces the installed one; a database without the order table
// gives stations without lines.
#pragma once

#include "UI/Font.h"

class VTSQLiteManager;

namespace VTBasemap {

// The station names on the maps.
ui::Font labelFont();
// Fills the process's map basemap (ui::MapBasemap) from the database.
void fill(VTSQLiteManager& database);

}  // namespace VTBasemap

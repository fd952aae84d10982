// One labelled sheet of every image of the table, loaded from the image folder
// and drawn the way the application draws it: at its own size, and where the
// table gives caps, a frame or a pattern, also stretched or tiled into that
// frame.
#pragma once

#include <string>

#include "ArtTable.h"

namespace art {

// Writes the sheet to `pngPath` at `scale` pixels per point; false with a
// message in `error` when an image cannot be loaded or the file not written.
bool writeContactSheet(const ArtTable& table, const std::string& imageFolder, const std::string& pngPath,
                       double scale, std::string& error);

}  // namespace art

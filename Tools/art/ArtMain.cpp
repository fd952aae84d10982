// vt-art: draws the application's images, listed in the table images.tsv,
// at @2x into a folder, and optionally a contact sheet of all of them.
//
//   vt-art TABLE IMAGE_FOLDER [--sheet SHEET.png] [--sheet-scale N]
//
// Every image is described in points and drawn on a surface twice that size,
// so the PNGs match the renderer's scale 2. A name in the table without a
// drawing, or a drawing without a row in the table, is an error.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "ArtTable.h"
#include "ContactSheet.h"
#include "Draw.h"

namespace {

constexpr double kScale = 2.0;

bool writeArt(const art::ArtEntry& e, const art::DrawFn& draw, const std::string& folder) {
  int pw = static_cast<int>(std::lround(e.width * kScale));
  int ph = static_cast<int>(std::lround(e.height * kScale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kScale, kScale);
  draw(cr, e.width, e.height);
  cairo_status_t st = cairo_status(cr);
  cairo_destroy(cr);
  std::string path = folder + "/" + e.name + ".png";
  if (st == CAIRO_STATUS_SUCCESS) st = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "vt-art: cannot draw %s: %s\n", path.c_str(), cairo_status_to_string(st));
    return false;
  }
  return true;
}

int usage() {
  std::fprintf(stderr, "usage: vt-art TABLE IMAGE_FOLDER [--sheet SHEET.png] [--sheet-scale N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string tablePath, folder, sheetPath;
  double sheetScale = 1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--sheet" && i + 1 < argc) {
      sheetPath = argv[++i];
    } else if (arg == "--sheet-scale" && i + 1 < argc) {
      sheetScale = std::atof(argv[++i]);
      if (sheetScale <= 0 || sheetScale > 4) return usage();
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else if (tablePath.empty()) {
      tablePath = arg;
    } else if (folder.empty()) {
      folder = arg;
    } else {
      return usage();
    }
  }
  if (folder.empty()) return usage();

  art::ArtTable table = art::readArtTable(tablePath);
  if (!table.ok()) {
    std::fprintf(stderr, "vt-art: %s: %s\n", tablePath.c_str(), table.error.c_str());
    return 1;
  }
  const art::Drawings drawings = art::allDrawings();
  bool ok = true;
  std::set<std::string> listed;
  for (const art::ArtEntry& e : table.entries) {
    listed.insert(e.name);
    auto it = drawings.find(e.name);
    if (it == drawings.end()) {
      std::fprintf(stderr, "vt-art: %s (line %d) has no drawing\n", e.name.c_str(), e.line);
      ok = false;
      continue;
    }
    ok = writeArt(e, it->second, folder) && ok;
  }
  for (const auto& [name, draw] : drawings) {
    if (!listed.count(name)) {
      std::fprintf(stderr, "vt-art: the drawing %s is not in the table\n", name.c_str());
      ok = false;
    }
  }
  std::printf("vt-art: %zu images in %s\n", table.entries.size(), folder.c_str());
  if (ok && !sheetPath.empty()) {
    std::string error;
    if (!art::writeContactSheet(table, folder, sheetPath, sheetScale, error)) {
      std::fprintf(stderr, "vt-art: %s\n", error.c_str());
      return 1;
    }
    std::printf("vt-art: contact sheet %s\n", sheetPath.c_str());
  }
  return ok ? 0 : 1;
}

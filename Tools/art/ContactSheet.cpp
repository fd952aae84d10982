/*
 * Loads the table's images, gives each one a cell of labelled samples, lays the cells out by kind
 * and paints them on one PNG. The work runs in two passes: the first fixes the positions and so
 * the sheet's height, which cairo needs when the surface is created, and the second draws at those
 * positions. Both take a sample's shrink factor from fit(), which keeps the measured cell heights
 * in step with what is drawn. Samples go through the renderer's own graphics context at full size
 * and are shrunk afterwards as bitmaps.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "Render/CairoGraphicsContext.h"
#include "Render/PangoTextMetrics.h"
#include "Render/PngImageProvider.h"
#include "UI/Image.h"

namespace art {

namespace {

// Lengths here are in points; the sheet's `scale` turns them into pixels only when the surface is
// made.
constexpr double kSheetWidth = 1200;
constexpr double kMargin = 16;
constexpr double kCellWidth = 186;
constexpr double kGap = 6;
constexpr double kLabelHeight = 26;
constexpr double kSampleMax = 176;  // widest sample in a cell
constexpr double kSampleMaxHeight = 270;
constexpr double kSectionHeight = 30;

// Sets the order of the sections. It has to hold the same kinds as detail::knownKind(): an image
// of a kind missing here would be loaded and measured but never placed on the sheet.
const char* const kKindOrder[] = {"tab", "icon", "button", "mark", "bar", "background", "pattern", "guide"};

// The stream's default format drops trailing zeros and keeps six significant digits, so 44.0 reads
// "44" and 0.5 reads "0.5".
std::string formatNumber(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Writes the caps in the order the table gives them, so stretch is left then top. An entry with
// stretch caps 5 and 0 and a frame of 320 x 44 reads "stretch 5,0 in 320x44"; one with neither
// caps nor frame gives an empty text.
std::string capsText(const ArtEntry& e) {
  std::string text;
  for (const Caps& c : e.caps) {
    if (!text.empty()) text += "; ";
    if (c.form == Caps::Form::Stretch) {
      text += "stretch " + formatNumber(c.left) + "," + formatNumber(c.top);
    } else {
      text += "insets " + formatNumber(c.top) + "," + formatNumber(c.left) + "," + formatNumber(c.bottom) + "," +
              formatNumber(c.right);
    }
  }
  if (e.frame) text += (text.empty() ? "in " : " in ") + formatNumber(e.frame->first) + "x" + formatNumber(e.frame->second);
  return text;
}

std::shared_ptr<ui::Image> withCaps(const ui::Image& image, const Caps& c) {
  if (c.form == Caps::Form::Stretch) return image.stretchableImage(c.left, c.top);
  return image.resizableImage(ui::EdgeInsets(c.top, c.left, c.bottom, c.right));
}

// The samples of one entry: the image itself, then each stretched or tiled use.
struct Sample {
  std::shared_ptr<ui::Image> image;
  ui::Size size;  // drawn size before fitting into the cell
  bool tiled = false;
};

// Without a frame, caps are shown at the image's own size and a pattern is tiled three times
// across, up to the cell's limit: 20 x 20 is tiled over 60 x 20, but 100 x 20 only over 176 x 20.
std::vector<Sample> samplesFor(const ArtEntry& e, const std::shared_ptr<ui::Image>& image) {
  std::vector<Sample> out{{image, image->size(), false}};
  ui::Size frame = e.frame ? ui::Size(e.frame->first, e.frame->second) : image->size();
  if (e.kind == "pattern") {
    if (!e.frame) frame = ui::Size(std::min(kSampleMax, e.width * 3), e.height);
    out.push_back({image, frame, true});
  }
  for (const Caps& c : e.caps) out.push_back({withCaps(*image, c), frame, false});
  // A frame with no caps still earns a second sample: the whole image stretched into it.
  if (e.caps.empty() && e.kind != "pattern" && e.frame) out.push_back({image, frame, false});
  return out;
}

// Never enlarges, because of the 1.0. A 320 x 568 sample gets min(1, 0.55, 0.475), so its height
// decides and it is drawn about 152 x 270. Both sides must be above zero.
double fit(ui::Size s) { return std::min({1.0, kSampleMax / s.width, kSampleMaxHeight / s.height}); }

// Light art is shown on a dark ground, the rest on a light checkerboard.
bool isLight(const ui::Image& image) {
  // Averages brightness over every second pixel each way, weighted by alpha so that clear areas do
  // not count. A wholly transparent image has no weight and is treated as not light, which also
  // avoids dividing by zero.
  double sum = 0, weight = 0;
  for (int y = 0; y < image.pixelHeight(); y += 2) {
    for (int x = 0; x < image.pixelWidth(); x += 2) {
      ui::Color c = image.pixelAt(x, y);
      sum += c.a * (0.3 * c.r + 0.59 * c.g + 0.11 * c.b);
      weight += c.a;
    }
  }
  return weight > 0 && sum / weight > 0.65;
}

void ground(cairo_t* cr, double x, double y, double w, double h, bool dark) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // The squares below are laid in whole steps of 6 and may run past the right and bottom edges;
  // the clip trims them to the sample.
  cairo_clip(cr);
  if (dark) {
    cairo_set_source_rgb(cr, 0.27, 0.29, 0.31);
    cairo_paint(cr);
  } else {
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.94);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.86, 0.86, 0.87);
    for (double ty = y; ty < y + h; ty += 6) {
      // Odd rows start 6 further right, which makes the checker pattern: row 0 has squares at 0,
      // 12, 24 and row 1 at 6, 18, 30.
      for (double tx = x + (static_cast<int>((ty - y) / 6) % 2 ? 6 : 0); tx < x + w; tx += 12) {
        cairo_rectangle(cr, tx, ty, 6, 6);
      }
    }
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

struct Cell {
  const ArtEntry* entry;
  std::shared_ptr<ui::Image> image;
  std::vector<Sample> samples;
  double height = 0;
};

// A sample drawn at its full size and the application's scale, as a screen
// would draw it, before the sheet shrinks it into its cell (shrinking the
// drawing itself would put the caps' seams between pixels).
constexpr double kSampleScale = 2;

// The caller owns the returned surface and must destroy it. The size is rounded up so that a
// fractional edge is not cut off: 10.3 points wide becomes 21 pixels.
cairo_surface_t* renderSample(const Sample& s) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(s.size.width * kSampleScale)),
                                 static_cast<int>(std::ceil(s.size.height * kSampleScale)));
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kSampleScale, kSampleScale);
  {
    render::CairoGraphicsContext ctx(cr);
    ui::Rect rect(0, 0, s.size.width, s.size.height);
    if (s.tiled) {
      ctx.drawTiledImage(*s.image, rect);
    } else {
      ctx.drawImageInRect(*s.image, rect);
    }
  }
  cairo_destroy(cr);
  return surface;
}

// Must add up exactly as the drawing loop in writeContactSheet() moves down, or cells would
// overlap. One 30 x 30 sample gives 26 + 30 + 6 = 62.
double cellHeight(const std::vector<Sample>& samples) {
  double h = kLabelHeight;
  for (const Sample& s : samples) h += s.size.height * fit(s.size) + kGap;
  return h;
}

}  // namespace

bool writeContactSheet(const ArtTable& table, const std::string& imageFolder, const std::string& pngPath,
                       double scale, std::string& error) {
  render::PangoTextMetrics::install();
  render::PngImageProvider provider(imageFolder);

  // Cells by kind, in table order.
  std::map<std::string, std::vector<Cell>> byKind;
  // Cells keep pointers into table.entries, so the table must stay unchanged until the sheet is
  // drawn. Failing here is simple because no cairo surface has been created yet.
  for (const ArtEntry& e : table.entries) {
    auto image = provider.loadNamed(e.name);
    if (!image) {
      error = "cannot load " + e.name + " from " + imageFolder;
      return false;
    }
    Cell cell{&e, image, samplesFor(e, image)};
    cell.height = cellHeight(cell.samples);
    byKind[e.kind].push_back(std::move(cell));
  }

  // Layout: sections of rows, as many cells a row as fit.
  const int perRow = static_cast<int>((kSheetWidth - 2 * kMargin + kGap) / (kCellWidth + kGap));
  struct Placed {
    const Cell* cell;
    double x, y;
  };
  struct Heading {
    std::string text;
    double y;
  };
  std::vector<Placed> placed;
  std::vector<Heading> headings;
  double y = kMargin;
  for (const char* kind : kKindOrder) {
    auto it = byKind.find(kind);
    if (it == byKind.end()) continue;
    headings.push_back({std::string(kind) + " (" + std::to_string(it->second.size()) + ")", y});
    y += kSectionHeight;
    for (std::size_t i = 0; i < it->second.size(); i += perRow) {
      double rowHeight = 0;
      for (std::size_t k = i; k < std::min(it->second.size(), i + perRow); ++k) {
        const Cell& c = it->second[k];
        // Points into byKind, which is complete by now; adding cells to it later could move them
        // and leave these pointers dangling.
        placed.push_back({&c, kMargin + (k - i) * (kCellWidth + kGap), y});
        rowHeight = std::max(rowHeight, c.height);
      }
      y += rowHeight + kGap * 2;
    }
    y += kGap;
  }
  const double sheetHeight = y + kMargin;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kSheetWidth * scale),
                                                        static_cast<int>(sheetHeight * scale));
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  // The sheet has no alpha channel and a new surface starts out black, so it is painted white
  // first.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  {
    render::CairoGraphicsContext ctx(cr);
    ui::TextStyle heading;
    heading.font = ui::Font::boldSystemFont(16);
    heading.color = ui::Color::fromRGB255(51, 51, 51);
    for (const Heading& h : headings) {
      ctx.drawText(h.text, ui::Rect(kMargin, h.y + 4, kSheetWidth - 2 * kMargin, 22), heading);
      ctx.setFillColor(ui::Color::fromRGB255(204, 204, 204));
      ctx.fillRect(ui::Rect(kMargin, h.y + kSectionHeight - 4, kSheetWidth - 2 * kMargin, 0.5));
    }
    ui::TextStyle name;
    name.font = ui::Font::boldSystemFont(10);
    name.color = ui::Color::fromRGB255(51, 51, 51);
    ui::TextStyle detail;
    detail.font = ui::Font::systemFont(9);
    detail.color = ui::Color::fromRGB255(120, 124, 130);
    for (const Placed& p : placed) {
      const ArtEntry& e = *p.cell->entry;
      ctx.drawText(e.name + "  " + formatNumber(e.width) + "x" + formatNumber(e.height),
                   ui::Rect(p.x, p.y, kCellWidth, 13), name);
      ctx.drawText(capsText(e), ui::Rect(p.x, p.y + 12, kCellWidth, 12), detail);
      // Judged once from the plain image, so that all samples in a cell stand on the same ground.
      bool dark = isLight(*p.cell->image);
      double sy = p.y + kLabelHeight;
      for (const Sample& s : p.cell->samples) {
        double f = fit(s.size);
        double w = s.size.width * f, h = s.size.height * f;
        ground(cr, p.x, sy, w, h, dark);
        cairo_surface_t* piece = renderSample(s);
        cairo_save(cr);
        cairo_translate(cr, p.x, sy);
        // The piece has two pixels a point, so the factor is halved: a 320 point sample is 640
        // pixels wide, and 640 x 0.55 / 2 gives the 176 it should fill.
        cairo_scale(cr, f / kSampleScale, f / kSampleScale);
        cairo_set_source_surface(cr, piece, 0, 0);
        // The filter belongs to the source pattern, so it has to be set after the source and again
        // for each piece.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(piece);
        sy += h + kGap;
      }
    }
  }
  cairo_destroy(cr);
  cairo_status_t status = cairo_surface_write_to_png(surface, pngPath.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + pngPath + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace art

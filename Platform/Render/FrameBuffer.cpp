/*
 * Keeps one cairo image surface for its whole life and repaints it through a short-lived cairo
 * context per call, so each frame replaces the last.
 */
#include "Render/FrameBuffer.h"

#include <cairo.h>

#include <algorithm>

#include "Render/CairoGraphicsContext.h"
#include "Render/Renderer.h"

namespace render {

// Sizes below 1 become 1 and a scale of 0 or less becomes 1, so (0, -5, 0) gives a 1x1 surface at
// scale 1.
FrameBuffer::FrameBuffer(int pixelWidth, int pixelHeight, double scale)
    : width_(std::max(1, pixelWidth)), height_(std::max(1, pixelHeight)), scale_(scale > 0 ? scale : 1) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
}

FrameBuffer::~FrameBuffer() { cairo_surface_destroy(surface_); }

void FrameBuffer::fill(const ui::Color& color) {
  cairo_t* cr = cairo_create(surface_);
  // SOURCE overwrites alpha too; a translucent colour would otherwise blend with the old pixels.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
}

void FrameBuffer::draw(ui::View& root, const ui::Color& background,
                       const std::function<void(CairoGraphicsContext&)>& overlay) {
  cairo_t* cr = cairo_create(surface_);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
  cairo_paint(cr);
  // Back to OVER, so that views blend with the background.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_scale(cr, scale_, scale_);
  {
    // The inner scope drops the context's reference to cr before cairo_destroy.
    CairoGraphicsContext ctx(cr);
    Renderer::drawViewTree(ctx, root);
    if (overlay) overlay(ctx);
  }
  cairo_destroy(cr);
  // Finishes pending drawing before data() is read.
  cairo_surface_flush(surface_);
}

const std::uint8_t* FrameBuffer::data() const { return cairo_image_surface_get_data(surface_); }
int FrameBuffer::stride() const { return cairo_image_surface_get_stride(surface_); }
bool FrameBuffer::writePNG(const std::string& path) const { return writeSurfacePNG(surface_, path); }

}  // namespace render

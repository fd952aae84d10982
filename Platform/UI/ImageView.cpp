/*
 * Draws one of two images, normal or highlighted, inside a view. Setters store the new state and
 * ask for a redraw; nothing derived is cached. When drawn, currentImage picks the image, imageRect
 * places it and the graphics context paints it there. The placement arithmetic is a free function
 * that needs no view.
 */
#include "UI/ImageView.h"

#include <algorithm>

#include "UI/GraphicsContext.h"

namespace ui {

ImageView::ImageView() : ImageView(Rect()) {}

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

// The size is read before the image is moved into the member, because the delegated constructor
// runs first. A null image gives an empty frame.
ImageView::ImageView(std::shared_ptr<Image> image)
    : ImageView(Rect(Point(), image ? image->size() : Size())) {
  image_ = std::move(image);
}

void ImageView::setImage(std::shared_ptr<Image> image) {
  image_ = std::move(image);
  setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image) {
  highlightedImage_ = std::move(image);
  setNeedsDisplay();
}

void ImageView::setHighlighted(bool h) {
  highlighted_ = h;
  setNeedsDisplay();
}

std::shared_ptr<Image> ImageView::currentImage() const {
  // Without a highlighted image, a highlighted view keeps showing the normal one.
  return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

Size ImageView::sizeThatFits(Size) const {
  auto img = currentImage();
  return img ? img->size() : Size();
}

Rect rectForContentMode(ContentMode mode, Size c, const Rect& b) {
  double x = b.x(), y = b.y();
  auto cx = [&] { return b.x() + (b.width() - c.width) / 2; };
  auto cy = [&] { return b.y() + (b.height() - c.height) / 2; };
  switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
      return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
      // Keeps the divisions below from dividing by zero.
      if (c.width <= 0 || c.height <= 0) return b;
      double sx = b.width() / c.width, sy = b.height() / c.height;
      // The smaller ratio fits everything in, the larger covers the bounds. Content 100x50 in
      // 200x200 gives ratios 2 and 4: fit makes 200x100 at y 50, fill makes 400x200 at x -100,
      // overhanging both sides.
      double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
      Size d(c.width * s, c.height * s);
      return Rect(b.x() + (b.width() - d.width) / 2, b.y() + (b.height() - d.height) / 2, d.width, d.height);
    }
    // From here on content keeps its size, so content larger than the bounds overhangs them.
    case ContentMode::Center: return Rect(cx(), cy(), c.width, c.height);
    case ContentMode::Top: return Rect(cx(), y, c.width, c.height);
    case ContentMode::Bottom: return Rect(cx(), b.maxY() - c.height, c.width, c.height);
    case ContentMode::Left: return Rect(x, cy(), c.width, c.height);
    case ContentMode::Right: return Rect(b.maxX() - c.width, cy(), c.width, c.height);
    case ContentMode::TopLeft: return Rect(x, y, c.width, c.height);
    case ContentMode::TopRight: return Rect(b.maxX() - c.width, y, c.width, c.height);
    case ContentMode::BottomLeft: return Rect(x, b.maxY() - c.height, c.width, c.height);
    case ContentMode::BottomRight: return Rect(b.maxX() - c.width, b.maxY() - c.height, c.width, c.height);
  }
  return b;
}

Rect ImageView::imageRect() const {
  auto img = currentImage();
  if (!img) return Rect();
  // A resizable image always fills: its caps keep the corners.
  if (img->isResizable()) return bounds();
  return rectForContentMode(contentMode(), img->size(), bounds());
}

void ImageView::drawRect(GraphicsContext& ctx, const Rect&) {
  auto img = currentImage();
  if (!img) return;
  ctx.drawImageInRect(*img, imageRect(), 1.0);
}

}  // namespace ui

// Shows an image, placed by the view's content mode.
#pragma once

#include <memory>

#include "UI/Image.h"
#include "UI/View.h"

namespace ui {

class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(const Rect& frame);
  // A view the size of the image.
  explicit ImageView(std::shared_ptr<Image> image);

  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(std::shared_ptr<Image> image);
  const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(std::shared_ptr<Image> image);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h);
  // The image shown now.
  std::shared_ptr<Image> currentImage() const;
  // Where the image is drawn in the bounds for the content mode.
  Rect imageRect() const;

  Size sizeThatFits(Size size) const override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  std::shared_ptr<Image> image_, highlightedImage_;
  bool highlighted_ = false;
};

// Where content of `content` size goes in `bounds` for a content mode.
Rect rectForContentMode(ContentMode mode, Size content, const Rect& bounds);

}  // namespace ui

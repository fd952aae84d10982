/*
 * Keeps one text and the label showing it in step: typing, deleting and direct setting all pass
 * through setText, which stores the text, refreshes the label and only then calls onChange.
 */
#include "Services/FormField.h"

#include "UI/Color.h"

namespace svc {

FormField::FormField(const ui::Rect& frame, const std::string& caption, bool multiline)
    : ui::View(frame), caption_(caption) {
  // Wide enough for the longest caption of the editor, "カレンダー".
  captionLabel_ = std::make_shared<ui::Label>(ui::Rect(15, 0, 85, multiline ? 44 : frame.size.height));
  captionLabel_->setText(caption);
  captionLabel_->setTextColor(ui::Color::fromRGB255(142, 142, 147));
  addSubview(captionLabel_);
  valueLabel_ = std::make_shared<ui::Label>(ui::Rect(105, 0, frame.size.width - 115, frame.size.height));
  if (multiline) valueLabel_->setNumberOfLines(0);
  addSubview(valueLabel_);
}

// Works on a read-only field too, as editable_ gates only typing, deleting and taps.
void FormField::setText(const std::string& text) {
  text_ = text;
  valueLabel_->setText(text_);
  if (onChange) onChange(*this);
}

void FormField::insertText(const std::string& text) {
  if (!editable_) return;
  setText(text_ + text);
}

void FormField::deleteBackward() {
  if (!editable_ || text_.empty()) return;
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte: for "aé", bytes 61 C3
  // A9, cut goes from 2 to 1 and "a" remains.
  std::size_t cut = text_.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
  setText(text_.substr(0, cut));
}

void FormField::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
  if (editable_) becomeFirstResponder();
}

}  // namespace svc

// One row of the editor and composer forms: a caption and an editable text.
// A small in-house text entry until the toolkit has text fields: a tap makes
// it the first responder and typed text arrives through insertText and
// deleteBackward (the simulator sends its keyboard to the first responder).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "UI/Label.h"
#include "UI/View.h"

namespace svc {

class FormField : public ui::View {
 public:
  FormField(const ui::Rect& frame, const std::string& caption, bool multiline = false);

  const std::string& caption() const { return caption_; }
  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  void insertText(const std::string& text);
  // Removes the last character (a whole UTF-8 sequence).
  void deleteBackward();
  bool isEditable() const { return editable_; }
  void setEditable(bool e) { editable_ = e; }

  // Called after every change of the text.
  std::function<void(FormField&)> onChange;

  bool canBecomeFirstResponder() const override { return editable_; }
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
  std::string visibleText() const override { return caption_ + " " + text_; }

 private:
  std::string caption_, text_;
  bool editable_ = true;
  std::shared_ptr<ui::Label> captionLabel_, valueLabel_;
};

}  // namespace svc

// A search bar: a rounded search field on a bar, with an optional cancel
// button. The field's editing is reported to the search bar's delegate; the
// return key is offered as a "\n" replacement and then clicks the search button.
#pragma once

#include <memory>
#include <string>

#include "UI/Button.h"
#include "UI/Image.h"
#include "UI/TextField.h"

namespace ui {

class SearchBar;

class SearchBarDelegate {
 public:
  virtual ~SearchBarDelegate() = default;
  virtual bool searchBarShouldBeginEditing(SearchBar& searchBar) { return true; }
  virtual void searchBarTextDidBeginEditing(SearchBar& searchBar) {}
  virtual bool searchBarShouldEndEditing(SearchBar& searchBar) { return true; }
  virtual void searchBarTextDidEndEditing(SearchBar& searchBar) {}
  // Typing, deleting and the clear button all end here.
  virtual void searchBarTextDidChange(SearchBar& searchBar, const std::string& searchText) {}
  virtual bool searchBarShouldChangeTextInRange(SearchBar& searchBar, TextRange range, const std::string& replacement) {
    return true;
  }
  virtual void searchBarSearchButtonClicked(SearchBar& searchBar) {}
  virtual void searchBarCancelButtonClicked(SearchBar& searchBar) {}
};

class SearchBar : public View, private TextFieldDelegate {
 public:
  static constexpr double kDefaultHeight = 44;

  SearchBar();
  explicit SearchBar(const Rect& frame);
  ~SearchBar() override;

  SearchBarDelegate* delegate() const { return delegate_; }
  void setDelegate(SearchBarDelegate* d) { delegate_ = d; }

  const std::string& text() const { return field_->text(); }
  // Code setting the text tells nobody.
  void setText(const std::string& t) { field_->setText(t); }
  const std::string& placeholder() const { return field_->placeholder(); }
  void setPlaceholder(const std::string& p) { field_->setPlaceholder(p); }
  // Replaces the grey bar (a transparent image leaves only the field).
  const std::shared_ptr<Image>& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(std::shared_ptr<Image> image);
  const Color& barTintColor() const { return barTint_; }
  void setBarTintColor(const Color& c) { barTint_ = c; setNeedsDisplay(); }
  bool showsCancelButton() const { return showsCancel_; }
  void setShowsCancelButton(bool b) { setShowsCancelButton(b, false); }
  void setShowsCancelButton(bool b, bool animated);
  KeyboardType keyboardType() const { return field_->keyboardType(); }
  void setKeyboardType(KeyboardType t) { field_->setKeyboardType(t); }

  // The field inside the bar, and the cancel button (null unless shown).
  TextField& searchField() { return *field_; }
  Button* cancelButton() const { return cancel_.get(); }

  bool isFirstResponder() const { return field_->isFirstResponder(); }
  bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
  bool resignFirstResponder() override { return field_->resignFirstResponder(); }

  void layoutSubviews() override;
  void drawRect(GraphicsContext& ctx, const Rect& rect) override;

 private:
  bool textFieldShouldBeginEditing(TextField&) override;
  void textFieldDidBeginEditing(TextField&) override;
  bool textFieldShouldEndEditing(TextField&) override;
  void textFieldDidEndEditing(TextField&) override;
  bool textFieldShouldChangeCharactersInRange(TextField&, TextRange range, const std::string& replacement) override;
  bool textFieldShouldReturn(TextField&) override;

  SearchBarDelegate* delegate_ = nullptr;
  std::shared_ptr<TextField> field_;
  std::shared_ptr<Button> cancel_;
  std::shared_ptr<Image> backgroundImage_;
  Color barTint_ = Color::fromRGB255(201, 201, 206);
  bool showsCancel_ = false;
};

}  // namespace ui

// A font: the family as the system names it ("HelveticaNeue-Light",
// "HiraKakuProN-W6", ...) and a size in points. The renderer maps names to
// installed families.
#pragma once

#include <string>

namespace ui {

class Font {
 public:
  static constexpr const char* kSystemName = "HelveticaNeue";
  static constexpr const char* kBoldSystemName = "HelveticaNeue-Bold";

  Font() = default;
  Font(std::string name, double size) : name_(std::move(name)), size_(size) {}

  static Font fontWithName(const std::string& name, double size) { return Font(name, size); }
  static Font systemFont(double size) { return Font(kSystemName, size); }
  static Font boldSystemFont(double size) { return Font(kBoldSystemName, size); }

  const std::string& fontName() const { return name_; }
  double pointSize() const { return size_; }
  Font withSize(double size) const { return Font(name_, size); }
  // Bold by name ("-Bold", "-W6", "-W7"...): the renderer picks the weight from it.
  bool isBold() const;

  bool operator==(const Font&) const = default;

 private:
  std::string name_ = kSystemName;
  double size_ = 17;
};

}  // namespace ui

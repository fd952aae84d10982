// The debug log: off unless asked (VELORA_LOG=1 or Log::setEnabled), never
// prints values marked secret.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace base {

// Wraps a value that must never reach a log: it prints as "<secret>".
struct Secret {
  std::string_view value;
};
inline Secret secret(std::string_view v) { return Secret{v}; }
std::ostream& operator<<(std::ostream& os, const Secret&);

class Log {
 public:
  static bool enabled();
  static void setEnabled(bool on);
  // Forgets setEnabled: the log follows VELORA_LOG again.
  static void resetEnabled();
  // Where lines go (default stderr); tests capture them.
  static void setSink(void (*sink)(const std::string& line));
  static void write(const std::string& line);

  // A line built with <<, written when it ends: Log::debug() << "x=" << x;
  class Line {
   public:
    ~Line();
    template <typename T>
    Line& operator<<(const T& v) {
      if (on_) os_ << v;
      return *this;
    }

   private:
    friend class Log;
    explicit Line(bool on) : on_(on) {}
    bool on_;
    std::ostringstream os_;
  };
  static Line debug() { return Line(enabled()); }
};

}  // namespace base

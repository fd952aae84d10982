/*
 * Turns script text into a list of commands and a list of errors. The text is first cut into
 * pieces, each tagged with its source line. Each piece is split into words, the first word picks a
 * branch, and the branch checks the arguments before the command is stored. Quotes are read twice:
 * once to find where a command ends, and again to strip them from the words. A bad piece adds an
 * error and yields no command, so one pass can report several mistakes.
 */
#include "Sim/Script.h"

#include <charconv>
#include <cmath>

namespace sim {

namespace {

// The whole word must be used up, so "12px" and an empty word give nothing, and from_chars also
// refuses a leading plus sign. It does accept "inf" and "nan", hence the isfinite test: a NaN
// would slip through later checks such as seconds < 0.
std::optional<double> number(const std::string& word) {
  double v = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Splits the script into commands: at newlines, and at ';' outside quotes.
struct Piece {
  std::string text;
  int line;
};
std::vector<Piece> pieces(std::string_view text) {
  std::vector<Piece> out;
  std::string cur;
  int line = 1, startLine = 1;
  bool quoted = false, escaped = false;
  auto flush = [&] {
    out.push_back({cur, startLine});
    cur.clear();
  };
  for (char c : text) {
    if (c == '\n') {
      // A newline always ends a command; an open quote is reported by splitWords.
      flush();
      quoted = escaped = false;
      startLine = ++line;
      continue;
    }
    if (quoted) {
      // A backslash shields the next character, so an escaped quote does not close the string and
      // a ';' after it still belongs to the text.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      flush();
      startLine = line;
      continue;
    }
    cur.push_back(c);
  }
  // The last command needs no newline or ';' after it.
  flush();
  return out;
}

}  // namespace

// A pair of quotes makes a word even with nothing between them, so an empty string still counts as
// an argument. A carriage return is a blank, which lets files with CRLF line ends parse the same
// way.
std::optional<std::vector<std::string>> splitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // Only 'n' is translated; after a backslash any other character stands for itself, which
        // covers the quote and the backslash.
        if (d == '\\' && i < line.size()) {
          char e = line[i++];
          word.push_back(e == 'n' ? '\n' : e);
        } else {
          word.push_back(d);
        }
      }
      if (!closed) return std::nullopt;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word.push_back(line[i++]);
    }
    words.push_back(std::move(word));
  }
  return words;
}

Script parseScript(std::string_view text) {
  Script script;
  for (const Piece& piece : pieces(text)) {
    // Records the error under the piece's line. It does not leave the loop body by itself, so each
    // use below is followed by continue.
    auto fail = [&](std::string message) { script.errors.push_back({piece.line, std::move(message)}); };
    auto words = splitWords(piece.text);
    if (!words) {
      fail("unclosed quote");
      continue;
    }
    // This must come before the verb is read: with no words there is no element 0, and size() - 1
    // would wrap around to a huge count.
    if (words->empty() || (*words)[0].starts_with("#")) continue;
    const std::string& verb = (*words)[0];
    std::size_t argc = words->size() - 1;
    auto arg = [&](std::size_t i) -> const std::string& { return (*words)[i + 1]; };
    Command cmd;
    cmd.line = piece.line;

    // Reads arguments [from, from + n) as numbers into the given fields.
    auto numbers = [&](std::initializer_list<double*> fields, std::size_t from = 0) {
      std::size_t i = from;
      for (double* f : fields) {
        // On failure the fields already read keep their new values; the callers then drop the
        // whole command.
        auto v = number(arg(i));
        if (!v) {
          fail(verb + ": not a number: " + arg(i));
          return false;
        }
        *f = *v;
        ++i;
      }
      return true;
    };

    if (verb == "tap") {
      // A quoted "banner" is a tap on a view showing that text.
      const bool bareBanner = argc == 1 && arg(0) == "banner" && piece.text.find('"') == std::string::npos;
      // splitWords has removed the quotes by now, so the raw piece was searched for one. An
      // unquoted banner goes here, a quoted one goes to the TapText branch.
      if (bareBanner) {
        cmd.kind = Command::Kind::TapBanner;
      } else if (argc == 2) {
        cmd.kind = Command::Kind::Tap;
        if (!numbers({&cmd.x1, &cmd.y1})) continue;
      } else if (argc == 1) {
        cmd.kind = Command::Kind::TapText;
        cmd.text = arg(0);
      } else {
        fail("tap: expected X Y or \"text\"");
        continue;
      }
    } else if (verb == "drag") {
      if (argc != 4 && argc != 5) {
        fail("drag: expected X1 Y1 X2 Y2 [seconds]");
        continue;
      }
      cmd.kind = Command::Kind::Drag;
      // The default stands unless a fifth argument, at index 4, overwrites it below.
      cmd.seconds = 0.3;
      if (!numbers({&cmd.x1, &cmd.y1, &cmd.x2, &cmd.y2})) continue;
      if (argc == 5 && !numbers({&cmd.seconds}, 4)) continue;
      if (cmd.seconds < 0) {
        fail("drag: negative duration");
        continue;
      }
    } else if (verb == "pinch") {
      if (argc != 3 && argc != 4) {
        fail("pinch: expected X Y SCALE [seconds]");
        continue;
      }
      cmd.kind = Command::Kind::Pinch;
      cmd.seconds = 0.3;
      if (!numbers({&cmd.x1, &cmd.y1, &cmd.x2})) continue;
      if (argc == 4 && !numbers({&cmd.seconds}, 3)) continue;
      // The runner raises the scale to fractional powers, which have no real value for a negative
      // base; zero would close the fingers to nothing.
      if (cmd.x2 <= 0) {
        fail("pinch: the scale must be above 0");
        continue;
      }
      if (cmd.seconds < 0) {
        fail("pinch: negative duration");
        continue;
      }
    } else if (verb == "type") {
      if (argc != 1) {
        fail("type: expected one \"text\"");
        continue;
      }
      cmd.kind = Command::Kind::Type;
      cmd.text = arg(0);
    } else if (verb == "wait") {
      if (argc != 1) {
        fail("wait: expected SECONDS");
        continue;
      }
      cmd.kind = Command::Kind::Wait;
      if (!numbers({&cmd.seconds})) continue;
      if (cmd.seconds < 0) {
        fail("wait: negative duration");
        continue;
      }
    } else if (verb == "rotate") {
      if (argc != 1 || (arg(0) != "left" && arg(0) != "right" && arg(0) != "portrait")) {
        fail("rotate: expected left, right or portrait");
        continue;
      }
      cmd.kind = Command::Kind::Rotate;
      cmd.text = arg(0);
    } else if (verb == "shake" || verb == "background" || verb == "foreground") {
      if (argc != 0) {
        fail(verb + ": takes no arguments");
        continue;
      }
      cmd.kind = verb == "shake"        ? Command::Kind::Shake
                 : verb == "background" ? Command::Kind::Background
                                        : Command::Kind::Foreground;
    } else if (verb == "url") {
      if (argc != 1) {
        fail("url: expected URL");
        continue;
      }
      cmd.kind = Command::Kind::Url;
      cmd.text = arg(0);
    } else if (verb == "notify") {
      if (argc != 2 && argc != 3) {
        fail("notify: expected SECONDS \"BODY\" [KEY]");
        continue;
      }
      cmd.kind = Command::Kind::Notify;
      if (!numbers({&cmd.seconds})) continue;
      if (cmd.seconds < 0) {
        fail("notify: negative delay");
        continue;
      }
      cmd.text = arg(1);
      if (cmd.text.empty()) {
        fail("notify: empty body");
        continue;
      }
      if (argc == 3) cmd.key = arg(2);
    } else if (verb == "screenshot") {
      if (argc != 1 || arg(0).empty()) {
        fail("screenshot: expected PATH.png");
        continue;
      }
      cmd.kind = Command::Kind::Screenshot;
      cmd.text = arg(0);
    } else {
      fail("unknown command: " + verb);
      continue;
    }
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

}  // namespace sim

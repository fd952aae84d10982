/*
 * Turns the command line into an Options value in one pass from left to right. The first bad
 * argument ends the pass with a message and no result, so a caller never gets half-filled options.
 * Values are stored as text, apart from the scale; how a location or a script is written is not
 * checked here.
 */
#include "Sim/Options.h"

namespace sim {

// The text is a literal, so the caller must not free it. Nothing ties it to parseOptions(), so a
// change to a flag has to be made in both.
const char* usageText() {
  return "usage: VeloraTransit [options] [SCRIPT_FILE]\n"
         "  --headless            no window: run the script on a virtual clock and exit\n"
         "  --script \"COMMANDS\"   script commands, one per line or separated by ';'\n"
         "  --screenshot PATH     write the screen to PATH (PNG) when the script has run\n"
         "  --url URL             open the application by URL after start\n"
         "  --scale 1|2           window pixels per point (default 2)\n"
         "  --exit                close the window when the script has run\n"
         "  --notification KEY    launch by a local notification whose userInfo key is KEY\n"
         "  --directions A:B      launch by a directions request; A and B are LAT,LON or current\n"
         "  --location LAT,LON    the device location (default Tokyo Station)\n"
         "  --demo                show the demonstration screen\n"
         "Script commands: tap X Y | tap \"text\" | tap banner | drag X1 Y1 X2 Y2 [s] | type \"text\" |\n"
         "  wait S | rotate left|right|portrait | shake | background | foreground | url URL |\n"
         "  notify S \"BODY\" [KEY] (a local notification S seconds from now, userInfo key KEY) |\n"
         "  screenshot PATH\n"
         "In the background the home screen shows; a notification that comes due there shows as\n"
         "  a banner, and a tap on it (tap banner, or a click) brings the app back with it.\n"
         "Window keys: F1/F2 rotate left/right, F3 shake, F4 background/foreground,\n"
         "  F5 open a URL, Escape quit. The mouse is a finger; the wheel scrolls.\n";
}

// The arguments come without the program's name, since a first plain word is taken as the script
// file. A null error is allowed, and on success error is left untouched.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  auto fail = [&](const std::string& message) -> std::optional<Options> {
    if (error) *error = message;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop then steps past it. The next argument is taken whatever
    // it looks like: --script --exit makes "--exit" the script. At the end of the list the answer
    // is null.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--exit") {
      o.exitAfterScript = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later still fails.
      o.help = true;
    } else if (a == "--scale") {
      const std::string* v = value();
      if (!v || (*v != "1" && *v != "2")) return fail("--scale takes 1 or 2");
      o.scale = *v == "1" ? 1 : 2;
    } else if (a == "--script") {
      const std::string* v = value();
      if (!v) return fail("--script needs commands");
      // Repeated scripts add up in order, so "shake" and "wait 1" become two lines. For the other
      // flags that take a value, the last one given wins.
      if (!o.script.empty()) o.script += '\n';
      o.script += *v;
    } else if (a == "--url") {
      const std::string* v = value();
      if (!v || v->empty()) return fail("--url needs a URL");
      o.url = *v;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--notification" || a == "--directions" || a == "--location") {
      // The three flags share one check; the conditional below picks the field to assign.
      const std::string* v = value();
      if (!v || v->empty()) return fail(a + " needs a value");
      (a == "--notification" ? o.notification : a == "--directions" ? o.directions : o.location) = *v;
    } else if (a == "--screenshot") {
      const std::string* v = value();
      if (!v || v->empty()) return fail("--screenshot needs a path");
      o.screenshot = *v;
    } else if (a.starts_with("-")) {
      // Comes after the known flags, so whatever else starts with a dash ends here, and a script
      // file's name cannot start with one.
      return fail("unknown option " + a);
    } else if (o.scriptFile.empty()) {
      o.scriptFile = a;
    } else {
      return fail("only one script file may be given");
    }
  }
  return o;
}

}  // namespace sim

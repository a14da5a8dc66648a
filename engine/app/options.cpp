/*
 * Turns the argument list into an AppOptions in one pass from left to right, or stops at the first
 * bad argument with a line that names it. Each argument is split into a name and perhaps an inline
 * value, then a chain of branches matches the name and pulls in the next argument when a value is
 * still needed. Names the chain does not know are tried as settings keys, whose values SetSetting
 * checks. Rules that span several options wait until the loop has ended.
 */
#include "engine/app/options.h"

#include <charconv>

#include "engine/core/application.h"

#ifndef MARROWFEN_VERSION
// VersionLine appends this to a string, so a build that defines it must pass it with its quotes.
#define MARROWFEN_VERSION "unknown"
#endif

namespace Engine {

namespace {
// The whole string must be the number: for "12x" the conversion stops at the x and the end test
// fails, though out already holds 12. Empty text, a leading space or a plus sign fail too; a minus
// sign is accepted.
bool ParseInt(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}
}  // namespace

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  // The index counts from 0 without the program name, so args[0] is reported as argument 1.
  auto fail = [&](size_t i, const std::string& message) {
    error = "argument " + std::to_string(i + 1) + " ('" + args[i] + "'): " + message;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Options with a value take it from the next argument or after '='.
    std::string name = a, value;
    bool inlineValue = false;
    // Splits at the first '=' only, so --data-dir=a=b gives the value a=b. Arguments without the
    // leading dashes stay whole.
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    // Moves the loop index past the value it takes, whatever that looks like: in "--log
    // --headless" the second word becomes the file name.
    auto takeValue = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    if (name == "--headless" && !inlineValue) {
      o.headless = true;
    } else if ((name == "--help" || name == "-h") && !inlineValue) {
      // Parsing goes on after this, so a bad argument later in the line still fails the run
      // instead of showing the help.
      o.help = true;
    } else if (name == "--version" && !inlineValue) {
      o.version = true;
    } else if (name == "--script" || name == "--data-dir" || name == "--screenshot" || name == "--log" ||
               name == "--scene" || name == "--content") {
      // Remembered before takeValue moves i, so that the error names the option and not its value.
      size_t at = i;
      // An empty value is refused because an empty field in AppOptions means the option was not
      // given.
      if (!takeValue() || value.empty()) return fail(at, "needs a value");
      std::string& field = name == "--script" ? o.script : name == "--data-dir" ? o.dataDir
                         : name == "--screenshot" ? o.screenshot : name == "--log" ? o.log
                         : name == "--content" ? o.content : o.scene;
      field = value;
    } else if (name == "--frames") {
      size_t at = i;
      if (!takeValue()) return fail(at, "needs a value");
      // ParseInt lets negative numbers through, and -1 is the field's mark for no limit, so they
      // are refused here.
      if (!ParseInt(value, o.frames) || o.frames < 0) return fail(at, "'" + value + "' is not a frame count");
    } else if (name == "--seed") {
      size_t at = i;
      if (!takeValue()) return fail(at, "needs a value");
      uint32_t seed = 0;
      // Parsed as unsigned 32-bit, which rejects a minus sign and reports 4294967296 as out of
      // range.
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (ec != std::errc() || end != value.data() + value.size())
        return fail(at, "'" + value + "' is not a seed (a whole number from 0 to 4294967295)");
      o.seed = seed;
    } else if (name == "--size") {
      size_t at = i;
      if (!takeValue()) return fail(at, "needs a value");
      if (!ParseSize(value, o.width, o.height)) return fail(at, "'" + value + "' is not a size like 1024x768");
      // Tells a typed 1024x768 from the same numbers left at their default.
      o.sizeGiven = true;
    } else if (name == "--windowed" && !inlineValue) {
      o.settings.fullscreen = false;
    } else if (name == "--settings") {
      size_t at = i;
      if (!takeValue() || value.empty()) return fail(at, "needs a value");
      // Only the path is kept; Program::ChooseSettings reads the file and then lays the option
      // settings over it, so the order of the two on the command line does not matter.
      o.settingsFile = value;
    } else if (name.rfind("--", 0) == 0 && name != "--size" && IsSettingKey(name.substr(2))) {
      // Every other key of the settings file is an option too; a switch
      // alone means yes (--kiosk), the others take a value (--music off).
      const std::string key = name.substr(2);
      size_t at = i;
      // A bare switch never takes the next argument: "--kiosk no" turns it on and then fails on
      // "no" as an unknown option, while --kiosk=no reaches SetSetting with "no".
      if (IsSwitchSetting(key) && !inlineValue)
        value = "yes";
      else if (!takeValue())
        return fail(at, "needs a value");
      std::string problem;
      if (SetSetting(o.settings, key, value, Application::HomeFolder().value_or(""), problem) != SettingStatus::Set)
        return fail(at, problem);
    } else {
      return fail(i, "unknown option");
    }
  }
  // Checked after the loop so that --script may come before --headless.
  if (!o.script.empty() && !o.headless) {
    error = "--script needs --headless";
    return std::nullopt;
  }
  return o;
}

// The text is written by hand, so a new option or a changed default, such as the size in
// AppOptions, has to be entered here as well.
std::string OptionsHelp(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "Opens the game in a window, or runs it without one with --headless.\n"
         "  --headless          run without a window, on a virtual clock\n"
         "  --script FILE       (headless) play the JSON script FILE\n"
         "  --frames N          stop after N frames (headless default without a script: 60)\n"
         "  --size WxH          window size, or headless screen size, in pixels (default 1024x768)\n"
         "  --fullscreen        start fullscreen (--windowed: in a window)\n"
         "  --pictures DIR      keep the pictures in DIR/Marrowfen\n"
         "  --music on|off      music on or off (also --voice, --effects)\n"
         "  --language CODE     the language of the game's words, e.g. de or pt_BR\n"
         "  --kiosk             closing the window asks for the parent gate first\n"
         "  --settings FILE     read the settings file FILE after the user's (also headless)\n"
         "  --data-dir DIR      persistent data folder\n"
         "  --screenshot FILE   write a PNG of the last frame to FILE\n"
         "  --log FILE          also write the log to FILE (started afresh)\n"
         "  --content DIR       game content folder (default: found beside the program,\n"
         "                      in $XDG_DATA_DIRS, or in the checkout it was built from)\n"
         "  --scene NAME        scene to start with\n"
         "  --seed N            seed of the random numbers (headless default: fixed; windowed: the clock)\n"
         "  --version           show the version\n"
         "  --help              show this text\n"
         "Settings files (key = value lines; the user's overrides the system's, options override both;\n"
         "headless runs read only --settings):\n"
         "  /etc/marrowfen.conf (<prefix>/etc/marrowfen.conf outside /usr)\n"
         "  $XDG_CONFIG_HOME/marrowfen/marrowfen.conf (default ~/.config/marrowfen/marrowfen.conf)\n"
         "  keys: fullscreen=yes|no size=WxH pictures=DIR music=on|off voice=on|off effects=on|off\n"
         "        language=CODE kiosk=yes|no; each is also an option (--kiosk=no, --fullscreen=no)\n"
         "Keys:\n"
         "  Esc                 the screen's own back or close button (nothing on the title screen)\n"
         "  F11                 fullscreen on or off (remembered for the next start)\n"
         "  F12                 screenshot into Marrowfen/Screenshots in your Pictures folder\n";
}

std::string VersionLine() { return std::string("marrowfen ") + MARROWFEN_VERSION; }

}  // namespace Engine

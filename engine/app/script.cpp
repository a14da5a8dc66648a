/*
 * Turns the JSON text of a script into a list of ScriptStep values, or into a single error message
 * that points at the faulty place. LoadScript reads the file and passes its text to ParseScript,
 * which parses the JSON, finds the list of steps and gives each element to one StepReader. The
 * reader's methods return false at the first problem, after writing it to the shared error string,
 * and callers pass that false straight up. A script is therefore returned whole or not at all, and
 * ScriptPlayer can rely on the ranges checked here.
 */
#include "engine/app/script.h"

#include <cmath>
#include <string_view>

#include "engine/app/detail/json_reader.h"
#include "engine/core/files.h"

namespace Engine {

namespace {
using detail::JsonValue;
using Type = JsonValue::Type;

// Holds only references to the caller's file name and error string, so both must outlive the
// reader. The error string is written on failure and left alone otherwise.
class StepReader {
 public:
  StepReader(const std::string& file, std::string& error) : m_file(file), m_error(error) {}

  // Returns false so that a check can end with `return Fail(...)`. Each call overwrites the
  // message, so callers must stop at the first false for the first problem to be the one reported.
  bool Fail(const JsonValue& at, const std::string& message) {
    m_error = m_file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + message;
    return false;
  }
  bool Expect(const JsonValue& v, Type t, const std::string& what) {
    if (v.Is(t)) return true;
    return Fail(v, what + " must be a " + JsonValue::TypeName(t) + ", not a " + JsonValue::TypeName(v.type));
  }
  // Writes `out` only on success, so a default already stored there survives a refused value.
  bool Number(const JsonValue& v, const std::string& what, float& out, bool nonNegative = true) {
    if (!Expect(v, Type::Number, what)) return false;
    if (!std::isfinite(v.number) || (nonNegative && v.number < 0)) return Fail(v, what + " must be a number of 0 or more");
    out = static_cast<float>(v.number);
    return true;
  }
  bool Count(const JsonValue& v, const std::string& what, int& out) {
    float f = 0;
    if (!Number(v, what, f)) return false;
    // The limit keeps the cast to int in range and stays below 2^24, up to which a float holds
    // whole numbers exactly. 2.5 is refused because its floor is 2.
    if (f != std::floor(f) || f > 1e7f) return Fail(v, what + " must be a whole number");
    out = static_cast<int>(f);
    return true;
  }
  bool Target(const JsonValue& v, const std::string& what, ScriptTarget& out) {
    if (v.Is(Type::String)) {
      // An empty objectName means "use the position" to ResolveTarget, so an empty name let
      // through here would quietly point at the default position.
      if (v.string.empty()) return Fail(v, what + ": object name is empty");
      out.objectName = v.string;
      return true;
    }
    // The coordinates do not go through Number, so negative ones are accepted.
    if (v.Is(Type::Array) && v.items.size() == 2 && v.items[0].Is(Type::Number) && v.items[1].Is(Type::Number)) {
      out.position = {static_cast<float>(v.items[0].number), static_cast<float>(v.items[1].number)};
      return true;
    }
    return Fail(v, what + " must be an object name or a position [x, y]");
  }
  // Members of a step's option object; anything not listed is reported.
  bool Known(const JsonValue& v, std::initializer_list<const char*> names) {
    // Looks at names only; the types of the values are checked where each field is read.
    for (auto& [key, value] : v.members) {
      bool ok = false;
      for (const char* n : names) ok = ok || key == n;
      if (!ok) return Fail(value, "unknown field '" + key + "'");
    }
    return true;
  }
  // There is no value to point at when a field is missing, so the error carries the place of the
  // enclosing object.
  bool Required(const JsonValue& v, const char* name, const JsonValue*& out) {
    out = v.Find(name);
    return out ? true : Fail(v, std::string("missing field '") + name + "'");
  }

  bool Step(const JsonValue& v, ScriptStep& s) {
    if (!Expect(v, Type::Object, "a step")) return false;
    // Also refuses {}, which front() below depends on. Two commands need two steps.
    if (v.members.size() != 1) return Fail(v, "a step has exactly one command");
    const auto& [name, arg] = v.members.front();
    // Kept for failures while the script plays: ScriptPlayer puts them into its own message.
    s.line = v.line;
    s.column = v.column;
    using K = ScriptStep::Kind;
    if (name == "tap") {
      s.kind = K::Tap;
      return Target(arg, "tap", s.at);
    }
    if (name == "hold" || name == "drag") {
      bool drag = name == "drag";
      s.kind = drag ? K::Drag : K::Hold;
      if (!Expect(arg, Type::Object, name)) return false;
      if (!Known(arg, drag ? std::initializer_list<const char*>{"from", "via", "to", "seconds", "samplesPerFrame"}
                           : std::initializer_list<const char*>{"at", "seconds"}))
        return false;
      const JsonValue* p = nullptr;
      if (!Required(arg, drag ? "from" : "at", p) || !Target(*p, name, s.at)) return false;
      if (drag && (!Required(arg, "to", p) || !Target(*p, "drag", s.to))) return false;
      if (const JsonValue* via = drag ? arg.Find("via") : nullptr) {
        if (!Expect(*via, Type::Array, "via")) return false;
        // Corners are appended in the order they are passed. A bad one leaves a half-filled step,
        // which ParseScript drops together with the script.
        for (const JsonValue& corner : via->items)
          if (!Target(corner, "via", s.via.emplace_back())) return false;
      }
      // Set before the optional field is read, so it holds when "seconds" is absent. An explicit 0
      // is accepted and releases the pointer on the frame after the press.
      s.seconds = drag ? 0.25f : 0.5f;
      if (const JsonValue* sec = arg.Find("seconds"); sec && !Number(*sec, "seconds", s.seconds)) return false;
      if (const JsonValue* n = arg.Find("samplesPerFrame")) {
        if (!Count(*n, "samplesPerFrame", s.samplesPerFrame)) return false;
        // Count lets 0 through, but the player loops from 1 to this number and finishes the drag
        // inside that loop, so with 0 the drag would never end.
        if (s.samplesPerFrame < 1 || s.samplesPerFrame > 1000)
          return Fail(*n, "samplesPerFrame must be from 1 to 1000");
      }
      return true;
    }
    if (name == "wait") {
      s.kind = K::WaitSeconds;
      return Number(arg, "wait", s.seconds);
    }
    if (name == "waitFrames") {
      s.kind = K::WaitFrames;
      // With 3, the player lets three frames pass before the next step; with 0 it goes on at once.
      return Count(arg, "waitFrames", s.frames);
    }
    if (name == "screenshot") {
      s.kind = K::Screenshot;
      if (!Expect(arg, Type::String, "screenshot")) return false;
      if (arg.string.empty()) return Fail(arg, "screenshot file name is empty");
      s.text = arg.string;
      return true;
    }
    if (name == "key") {
      // The program's keys that mean something without a window.
      s.kind = K::Key;
      if (!Expect(arg, Type::String, "key")) return false;
      // The comparison is exact, so "escape" is refused.
      if (arg.string != "Escape" && arg.string != "F12" && arg.string != "Close")
        return Fail(arg, "unknown key '" + arg.string + "' (Escape, F12 or Close)");
      s.text = arg.string;
      return true;
    }
    // The value is not looked at; it is there because a JSON member needs one.
    if (name == "quit") {
      s.kind = K::Quit;
      return true;
    }
    if (name == "expect") return Expectation(arg, s);
    return Fail(v, "unknown command '" + name + "'");
  }

  // Without "within" the step keeps its default of 0, and the expectation fails at its first unmet
  // check.
  bool Expectation(const JsonValue& arg, ScriptStep& s) {
    using K = ScriptStep::Kind;
    if (!Expect(arg, Type::Object, "expect")) return false;
    if (!Known(arg, {"object", "noObject", "scene", "log", "pixels", "within"})) return false;
    if (const JsonValue* w = arg.Find("within"); w && !Number(*w, "within", s.within)) return false;
    int kinds = 0;
    for (const char* k : {"object", "noObject", "scene", "log", "pixels"}) kinds += arg.Find(k) ? 1 : 0;
    // {"within": 1} counts 0 and {"object": "A", "scene": "B"} counts 2; both are refused. A count
    // of one is also what makes the lookup of "pixels" at the end certain to find something.
    if (kinds != 1) return Fail(arg, "expect names exactly one of object, noObject, scene, log, pixels");
    struct Named {
      const char* key;
      ScriptStep::Kind kind;
      bool negate;
    };
    // "object" and "noObject" share a kind and differ only in `negate`. "pixels" is not in the
    // table because its value is an object rather than a string.
    static const Named named[] = {{"object", K::ExpectObject, false}, {"noObject", K::ExpectObject, true},
                                  {"scene", K::ExpectScene, false}, {"log", K::ExpectLog, false}};
    for (const Named& n : named) {
      if (const JsonValue* t = arg.Find(n.key)) {
        if (!Expect(*t, Type::String, n.key)) return false;
        s.kind = n.kind;
        s.negate = n.negate;
        s.text = t->string;
        return true;
      }
    }
    return Pixels(*arg.Find("pixels"), s);
  }

  bool Pixels(const JsonValue& p, ScriptStep& s) {
    s.kind = ScriptStep::Kind::ExpectPixels;
    if (!Expect(p, Type::Object, "pixels") || !Known(p, {"rect", "color", "tolerance", "fraction"})) return false;
    const JsonValue* r = nullptr;
    if (!Required(p, "rect", r)) return false;
    if (!r->Is(Type::Array) || r->items.size() != 4) return Fail(*r, "rect must be [x, y, width, height]");
    int v[4];
    // Count refuses negative numbers, so the rect starts on or beyond the bottom left corner. A
    // part past the other edges is accepted here and cut off by the player, which knows the screen
    // size.
    for (int i = 0; i < 4; ++i)
      if (!Count(r->items[i], "rect", v[i])) return false;
    // Without this test an empty rect would only fail during the run, reported as lying outside
    // the screen.
    if (v[2] == 0 || v[3] == 0) return Fail(*r, "rect is empty");
    s.rect = {v[0], v[1], v[2], v[3]};
    const JsonValue* c = nullptr;
    if (!Required(p, "color", c) || !Expect(*c, Type::String, "color")) return false;
    auto parsed = ColorUtility::ParseHtmlString(c->string);
    if (!parsed) return Fail(*c, "color '" + c->string + "' is not a colour like #RRGGBB");
    s.color = *parsed;
    // From 255 upwards every pixel on the screen matches, as no channel can differ by more.
    if (const JsonValue* t = p.Find("tolerance"); t && !Count(*t, "tolerance", s.tolerance)) return false;
    if (const JsonValue* f = p.Find("fraction")) {
      if (!Number(*f, "fraction", s.fraction)) return false;
      // A share, not a percentage: 0.5 of an 8x8 rect asks for 32 of its 64 pixels.
      if (s.fraction > 1) return Fail(*f, "fraction must be between 0 and 1");
    }
    return true;
  }

 private:
  const std::string& m_file;
  std::string& m_error;
};
}  // namespace

std::optional<Script> ParseScript(const std::string& text, const std::string& file, std::string& error) {
  // Editors on some systems begin UTF-8 files with a byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string_view body = text;
  if (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
  detail::JsonError jsonError;
  auto doc = detail::ParseJson(std::string(body), jsonError);
  if (!doc) {
    error = file + ":" + std::to_string(jsonError.line) + ":" + std::to_string(jsonError.column) + ": " +
            jsonError.message;
    return std::nullopt;
  }
  StepReader reader(file, error);
  // A bare list of steps, or an object whose "steps" member is one.
  const JsonValue* steps = &*doc;
  if (doc->Is(Type::Object)) {
    // Refuses other top-level members, so a misspelled "step" is reported by name.
    if (!reader.Known(*doc, {"steps"})) return std::nullopt;
    steps = doc->Find("steps");
    if (!steps) {
      reader.Fail(*doc, "missing field 'steps'");
      return std::nullopt;
    }
  }
  // Also catches a document that is neither a list nor an object, since `steps` then still points
  // at the document itself.
  if (!reader.Expect(*steps, Type::Array, "steps")) return std::nullopt;
  Script script;
  script.file = file;
  // An empty list gives a script without steps, which the player finishes at once. Each step
  // starts from a fresh ScriptStep, so no option carries over from the one before.
  for (const JsonValue& v : steps->items) {
    ScriptStep s;
    if (!reader.Step(v, s)) return std::nullopt;
    script.steps.push_back(std::move(s));
  }
  return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string& error) {
  std::string why;
  auto text = Files::ReadText(path, &why);
  if (!text) {
    // No line or column here, as there is no text to point into.
    error = path + ": cannot read the script file: " + why;
    return std::nullopt;
  }
  return ParseScript(*text, path, error);
}

}  // namespace Engine

/*
 * Pins down how a JSON input script and a command line are turned into settings for a run, and the
 * exact message each refusal gives. ParseScript works on text and LoadScript on a path; both
 * return a result that tests false on failure and put the reason in the caller's error string.
 * Script errors start with the file name, then line and column where the text could be read;
 * option errors count arguments instead. Messages are compared whole in most tests, so rewording
 * one means changing its expectation here.
 */
#include <gtest/gtest.h>

#include "engine/app/options.h"
#include "engine/app/script.h"

using namespace Engine;

TEST(ScriptParse, ReadsEveryStepKind) {
  std::string error;
  auto s = ParseScript(R"({"steps": [
    {"tap": [10, 20]},
    {"tap": "Play"},
    {"drag": {"from": "A", "to": [5, 6], "seconds": 1.5}},
    {"hold": {"at": [1, 2]}},
    {"wait": 0.5}, {"waitFrames": 3},
    {"screenshot": "a.png"},
    {"expect": {"object": "Label", "within": 2}},
    {"expect": {"noObject": "Gone"}},
    {"expect": {"scene": "Demo"}},
    {"expect": {"log": "[Demo] hi"}},
    {"expect": {"pixels": {"rect": [1, 2, 3, 4], "color": "#FF8000", "tolerance": 8, "fraction": 0.5}}},
    {"key": "Escape"},
    {"quit": true}]})", "s.json", error);
  ASSERT_TRUE(s) << error;
  using K = ScriptStep::Kind;
  // Comparing the whole list checks the number and order of steps at once. The checks below use
  // fixed indexes, so a step inserted into the script shifts them.
  std::vector<K> kinds;
  for (auto& step : s->steps) kinds.push_back(step.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::Tap, K::Tap, K::Drag, K::Hold, K::WaitSeconds, K::WaitFrames, K::Screenshot,
                                   K::ExpectObject, K::ExpectObject, K::ExpectScene, K::ExpectLog, K::ExpectPixels,
                                   K::Key, K::Quit}));
  EXPECT_EQ(s->steps[0].at.position, Vector2(10, 20));
  EXPECT_EQ(s->steps[1].at.objectName, "Play");
  EXPECT_EQ(s->steps[2].to.position, Vector2(5, 6));
  EXPECT_FLOAT_EQ(s->steps[2].seconds, 1.5f);
  EXPECT_EQ(s->steps[2].line, 4);
  EXPECT_FLOAT_EQ(s->steps[7].within, 2);
  // noObject gives the same kind as object; only this flag tells them apart.
  EXPECT_TRUE(s->steps[8].negate);
  EXPECT_EQ(s->steps[11].rect, RectInt(1, 2, 3, 4));
  // Compared as bytes, so float rounding cannot matter: FF, 80, 00 become 255, 128, 0, and a
  // colour written without alpha is opaque.
  EXPECT_EQ(Color32(s->steps[11].color), Color32(255, 128, 0, 255));
  EXPECT_EQ(s->steps[12].text, "Escape");
}

// The column points at the part at fault. A bad value or an unknown field is reported at the
// value: in the "sec" case the key starts at column 26 but its value, 1, at 33. An unknown or
// second command is reported at the step's brace, and a string that never closes at the column
// just past the text, 16.
TEST(ScriptParse, ReportsLineAndColumnOfTheProblem) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"[\n  {\"tap\": [1, 2]},\n  {\"tapp\": [1, 2]}\n]", "t.json:3:3: unknown command 'tapp'"},
      {"[{\"tap\": [1, 2]}\n  {\"wait\": 1}]", "t.json:2:3: expected ',' or ']' in array"},
      {"[{\"wait\": -1}]", "t.json:1:11: wait must be a number of 0 or more"},
      {"[{\"wait\": \"1\"}]", "t.json:1:11: wait must be a number, not a string"},
      {"[{\"tap\": [1]}]", "t.json:1:10: tap must be an object name or a position [x, y]"},
      {"[{\"tap\": [1, 2], \"wait\": 1}]", "t.json:1:2: a step has exactly one command"},
      {"[{\"drag\": {\"from\": [0, 0]}}]", "t.json:1:11: missing field 'to'"},
      {"[{\"hold\": {\"at\": [0, 0], \"sec\": 1}}]", "t.json:1:33: unknown field 'sec'"},
      {"[{\"expect\": {\"pixels\": {\"rect\": [0, 0, 1, 1], \"color\": \"mauve-ish\"}}}]",
       "t.json:1:56: color 'mauve-ish' is not a colour like #RRGGBB"},
      {"{\"steps\": [], \"extra\": 1}", "t.json:1:24: unknown field 'extra'"},
      {"[{\"waitFrames\": 1.5}]", "t.json:1:17: waitFrames must be a whole number"},
      {"[{\"key\": \"F11\"}]", "t.json:1:10: unknown key 'F11' (Escape, F12 or Close)"},
      {"[\"unterminated]", "t.json:1:16: unterminated string"},
      {"", "t.json:1:1: unexpected end of the document"},
      {"[] []", "t.json:1:4: unexpected text after the end of the document"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, "t.json", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Unlimited recursion on 100000 open brackets could exhaust the stack and end the whole test
// program, so the parser must stop at a depth limit. Only part of the message is checked, which
// leaves the limit itself free to change.
TEST(ScriptParse, DeepNestingIsRefusedNotOverflowed) {
  std::string text(100000, '[');
  std::string error;
  EXPECT_FALSE(ParseScript(text, "deep.json", error));
  EXPECT_NE(error.find("nesting too deep"), std::string::npos) << error;
}

TEST(ScriptParse, AByteOrderMarkIsAccepted) {
  std::string error;
  auto s = ParseScript("\xEF\xBB\xBF[{\"waitFrames\": 2},\n {\"quit\": true}]", "bom.json", error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->steps.size(), 2u);
  EXPECT_EQ(s->steps[1].line, 2);
  // Only at the start: elsewhere it is still a stray character.
  EXPECT_FALSE(ParseScript("[\xEF\xBB\xBF]", "t.json", error));
}

TEST(ScriptParse, UnreadableFilesAreErrorsNamingTheReason) {
  std::string error;
  EXPECT_FALSE(LoadScript("/nonexistent/script.json", error));
  EXPECT_EQ(error, "/nonexistent/script.json: cannot read the script file: No such file or directory");
  // On Linux a folder can be opened for reading and fails only when read, so it has its own
  // message.
  EXPECT_FALSE(LoadScript("/tmp", error));
  EXPECT_EQ(error, "/tmp: cannot read the script file: it is a folder, not a file");
}

TEST(Options, ParsesTheDocumentedOptions) {
  std::string error;
  // Both spellings are covered, "--frames=12" and a value as the next argument. --headless has to
  // stay in the list because --script is refused without it.
  auto o = ParseOptions({"--headless", "--script", "s.json", "--frames=12", "--size", "640x480", "--data-dir", "d",
                         "--screenshot", "x.png", "--log", "l.txt", "--scene", "Demo", "--seed", "4294967295",
                         "--content", "c", "--version"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->script, "s.json");
  EXPECT_EQ(o->frames, 12);
  EXPECT_EQ(o->width, 640);
  EXPECT_EQ(o->height, 480);
  EXPECT_EQ(o->dataDir, "d");
  EXPECT_EQ(o->screenshot, "x.png");
  EXPECT_EQ(o->log, "l.txt");
  EXPECT_EQ(o->scene, "Demo");
  // The largest 32-bit unsigned value, which a signed 32-bit parse could not hold.
  EXPECT_EQ(o->seed, 4294967295u);
  EXPECT_EQ(o->content, "c");
  EXPECT_TRUE(o->version);
  EXPECT_FALSE(ParseOptions({}, error)->seed);  // no seed given: the run picks one
}

// Positions count from 1 and name the option, not its value: for "--frames", "-3" it is argument
// 1. The --script case has no position, since the fault lies in the combination.
TEST(Options, BadArgumentsNameTheirPosition) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--headless", "--frmes", "3"}, "argument 2 ('--frmes'): unknown option"},
      {{"--frames", "-3"}, "argument 1 ('--frames'): '-3' is not a frame count"},
      {{"--size", "640by480"}, "argument 1 ('--size'): '640by480' is not a size like 1024x768"},
      {{"--size", "0x10"}, "argument 1 ('--size'): '0x10' is not a size like 1024x768"},
      {{"--headless", "--script"}, "argument 2 ('--script'): needs a value"},
      {{"--script", "s.json"}, "--script needs --headless"},
      {{"--seed", "-1"}, "argument 1 ('--seed'): '-1' is not a seed (a whole number from 0 to 4294967295)"},
      {{"--seed=4294967296"}, "argument 1 ('--seed=4294967296'): '4294967296' is not a seed (a whole number from 0 to 4294967295)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

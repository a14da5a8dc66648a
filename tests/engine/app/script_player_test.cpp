#include <gtest/gtest.h>

#include "engine/app/script_player.h"

using namespace Engine;

namespace {
// A host on a 1/60 s clock that records what the player does, frame by frame.
class RecordingHost : public ScriptHost {
 public:
  std::vector<std::string> events;
  double now = 0;
  int frame = 0;
  std::vector<std::string> logLines;
  bool objectThere = false;

  void PointerDown(Vector2 p) override { Add("down", p); }
  void PointerMove(Vector2 p) override { Add("move", p); }
  void PointerUp(Vector2 p) override { Add("up", p); }
  std::optional<Vector2> ScreenPositionOf(const std::string& n) override {
    if (n == "Play") return Vector2{10, 20};
    return std::nullopt;
  }
  bool ObjectExists(const std::string&) override { return objectThere; }
  bool SceneActive(const std::string& s) override { return s == "Demo"; }
  bool LogSeen(const std::string& t) override {
    for (auto& l : logLines)
      if (l.find(t) != std::string::npos) return true;
    return false;
  }
  bool Screenshot(const std::string&, std::string&) override { return true; }
  std::optional<Color32> Pixel(int x, int) override {
    return x < 5 ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255);
  }
  double Now() override { return now; }
  void Add(const char* what, Vector2 p) {
    events.push_back(std::to_string(frame) + " " + what + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  }
};

Script Parse(const char* text) {
  std::string error;
  auto s = ParseScript(text, "t.json", error);
  EXPECT_TRUE(s) << error;
  return s ? *s : Script{};
}

// Advances like the runner: the player, then a frame.
ScriptPlayer::Status Play(ScriptPlayer& p, RecordingHost& h, int maxFrames = 1000) {
  ScriptPlayer::Status s = ScriptPlayer::Status::Running;
  for (; h.frame < maxFrames; ++h.frame, h.now += 1.0 / 60) {
    s = p.Advance();
    if (s != ScriptPlayer::Status::Running) break;
  }
  return s;
}
}  // namespace

TEST(ScriptPlayer, TapsDragsAndWaitsLandOnTheirFrames) {
  RecordingHost host;
  ScriptPlayer p(Parse(R"([{"tap": "Play"}, {"wait": 0.5},
      {"drag": {"from": [0, 0], "to": [60, 0], "seconds": 0.05}}, {"waitFrames": 2}, {"tap": [1, 2]}])"), host);
  EXPECT_EQ(Play(p, host), ScriptPlayer::Status::Finished);
  EXPECT_EQ(host.events, (std::vector<std::string>{
                             "0 down 10,20", "1 up 10,20",               // a tap spans two frames
                             "31 down 0,0", "32 move 20,0", "33 move 40,0",  // 0.5 s later: 30 frames
                             "34 move 60,0", "34 up 60,0", "36 down 1,2", "37 up 1,2"}));
}

TEST(ScriptPlayer, ExpectationsPassFailOrWaitWithin) {
  struct Case {
    const char* script;
    ScriptPlayer::Status status;
    const char* failure;
  } cases[] = {
      {R"([{"expect": {"scene": "Demo"}}, {"expect": {"noObject": "X"}}])", ScriptPlayer::Status::Finished, ""},
      {R"([{"expect": {"scene": "Map"}}])", ScriptPlayer::Status::Failed, "t.json:1:2: expected scene 'Map' to be active"},
      {R"([{"expect": {"object": "X", "within": 0.5}}])", ScriptPlayer::Status::Failed,
       "t.json:1:2: expected an object named 'X'"},
      {R"([{"tap": "Nowhere"}])", ScriptPlayer::Status::Failed, "t.json:1:2: no visible object named 'Nowhere'"},
      {R"([{"expect": {"pixels": {"rect": [0, 0, 10, 1], "color": "#FF0000", "fraction": 0.5}}}])",
       ScriptPlayer::Status::Finished, ""},
      {R"([{"expect": {"pixels": {"rect": [0, 0, 10, 1], "color": "#FF0000"}}}])", ScriptPlayer::Status::Failed,
       "t.json:1:2: expected #FF0000 in the region, 5 of 10 pixels match"},
      {R"([{"quit": true}, {"expect": {"scene": "Map"}}])", ScriptPlayer::Status::Finished, ""},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    ScriptPlayer p(Parse(c.script), host);
    EXPECT_EQ(Play(p, host), c.status) << c.script;
    EXPECT_EQ(p.Failure(), c.failure) << c.script;
  }
}

TEST(ScriptPlayer, WithinKeepsCheckingUntilTheLogLineAppears) {
  RecordingHost host;
  ScriptPlayer p(Parse(R"([{"expect": {"log": "ready", "within": 1}}])"), host);
  for (; host.frame < 20; ++host.frame, host.now += 1.0 / 60) ASSERT_EQ(p.Advance(), ScriptPlayer::Status::Running);
  host.logLines.push_back("[Game] ready");
  EXPECT_EQ(p.Advance(), ScriptPlayer::Status::Finished);
}

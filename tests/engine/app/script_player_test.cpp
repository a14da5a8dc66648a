/*
 * Runs parsed scripts through the player against a fake host and checks on which frame each input
 * lands. Play calls Advance once per frame and then moves the host's frame number and clock on
 * together, so timing is exact and needs no real waiting. The player asks the host for positions,
 * objects, log lines and pixels, and sends it pointer and key input, which the host records as
 * text. A script ends as Finished or Failed, with the reason for a failure in Failure().
 */
#include <gtest/gtest.h>

#include "engine/app/script_player.h"

using namespace Engine;

namespace {
// A host on a 1/60 s clock that records what the player does, frame by frame.
class RecordingHost : public ScriptHost {
 public:
  // Each entry starts with the frame number, as in "32 down 0,0", so one comparison checks what
  // happened, in which order and on which frame.
  std::vector<std::string> events;
  double now = 0;
  int frame = 0;
  std::vector<std::string> logLines;
  // False unless a test sets it, so an expected object is missing and a noObject expectation
  // passes.
  bool objectThere = false;

  std::vector<std::pair<Vector2, double>> moves;  // position and time of every move

  void PointerDown(Vector2 p, double) override { Add("down", p); }
  void PointerMove(Vector2 p, double time) override {
    // A move is recorded twice because the event text drops the time and cuts the coordinates to
    // whole numbers.
    Add("move", p);
    moves.emplace_back(p, time);
  }
  void PointerUp(Vector2 p, double) override { Add("up", p); }
  std::optional<Vector2> ScreenPositionOf(const std::string& n) override {
    // The one name with a position on screen. A tap on another name makes the script fail.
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
  bool Screenshot(const std::string& path, std::string&) override {
    events.push_back(std::to_string(frame) + " shot " + path);
    return true;
  }
  void Key(const std::string& key) override { events.push_back(std::to_string(frame) + " key " + key); }
  // A 10 x 4 screen, red on its left half.
  std::optional<Color32> Pixel(int x, int y) override {
    if (x < 0 || y < 0 || x >= 10 || y >= 4) return std::nullopt;
    // Columns 0 to 4 are red and 5 to 9 blue, so a full row has 5 red pixels out of 10.
    return x < 5 ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255);
  }
  Vector2Int ScreenSize() override { return {10, 4}; }
  double Now() override { return now; }
  void Add(const char* what, Vector2 p) {
    events.push_back(std::to_string(frame) + " " + what + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  }
};

Script Parse(const char* text) {
  std::string error;
  auto s = ParseScript(text, "t.json", error);
  // A fatal ASSERT needs a function returning void, so this records the failure and the helper
  // goes on with an empty script.
  EXPECT_TRUE(s) << error;
  return s ? *s : Script{};
}

// Advances like the runner: the player, then a frame.
ScriptPlayer::Status Play(ScriptPlayer& p, RecordingHost& h, int maxFrames = 1000) {
  ScriptPlayer::Status s = ScriptPlayer::Status::Running;
  // The break skips the increment, so the host stays on the frame where the script ended. The
  // frame limit stops a script that never ends, and Running is then returned.
  for (; h.frame < maxFrames; ++h.frame, h.now += 1.0 / 60) {
    s = p.Advance();
    if (s != ScriptPlayer::Status::Running) break;
  }
  return s;
}
}  // namespace

TEST(ScriptPlayer, TapsDragsAndWaitsLandOnTheirFrames) {
  RecordingHost host;
  // The wait starts on frame 2 and lasts 30 frames, so the drag presses on 32. Its 0.05 s are
  // three frames of 20 px each, with the release on the last one, 35. The two waited frames are 36
  // and 37, which puts the second tap on 38.
  ScriptPlayer p(Parse(R"([{"tap": "Play"}, {"wait": 0.5},
      {"drag": {"from": [0, 0], "to": [60, 0], "seconds": 0.05}}, {"waitFrames": 2}, {"tap": [1, 2]}])"), host);
  EXPECT_EQ(Play(p, host), ScriptPlayer::Status::Finished);
  EXPECT_EQ(host.events,
            (std::vector<std::string>{"0 down 10,20", "1 up 10,20",                   // a tap spans two frames
                                      "32 down 0,0", "33 move 20,0", "34 move 40,0",  // 0.5 s after the release's frame
                                      "35 move 60,0", "35 up 60,0", "38 down 1,2", "39 up 1,2"}));
}

// A frame is drawn between one tap's release and the next press, so the game
// sees every touch; a screenshot after a release shows the frame that saw it.
TEST(ScriptPlayer, EveryPressAndReleaseReachesTheGameOnAFrameOfItsOwn) {
  RecordingHost host;
  // A release ends the work of its frame, but a screenshot or a key does not, so the shot and the
  // next press share frame 4. The drag and the hold last 0.01 s, less than one frame of about
  // 0.0167 s, and still release one frame after their press.
  ScriptPlayer p(Parse(R"([{"tap": [1, 1]}, {"tap": [2, 2]}, {"screenshot": "a.png"},
      {"drag": {"from": [0, 0], "to": [6, 0], "seconds": 0.01}}, {"tap": [3, 3]}, {"key": "F12"},
      {"hold": {"at": [4, 4], "seconds": 0.01}}, {"screenshot": "b.png"}])"),
                 host);
  EXPECT_EQ(Play(p, host), ScriptPlayer::Status::Finished);
  EXPECT_EQ(host.events,
            (std::vector<std::string>{"0 down 1,1", "1 up 1,1", "2 down 2,2", "3 up 2,2", "4 shot a.png", "4 down 0,0",
                                      "5 move 6,0", "5 up 6,0", "6 down 3,3", "7 up 3,3", "8 key F12", "8 down 4,4",
                                      "9 move 4,4", "9 up 4,4", "10 shot b.png"}));
}

TEST(ScriptPlayer, DragFollowsItsCornersWithSeveralTimedSamplesPerFrame) {
  RecordingHost host;
  // 60 px in four frames, three samples a frame: one every 5 px, the corner among them.
  ScriptPlayer p(Parse(R"([{"drag": {"from": [0, 0], "via": [[30, 0]], "to": [30, 30],
                                     "seconds": 0.0666666, "samplesPerFrame": 3}}])"), host);
  EXPECT_EQ(Play(p, host), ScriptPlayer::Status::Finished);
  // Four frames of three samples. The duration is a hair under 4/60 s, so the end is reached on
  // the fourth frame and no fifth one is needed.
  ASSERT_EQ(host.moves.size(), 12u);
  for (size_t i = 0; i < host.moves.size(); ++i) {
    float along = 5.0f * (i + 1);
    // The distance along the path is turned into a point: sample 5 is at 30 px, exactly the
    // corner, and sample 8 at 45 px is (30, 15).
    Vector2 want = along <= 30 ? Vector2{along, 0} : Vector2{30, along - 30};
    EXPECT_NEAR(host.moves[i].first.x, want.x, 0.01) << i;
    EXPECT_NEAR(host.moves[i].first.y, want.y, 0.01) << i;
    EXPECT_NEAR(host.moves[i].second, (i + 1) / 180.0, 1e-6) << i;  // spread over each frame's 1/60 s
  }
  EXPECT_EQ(host.events.back(), "4 up 30,30");

  std::string error;
  // Zero samples are refused while parsing, so no such drag reaches the player. In the next script
  // the column is that of the bad point inside the via list, not of the list itself.
  EXPECT_FALSE(ParseScript(R"([{"drag": {"from": [0, 0], "to": [1, 1], "samplesPerFrame": 0}}])", "t.json", error));
  EXPECT_EQ(error, "t.json:1:61: samplesPerFrame must be from 1 to 1000");
  EXPECT_FALSE(ParseScript(R"([{"drag": {"from": [0, 0], "to": [1, 1], "via": [[1]]}}])", "t.json", error));
  EXPECT_EQ(error, "t.json:1:50: via must be an object name or a position [x, y]");
}

TEST(ScriptPlayer, ExpectationsPassFailOrWaitWithin) {
  // Failures start with the place of the step in the script. Without a fraction a region with blue
  // pixels fails: row 0 has only 5 of 10 red. The rect at (3, 2) is clipped to columns 3 to 9 and
  // rows 2 to 3, which is 7 by 2 or 14 pixels, of which columns 3 and 4 give 4 red ones. The last
  // case passes because quit ends the script before an expectation that would fail.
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
      // A rect larger than the screen is clipped to it (and does not walk 10^14 pixels).
      {R"([{"expect": {"pixels": {"rect": [0, 0, 10000000, 10000000], "color": "#FF0000", "fraction": 0.5}}}])",
       ScriptPlayer::Status::Finished, ""},
      {R"([{"expect": {"pixels": {"rect": [3, 2, 10000000, 10000000], "color": "#FF0000"}}}])",
       ScriptPlayer::Status::Failed, "t.json:1:2: expected #FF0000 in the region, 4 of 14 pixels match"},
      {R"([{"expect": {"pixels": {"rect": [10, 0, 5, 5], "color": "#FF0000"}}}])", ScriptPlayer::Status::Failed,
       "t.json:1:2: the rect [10, 0, 5, 5] lies outside the 10x4 screen"},
      {R"([{"quit": true}, {"expect": {"scene": "Map"}}])", ScriptPlayer::Status::Finished, ""},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    ScriptPlayer p(Parse(c.script), host);
    EXPECT_EQ(Play(p, host), c.status) << c.script;
    // Finished scripts are checked as well: their failure text must stay empty.
    EXPECT_EQ(p.Failure(), c.failure) << c.script;
  }
}

TEST(ScriptPlayer, WithinKeepsCheckingUntilTheLogLineAppears) {
  RecordingHost host;
  ScriptPlayer p(Parse(R"([{"expect": {"log": "ready", "within": 1}}])"), host);
  // Twenty frames are a third of a second, well inside the allowed second, so each call must still
  // report Running instead of failing early.
  for (; host.frame < 20; ++host.frame, host.now += 1.0 / 60) ASSERT_EQ(p.Advance(), ScriptPlayer::Status::Running);
  host.logLines.push_back("[Game] ready");
  EXPECT_EQ(p.Advance(), ScriptPlayer::Status::Finished);
}

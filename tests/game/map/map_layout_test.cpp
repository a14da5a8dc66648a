// The map's layout on screens from 4:3 to 19.5:9 and a tall one: the alert
// bar fits, the view never shows past the map's edge (also after a
// resize), and an alert the map has centred on sits clear of the controls.
#include "tests/game/map/map_fixture.h"

#include <algorithm>

#include "game/shell/profile_manager.h"

namespace MapTesting {
namespace {

struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

class MapLayoutTest : public MapSceneTest {
 protected:
  Box ScreenBox(const std::string& name) {
    for (auto* rt : Engine::FindObjectsOfType<Engine::RectTransform>())
      if (rt->GetGameObject()->Name() == name) {
        auto c = rt->GetWorldCorners();
        return {c[0].x, c[0].y, c[2].x, c[2].y};
      }
    ADD_FAILURE() << "no " << name;
    return {};
  }
  Box AlertBox(MFN::Map::RescueAlert* alert) {
    auto* camera = Engine::FindObjectOfType<Engine::Camera>();
    const Engine::Vector3 p = alert->GetTransform()->Position();
    const Engine::Vector3 lo = camera->WorldToScreenPoint({p.x - 0.6f, p.y - 0.6f, p.z});
    const Engine::Vector3 hi = camera->WorldToScreenPoint({p.x + 0.6f, p.y + 0.6f, p.z});
    return {lo.x, lo.y, hi.x, hi.y};
  }
  // The part of the map the camera sees, in the map's own units (the map is 24 x 16, centred).
  void ExpectViewOnTheMap(const char* when) {
    auto* camera = Engine::FindObjectOfType<Engine::Camera>();
    const Engine::Vector3 c = camera->GetTransform()->Position() - manager->MapMover->_map->Position();
    const float halfH = camera->OrthographicSize();
    const float halfW = halfH * Engine::Screen::Width() / Engine::Screen::Height();
    EXPECT_LE(c.x + halfW, 12.001f) << when;
    EXPECT_GE(c.x - halfW, -12.001f) << when;
    EXPECT_LE(c.y + halfH, 8.001f) << when;
    EXPECT_GE(c.y - halfH, -8.001f) << when;
  }
};

TEST_F(MapLayoutTest, TheBarFitsTheViewStaysOnTheMapAndACentredAlertIsClearOfTheControls) {
  for (CH c : {CH::Colonel_Wemby, CH::Dusk, CH::Nib, CH::Quibble, CH::Rumble, CH::Tansy, CH::Zephyr})
    MFN::Profiles::ProfileManager::Instance()->SaveRescue(c);
  MFN::Profiles::ProfileManager::Instance()->GameCompleted();  // the trophy shows too
  PrepareInteractiveVisit();
  // Small screens of the shapes that matter (4:3, a tall window, 16:9, 19.5:9):
  // the layout scales with the screen, and small frames render quickly.
  const Engine::Vector2Int sizes[] = {{512, 384}, {300, 350}, {640, 360}, {780, 360}};
  for (auto size : sizes) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Engine::Screen::SetResolution(size.x, size.y);
    LoadMap();
    Frames(20);  // the arrows have come in
    const Box bar = ScreenBox("AlertBar");
    EXPECT_GE(bar.x0, 0.0f);
    EXPECT_LE(bar.x1, float(size.x));
    EXPECT_GE(bar.y0, -0.5f);
    const char* controls[] = {"ArrowLeft", "ArrowRight",   "ArrowUp",      "ArrowDown",
                              "AlertBar",  "HomeButton", "CompletedIcon"};
    // The map at its start: the completed icons on screen are all in sight
    // (one that reaches past the screen's edge is for scrolling to).
    const Box screen{0, 0, float(size.x), float(size.y)};
    for (auto* alert : manager->AllRescueAlerts()) {
      const Box icon = AlertBox(alert);
      if (icon.x0 < screen.x0 || icon.x1 > screen.x1 || icon.y0 < screen.y0 || icon.y1 > screen.y1) continue;
      for (const char* control : controls)
        EXPECT_FALSE(AlertBox(alert).Overlaps(ScreenBox(control)))
            << Globals::Name(alert->Character()) << " under " << control << " at the start, " << icon.x0 << "," << icon.y0;
    }
    for (auto* alert : manager->AllRescueAlerts()) {
      SCOPED_TRACE(Globals::Name(alert->Character()));
      manager->MapMover->MoveAutomaticallyToRescueLocation(alert->GetTransform()->Position(), true);
      Frames(1);
      ExpectViewOnTheMap("centred on an alert");
      const Box icon = AlertBox(alert);
      for (const char* control : controls)
        EXPECT_FALSE(icon.Overlaps(ScreenBox(control)))
            << control << ": icon " << icon.x0 << "," << icon.y0 << " - " << icon.x1 << "," << icon.y1;
    }
  }
  // A resize (a window made fullscreen) refits the bounds: the map's edge never shows.
  Engine::Screen::SetResolution(512, 384);
  LoadMap();
  manager->MapMover->MoveAutomaticallyToRescueLocation(Alert(CH::Quibble)->GetTransform()->Position(), true);
  Frames(2);
  Engine::Screen::SetResolution(780, 360);
  Frames(2);
  ExpectViewOnTheMap("after the resize");
  Engine::Screen::SetResolution(300, 350);
  Frames(2);
  ExpectViewOnTheMap("after a second resize");
}

}  // namespace
}  // namespace MapTesting

#pragma once
// The script host of a headless run: pointers go to engine input as the
// first touch, names are looked up among the active objects of the loaded
// scenes, and the screen is the renderer's screen image.
#include <mutex>
#include <string>
#include <vector>

#include "engine/app/script_player.h"

namespace Engine {
class GameObject;
}

namespace Engine::detail {

class EngineScriptHost : public ScriptHost {
 public:
  EngineScriptHost();
  ~EngineScriptHost() override;

  void PointerDown(Vector2 position, double time) override;
  void PointerMove(Vector2 position, double time) override;
  void PointerUp(Vector2 position, double time) override;
  std::optional<Vector2> ScreenPositionOf(const std::string& objectName) override;
  bool ObjectExists(const std::string& objectName) override;
  bool SceneActive(const std::string& sceneName) override;
  bool LogSeen(const std::string& text) override;
  bool Screenshot(const std::string& path, std::string& error) override;
  void Key(const std::string& key) override;
  std::optional<Color32> Pixel(int x, int y) override;
  Vector2Int ScreenSize() override;
  double Now() override;

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
  int m_sinkId = 0;
};

// The first active object of that name in the loaded scenes (depth first), or none.
GameObject* FindActiveObject(const std::string& name);
// Writes the screen image as a PNG file; false with the reason on failure.
bool WriteScreenshot(const std::string& path, std::string& error);

}  // namespace Engine::detail

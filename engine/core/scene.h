#pragma once
// Scenes: named builders registered once; loading a scene runs its builder in
// a fresh Scene, which owns its root objects. Objects marked to survive
// scene loads live in the persistent scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace Engine {

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  const std::string& Name() const { return m_name; }
  int Handle() const { return m_handle; }
  bool IsLoaded() const { return m_loaded; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int RootCount() const { return static_cast<int>(m_roots.size()); }

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class World;
  void AddRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> DetachRoot(GameObject* object);
  void DestroyAllRoots();

  std::string m_name;
  int m_handle;
  bool m_loaded = true;
  std::vector<std::unique_ptr<GameObject>> m_roots;
};

enum class LoadSceneMode { Single, Additive };

// The state of an asynchronous scene load. Progress reaches 0.9 once the
// scene is ready and stays there while activation is held back.
class AsyncOperation {
 public:
  float Progress() const { return m_progress; }
  bool IsDone() const { return m_done; }
  bool AllowSceneActivation() const { return m_allowActivation; }
  void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }
  const std::string& SceneName() const { return m_sceneName; }
  // Raised once, when the scene has been activated.
  Event<AsyncOperation&> Completed;

 private:
  friend class SceneManager;
  std::string m_sceneName;
  LoadSceneMode m_mode = LoadSceneMode::Single;
  float m_progress = 0;
  bool m_done = false;
  bool m_allowActivation = true;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  static void RegisterScene(const std::string& name, Builder builder);
  static bool HasScene(const std::string& name);
  // Forgets a builder (tests that register their own versions of a name).
  static void UnregisterScene(const std::string& name);
  static std::vector<std::string> RegisteredScenes();

  // Starts a load that finishes in a later frame's activation step. An
  // unknown name logs an error, returns none and keeps the current scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // Loads in this frame's activation step, without holding back.
  static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads, builds and activates right now. Only for start-up and tests:
  // never from a component of a scene that this would unload.
  static bool LoadSceneImmediate(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

  static Scene* GetActiveScene();
  static Scene* PersistentScene();
  static std::vector<Scene*> LoadedScenes();  // persistent scene last
  // Moves the root of `object` into the persistent scene.
  static void DontDestroyOnLoad(GameObject* object);
  // The scene that GameObject::Create puts new roots into.
  static Scene* SceneForNewObjects();

  // Raised after a scene has been built and activated.
  static Event<Scene&>& SceneLoaded();

  // Frame loop: activate pending loads that are ready and allowed.
  static void ProcessPendingLoads();
  // Unloads every scene and forgets pending loads (tests, shutdown).
  static void Reset();

 private:
  static void Activate(const std::string& name, LoadSceneMode mode);
};

}  // namespace Engine

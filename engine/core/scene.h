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

// Work a scene needs done before it is built, such as loading its art. The
// scene's preparer makes one when a load of the scene starts; the load
// waits for it (its progress is part of the load's), the builder may read
// it (SceneManager::BuildingPreload), and it goes once the scene is built.
class ScenePreload {
 public:
  virtual ~ScenePreload() = default;
  // 0 to 1, rising as the work gets done.
  virtual float Progress() const = 0;
  virtual bool IsDone() const = 0;
  // Finishes the work now, blocking: for loads that build in this frame.
  virtual void Finish() = 0;
};

// The state of an asynchronous scene load. Progress reaches 0.9 once the
// scene is ready (its preload done) and stays there while activation is
// held back; while the preload runs it rises with the preload's progress.
class AsyncOperation {
 public:
  float Progress() const;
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
  std::unique_ptr<ScenePreload> m_preload;  // none once the scene is built
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  // Makes the scene's preload when a load of it starts; may return none.
  using Preparer = std::function<std::unique_ptr<ScenePreload>()>;
  static void RegisterScene(const std::string& name, Builder builder, Preparer preparer = {});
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
  // The preload of the scene being built (its work done), or none.
  static ScenePreload* BuildingPreload();

  // Raised after a scene has been built and activated.
  static Event<Scene&>& SceneLoaded();

  // Frame loop: activate pending loads that are ready and allowed.
  static void ProcessPendingLoads();
  // Unloads every scene and forgets pending loads (tests, shutdown).
  static void Reset();

 private:
  static void Activate(const std::string& name, LoadSceneMode mode, ScenePreload* preload = nullptr);
};

}  // namespace Engine

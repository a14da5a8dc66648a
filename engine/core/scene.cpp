/*
 * Keeps the scene builders, the loaded scenes and the queue of pending loads in one shared state
 * object, and turns a scene name into a live scene. LoadSceneAsync and LoadScene only queue an
 * operation; ProcessPendingLoads later decides whether it is ready and hands it to Activate, which
 * unloads the old scenes in Single mode, runs the builder and raises the loaded event. While a
 * builder runs, SceneForNewObjects answers with the scene being built. A name must be registered
 * before a load of it is requested.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <map>

#include "engine/core/detail/world.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"SceneManager"};

namespace Engine {
namespace {

struct SceneState {
  std::map<std::string, SceneManager::Builder> builders;
  std::map<std::string, SceneManager::Preparer> preparers;
  std::vector<std::unique_ptr<Scene>> loaded;  // in load order
  std::unique_ptr<Scene> persistent;
  Scene* active = nullptr;
  Scene* building = nullptr;
  // Borrowed pointer: the operation or LoadSceneImmediate owns the preload and keeps it alive
  // until Activate returns.
  ScenePreload* buildingPreload = nullptr;
  struct Pending {
    std::shared_ptr<AsyncOperation> op;
    bool immediate;
  };
  std::vector<Pending> pending;
  Event<Scene&> sceneLoaded;
  int nextHandle = 1;
};

// Built on first use, so scenes can be registered from static initialisers in other files whatever
// their order.
SceneState& S() {
  static SceneState s;
  return s;
}

}  // namespace

Scene::Scene(std::string name) : m_name(std::move(name)), m_handle(S().nextHandle++) {}

Scene::~Scene() { DestroyAllRoots(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& r : m_roots) out.push_back(r.get());
  return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object) {
  object->m_scene = this;
  object->GetTransform()->m_parent = nullptr;
  m_roots.push_back(std::move(object));
}

// Returns null if the object is not a root of this scene; otherwise the caller becomes the owner
// and the object belongs to no scene until it is added again.
std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* object) {
  auto it = std::find_if(m_roots.begin(), m_roots.end(), [object](const auto& p) { return p.get() == object; });
  if (it == m_roots.end()) return nullptr;
  auto owned = std::move(*it);
  m_roots.erase(it);
  object->m_scene = nullptr;
  return owned;
}

void Scene::DestroyAllRoots() {
  // Each root is torn down with its lifecycle calls; handlers may add roots.
  for (int guard = 0; guard < 1000 && !m_roots.empty(); ++guard) {
    // The last root is looked up afresh on each pass, because handlers may change the list during
    // DestroyNow.
    GameObject* root = m_roots.back().get();
    World::Get().DestroyNow(root);
    if (!m_roots.empty() && m_roots.back().get() == root) m_roots.pop_back();  // destruction was deferred
  }
  // Roots still left after 1000 passes are freed here without DestroyNow, so handlers that keep
  // adding roots cannot loop forever.
  m_roots.clear();
  m_loaded = false;
}

float AsyncOperation::Progress() const {
  if (m_done || !m_preload) return m_progress;
  // The preload fills the first 0.9: half done, it gives 0.45. Before the first
  // ProcessPendingLoads m_progress is 0, so the result is 0 whatever the preload says.
  return std::min(m_progress, 0.9f * std::clamp(m_preload->Progress(), 0.0f, 1.0f));
}

void SceneManager::RegisterScene(const std::string& name, Builder builder, Preparer preparer) {
  S().builders[name] = std::move(builder);
  // Registering a name again without a preparer drops the earlier one, so it is not paired with
  // the new builder.
  if (preparer)
    S().preparers[name] = std::move(preparer);
  else
    S().preparers.erase(name);
}

bool SceneManager::HasScene(const std::string& name) { return S().builders.count(name) > 0; }

void SceneManager::UnregisterScene(const std::string& name) {
  S().builders.erase(name);
  S().preparers.erase(name);
}

namespace {
std::unique_ptr<ScenePreload> Prepare(const std::string& name) {
  auto it = S().preparers.find(name);
  return it == S().preparers.end() ? nullptr : it->second();
}
}  // namespace

std::vector<std::string> SceneManager::RegisteredScenes() {
  std::vector<std::string> out;
  for (auto& [name, b] : S().builders) out.push_back(name);
  return out;
}

void SceneManager::Activate(const std::string& name, LoadSceneMode mode, ScenePreload* preload) {
  auto& s = S();
  if (mode == LoadSceneMode::Single) {
    // The list is moved out first, so a scene that a teardown handler brings into being goes into
    // s.loaded and does not disturb the loop over the old ones.
    auto old = std::move(s.loaded);
    s.loaded.clear();
    s.active = nullptr;
    for (auto& scene : old) scene->DestroyAllRoots();
    old.clear();
  }
  auto scene = std::make_unique<Scene>(name);
  Scene* raw = scene.get();
  s.loaded.push_back(std::move(scene));
  if (mode == LoadSceneMode::Single || !s.active) s.active = raw;
  if (mode == LoadSceneMode::Single) Time::MarkLevelLoaded();
  // Saved and restored because a builder may itself load a scene immediately; the outer build then
  // carries on with its own scene and preload.
  Scene* previousBuilding = s.building;
  ScenePreload* previousPreload = s.buildingPreload;
  s.building = raw;
  s.buildingPreload = preload;
  World::Get().BeginBuild();
  s.builders[name](*raw);
  s.building = previousBuilding;
  s.buildingPreload = previousPreload;
  World::Get().EndBuild();
  s.sceneLoaded.Raise(*raw);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  MFN_ERR_FAIL_COND_V(!HasScene(name), nullptr, kLog,
                      "Scene '" + name + "' couldn't be loaded because it is not registered");
  auto op = std::make_shared<AsyncOperation>();
  op->m_sceneName = name;
  op->m_mode = mode;
  op->m_preload = Prepare(name);
  S().pending.push_back({op, false});
  return op;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto op = LoadSceneAsync(name, mode);
  if (!op) return false;
  // LoadSceneAsync has just appended its entry, so the last one is this load.
  S().pending.back().immediate = true;
  return true;
}

bool SceneManager::LoadSceneImmediate(const std::string& name, LoadSceneMode mode) {
  MFN_ERR_FAIL_COND_V(!HasScene(name), false, kLog,
                      "Scene '" + name + "' couldn't be loaded because it is not registered");
  std::unique_ptr<ScenePreload> preload = Prepare(name);
  if (preload) preload->Finish();
  Activate(name, mode, preload.get());
  return true;
}

void SceneManager::ProcessPendingLoads() {
  auto& s = S();
  // Works on a copy, since builders and handlers may queue loads or call Reset. The copy also
  // keeps the operations alive, and loads queued during the pass wait for the next call.
  auto pending = s.pending;
  for (auto& p : pending) {
    auto& op = *p.op;
    if (op.m_done) continue;
    if (op.m_progress < 0.9f && !p.immediate) {
      op.m_progress = 0.9f;  // "loaded": at least one frame before activation
      continue;
    }
    if (op.m_preload && !op.m_preload->IsDone()) {
      if (!p.immediate) continue;  // the scene builds once its preload is done
      op.m_preload->Finish();
    }
    if (!op.m_allowActivation) continue;
    // Leaves the queue before the build, so a nested call cannot activate it a second time. It is
    // matched by operation because positions may have shifted.
    std::erase_if(s.pending, [&](const auto& q) { return q.op == p.op; });
    Activate(op.m_sceneName, op.m_mode, op.m_preload.get());
    op.m_preload.reset();
    op.m_progress = 1.0f;
    op.m_done = true;
    op.Completed.Raise(op);
  }
}

Scene* SceneManager::GetActiveScene() { return S().active; }

Scene* SceneManager::PersistentScene() {
  auto& s = S();
  if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  return s.persistent.get();
}

std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> out;
  for (auto& sc : S().loaded) out.push_back(sc.get());
  if (S().persistent) out.push_back(S().persistent.get());
  return out;
}

// Moves the whole tree, since a scene owns only roots. Does nothing for null, for a root without a
// scene or for one that is already persistent.
void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->GetTransform()->Root()->GetGameObject();
  Scene* from = root->GetScene();
  Scene* to = PersistentScene();
  if (from == to || !from) return;
  auto owned = from->DetachRoot(root);
  if (owned) to->AddRoot(std::move(owned));
}

Scene* SceneManager::SceneForNewObjects() {
  auto& s = S();
  if (s.building) return s.building;
  // With nothing being built and no active scene, an empty one is made and becomes active, so the
  // result is never null.
  if (!s.active) {
    s.loaded.push_back(std::make_unique<Scene>("Untitled"));
    s.active = s.loaded.back().get();
  }
  return s.active;
}

ScenePreload* SceneManager::BuildingPreload() { return S().buildingPreload; }

Event<Scene&>& SceneManager::SceneLoaded() { return S().sceneLoaded; }

// Registered builders, preparers and SceneLoaded subscribers stay, and scene handles go on
// counting.
void SceneManager::Reset() {
  auto& s = S();
  for (auto& p : s.pending) p.op->m_preload.reset();  // an operation held elsewhere lets its work go now
  s.pending.clear();
  s.building = nullptr;
  // Handlers that run during the teardown may create objects, and with them
  // new scenes: repeat until nothing is left, so nothing outlives the reset.
  for (int round = 0; round < 16 && (!s.loaded.empty() || s.persistent); ++round) {
    auto old = std::move(s.loaded);
    s.loaded.clear();
    s.active = nullptr;
    for (auto& scene : old) scene->DestroyAllRoots();
    old.clear();
    if (auto persistent = std::move(s.persistent)) persistent->DestroyAllRoots();
  }
  s.loaded.clear();
  s.persistent.reset();
  s.active = nullptr;
}

}  // namespace Engine

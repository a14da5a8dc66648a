/*
 * Runs the lifecycle handlers, coroutines, delayed calls and destruction of components, holding
 * components by weak reference so that their game objects stay the owners. Activate and Deactivate
 * pair OnEnable with OnDisable through flags on the component, and an open build postpones
 * activation until EndBuild has sorted the queue. The frame phases that call out to handlers walk
 * a copy of their list, because a handler may create, stop or destroy things while the walk goes
 * on. Routines pass control through Resume, which runs one step, and Finish, which frees the
 * coroutine and wakes the routine waiting on it. Object teardown disables the whole tree, then
 * calls OnDestroy, then frees it.
 */
#include "engine/core/detail/world.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

// This file's log prefixes.
static constexpr Engine::LogTag kLogObject{"Object"};
static constexpr Engine::LogTag kLogRoutine{"Routine"};

namespace Engine {

// Never destroyed: a process that ends through exit() (a library giving up,
// a signal's default) runs static destructors in an order nobody chose, and
// components torn down after the world must still find it.
World& World::Get() {
  static World* world = new World();
  return *world;
}

// ---- lifecycle -------------------------------------------------------------

void World::Register(Component* c) {
  if (dynamic_cast<Transform*>(c)) return;  // transforms have no lifecycle
  // The entry is a weak reference. It empties when the component is freed, and RunStartsAndUpdates
  // sweeps the empty ones out.
  m_components.emplace_back(c);
}

void World::Activate(Component* c) {
  if (dynamic_cast<Transform*>(c)) return;
  // During a build the component is only queued, so its Awake does not run against a half-made
  // tree.
  if (m_buildDepth > 0) {
    m_pendingActivation.emplace_back(c);
    return;
  }
  // Watches the component across Awake, which may free it; touching c after that would read freed
  // memory.
  Ref<Component> ref(c);
  if (!c->m_awoken) {
    c->m_awoken = true;
    c->Awake();
    if (!ref) return;  // Awake destroyed it
  }
  // Checked after Awake, because Awake may have disabled the component or switched its object off.
  // The flag is set before OnEnable, so a nested Activate does not call it twice.
  if (c->m_enabled && !c->m_enableCalled && !c->m_destroying && c->IsActiveAndEnabled()) {
    c->m_enableCalled = true;
    c->OnEnable();
  }
}

// Clears the flag before the handler, so a second Deactivate, even one made from within OnDisable,
// does nothing.
void World::Deactivate(Component* c) {
  if (c->m_enableCalled) {
    c->m_enableCalled = false;
    c->OnDisable();
  }
}

// Gathers components in pre-order and turns back at an object that is switched off, since nothing
// below it can be active.
static void CollectActiveTree(GameObject* g, std::vector<Ref<Component>>& out) {
  if (!g->ActiveSelf()) return;
  for (auto& c : g->Components()) out.emplace_back(c.get());
  Transform* t = g->GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i) CollectActiveTree(t->GetChild(i)->GetGameObject(), out);
}

void World::ActivateTree(GameObject* root) {
  if (!root->ActiveInHierarchy()) return;
  std::vector<Ref<Component>> list;
  CollectActiveTree(root, list);
  // The list is complete before the first Awake runs. An earlier handler may have freed a later
  // component or switched its object off, so both are checked again here.
  for (auto& ref : list)
    if (Component* c = ref.Get(); c && c->GetGameObject()->ActiveInHierarchy()) Activate(c);
}

void World::DeactivateTree(GameObject* root) {
  // Called after the object's flag changed: visit what was active before.
  std::vector<Ref<Component>> list;
  std::function<void(GameObject*, bool)> collect = [&](GameObject* g, bool isRoot) {
    // The root's own flag is already off, so it is exempt from this test; otherwise nothing would
    // be collected. Branches below it that were off on their own were not active before and are
    // skipped.
    if (!isRoot && !g->ActiveSelf()) return;
    for (auto& c : g->Components()) list.emplace_back(c.get());
    Transform* t = g->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) collect(t->GetChild(i)->GetGameObject(), false);
  };
  collect(root, true);
  for (auto& ref : list) {
    if (Component* c = ref.Get()) {
      Deactivate(c);
      StopRoutines(c, nullptr);
    }
  }
}

// Builds nest: the depth counts open ones, and only the EndBuild that brings it back to zero wakes
// the queue.
void World::BeginBuild() { ++m_buildDepth; }

// Position of a component's object in its tree: root number, then sibling
// indices down to the object. Sorting by it gives hierarchy pre-order.
static std::vector<int> TreeKey(Component* c, std::vector<GameObject*>& roots) {
  std::vector<int> key;
  Transform* t = c->GetTransform();
  for (; t->Parent(); t = t->Parent()) key.push_back(t->SiblingIndex());
  // Roots get their number when first met in the queue, so separate trees wake in the order they
  // were queued.
  auto it = std::find(roots.begin(), roots.end(), t->GetGameObject());
  if (it == roots.end()) it = roots.insert(roots.end(), t->GetGameObject());
  key.push_back(static_cast<int>(it - roots.begin()));
  // Indices were collected from the object upwards. For the first child of the second child of
  // root 0 they are 0, 1, 0 and then reversed to {0, 1, 0}; its parent's key {0, 1} is a prefix of
  // that and so sorts first.
  std::reverse(key.begin(), key.end());
  return key;
}

void World::EndBuild() {
  if (--m_buildDepth > 0) return;
  // The queue is taken over before any Awake runs, so a build that a handler opens and closes
  // fills and wakes a queue of its own.
  auto pending = std::move(m_pendingActivation);
  m_pendingActivation.clear();
  // Parents wake before their children (creation order within one object), so
  // a component that switches part of its tree off in Awake, like a state
  // machine, does so before the components there wake up.
  std::vector<GameObject*> roots;
  std::vector<std::pair<std::vector<int>, Ref<Component>>> keyed;
  for (auto& ref : pending)
    if (Component* c = ref.Get()) keyed.emplace_back(TreeKey(c, roots), ref);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  pending.clear();
  for (auto& [key, ref] : keyed) pending.push_back(ref);
  for (auto& ref : pending)
    if (Component* c = ref.Get(); c && c->GetGameObject()->ActiveInHierarchy()) Activate(c);
}

// ---- frame phases ------------------------------------------------------------

void World::RunStartsAndUpdates() {
  std::erase_if(m_components, [](const Ref<Component>& r) { return !r; });
  // Components registered during this pass are not in the copy and get their Start on a later
  // call.
  auto snapshot = m_components;
  for (auto& ref : snapshot) {
    Component* c = ref.Get();
    if (c && c->m_awoken && !c->m_started && !c->m_destroying && c->IsActiveAndEnabled()) {
      c->m_started = true;
      c->Start();
    }
  }
  // A second loop, so the Start calls of this pass are over before the first Update. A component
  // started above gets its first Update in the same call.
  for (auto& ref : snapshot) {
    Component* c = ref.Get();
    if (c && c->m_started && !c->m_destroying && c->IsActiveAndEnabled()) c->Update();
  }
}

void World::RunLateUpdates() {
  auto snapshot = m_components;
  for (auto& ref : snapshot) {
    Component* c = ref.Get();
    if (c && c->m_started && !c->m_destroying && c->IsActiveAndEnabled()) c->LateUpdate();
  }
}

void World::ProcessDeferredDestroys() {
  // Destroying can queue more destruction (OnDestroy handlers): repeat until calm.
  for (int round = 0; round < 64 && (!m_destroyObjects.empty() || !m_destroyComponents.empty()); ++round) {
    // Lists are moved out before they are worked through, so requests made by handlers land in a
    // fresh list for the next round. Whatever is still queued after 64 rounds waits for the next
    // call.
    auto components = std::move(m_destroyComponents);
    m_destroyComponents.clear();
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyNow(c);
    auto objects = std::move(m_destroyObjects);
    m_destroyObjects.clear();
    for (auto& ref : objects)
      if (GameObject* g = ref.Get()) DestroyNow(g);
  }
}

// ---- destruction ---------------------------------------------------------------

void World::DestroyLater(GameObject* object) {
  if (object) m_destroyObjects.emplace_back(object);
}

void World::DestroyLater(Component* component) {
  if (component) m_destroyComponents.emplace_back(component);
}

static void MarkTree(GameObject* g, std::vector<GameObject*>& order) {
  order.push_back(g);
  Transform* t = g->GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i) MarkTree(t->GetChild(i)->GetGameObject(), order);
}

void World::DestroyNow(GameObject* object) {
  if (!object || object->m_destroying) return;
  if (m_teardownDepth > 0) {
    // Destroying from inside another object's OnDestroy could free objects
    // that are still being torn down; finish it at the end of the frame.
    DestroyLater(object);
    return;
  }
  // The depth stays raised until the tree has been freed, so object destruction requested anywhere
  // in between is queued.
  ++m_teardownDepth;
  TearDown(object, object->ActiveInHierarchy());
  --m_teardownDepth;
}

void World::TearDown(GameObject* object, bool wasActive) {
  std::vector<GameObject*> tree;
  MarkTree(object, tree);
  // Marks the whole tree before any handler runs, so a handler that destroys an object of this
  // tree finds it marked and returns at once.
  for (GameObject* g : tree) g->m_destroying = true;
  // Handlers may add or destroy components of the tree: walk a weak snapshot.
  std::vector<Ref<Component>> components;
  for (GameObject* g : tree)
    for (auto& c : g->Components()) components.emplace_back(c.get());
  // OnDisable goes to the whole tree before the first OnDestroy.
  if (wasActive)
    for (auto& ref : components)
      if (Component* c = ref.Get()) Deactivate(c);
  for (auto& ref : components) {
    Component* c = ref.Get();
    if (!c || c->m_destroying) continue;
    c->m_destroying = true;
    StopRoutines(c, nullptr);
    CancelInvoke(c, nullptr);
    if (c->m_awoken && !dynamic_cast<Transform*>(c)) c->OnDestroy();
  }
  // The owner (parent transform or scene) frees the tree.
  std::unique_ptr<GameObject> owned;
  if (Transform* parent = object->GetTransform()->Parent())
    owned = parent->DetachChild(object);
  else if (object->m_scene)
    owned = object->m_scene->DetachRoot(object);
  owned.reset();
}

void World::DestroyNow(Component* c) {
  if (!c || c->m_destroying) return;
  MFN_ERR_FAIL_COND(dynamic_cast<Transform*>(c), kLogObject,
                    "Destroying a Transform is not allowed; destroy its GameObject instead");
  GameObject* g = c->GetGameObject();
  // Set before the handlers run: a repeated destroy returns early, and StartRoutine refuses new
  // routines for this component.
  c->m_destroying = true;
  Deactivate(c);
  StopRoutines(c, nullptr);
  CancelInvoke(c, nullptr);
  if (c->m_awoken) c->OnDestroy();
  auto& list = g->m_components;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
  g->ForgetLookups();
}

// ---- routines ------------------------------------------------------------------

std::shared_ptr<detail::RoutineState> World::StartRoutine(Component* owner, std::string name, Routine routine) {
  if (!routine.Valid()) return nullptr;
  MFN_WARN_FAIL_COND_V(
      !owner || !owner->GetGameObject() || !owner->GetGameObject()->ActiveInHierarchy() || owner->m_destroying, nullptr,
      kLogRoutine,
      "Routine '" + name + "' couldn't be started because the game object '" +
          (owner && owner->GetGameObject() ? owner->GetGameObject()->Name() : std::string("none")) + "' is inactive");
  auto state = std::make_shared<detail::RoutineState>();
  state->handle = routine.Release();
  state->handle.promise().state = state.get();
  state->owner = owner;
  state->ownerKey = owner;
  state->name = std::move(name);
  state->id = ++m_nextRoutineId;
  // Listed before its first step, so that StopRoutines can find the routine if that step stops its
  // owner's routines.
  m_routines.push_back(state);
  Resume(state.get());
  return state;
}

void World::Resume(detail::RoutineState* s) {
  if (s->done) return;
  s->handle.promise().wait = {};
  // While this is set, StopRoutine marks the routine done but leaves its coroutine alone, since
  // destroying it would free the frame whose code is executing.
  s->running = true;
  s->handle.resume();
  s->running = false;
  // Either the body ran to its end or it was stopped during this step; Finish now frees the
  // coroutine in both cases.
  if (s->done || s->handle.done()) {
    Finish(s);
    return;
  }
  s->suspendFrame = Time::FrameCount();
}

void World::Finish(detail::RoutineState* s) {
  s->done = true;
  // A routine ended while awaiting another ends that one too, so it never
  // points back at this (soon freed) state.
  if (s->handle) {
    if (auto child = s->handle.promise().wait.child) {
      child->parent = nullptr;
      StopRoutine(child.get());
    }
  }
  if (s->handle && !s->running) {
    s->handle.destroy();
    s->handle = {};
  }
  // The waiting routine continues at once, inside this call, not on the next frame.
  if (detail::RoutineState* parent = s->parent) {
    s->parent = nullptr;
    if (!parent->done) Resume(parent);
  }
}

void World::StopRoutine(detail::RoutineState* s) {
  if (!s || s->done) return;
  // Read before the coroutine is destroyed, because the wait is stored in its promise and goes
  // with it.
  auto child = s->handle ? s->handle.promise().wait.child : nullptr;
  s->parent = nullptr;  // a stopped child does not resume the routine that stopped it
  s->done = true;
  if (child) {
    child->parent = nullptr;
    StopRoutine(child.get());
  }
  if (s->handle && !s->running) {
    s->handle.destroy();
    s->handle = {};
  }
}

void World::StopRoutines(Component* owner, const std::string* name) {
  // Destroying a coroutine runs the destructors of its locals, which may change the list.
  auto snapshot = m_routines;
  for (auto& s : snapshot)
    if (s->ownerKey == owner && !s->done && (!name || s->name == *name)) StopRoutine(s.get());
}

int World::RunningRoutineCount() const {
  int n = 0;
  // Finished routines can stay listed until ResumeRoutines sweeps them, so the list's size would
  // count too many.
  for (auto& s : m_routines) n += !s->done;
  return n;
}

void World::ResumeRoutines() {
  auto snapshot = m_routines;
  int frame = Time::FrameCount();
  for (auto& s : snapshot) {
    if (s->done) continue;
    if (!s->owner) {
      StopRoutine(s.get());
      continue;
    }
    // A routine suspended in frame 10 is passed over while the count is 10 and first examined at
    // 11, so even a wait of zero seconds lasts into a later frame.
    if (frame <= s->suspendFrame) continue;
    const auto& w = s->handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case detail::WaitKind::None:
      case detail::WaitKind::NextFrame: ready = true; break;
      case detail::WaitKind::Seconds: ready = Time::TimeAsDouble() >= w.until; break;
      case detail::WaitKind::Realtime: ready = Time::RealtimeSinceStartup() >= w.until; break;
      case detail::WaitKind::Condition: ready = !w.condition || w.condition(); break;
      // Neither becomes ready here: ResumeEndOfFrameRoutines handles the first, and Finish of the
      // awaited routine the second.
      case detail::WaitKind::EndOfFrame:
      case detail::WaitKind::Child: break;
    }
    if (ready && !s->done) Resume(s.get());
  }
  // A routine whose handle was stopped while it ran is freed here.
  for (auto& s : m_routines)
    if (s->done && s->handle && !s->running) {
      s->handle.destroy();
      s->handle = {};
    }
  std::erase_if(m_routines, [](const auto& s) { return s->done && !s->running; });
}

void World::ResumeEndOfFrameRoutines() {
  auto snapshot = m_routines;
  for (auto& s : snapshot) {
    if (s->done || !s->handle) continue;
    // There is no frame check, so a wait begun earlier in this frame can end in it. Each routine
    // is visited once, so one that loops on this wait takes one step per call.
    if (s->handle.promise().wait.kind != detail::WaitKind::EndOfFrame) continue;
    if (!s->owner) {
      StopRoutine(s.get());
      continue;
    }
    Resume(s.get());
  }
}

// ---- scheduled calls -------------------------------------------------------------

void World::Invoke(Component* owner, std::string name, float seconds, std::function<void()> call) {
  auto entry = std::make_shared<ScheduledCall>();
  entry->owner = owner;
  entry->ownerKey = owner;
  entry->name = std::move(name);
  // A negative delay counts as zero and is due at the next RunScheduledCalls.
  entry->due = Time::TimeAsDouble() + std::max(0.0f, seconds);
  entry->order = ++m_nextCallOrder;
  entry->call = std::move(call);
  m_calls.push_back(std::move(entry));
}

void World::CancelInvoke(Component* owner, const std::string* name) {
  // Entries are only marked, not erased, so a call already picked for the current run still sees
  // that it was cancelled.
  for (auto& c : m_calls)
    if (c->ownerKey == owner && (!name || c->name == *name)) c->cancelled = true;
}

bool World::IsInvoking(const Component* owner, const std::string& name) const {
  for (auto& c : m_calls)
    if (c->ownerKey == owner && c->name == name && !c->cancelled) return true;
  return false;
}

void World::RunScheduledCalls() {
  double now = Time::TimeAsDouble();
  // Picked before anything runs, so a call scheduled by another call, even with no delay, waits
  // for the next run.
  std::vector<std::shared_ptr<ScheduledCall>> due;
  for (auto& c : m_calls)
    if (!c->cancelled && c->due <= now) due.push_back(c);
  // Earlier due time first, then scheduling order: entries (due 1.5, order 7), (1.5, 4) and (1.0,
  // 9) run as 9, 4, 7.
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a->due != b->due ? a->due < b->due : a->order < b->order;
  });
  for (auto& c : due) {
    if (c->cancelled || !c->owner) continue;
    // Set before the call, so the callback can schedule the same name again and IsInvoking reports
    // only the new entry.
    c->cancelled = true;  // runs once
    c->call();
  }
  std::erase_if(m_calls, [](const auto& c) { return c->cancelled || !c->owner; });
}

void World::Reset() {
  // Stopping comes before clearing, because dropping a state does not destroy the coroutine it
  // holds. The id and order counters are not restarted.
  for (auto& s : m_routines) StopRoutine(s.get());
  m_routines.clear();
  m_calls.clear();
  m_components.clear();
  m_pendingActivation.clear();
  m_destroyObjects.clear();
  m_destroyComponents.clear();
  m_buildDepth = 0;
}

}  // namespace Engine

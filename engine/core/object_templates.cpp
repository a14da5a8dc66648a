#include "engine/core/object_templates.h"

#include <map>

#include "engine/core/detail/world.h"
#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"ObjectTemplates"};

namespace Engine {

static std::map<std::string, ObjectTemplates::Factory>& Factories() {
  static std::map<std::string, ObjectTemplates::Factory> f;
  return f;
}

void ObjectTemplates::Register(const std::string& name, Factory factory) { Factories()[name] = std::move(factory); }

bool ObjectTemplates::Has(const std::string& name) { return Factories().count(name) > 0; }

GameObject* ObjectTemplates::Instantiate(const std::string& name, Transform* parent) {
  auto it = Factories().find(name);
  MFN_ERR_FAIL_COND_V(it == Factories().end(), nullptr, kLog, "No object template named '" + name + "'");
  Ref<GameObject> root;
  {
    BuildScope scope;
    root = it->second(parent);
  }
  // The creation steps ran as the scope closed; one of them may have destroyed the root.
  return root.Get();
}

BuildScope::BuildScope() { World::Get().BeginBuild(); }
BuildScope::~BuildScope() { World::Get().EndBuild(); }

}  // namespace Engine

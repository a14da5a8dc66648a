#include "painting/brush/graph/node_registry.h"

namespace FernHall::Games::Painting::Tools {

const NodeSetting* NodeClassInfo::FindSetting(std::string_view name) const {
  for (auto& s : settings)
    if (s.name == name) return &s;
  return nullptr;
}

const NodeLink* NodeClassInfo::FindLink(std::string_view name) const {
  for (auto& l : links)
    if (l.name == name) return &l;
  return nullptr;
}

PaintingNodeRegistry& PaintingNodeRegistry::Instance() {
  static PaintingNodeRegistry registry;
  static const bool registered = (RegisterBuiltInPaintingNodes(registry), true);
  (void)registered;
  return registry;
}

void PaintingNodeRegistry::Add(NodeClassInfo info, std::type_index type) {
  m_byType.insert_or_assign(type, info.className);
  std::string name = info.className;
  m_classes.insert_or_assign(std::move(name), std::move(info));
}

const NodeClassInfo* PaintingNodeRegistry::Find(std::string_view className) const {
  auto it = m_classes.find(className);
  return it == m_classes.end() ? nullptr : &it->second;
}

const NodeClassInfo* PaintingNodeRegistry::FindFor(const IPaintingFilter& node) const {
  auto it = m_byType.find(std::type_index(typeid(node)));
  return it == m_byType.end() ? nullptr : Find(it->second);
}

std::vector<const NodeClassInfo*> PaintingNodeRegistry::All() const {
  std::vector<const NodeClassInfo*> out;
  for (auto& [name, info] : m_classes) out.push_back(&info);
  return out;
}

}  // namespace FernHall::Games::Painting::Tools

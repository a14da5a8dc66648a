/*
 * Stores node class descriptions and finds them by class name or by a node's C++ type. The type
 * map holds only a name, so a lookup by type goes through the name map as well. CheckBounds
 * applies the limits recorded by Describe to a live node and reports the first one broken.
 */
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

namespace {

std::string Number(double v) {
  std::string text = nlohmann::json(v).dump();
  return text;
}

}  // namespace

std::optional<std::string> NodeClassInfo::CheckBounds(const DataAssetNode& node) const {
  for (auto& s : settings) {
    if (!s.min && !s.max) continue;
    nlohmann::json value = s.read(node);
    // Bounds apply to numbers only; settings that read as records or other types are skipped.
    if (!value.is_number()) continue;
    double v = value.get<double>();
    if ((s.min && v < *s.min) || (s.max && v > *s.max))
      return "setting '" + s.name + "' is " + value.dump() + ", outside " + (s.min ? Number(*s.min) : "-inf") +
             " to " + (s.max ? Number(*s.max) : "inf");
  }
  for (auto& order : orders) {
    const NodeSetting* low = FindSetting(order.low);
    const NodeSetting* high = FindSetting(order.high);
    // An order that names an unknown setting is ignored rather than reported.
    if (!low || !high) continue;
    nlohmann::json a = low->read(node), b = high->read(node);
    if (a.is_number() && b.is_number() && a.get<double>() > b.get<double>())
      return "setting '" + order.low + "' (" + a.dump() + ") is above '" + order.high + "' (" + b.dump() + ")";
  }
  return std::nullopt;
}

PaintingNodeRegistry& PaintingNodeRegistry::Instance() {
  static PaintingNodeRegistry registry;
  // The static flag makes registration run once, on the first call, after registry has been
  // constructed.
  static const bool registered = (RegisterBuiltInPaintingNodes(registry), true);
  (void)registered;
  return registry;
}

void PaintingNodeRegistry::Add(NodeClassInfo info, std::type_index type) {
  m_byType.insert_or_assign(type, info.className);
  // The key is copied first because info, with className inside it, is moved into the map.
  std::string name = info.className;
  m_classes.insert_or_assign(std::move(name), std::move(info));
}

const NodeClassInfo* PaintingNodeRegistry::Find(std::string_view className) const {
  auto it = m_classes.find(className);
  return it == m_classes.end() ? nullptr : &it->second;
}

const NodeClassInfo* PaintingNodeRegistry::FindFor(const IPaintingFilter& node) const {
  // The match is on the exact dynamic type, so an unregistered subclass of a registered node gives
  // null.
  auto it = m_byType.find(std::type_index(typeid(node)));
  return it == m_byType.end() ? nullptr : Find(it->second);
}

std::vector<const NodeClassInfo*> PaintingNodeRegistry::All() const {
  std::vector<const NodeClassInfo*> out;
  for (auto& [name, info] : m_classes) out.push_back(&info);
  return out;
}

}  // namespace FernHall::Games::Painting::Tools

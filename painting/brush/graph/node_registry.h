#pragma once
// PaintingNodeRegistry: the one place that lists the brush graph's node
// classes: class name, node-menu path, settings (name, type, default) and
// one-way links, with a factory. The brush loader builds nodes from it and an
// editor or a tool can list them. Built-in nodes register on first use
// (graph/builtin_nodes.cpp); more may be added with Register.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "painting/brush/graph/node_attributes.h"
#include "painting/brush/graph/painting_filter.h"
#include "painting/brush/graph/setting_codec.h"

namespace FernHall::Games::Painting::Tools {

struct NodeSetting {
  std::string name;            // field name, as in brush files
  std::string type;            // "float", "bool", "Vector2", "enum:ChangeType", ...
  nlohmann::json defaultValue;  // the value a new node holds
  bool hiddenInInspector = false;  // editor-only data (the node's box), not a brush setting
  // Bounds a numeric setting must keep (both ends included); unset = any value.
  std::optional<double> min, max;
  std::function<nlohmann::json(const DataAssetNode&)> read;
  // False when the value has the wrong type; the node is left unchanged.
  std::function<bool(DataAssetNode&, const nlohmann::json&)> write;
  // Engine-object references (materials, textures) for the resolver hook.
  std::function<AssetReferenceBase*(DataAssetNode&)> reference;
};

struct NodeLink {
  std::string name;  // "NextFilter", "Yes", "No"
  NodeInspector::OneWayAttribute oneWay;
  std::function<Engine::Ref<IPaintingFilter>&(DataAssetNode&)> slot;
};

// Two numeric settings of one node where the first may not exceed the second
// (a range's lower and upper end).
struct NodeSettingOrder {
  std::string low, high;
};

struct NodeClassInfo {
  std::string className;
  NodeInspector::NodeMenuItemAttribute menuItem;
  std::vector<NodeSetting> settings;
  std::vector<NodeSettingOrder> orders;
  std::vector<NodeLink> links;
  std::function<std::shared_ptr<IPaintingFilter>()> create;

  const NodeSetting* FindSetting(std::string_view name) const;
  const NodeLink* FindLink(std::string_view name) const;
  // Why the node's numeric settings break their bounds or order; none if they keep them.
  std::optional<std::string> CheckBounds(const DataAssetNode& node) const;
};

template <class T>
class NodeSchema;

class PaintingNodeRegistry {
 public:
  static PaintingNodeRegistry& Instance();

  // Registers T under `className`: T::Describe(NodeSchema<T>&) lists its own
  // settings and links; the base classes' fields are added here.
  template <class T>
  void Register(const std::string& className, const std::string& menuPath);

  const NodeClassInfo* Find(std::string_view className) const;
  const NodeClassInfo* FindFor(const IPaintingFilter& node) const;
  // Every class, by class name.
  std::vector<const NodeClassInfo*> All() const;

 private:
  PaintingNodeRegistry() = default;
  void Add(NodeClassInfo info, std::type_index type);
  std::map<std::string, NodeClassInfo, std::less<>> m_classes;
  std::map<std::type_index, std::string> m_byType;
};

// Builder handed to T::Describe.
template <class T>
class NodeSchema {
 public:
  explicit NodeSchema(NodeClassInfo& info) : m_info(info) {}

  template <class V>
  NodeSchema& Setting(const char* name, V T::*member) {
    NodeSetting s;
    s.name = name;
    s.type = SettingCodec<V>::Type();
    s.read = [member](const DataAssetNode& n) {
      return SettingCodec<V>::Write(static_cast<const T&>(n).*member);
    };
    s.write = [member](DataAssetNode& n, const nlohmann::json& j) {
      return SettingCodec<V>::Read(j, static_cast<T&>(n).*member);
    };
    if constexpr (std::is_base_of_v<AssetReferenceBase, V>)
      s.reference = [member](DataAssetNode& n) -> AssetReferenceBase* { return &(static_cast<T&>(n).*member); };
    m_info.settings.push_back(std::move(s));
    return *this;
  }

  // Bounds for the setting added last.
  NodeSchema& Range(double min, double max) {
    m_info.settings.back().min = min;
    m_info.settings.back().max = max;
    return *this;
  }
  NodeSchema& AtLeast(double min) {
    m_info.settings.back().min = min;
    return *this;
  }
  // Setting `low` may not be above setting `high`.
  NodeSchema& NotAbove(const char* low, const char* high) {
    m_info.orders.push_back({low, high});
    return *this;
  }

  NodeSchema& Link(const char* name, Engine::Ref<IPaintingFilter> T::*member) {
    NodeLink l;
    l.name = name;
    l.slot = [member](DataAssetNode& n) -> Engine::Ref<IPaintingFilter>& { return static_cast<T&>(n).*member; };
    m_info.links.push_back(std::move(l));
    return *this;
  }

 private:
  NodeClassInfo& m_info;
};

template <class T>
void PaintingNodeRegistry::Register(const std::string& className, const std::string& menuPath) {
  NodeClassInfo info;
  info.className = className;
  info.menuItem.MenuPath = menuPath;
  info.create = [] { return std::make_shared<T>(); };
  NodeSchema<T> schema(info);
  schema.Setting("EditorWindowRect", static_cast<Engine::Rect T::*>(&DataAssetNode::EditorWindowRect));
  info.settings.back().hiddenInInspector = true;
  if constexpr (std::is_base_of_v<Filters::PaintingFilterWithNextNode, T>)
    schema.Link("NextFilter",
                static_cast<Engine::Ref<IPaintingFilter> T::*>(&Filters::PaintingFilterWithNextNode::NextFilter));
  T::Describe(schema);
  T prototype;
  for (auto& s : info.settings) s.defaultValue = s.read(prototype);
  Add(std::move(info), std::type_index(typeid(T)));
}

// Registers every node class of the brush engine; called once by Instance().
void RegisterBuiltInPaintingNodes(PaintingNodeRegistry& registry);

}  // namespace FernHall::Games::Painting::Tools

/*
 * Builds a brush from JSON text and turns a brush back into JSON, with the node registry supplying
 * the factories, settings and links of each node type. Loading goes in stages that depend on each
 * other: plain fields, then all nodes, then links by Id, then the start node and the cycle check,
 * and asset references last. A problem found at any stage before the references ends the load with
 * a null brush. Writing gives all nodes their Ids first and then emits settings and links from the
 * same registry tables.
 */
#include "painting/brush/loader/painting_brush_loader.h"

#include <map>
#include <optional>
#include <set>

#include "engine/core/files.h"
#include "engine/core/log_tag.h"
#include "painting/brush/graph/node_registry.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PaintingBrushLoader"};

namespace FernHall::Games::Painting::Tools {

using nlohmann::json;

namespace {

// The one resolver slot, for both setting and reading. As a function-local static it is
// constructed on first use, so it can be set even during static initialisation.
PaintingBrushLoader::ReferenceResolver& Resolver() {
  static PaintingBrushLoader::ReferenceResolver s_resolver;
  return s_resolver;
}

// Returns null so that a caller can log and leave in one `return Refuse(...)`.
std::shared_ptr<PaintingBrush> Refuse(const std::string& source, const std::string& problem) {
  kLog.Error(source + ": " + problem);
  return nullptr;
}

// A node together with what the later stages need. `data` points into the parsed document, so a
// BuiltNode must not be used after that document is gone.
struct BuiltNode {
  std::shared_ptr<IPaintingFilter> node;
  const NodeClassInfo* info;
  const json* data;
};

// Builds one node and its settings; links are resolved once all nodes exist.
std::optional<std::string> BuildNode(const json& data, std::size_t index, BuiltNode& out) {
  // Until the Id has been read, messages can name the node just by its place in the list, such as
  // Filters[2].
  std::string where = "Filters[" + std::to_string(index) + "]";
  if (!data.is_object()) return where + " is not an object";
  auto id = data.find("Id");
  if (id == data.end() || !id->is_string() || id->get<std::string>().empty())
    return where + " has no Id string";
  std::string name = id->get<std::string>();
  auto type = data.find("Type");
  if (type == data.end() || !type->is_string()) return "node '" + name + "' has no Type string";
  const NodeClassInfo* info = PaintingNodeRegistry::Instance().Find(type->get<std::string>());
  if (!info) return "unknown node type '" + type->get<std::string>() + "' (node '" + name + "')";

  // Settings that the JSON leaves out keep the values that create() gave the node.
  out = {info->create(), info, &data};
  out.node->SetName(name);
  for (auto& [key, value] : data.items()) {
    if (key == "Id" || key == "Type") continue;
    // Just the type of the value is checked here, because the target may come later in the list
    // and not exist yet. LoadText relies on this check when it reads the value as a string.
    if (const NodeLink* link = info->FindLink(key)) {
      if (!value.is_null() && !value.is_string())
        return "link '" + key + "' of node '" + name + "' must be a node Id or null";
      (void)link;
      continue;
    }
    const NodeSetting* setting = info->FindSetting(key);
    if (!setting) return "unknown setting '" + key + "' of node '" + name + "' (" + info->className + ")";
    if (!setting->write(*out.node, value))
      return "setting '" + key + "' of node '" + name + "' expects " + setting->type + ", got " + value.dump();
  }
  // Runs after all settings are written, so the check sees the node's final values whatever the
  // order of the keys. An empty result here means in bounds.
  if (auto outOfBounds = info->CheckBounds(*out.node)) return "node '" + name + "': " + *outOfBounds;
  return std::nullopt;
}

// A pass recurses along links, so a cycle anywhere would never end.
std::optional<std::string> FindCycle(const std::vector<BuiltNode>& nodes) {
  // Leads from a link's target back to its BuiltNode, whose `info` lists the links to follow.
  // Every non-empty link must point at a node in `nodes`, or the at() below throws.
  std::map<const IPaintingFilter*, const BuiltNode*> byNode;
  for (auto& b : nodes) byNode[b.node.get()] = &b;
  std::map<const IPaintingFilter*, int> state;  // 1 = on the current path, 2 = done
  // A std::function rather than a plain lambda, since the lambda has to call itself by name.
  std::function<std::optional<std::string>(const BuiltNode&)> visit = [&](const BuiltNode& b) -> std::optional<std::string> {
    state[b.node.get()] = 1;
    for (auto& link : b.info->links) {
      IPaintingFilter* target = link.slot(*b.node).Get();
      if (!target) continue;
      int s = state[target];
      // With A -> B -> A, both are in state 1 when B's link reaches A again, which is a cycle.
      // With A -> B -> D and A -> C -> D, D is already in state 2 when C reaches it, so sharing a
      // successor is allowed.
      if (s == 1) return "links form a cycle through node '" + target->Name() + "'";
      if (s == 0)
        if (auto found = visit(*byNode.at(target))) return found;
    }
    state[b.node.get()] = 2;
    return std::nullopt;
  };
  // Starts from every node not yet visited, so a cycle that the start filter can't reach is
  // refused as well.
  for (auto& b : nodes)
    if (state[b.node.get()] == 0)
      if (auto found = visit(b)) return found;
  return std::nullopt;
}

void ResolveReferences(PaintingBrush& brush) {
  auto& resolver = Resolver();
  if (!resolver) return;
  if (!brush.BrushTexture.address.empty()) resolver(brush.BrushTexture);
  for (auto& node : brush.Filters) {
    const NodeClassInfo* info = PaintingNodeRegistry::Instance().FindFor(*node);
    if (!info) continue;
    // Settings without a `reference` accessor are passed over; empty addresses never reach the
    // resolver.
    for (auto& s : info->settings)
      if (s.reference)
        if (AssetReferenceBase* ref = s.reference(*node); ref && !ref->address.empty()) resolver(*ref);
  }
}

}  // namespace

void PaintingBrushLoader::SetReferenceResolver(ReferenceResolver resolver) { Resolver() = std::move(resolver); }

std::shared_ptr<PaintingBrush> PaintingBrushLoader::LoadFile(const std::string& path) {
  auto text = Engine::Files::ReadText(path);
  if (!text) return Refuse(path, "cannot read the file");
  return LoadText(*text, path);
}

std::shared_ptr<PaintingBrush> PaintingBrushLoader::LoadText(std::string_view text, const std::string& source) {
  // Has to outlive `nodes`, whose entries point into it.
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    return Refuse(source, std::string("not valid JSON (") + e.what() + ")");
  }
  if (!doc.is_object()) return Refuse(source, "a brush must be a JSON object");

  auto brush = std::make_shared<PaintingBrush>();
  for (auto& [key, value] : doc.items()) {
    bool ok = true;
    // These two need the nodes and are handled below; other absent fields keep the new brush's
    // defaults.
    if (key == "Filters" || key == "StartFilter") continue;
    if (key == "MinSize")
      ok = SettingCodec<Engine::Vector2>::Read(value, brush->MinSize);
    else if (key == "BaseSize")
      ok = SettingCodec<Engine::Vector2>::Read(value, brush->BaseSize);
    else if (key == "BrushTexture")
      ok = SettingCodec<AssetReference<Engine::Texture2D>>::Read(value, brush->BrushTexture);
    else
      return Refuse(source, "unknown field '" + key + "'");
    if (!ok) return Refuse(source, "field '" + key + "' has the wrong type: " + value.dump());
  }

  auto filters = doc.find("Filters");
  if (filters == doc.end() || !filters->is_array()) return Refuse(source, "'Filters' must be a list of nodes");
  // Sized up front so that BuildNode can fill each slot in place. This vector owns the nodes until
  // the brush takes them over; `byId` holds plain pointers to the same objects.
  std::vector<BuiltNode> nodes(filters->size());
  std::map<std::string, IPaintingFilter*> byId;
  for (std::size_t i = 0; i < filters->size(); ++i) {
    if (auto problem = BuildNode((*filters)[i], i, nodes[i])) return Refuse(source, *problem);
    // emplace doesn't overwrite, so a false `second` means that the Id was already taken.
    if (!byId.emplace(nodes[i].node->Name(), nodes[i].node.get()).second)
      return Refuse(source, "two nodes have the Id '" + nodes[i].node->Name() + "'");
  }
  // A separate pass: now that every Id is known, a link may point forwards or backwards in the
  // list.
  for (auto& b : nodes) {
    for (auto& link : b.info->links) {
      auto it = b.data->find(link.name);
      if (it == b.data->end() || it->is_null()) continue;
      auto target = byId.find(it->get<std::string>());
      if (target == byId.end())
        return Refuse(source, "node '" + b.node->Name() + "' links " + link.name + " to missing node '" +
                                  it->get<std::string>() + "'");
      link.slot(*b.node) = target->second;
    }
  }

  auto start = doc.find("StartFilter");
  if (start == doc.end() || start->is_null()) return Refuse(source, "no start filter");
  if (!start->is_string()) return Refuse(source, "'StartFilter' must be a node Id");
  auto startNode = byId.find(start->get<std::string>());
  if (startNode == byId.end())
    return Refuse(source, "start filter '" + start->get<std::string>() + "' is not a node of the brush");
  // Has to come after the links are set, since it walks the slots and not the JSON.
  if (auto cycle = FindCycle(nodes)) return Refuse(source, *cycle);

  brush->SetName(source);
  for (auto& b : nodes) brush->Filters.push_back(b.node);
  brush->StartFilter = startNode->second;
  // Left until nothing can refuse the brush any more, so a bad file doesn't cause its assets to be
  // resolved.
  ResolveReferences(*brush);
  return brush;
}

json PaintingBrushLoader::ToJson(const PaintingBrush& brush) {
  // Ids: the node's name when it has a unique one, else its position.
  std::map<const IPaintingFilter*, std::string> ids;
  std::set<std::string> used;
  for (std::size_t i = 0; i < brush.Filters.size(); ++i) {
    const IPaintingFilter* n = brush.Filters[i].get();
    std::string id = n->Name();
    if (id.empty() || used.count(id)) id = "node" + std::to_string(i);
    used.insert(id);
    ids[n] = id;
  }
  // Gives null for an empty link and also for a node that isn't in the brush's Filters.
  auto idOf = [&ids](const IPaintingFilter* n) -> json {
    auto it = n ? ids.find(n) : ids.end();
    return it == ids.end() ? json(nullptr) : json(it->second);
  };

  // Begun once all Ids are settled, because a node may link to one further down the list.
  json filters = json::array();
  for (auto& node : brush.Filters) {
    json j;
    j["Id"] = ids[node.get()];
    const NodeClassInfo* info = PaintingNodeRegistry::Instance().FindFor(*node);
    if (!info) {
      kLog.Error("node '" + ids[node.get()] + "' has a class that is not registered");
      continue;
    }
    j["Type"] = info->className;
    for (auto& s : info->settings) j[s.name] = s.read(*node);
    for (auto& l : info->links) j[l.name] = idOf(l.slot(*node).Get());
    filters.push_back(std::move(j));
  }
  return {{"Filters", std::move(filters)},
          {"StartFilter", idOf(brush.StartFilter.Get())},
          {"MinSize", SettingCodec<Engine::Vector2>::Write(brush.MinSize)},
          {"BaseSize", SettingCodec<Engine::Vector2>::Write(brush.BaseSize)},
          {"BrushTexture", SettingCodec<AssetReference<Engine::Texture2D>>::Write(brush.BrushTexture)}};
}

// nlohmann::json keeps object keys sorted, so the members come out in alphabetical order and not
// in the order they were added.
std::string PaintingBrushLoader::Write(const PaintingBrush& brush) { return ToJson(brush).dump(2) + "\n"; }

}  // namespace FernHall::Games::Painting::Tools

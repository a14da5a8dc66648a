#pragma once
// Editor metadata of the brush graph, as plain data: an editor or a tool
// reads it from the node registry (graph/node_registry.h) to list node
// classes under their menu paths and to draw their links.
#include <string>

namespace NodeInspector {

// Marks a list of nodes as a graph and names the field holding its start node.
struct GraphAttribute {
  std::string StartNode;
};

// Where the editor's add-node menu offers a node class ("category/name").
struct NodeMenuItemAttribute {
  std::string MenuPath;
};

// A directed link from this node's output to the referenced node's input.
struct OneWayAttribute {};

// A connection point; no class or field of the brush engine carries it.
struct JointAttribute {};

}  // namespace NodeInspector

namespace NodeInspector::Editor {

// The kinds of connection point the editor draws.
enum class JointType : int {
  Nan = 0,
  OneToOne_IN = 1,
  OneToMany_IN = 2,
  ManyToOne_IN = 3,
  OneToOne_OUT = 4,
  OneToMany_OUT = 5,
  ManyToOne_Out = 6,
  ManyToMany_IN = 7,
  ManyToMany_OUT = 8,
  OneWay_OUT = 9,
  OneWay_IN = 10,
};

}  // namespace NodeInspector::Editor

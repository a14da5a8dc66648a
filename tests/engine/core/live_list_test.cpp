/*
 * Checks a LiveList of components for insertion order, duplicates, removal and items that are
 * destroyed during a walk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/live_list.h"
#include "tests/support/test_support.h"

using namespace Engine;
using Marrowfen::Testing::EngineTest;

namespace {

struct Listed : Component {
  explicit Listed(std::string n) : name(std::move(n)) {}
  std::string name;
};

// A function-local static, so the same list serves the whole test program and is built on first
// use.
LiveList<Listed>& List() {
  static LiveList<Listed> list("Test.Listed");
  return list;
}

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (Listed* l : List().Items()) out.push_back(l->name);
  return out;
}

using LiveListTest = EngineTest;

// Order, de-duplication and destroyed items reading as gone, and a walk
// whose callback destroys an item not yet visited.
TEST_F(LiveListTest, KeepsOrderForgetsDestroyedItemsAndWalksASnapshot) {
  auto* a = GameObject::Create("a")->AddComponent<Listed>("a");
  auto* b = GameObject::Create("b")->AddComponent<Listed>("b");
  auto* c = GameObject::Create("c")->AddComponent<Listed>("c");
  List().Add(a);
  List().Add(b);
  List().Add(c);
  // Adding a again neither duplicates it nor moves it: a stays first.
  List().Add(a);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
  List().MoveToBack(a);
  EXPECT_EQ(List().Last(), a);

  std::vector<std::string> visited;
  // After MoveToBack the order is b, c, a. The callback for b destroys c, so the walk must skip it
  // and still reach a.
  List().ForEach([&](Listed& l) {
    visited.push_back(l.name);
    if (l.name == "b") DestroyImmediate(c->GetGameObject());
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"b", "a"})) << "c was destroyed before its turn";
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a"}));
  List().Remove(b);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a"}));
}

}  // namespace

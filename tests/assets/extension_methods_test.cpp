/*
 * Checks that ForEach hands over elements in order, and that a null container or an empty action
 * ends in a logged error without a call.
 */
#include "assets/extension_methods.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>
using Corvane::ExtensionMethods;

TEST(ExtensionMethodsTest, ForEachVisitsInOrderAndRefusesMissingArguments) {
  std::list<std::string> words = {"one", "two", "three"};
  std::string joined;
  ExtensionMethods::ForEach(&words, [&](const std::string& w) { joined += w + ","; });
  EXPECT_EQ(joined, "one,two,three,");

  Engine::LogCapture log;
  std::vector<int>* none = nullptr;
  int calls = 0;
  ExtensionMethods::ForEach(none, [&](int) { ++calls; });
  std::vector<int> numbers = {1, 2};
  // A default-constructed std::function has no target and throws std::bad_function_call when
  // called, so ForEach has to test it before the first element.
  std::function<void(int)> empty;
  ExtensionMethods::ForEach(&numbers, empty);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[ExtensionMethods] ForEach: null reference: source"), 1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[ExtensionMethods] ForEach: null reference: action"), 1);
}

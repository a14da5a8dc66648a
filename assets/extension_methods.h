#pragma once
// Corvane::ExtensionMethods::ForEach: calls an action on each element of a
// sequence, in order. A missing sequence or action (a null pointer or an
// empty std::function) is logged as a null-reference error and nothing more
// happens.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/log_tag.h"

namespace Corvane {

class ExtensionMethods {
 public:
  template <class Sequence, class Action>
  static void ForEach(Sequence* source, const Action& action) {
    if (!source) return NullReference("source");
    if constexpr (Nullable<Action>::value)
      if (!action) return NullReference("action");
    for (auto&& item : *source) action(item);
  }

 private:
  static constexpr Engine::LogTag kExtensionMethodsLog{"ExtensionMethods"};
  template <class T>
  struct Nullable : std::is_pointer<T> {};
  template <class F>
  struct Nullable<std::function<F>> : std::true_type {};

  static void NullReference(std::string_view argument) {
    kExtensionMethodsLog.Error("ForEach: null reference: " + std::string(argument));
  }
};

}  // namespace Corvane

#pragma once
// Compile-time names of enumeration members, read from the compiler's
// function signature of a template instantiated with each value. Covers
// members whose values lie in [kEnumMin, kEnumMax].
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Fernhall::detail {

inline constexpr int kEnumMin = -128;
inline constexpr int kEnumMax = 255;

template <auto V>
constexpr std::string_view SignatureOf() {
  return __PRETTY_FUNCTION__;
}

// The member name of value V, or "" when V names no member. GCC and Clang
// spell it "... [with auto V = Ns::E::Member]" or "[V = Ns::E::Member]"; a
// value without a member appears as a cast, "(Ns::E)5".
template <auto V>
constexpr std::string_view MemberName() {
  std::string_view s = SignatureOf<V>();
  size_t start = s.find("V = ");
  if (start == std::string_view::npos) return {};
  start += 4;
  size_t end = s.find_first_of(";]", start);
  std::string_view full = s.substr(start, end - start);
  if (full.empty() || full.front() == '(' || (full.front() >= '0' && full.front() <= '9') || full.front() == '-')
    return {};
  size_t colon = full.rfind("::");
  return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

// Values the enumeration's underlying type cannot hold name nothing.
template <class E, int V>
constexpr std::string_view NameOfValue() {
  using U = std::underlying_type_t<E>;
  if constexpr (static_cast<long long>(static_cast<U>(V)) != V)
    return {};
  else
    return MemberName<static_cast<E>(V)>();
}

template <class E, size_t... I>
constexpr auto MakeNames(std::index_sequence<I...>) {
  return std::array<std::string_view, sizeof...(I)>{NameOfValue<E, kEnumMin + static_cast<int>(I)>()...};
}

// names[v - kEnumMin] is the name of value v ("" for none).
template <class E>
inline constexpr auto kEnumNames = MakeNames<E>(std::make_index_sequence<kEnumMax - kEnumMin + 1>{});

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

template <class E>
std::optional<E> EnumFromName(std::string_view name) {
  for (size_t i = 0; i < kEnumNames<E>.size(); ++i)
    if (!kEnumNames<E>[i].empty() && EqualsIgnoreCase(kEnumNames<E>[i], name))
      return static_cast<E>(kEnumMin + static_cast<int>(i));
  return std::nullopt;
}

template <class E>
std::string_view EnumName(int value) {
  if (value < kEnumMin || value > kEnumMax) return {};
  return kEnumNames<E>[static_cast<size_t>(value - kEnumMin)];
}

}  // namespace Fernhall::detail

/*
 * Turns a C++ type into its readable name through the ABI demangler.
 */
#pragma once
// Readable, namespace-qualified type names ("FernHall::Audio::AudioManager").
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace Engine {

inline std::string DemangledName(const std::type_info& info) {
  int status = 0;
  char* d = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : info.name();
  // The demangler allocates its result with malloc, so it is copied first and then freed; freeing
  // null is harmless.
  std::free(d);
  return out;
}

template <class T>
std::string TypeName() {
  return DemangledName(typeid(T));
}

}  // namespace Engine

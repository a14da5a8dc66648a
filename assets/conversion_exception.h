#pragma once
// ConversionException: an error of converting one asset representation into
// another; carries its message. Nothing raises it yet.
#include <stdexcept>
#include <string>

namespace Corvane::AssetManagement {

class ConversionException : public std::runtime_error {
 public:
  explicit ConversionException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Corvane::AssetManagement

#pragma once
// Shared by the fuzz targets: the log is kept off stderr (a fuzzer runs
// millions of inputs, most of them refused with a line), and the content
// folder of the checkout is where loaders that follow references look.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace Marrowfen::Fuzz {

inline void QuietLog() { Engine::Log::SetStderrEnabled(false); }

inline std::string ContentDir() { return MARROWFEN_FUZZ_SOURCE_DIR "/content"; }

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace Marrowfen::Fuzz

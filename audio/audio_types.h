#pragma once
// Shared audio types: the groups a sound plays in, the audio languages and
// the completion callback that several owners may add to.
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace FernHall::Audio {

enum class AudioGroup { MUSIC = 0, SFX = 1, VO = 2, NONE = 3 };
// "MUSIC", "SFX", "VO", "NONE".
const char* ToString(AudioGroup group);

// Audio languages by their two-letter codes: the language a config's clips
// speak (AudioConfig::local). A language beyond these plays by its code all
// the same and reads as NONE.
enum class AudioLocal { NONE = 0, EN = 1, CY = 2, ES = 3, FR = 4, DE = 5, CA = 6 };
// "cy" -> CY; NONE for a code without a member.
AudioLocal AudioLocalFromCode(std::string_view code);
// CY -> "cy"; "" for NONE.
const char* ToCode(AudioLocal local);

// A callback without arguments. Several combine into one (+=) and are then
// invoked in the order they were added; an empty delegate reads as none.
class AudioCompleteDelegate {
 public:
  AudioCompleteDelegate() = default;
  AudioCompleteDelegate(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&> &&
                                              !std::is_same_v<std::decay_t<F>, AudioCompleteDelegate>>>
  AudioCompleteDelegate(F&& f) {
    std::function<void()> fn(std::forward<F>(f));
    if (fn) m_calls.push_back(std::move(fn));
  }

  AudioCompleteDelegate& operator+=(const AudioCompleteDelegate& other) {
    m_calls.insert(m_calls.end(), other.m_calls.begin(), other.m_calls.end());
    return *this;
  }
  explicit operator bool() const { return !m_calls.empty(); }
  void Clear() { m_calls.clear(); }
  // Invokes a copy, so a callback may replace or clear this delegate.
  void operator()() const {
    auto calls = m_calls;
    for (auto& c : calls) c();
  }

 private:
  std::vector<std::function<void()>> m_calls;
};

// Raised by the audio manager after every switch toggle.
using AudioVolumeChangeDelegate = AudioCompleteDelegate;

}  // namespace FernHall::Audio

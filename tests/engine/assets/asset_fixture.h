#pragma once
// A loader over tests/fixtures/assets/catalog.json with a small test type
// "Number" (a file holding one integer; anything else is corrupt).
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/assets/assets.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {

struct Number {
  virtual ~Number() = default;
  int value = 0;
};

inline std::atomic<int> g_numberDecodes{0};

inline void RegisterNumberType() {
  Engine::AssetTypes::Register<Number>("Number", [](const Engine::AssetSource& src) {
    ++g_numberDecodes;
    std::string text(src.Text());
    size_t used = 0;
    int value = 0;
    try {
      value = std::stoi(text, &used);
    } catch (const std::exception&) {
      return Engine::Decoded<Number>::Fail("not a number");
    }
    if (used != text.size()) return Engine::Decoded<Number>::Fail("trailing characters");
    auto n = std::make_shared<Number>();
    n->value = value;
    return Engine::Decoded<Number>::Ok(n);
  });
}

class AssetTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterNumberType();
    g_numberDecodes = 0;
    ASSERT_TRUE(Engine::AssetLoader::LoadCatalog(SourcePath("tests/fixtures/assets/catalog.json")));
  }
  // Ticks frames (giving the workers time) until `done` holds; false after ~5 s.
  bool FramesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

}  // namespace Marrowfen::Testing

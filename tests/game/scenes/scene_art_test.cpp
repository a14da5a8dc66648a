// Scene art through the asset loader: a scene's art is loaded by catalog
// address, once per scene, shared and released with the scene; a failure is
// one warning and a white stand-in; a scene with an art preload builds once
// its art is in, and the loading display's progress follows those loads.
#include "game/scenes/detail/scene_art.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/assets/asset_loader.h"
#include "engine/assets/detail/worker_pool.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/render/texture2d.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "loading/loading.h"
#include "tests/support/test_support.h"

namespace Marrowfen::Testing {
namespace {

using Engine::AssetLoader;
using Engine::Texture2D;
using MFN::Scenes::ArtPreload;
using MFN::Scenes::SceneArt;

class SceneArtTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(AssetLoader::LoadCatalog(SourcePath("tests/fixtures/assets/catalog.json")));
  }
  static SceneArt* Art(float pixelsPerUnit = 100) {
    return Engine::GameObject::Create("Root")->AddComponent<SceneArt>("[TestScene]", pixelsPerUnit);
  }
};

TEST_F(SceneArtTest, ArtComesFromTheLoaderOncePerSceneAndIsReleasedWithIt) {
  Engine::LogCapture log;
  auto held = AssetLoader::LoadAssetAsync<Texture2D>("Images/Quad");
  ASSERT_TRUE(AssetLoader::WaitForCompletion(held));
  SceneArt* art = Art(1);
  Engine::Sprite* quad = art->Get("Images/Quad");
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(art->Get("Images/Quad"), quad);
  EXPECT_EQ(quad->GetTexture(), held.Result().get()) << "the loader's texture, shared with its other holders";
  const Texture2D* texture = quad->GetTexture();
  EXPECT_GT(texture->Width(), 1);
  EXPECT_EQ(quad->Pivot().x, texture->Width() / 2.0f);
  EXPECT_EQ(quad->GetRect().width, float(texture->Width()));
  EXPECT_EQ(quad->PixelsPerUnit(), 1);
  EXPECT_EQ(texture->GetWrapMode(), Engine::TextureWrapMode::Clamp) << "drawn scaled, art must not wrap at its edges";
  EXPECT_EQ(art->LateLoads(), std::vector<std::string>{"Images/Quad"}) << "no preload: loaded when asked";
  EXPECT_EQ(log.Entries().size(), 0u);

  AssetLoader::Release(held);
  EXPECT_EQ(AssetLoader::LiveAssetCount(), 1) << "the scene still holds it";
  Engine::GameObject::DestroyImmediate(art->GetGameObject());
  EXPECT_EQ(AssetLoader::LiveAssetCount(), 0);
}

TEST_F(SceneArtTest, AnAddressTheCatalogLacksOrABadFileIsOneWarningAndAWhitePicture) {
  const struct {
    const char* address;
    const char* reason;  // the warning says this after "cannot be read: "
  } cases[] = {
      {"Images/Nowhere", "Unknown key 'Images/Nowhere'"},
      {"Images/Gone", "Missing file 'images/gone.png' of 'Images/Gone'"},
      {"Images/Truncated", "Cannot decode 'images/truncated.png' of 'Images/Truncated': "},
      {"Texts/Hello", "Wrong type: 'Texts/Hello' is Text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    Engine::LogCapture log;
    SceneArt* art = Art();
    Engine::Sprite* standIn = art->Get(c.address);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(art->Get(c.address), standIn);
    Frames(2);  // nothing more is logged when the loader's own completion step comes
    const std::string line = std::string("[TestScene] Art '") + c.address + "' cannot be read: " + c.reason;
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Warning);
    EXPECT_EQ(log.Entries()[0].message.rfind(line, 0), 0u) << log.Entries()[0].message;
    const Texture2D* texture = standIn->GetTexture();
    ASSERT_EQ(texture->Width(), 1);
    EXPECT_EQ(texture->GetPixel32(0, 0), (Engine::Color32{255, 255, 255, 255}));
  }
}

// A scene change behind the loading display, with the loader's two workers
// held up so the art loads finish only when the test lets them.
class ScenePreloadTest : public SceneArtTest {
 protected:
  void SetUp() override {
    SceneArtTest::SetUp();
    Engine::Screen::SetResolution(160, 120);
    Fernhall::Loading::LoadingDisplayTemplate::Register();
    Engine::SceneManager::RegisterScene("Start", [](Engine::Scene&) { Engine::GameObject::Create("Content"); });
    Engine::SceneManager::LoadSceneImmediate("Start");
    Engine::GameObject* go = Engine::GameObject::CreateInactive("LoadingManager");
    m_manager = go->AddComponent<Fernhall::Loading::LoadingManager>();
    m_manager->SetTemplateDisplay(Fernhall::Loading::LoadingDisplayTemplate::kName);
    go->SetActive(true);
  }
  void HoldWorkers() {
    // The virtual clock's completion step waits for the workers: a real clock meanwhile.
    Engine::Time::SetClock(std::make_shared<Engine::RealClock>());
    m_held = true;
    std::shared_future<void> gate = m_gate.get_future().share();
    for (int i = 0; i < 2; ++i) Engine::detail::WorkerPool::Get().Submit([gate] { gate.wait(); });
  }
  void LetWorkersGo() {
    if (m_held) m_gate.set_value();
    m_held = false;
    Engine::detail::WorkerPool::Get().WaitIdle();
    Engine::Time::SetClock(std::make_shared<Engine::VirtualClock>(1.0 / 60.0));
  }
  void TearDown() override {
    LetWorkersGo();  // also after a failed check: the loader's reset waits for the workers
    SceneArtTest::TearDown();
  }

  Fernhall::Loading::LoadingManager* m_manager = nullptr;
  std::promise<void> m_gate;
  bool m_held = false;
};

TEST_F(ScenePreloadTest, ASceneBuildsOnceItsArtIsInAndTheLoadingDisplayFollowsTheLoads) {
  struct Built {
    bool built = false, preloadDone = false;
    std::vector<std::string> lateLoads;
    const Texture2D* quad = nullptr;
  } built;
  Engine::SceneManager::RegisterScene(
      "Art",
      [&built](Engine::Scene&) {
        built.built = true;
        built.preloadDone = Engine::SceneManager::BuildingPreload()->IsDone();
        SceneArt* art = Art();
        built.quad = art->Get("Images/Quad")->GetTexture();
        art->Get("Images/Strip");
        art->Get("Images/Truncated");  // a bad file does not hold the scene back
        built.lateLoads = art->LateLoads();
      },
      ArtPreload::For([] {
        return std::vector<std::string>{"Images/Quad", "Images/Strip", "Images/Truncated"};
      }));
  Engine::LogCapture log;  // the display's sound is not in this catalog
  // One of the three is loaded already, as art the current scene shares with the next one would be.
  auto held = AssetLoader::LoadAssetAsync<Texture2D>("Images/Quad");
  ASSERT_TRUE(AssetLoader::WaitForCompletion(held));

  HoldWorkers();
  auto op = Engine::SceneManager::LoadSceneAsync("Art");
  ASSERT_TRUE(op);
  m_manager->Show(op);
  std::vector<std::string> percents;
  std::vector<float> fills;
  auto* display = m_manager->Display();
  auto sample = [&] {
    percents.push_back(display->PercentLoadedText.Get()->GetText());
    fills.push_back(display->BarFillMask.Get()->FillAmount());
  };
  // Until the display lets the scene activate (show animation over, on the real clock), and a few frames more.
  for (int i = 0; i < 400 && !op->AllowSceneActivation(); ++i) {
    Frames(1);
    sample();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(op->AllowSceneActivation());
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    sample();
  }
  EXPECT_FALSE(built.built) << "the scene waits for its art";
  EXPECT_NEAR(op->Progress(), 0.3f, 1e-6) << "one load of three done, of the 0.9 a held-back load reaches";
  EXPECT_NEAR(fills.back(), 0.3f, 1e-6);
  EXPECT_NE(percents.back(), "0%");

  LetWorkersGo();
  for (int i = 0; i < 300 && Engine::SceneManager::GetActiveScene()->Name() != "Art"; ++i) {
    Frames(1);
    sample();
  }
  Frames(2);
  sample();
  ASSERT_TRUE(built.built);
  EXPECT_TRUE(built.preloadDone);
  EXPECT_TRUE(built.lateLoads.empty()) << "every picture came with the preload";
  EXPECT_EQ(built.quad, held.Result().get());
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end())) << "progress never goes back";
  EXPECT_EQ(fills.back(), 1.0f);
  EXPECT_EQ(percents.back(), "100%");
  EXPECT_NE(std::find(percents.begin(), percents.end(), "90%"), percents.end()) << "all in, not yet activated";
  EXPECT_EQ(log.CountContaining("[TestScene] Art 'Images/Truncated' cannot be read"), 1);
}

}  // namespace
}  // namespace Marrowfen::Testing

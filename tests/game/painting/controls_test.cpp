// The tool column, the palette, the region switch and the general button,
// tapped through the event system in the real scene; the bucket state's
// fills and the brush particles' tint.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "game/painting/detail/page_on_screen.h"
#include "game/painting/painting.h"
#include "painting/brush/fill/painting_fill_processor.h"
#include "tests/game/painting/painting_scene_fixture.h"

namespace Marrowfen::Testing {
namespace {

using namespace MFN::Painting;

// Taps the painting scene's controls as a child would and checks what arrives in the shared
// painting logic: state, tool, brush, colour and region setting. The fixture opens the scene,
// subscribes to the tool and colour events and lets the controls grow in, so the two lists hold
// just what a test's own taps caused. Further tests measure the layout from world corners at
// several screen sizes and follow bucket fills from the tap to the undo history. The general
// button and the palette layout are tested on small hand-built objects without the scene.
class PaintingControlsTest : public PaintingSceneTest {
 protected:
  void SetUp() override {
    PaintingSceneTest::SetUp();
    OpenScene();
    m_logic->EVENT_TOOL_SELECTED.Subscribe([this](PaintingToolType t) { m_tools.push_back(t); });
    m_logic->EVENT_COLOR_SELECTED.Subscribe([this](const PaintingPointColor& c) { m_colours.push_back(c.Color()); });
    Wait(2.5f);  // the controls have grown in
  }
  // The name has to belong to a tool button in the scene, since the result of the search is used
  // without a check.
  Engine::Object* BrushOf(const char* button) { return FindComponent<PaintingUIToolButton>(button)->brushConfig(); }

  std::vector<PaintingToolType> m_tools;
  std::vector<Engine::Color> m_colours;
};

TEST_F(PaintingControlsTest, ToolsSwitchStatesAndBrushes) {
  Tap("Tool-Bucket");
  EXPECT_EQ(CurrentState(), "Bucket");
  EXPECT_EQ(m_logic->lineConfig().brush.Get(), BrushOf("Tool-Bucket"));
  Tap("Tool-Crayon");
  EXPECT_EQ(CurrentState(), "Draw");
  EXPECT_EQ(m_logic->lineConfig().brush.Get(), BrushOf("Tool-Crayon"));
  Tap("Tool-Sticker");
  EXPECT_EQ(CurrentState(), "Stickers");
  EXPECT_EQ(m_logic->currentSelectedTool(), PaintingToolType::Sticker);
  // Crayon reports the type Brush: drawing tools share a type and differ by their brush, so the
  // type alone does not tell which one is chosen.
  EXPECT_EQ(m_tools, (std::vector{PaintingToolType::Bucket, PaintingToolType::Brush, PaintingToolType::Sticker}));
  EXPECT_TRUE(Find("Tool-Sticker")->GetComponent<PaintingUIToolButton>()->selected());
  EXPECT_FALSE(Find("Tool-Crayon")->GetComponent<PaintingUIToolButton>()->selected());
}

TEST_F(PaintingControlsTest, ReselectingTheBucketKeepsItsStateButTellsListeners) {
  Tap("Tool-Bucket");
  Engine::GameObject* bucket = m_logic->stateMachine()->CurrentState();
  int changes = 0;
  // Subscribed after the first tap, so the count covers the second one alone. The tool event still
  // comes both times, which makes two entries in the list.
  m_logic->stateMachine()->StateChanged.Subscribe([&](Engine::GameObject*) { ++changes; });
  Tap("Tool-Bucket");
  EXPECT_EQ(m_logic->stateMachine()->CurrentState(), bucket);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(m_tools.size(), 2u);
}

TEST_F(PaintingControlsTest, ColoursGoToTheLineAndTheirListeners) {
  Tap("Paint-#FF3234");
  // 0x32 is 50 and 0x34 is 52, so green is about 0.196 and blue about 0.204. One step of a colour
  // byte is 0.0039, so the tolerance of 0.001 tells neighbouring values apart.
  const Engine::Color red{1.0f, 0x32 / 255.0f, 0x34 / 255.0f, 1};
  ASSERT_EQ(m_colours.size(), 1u);
  EXPECT_NEAR(m_colours[0].g, red.g, 1e-3f);
  EXPECT_NEAR(m_logic->lineConfig().pointColor.Color().r, 1.0f, 1e-3f);
  EXPECT_NEAR(m_logic->lineConfig().pointColor.Color().b, red.b, 1e-3f);
  EXPECT_EQ(FindComponent<PaintingUIPaintController>("Palette")->selectedPaint(),
            FindComponent<PaintingUIPaintButton>("Paint-#FF3234"));
}

TEST_F(PaintingControlsTest, ToolsAreIgnoredWhileCapturingButTheBrushStillChanges) {
  Tap("Tool-Marker");
  m_logic->GoToCaptureState();
  ASSERT_EQ(CurrentState(), "Capture");
  Tap("Tool-Bucket");
  EXPECT_EQ(CurrentState(), "Capture");
  // The tap changes the brush in the line settings but neither state nor tool type, so after it
  // the brush is the bucket's while the type is still Brush.
  EXPECT_EQ(m_logic->currentSelectedTool(), PaintingToolType::Brush);
  EXPECT_EQ(m_logic->lineConfig().brush.Get(), BrushOf("Tool-Bucket"));
}

TEST_F(PaintingControlsTest, TheRegionSwitchFlipsRegionPainting) {
  EXPECT_TRUE(m_logic->lineConfig().paintRegions);
  EXPECT_TRUE(Find("Regions On")->ActiveSelf());
  Tap("Region Switch");
  EXPECT_FALSE(m_logic->lineConfig().paintRegions);
  EXPECT_FALSE(Find("Regions On")->ActiveSelf());
  EXPECT_TRUE(Find("Regions Off")->ActiveSelf());
  Tap("Region Switch");
  EXPECT_TRUE(m_logic->lineConfig().paintRegions);
}

TEST_F(PaintingControlsTest, EveryToolAndTheRegionSwitchHaveAVoiceThatExists) {
  auto spoken = [](const Engine::AssetKey& key) {
    // The key's form is tested first, and only a valid key is looked up; a well-formed key without
    // an asset behind it fails as well.
    return key.RuntimeKeyIsValid() && !Engine::AssetLoader::Locate(key.RuntimeKey()).empty();
  };
  auto tools = Engine::FindObjectsOfType<PaintingUIToolButton>(true);
  // Guards the loop below, which would pass without checking anything if no tools were found.
  ASSERT_GE(tools.size(), 5u);
  for (auto* tool : tools) EXPECT_TRUE(spoken(tool->m_voToolName)) << tool->GetGameObject()->Name();
  auto* regions = FindComponent<PaintingUIRegionToggleButton>("Region Switch");
  EXPECT_TRUE(spoken(regions->m_voDefault));
  EXPECT_TRUE(spoken(regions->m_voRegionsInActive));
  EXPECT_NE(regions->m_voDefault.RuntimeKey(), regions->m_voRegionsInActive.RuntimeKey());
}

TEST_F(PaintingControlsTest, TwelveColoursOfAtLeast80PixelsThatDoNotTouch) {
  auto buttons = Engine::FindObjectsOfType<PaintingUIPaintButton>(true);
  ASSERT_EQ(buttons.size(), 12u);
  std::vector<std::string> names;
  std::vector<Engine::Vector2> centres;
  // Comes to 4, so the 80 layout pixels asked for are 20 pixels on this small screen.
  const float scale = 768.0f / 192;  // the fixture's screen is a quarter of 1024 x 768
  for (auto* b : buttons) {
    names.push_back(b->GetGameObject()->Name());
    // Corner 0 is used as the lower left and corner 2 as the upper right; the same pair gives
    // sizes, centres and boxes in the tests below.
    const auto c = b->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    EXPECT_GE((c[2].x - c[0].x) * scale, 80 - 0.01f) << names.back();
    EXPECT_GE((c[2].y - c[0].y) * scale, 80 - 0.01f) << names.back();
    EXPECT_LE(c[0].y, c[2].y);
    EXPECT_GE(c[0].y, 0) << names.back() << " is on the screen";
    centres.push_back({(c[0].x + c[2].x) / 2 * scale, (c[0].y + c[2].y) / 2 * scale});
  }
  // Compares each of the 66 pairs once. Centres 84 apart leave a gap of 4 between discs 80 across.
  for (size_t i = 0; i < centres.size(); ++i)
    for (size_t j = i + 1; j < centres.size(); ++j)
      EXPECT_GE(Engine::Vector2::Distance(centres[i], centres[j]), 84 - 0.01f) << names[i] << " " << names[j];
  // Black, brown, a skin tone and grey are among them.
  for (const char* hex : {"Paint-#1F1F24", "Paint-#8B5A2B", "Paint-#EDB88B", "Paint-#8E959C"})
    EXPECT_NE(std::find(names.begin(), names.end(), hex), names.end()) << hex;
}

// On a 4:3 screen a wide page reaches almost to the tool column: undo, redo
// and the fresh page keep off it (and off the camera and the colours), so
// none covers the picture or a sticker placed near its edge.
TEST_F(PaintingControlsTest, PageEditsKeepClearOfTheWidePageTheCameraAndTheColours) {
  struct Box {
    Engine::Vector3 lo, hi;
    // Two boxes overlap when they do so on both axes. The comparison is strict, so boxes that
    // share just an edge count as clear of each other: one ending at x = 10 and one starting at 10
    // do not overlap.
    bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
  };
  auto box = [this](const std::string& name) {
    const auto c = Find(name)->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    return Box{c[0], c[2]};
  };
  std::vector<std::string> others = {"Capture Frame Wide", "Capture Button", "Tools", "Back"};
  // The colours are collected from the scene and not listed by name, so a changed palette is still
  // covered.
  for (auto* b : Engine::FindObjectsOfType<PaintingUIPaintButton>(true)) others.push_back(b->GetGameObject()->Name());
  for (const char* edit : {"Undo", "Redo", "Fresh Page"}) {
    const Box e = box(edit);
    EXPECT_GE(e.lo.y, 0) << edit << " is on the screen";
    for (const std::string& other : others) EXPECT_FALSE(e.Overlaps(box(other))) << edit << " covers " << other;
  }
}

// A tall window or a tablet held upright: the page and every control fit the
// screen, keep off the page and the page's title stays just above it.
TEST_F(PaintingControlsTest, OnScreensNarrowerThanTheLayoutEverythingFitsBesideThePage) {
  for (Engine::Vector2Int size : {Engine::Vector2Int{192, 256}, Engine::Vector2Int{150, 300}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Engine::Screen::SetResolution(size.x, size.y);
    // The layout follows the new resolution in the frames after it, so corners read at once could
    // belong to the old size.
    Frames(2);
    const auto page = MFN::Painting::detail::PageScreenRect(*m_logic);
    ASSERT_TRUE(page);
    // Half a pixel of play for rounding, used in both directions: a control may stick out of the
    // screen by that much or reach that far into the page.
    const float slack = 0.5f;
    EXPECT_GE(page->xMin(), -slack);
    EXPECT_LE(page->xMax(), size.x + slack);
    std::vector<std::string> controls = {"Tools", "Back",       "Capture Button", "Undo",
                                         "Redo",  "Fresh Page", "Region Switch"};
    for (auto* b : Engine::FindObjectsOfType<PaintingUIPaintButton>(true))
      controls.push_back(b->GetGameObject()->Name());
    for (const std::string& name : controls) {
      const auto c = Find(name)->GetComponent<Engine::RectTransform>()->GetWorldCorners();
      EXPECT_GE(c[0].x, -slack) << name;
      EXPECT_GE(c[0].y, -slack) << name;
      EXPECT_LE(c[2].x, size.x + slack) << name;
      EXPECT_LE(c[2].y, size.y + slack) << name;
      // The page is shrunk by the slack on each side before the test. With its right edge at 100,
      // a control starting at 99.6 is clear and one starting at 99.4 covers the page.
      const bool overlaps = c[0].x < page->xMax() - slack && page->xMin() + slack < c[2].x &&
                            c[0].y < page->yMax() - slack && page->yMin() + slack < c[2].y;
      EXPECT_FALSE(overlaps) << name << " covers the page";
    }
    const auto title = Find("Title")->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    EXPECT_GE(title[0].y, page->yMax() - slack);
    // A tenth of the height is 25.6 pixels on the first screen and 30 on the second.
    EXPECT_LE(title[0].y - page->yMax(), 0.1f * size.y) << "the title sits just above the page";
  }
}

TEST_F(PaintingControlsTest, BucketTapsStartFillsWithTheirOwnLineIds) {
  Tap("Tool-Bucket");
  auto* bucket = FindComponent<PaintingStateBucket>("Bucket");
  // Read before any tap, this is the id that the first fill will get.
  const int first = bucket->lineID();
  const Engine::Vector2 page = ScreenCentre("Capture Frame Square");
  // Each tap moves the id on by the number of input receivers and not by one. With 4 receivers the
  // three fills would get first, first + 4 and first + 8.
  const int k = int(m_logic->inputRecievers().size());
  for (int i = 0; i < 3; ++i) {
    TapAt(page);
    auto fills = Find("Bucket")->GetComponentsInChildren<FernHall::Games::Painting::PaintingFillProcessor>();
    ASSERT_FALSE(fills.empty());
    // The newest processor is the last in the list; older ones may still be there while their fill
    // grows.
    EXPECT_EQ(fills.back()->LineID(), first + i * k);
    EXPECT_EQ(fills.back()->GetGameObject()->Name(), "Fill Processor - " + std::to_string(first + i * k));
  }
  Wait(1);
  // Finished fills remove their processors, so none may be left after a second without taps.
  EXPECT_TRUE(Find("Bucket")->GetComponentsInChildren<FernHall::Games::Painting::PaintingFillProcessor>().empty());
}

// A second tap while the first fill still grows ends that fill at once, so
// each fill is a step of its own: one undo takes back the second only.
TEST_F(PaintingControlsTest, QuickFillsOfTwoRegionsAreUndoneOneAtATime) {
  Tap("Tool-Bucket");
  PickColour(3);
  const Engine::Vector2 page = ScreenCentre("Capture Frame Square");
  // Steps are counted from here, so the test does not depend on an empty history.
  const int steps = m_logic->history().StepCount();
  TapAt(page);
  // The page is 120 pixels high on this screen, so 50 below its centre is still 10 inside the
  // lower edge. There is no wait between the taps, because the second must meet a fill that is
  // still growing.
  TapAt(page + Engine::Vector2{0, -50});  // the sand along the bottom, while the walrus still fills
  Wait(1);
  EXPECT_EQ(m_logic->history().StepCount(), steps + 2);
  m_logic->UE_Undo();
  Frames(2);
  // After one undo the first fill is still applied. Had both fills gone into one step, the count
  // would be back at the starting value.
  EXPECT_EQ(m_logic->history().AppliedCount(), steps + 1);
  EXPECT_TRUE(m_logic->CanUndo());
}

TEST_F(PaintingControlsTest, ATapOnAControlStartsNoFill) {
  Tap("Tool-Bucket");
  Tap("Paint-#6AD37B");
  // Looked at right after the tap, before a wrongly started fill could finish and remove its own
  // processor.
  EXPECT_TRUE(Find("Bucket")->GetComponentsInChildren<FernHall::Games::Painting::PaintingFillProcessor>().empty());
}

TEST_F(PaintingControlsTest, SparklesFollowTheColourWhileTheirToolIsOn) {
  auto* sparkles = FindComponent<PaintingParticleController>("Brush Sparkles");
  Tap("Tool-Sparkle");
  EXPECT_TRUE(sparkles->enabled());
  Tap("Paint-#59AEDD");
  const Engine::Color blue = m_logic->lineConfig().pointColor.Color();
  // The start colour is a range: its upper end is the picked colour and its lower end the pale
  // tint of it.
  const auto& start = Find("Brush Sparkles")->GetComponent<Engine::ParticleSystem>()->Settings().startColor;
  EXPECT_NEAR(start.max.b, blue.b, 1e-4f);
  // Red is the weakest channel of this blue, so it is the one that rises most clearly when the
  // saturation falls.
  EXPECT_GT(start.min.r, blue.r);  // the pale tint
  Tap("Tool-Marker");
  EXPECT_FALSE(sparkles->enabled());
}

TEST(PaintingParticles, PaleTintLowersSaturationWithoutClamping) {
  // Hue 0, saturation 0.5, value 1: saturation -0.25 lifts green and blue above 1.
  const Engine::Color pale = PaintingParticleController::PaleTint({1, 0.5f, 0.5f, 1});
  EXPECT_NEAR(pale.r, 1, 1e-4f);
  // At hue 0 green and blue are value x (1 - saturation), here 1 x (1 + 0.25) = 1.25, while red
  // stays at the value. A saturation clamped to zero would give 1.
  EXPECT_NEAR(pale.g, 1.25f, 1e-4f);
  EXPECT_NEAR(pale.b, 1.25f, 1e-4f);
}

// Needs no painting scene: the tests build the few objects they use by hand.
class GeneralButtonTest : public EngineTest {};

TEST_F(GeneralButtonTest, DoubleTapsAreIgnoredForTwoSecondsAndPressShrinks) {
  auto* canvas = Engine::GameObject::Create("UI");
  canvas->AddComponent<Engine::Canvas>();
  canvas->AddComponent<Engine::GraphicRaycaster>();
  Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
  // Created inactive so that rectangle, image and button are all in place before SetActive brings
  // the object to life in one go.
  auto* go = Engine::GameObject::CreateInactive("Button", canvas->GetTransform());
  auto* rt = Engine::EnsureRectTransform(go);
  // Both anchors sit in the parent's lower left corner, so the position below is the very point
  // that the pointer presses later.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetAnchoredPosition({50, 50});
  rt->SetSizeDelta({80, 80});
  go->AddComponent<Engine::Image>();
  auto* button = go->AddComponent<GeneralUIButton>();
  go->SetActive(true);
  int clicks = 0;
  button->m_eventClick.Subscribe([&](GeneralUIButton*) { ++clicks; });
  // The button starts at scale zero and has to grow before it can be pressed.
  EXPECT_EQ(go->GetTransform()->LocalScale().x, 0);
  Frames(60);  // shown after 0.5 s, grown by 0.75 s

  Engine::Input::FeedPointerDown(0, {50, 50});
  Frames(10);
  // Holding the pointer down shrinks the button to 95 percent; the click is counted on release.
  EXPECT_NEAR(go->GetTransform()->LocalScale().x, 0.95f, 1e-3f);
  Engine::Input::FeedPointerUp(0, {50, 50});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  // Two more taps of 31 frames each, so both fall within about a second of the first click and
  // must be swallowed.
  for (int i = 0; i < 2; ++i) {
    Engine::Input::FeedPointerDown(0, {50, 50});
    Frames(1);
    Engine::Input::FeedPointerUp(0, {50, 50});
    Frames(30);
  }
  EXPECT_EQ(clicks, 1);
  // Brings the count to 132 frames after the first click, past the 120 that make two seconds. The
  // later swallowed tap came near frame 33; had it started the wait anew, the block would last
  // until about 153 and the next tap would fail. The two seconds therefore run from the click that
  // counted.
  Frames(70);  // past 2 s after the first click
  Engine::Input::FeedPointerDown(0, {50, 50});
  Frames(1);
  Engine::Input::FeedPointerUp(0, {50, 50});
  Frames(1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(GeneralButtonTest, DistributeMakesAZigZagColumn) {
  auto* go = Engine::GameObject::Create("Palette");
  auto* rt = Engine::EnsureRectTransform(go);
  rt->SetSizeDelta({300, 0});
  for (int i = 0; i < 3; ++i) {
    auto* child = Engine::EnsureRectTransform(Engine::GameObject::Create("C", go->GetTransform()));
    // The expected positions are centres, which holds only with the pivot in the middle.
    child->SetPivot({0.5f, 0.5f});
  }
  auto* layout = go->AddComponent<PaintingUIPaintLayoutGroup>();
  layout->m_spacing = 10;
  layout->Distribute();
  // Children are 120 wide in a column of 300, so the centres swing between 60 and 300 - 60 = 240.
  // Each row lies 120 + 10 = 130 lower: -60, -190, -320.
  const Engine::Vector2 expected[] = {{60, -60}, {240, -190}, {60, -320}};
  for (int i = 0; i < 3; ++i) {
    auto* child = go->GetTransform()->GetChild(i)->GetGameObject()->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(child->AnchoredPosition().x, expected[i].x) << i;
    EXPECT_EQ(child->AnchoredPosition().y, expected[i].y) << i;
    // The test gives the children no size, so the 120 has to come from Distribute.
    EXPECT_EQ(child->SizeDelta().x, 120);
  }
  // The parent's height is set too: 450, which is 70 more than the 380 where the third child's
  // lower edge lies.
  EXPECT_EQ(rt->SizeDelta().y, 450);
}

}  // namespace
}  // namespace Marrowfen::Testing

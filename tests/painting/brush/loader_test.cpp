// Brush files: good brushes load, run and write back unchanged; each bad
// file is refused with one line naming it and its fault.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "tests/painting/brush/brush_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;

// Each test hands JSON to the static PaintingBrushLoader, from a file or a string, then checks the
// brush it returns or the log it leaves. The test nodes are registered after the base set-up and
// before any load, since a type name the loader does not know makes it refuse the brush.
class BrushLoaderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTestNodes();
  }
  void TearDown() override {
    // The resolver is static state of the loader and outlives the test. One test installs a lambda
    // that captures a local vector by reference, so leaving it in place would let a later load
    // write to a dead object.
    PaintingBrushLoader::SetReferenceResolver(nullptr);
    EngineTest::TearDown();
  }
};

TEST_F(BrushLoaderTest, BadBrushesAreRefusedWithOneLine) {
  struct Case {
    const char* file;
    const char* fault;
  } cases[] = {
      {"unknown_node_type.json", "unknown node type 'PaintingFilterDoesNotExist' (node 'a')"},
      {"unknown_setting.json", "unknown setting 'ScaleMaximum' of node 'a' (PaintingFilterJitterScale)"},
      {"wrong_value_type.json", "setting 'ScaleMax' of node 'a' expects float, got \"big\""},
      {"setting_out_of_range.json", "node 'a': setting 'MaxBrightness' is 1.5, outside 0.0 to 1.0"},
      {"range_ends_reversed.json", "node 'a': setting 'ScaleMin' (0.9) is above 'ScaleMax' (0.5)"},
      {"wrong_enum_name.json", "setting 'PointStatus' of node 'a' expects enum:PaintingPointStatus"},
      {"link_to_missing_node.json", "node 'a' links NextFilter to missing node 'b'"},
      {"link_not_an_id.json", "link 'NextFilter' of node 'a' must be a node Id or null"},
      {"no_start_filter.json", "no start filter"},
      {"start_filter_missing.json", "start filter 'z' is not a node of the brush"},
      {"cycle.json", "links form a cycle through node 'a'"},
      {"self_link.json", "links form a cycle through node 'a'"},
      {"duplicate_id.json", "two nodes have the Id 'a'"},
      {"truncated.json", "not valid JSON"},
      {"empty.json", "not valid JSON"},
      {"unknown_field.json", "unknown field 'Size'"},
      {"wrong_base_size.json", "field 'BaseSize' has the wrong type: [100]"},
      {"node_without_id.json", "Filters[0] has no Id string"},
      {"filters_not_a_list.json", "'Filters' must be a list of nodes"},
      {"no_such_file.json", "cannot read the file"},
  };
  for (auto& k : cases) {
    // A fresh capture for each case keeps the count below to the lines of this one load.
    Engine::LogCapture log;
    std::string path = CheckoutPath(std::string("tests/fixtures/brushes/bad/") + k.file);
    EXPECT_EQ(PaintingBrushLoader::LoadFile(path), nullptr) << k.file;
    auto entries = log.Entries();
    // This has to be an ASSERT, because entries[0] is read next and an empty log would be indexed
    // out of bounds. It also ends the whole test, so the cases after a failing one do not run.
    ASSERT_EQ(entries.size(), 1u) << k.file;
    EXPECT_EQ(entries[0].level, Engine::LogLevel::Error);
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with the loader's tag and the full path. The fault itself may stand anywhere after that.
    EXPECT_EQ(entries[0].message.rfind("[PaintingBrushLoader] " + path + ": ", 0), 0u) << entries[0].message;
    EXPECT_NE(entries[0].message.find(k.fault), std::string::npos) << entries[0].message;
  }
}

TEST_F(BrushLoaderTest, ContentBrushesWriteBackToTheSameJson) {
  for (const char* file : {"marker.json", "crayon.json", "sparkle.json"}) {
    auto text = Engine::Files::ReadText(CheckoutPath(std::string("content/brushes/") + file));
    ASSERT_TRUE(text) << file;
    auto brush = LoadContentBrush(file);
    ASSERT_TRUE(brush) << file;
    std::string written = PaintingBrushLoader::Write(*brush);
    const std::string recorder = "\"PaintingFilterRecordPoints\"";
    // The loaded brush writes its render node under the recorder's type name, while the content
    // file says PaintingFilterRenderSwatchWithCB, so the name is swapped back before comparing.
    // Only the first occurrence is replaced, and a brush without one makes find return npos and
    // replace throw std::out_of_range.
    written.replace(written.find(recorder), recorder.size(), "\"PaintingFilterRenderSwatchWithCB\"");
    // Comparing parsed values ignores spacing and key order, but the order of array elements, such
    // as the nodes in Filters, still counts.
    EXPECT_EQ(nlohmann::json::parse(written), nlohmann::json::parse(*text)) << file;
  }
}

TEST_F(BrushLoaderTest, SettingsLinksAndBrushFieldsAreApplied) {
  // "toggle" links to "hue" and "hue" to "spacing", each listed later than the node that names it,
  // so links have to work whatever the order of the nodes.
  auto brush = LoadBrushText(R"({
    "Filters": [
      {"Id": "toggle", "Type": "PaintingFilterYesNo", "m_isYes": true, "Yes": "hue", "No": null},
      {"Id": "hue", "Type": "PaintingFilterBindColorToSetColor", "m_colour": {"_alpha": 0.5, "_r": 0, "_g": 0, "_b": 1},
       "NextFilter": "spacing"},
      {"Id": "spacing", "Type": "PaintingFilterIgnorePositionsCloseThanSpacing",
       "Spacing": {"PropertyType": "Adjustable", "Value": 4}}],
    "StartFilter": "toggle", "MinSize": [2, 3], "BaseSize": [50, 60], "BrushTexture": "textures/brush"})");
  ASSERT_TRUE(brush);
  EXPECT_EQ(brush->MinSize, Engine::Vector2(2, 3));
  EXPECT_EQ(brush->BaseSize, Engine::Vector2(50, 60));
  EXPECT_EQ(brush->BrushTexture.address, "textures/brush");
  auto* toggle = FindNode<Filters::MaterialFilter::PaintingFilterYesNo>(*brush, "toggle");
  auto* hue = FindNode<Filters::PropertyBinders::PaintingFilterBindColorToSetColor>(*brush, "hue");
  auto* spacing = FindNode<Filters::ChangePoint::PaintingFilterIgnorePositionsCloseThanSpacing>(*brush, "spacing");
  ASSERT_TRUE(toggle && hue && spacing);
  EXPECT_EQ(brush->StartFilter.Get(), toggle);
  EXPECT_TRUE(toggle->m_isYes);
  EXPECT_EQ(toggle->Yes.Get(), hue);
  // A JSON null is a valid link and reads as empty.
  EXPECT_FALSE(toggle->No);
  EXPECT_EQ(hue->NextFilter.Get(), spacing);
  EXPECT_EQ(spacing->Spacing.PropertyType, BrushPropertyType::Adjustable);
  EXPECT_EQ(spacing->Spacing.Value, 4);
  // A loaded colour has its HSV computed from the stored RGB.
  EXPECT_FLOAT_EQ(hue->m_colour.H(), 2 / 3.0f);
  // Stored blue has a largest channel of 1 and a smallest of 0, so its saturation is (1 - 0) / 1 =
  // 1. Its hue is 240 of 360 degrees, the 2/3 above.
  EXPECT_FLOAT_EQ(hue->m_colour.S(), 1);
  EXPECT_EQ(hue->m_colour.Alpha(), 0.5f);
  // Missing settings keep their defaults.
  EXPECT_EQ(static_cast<int>(hue->PointType), 3);
}

TEST_F(BrushLoaderTest, ReferencesGoThroughTheResolver) {
  std::vector<std::string> seen;
  // The lambda only records the kind and address and supplies no object, which is why the texture
  // still reads as null after the load.
  PaintingBrushLoader::SetReferenceResolver([&](AssetReferenceBase& ref) {
    seen.push_back(std::string(ref.Kind()) + ":" + ref.address);
  });
  auto brush = LoadBrushText(R"({"Filters": [{"Id": "a", "Type": "PaintingFilterRandomHue"}],
    "StartFilter": "a", "BrushTexture": "textures/crayon"})");
  ASSERT_TRUE(brush);
  // Comparing whole vectors also proves the resolver ran exactly once: the brush texture is the
  // only reference it was handed.
  EXPECT_EQ(seen, std::vector<std::string>{"Texture2D:textures/crayon"});
  EXPECT_EQ(brush->BrushTexture.Get(), nullptr) << "unresolved references read as none";
}

}  // namespace
}  // namespace Marrowfen::Testing

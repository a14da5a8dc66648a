// The filter graph: pass order, condition nodes and the node registry.
#include <gtest/gtest.h>

#include "tests/painting/brush/brush_test_support.h"

namespace Marrowfen::Testing {
namespace {

using namespace Tools;

// Logs its body and finalizer into a shared trace.
class TraceFilter : public Filters::PaintingFilterWithNextNode {
 public:
  // Keeps a pointer to the test's own vector, so several filters write to one trace in the order
  // they run. Passing false for r makes the body stop the pass at this node.
  TraceFilter(std::string n, std::vector<std::string>* t, bool r = true) : name(std::move(n)), trace(t), result(r) {}
  std::string name;
  std::vector<std::string>* trace;
  bool result;

 protected:
  bool FilterBody(PaintingBrushContext&) override {
    trace->push_back(name + ".body");
    return result;
  }
  void FilterFinalizer(PaintingBrushContext&) override { trace->push_back(name + ".final"); }
};

class FilterGraphTest : public EngineTest {
 protected:
  FakeCanvas canvas;
  PaintingLineConfig config;
  PaintingBrush brush;
  PaintingBrushContext context{&canvas, &config};
  std::vector<std::string> trace;

  void SetUp() override {
    EngineTest::SetUp();
    config.brush = &brush;
    context.ResetBrushContext(0);
  }
};

TEST_F(FilterGraphTest, BodiesRunInOrderAndFinalizersInReverseEvenAfterAStop) {
  // B returns false, so C leaves no trace at all. B and A still finalize, B first, as in nested
  // calls that unwind. A node that changes something in its body can therefore rely on its
  // finalizer to undo it, even when a later node stops the pass.
  TraceFilter a("A", &trace), b("B", &trace, false), c("C", &trace);
  a.NextFilter = &b;
  b.NextFilter = &c;
  brush.StartFilter = &a;
  context.AddPoint({0, 0}, false, 0);
  Engine::LogCapture log;
  context.ApplyFilters();
  EXPECT_EQ(trace, (std::vector<std::string>{"A.body", "B.body", "B.final", "A.final"}));
  EXPECT_TRUE(log.Entries().empty()) << "an unset or stopped NextFilter ends the pass quietly";
}

TEST_F(FilterGraphTest, EmptyContextWarnsOncePerNodeAndStillRunsBodies) {
  TraceFilter a("A", &trace), b("B", &trace);
  a.NextFilter = &b;
  Engine::LogCapture log;
  // Applied directly, since the brush has no StartFilter here and ApplyFilters would only warn
  // about that.
  a.Apply(context);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "No points in brush context"), 2);
  // Two bodies and two finalizers: an empty context brings a warning but does not stop the pass.
  EXPECT_EQ(trace.size(), 4u);
}

TEST_F(FilterGraphTest, ConditionNodesRunOnlyTheChosenBranch) {
  TraceFilter yes("Yes", &trace), no("No", &trace);
  Filters::MaterialFilter::PaintingFilterYesNo toggle;
  toggle.Yes = &yes;
  toggle.No = &no;
  Filters::MaterialFilter::PaintingFilterIsDefaultColorOpaque opaque;
  opaque.Yes = &yes;
  opaque.No = &no;
  context.AddPoint({0, 0}, false, 0);
  // Each row sets both the toggle and the background alpha, but a node reads only its own: m_isYes
  // for the toggle, alpha for the opaque test. An alpha of 0.999 already counts as not opaque.
  struct Case {
    IPaintingFilter* node;
    bool isYes;
    float alpha;
    const char* ran;
  } cases[] = {
      {&toggle, true, 1, "Yes.body"},       {&toggle, false, 1, "No.body"},
      {&opaque, false, 1, "Yes.body"},      {&opaque, false, 0.999f, "No.body"},
      {&opaque, false, 0, "No.body"},
  };
  for (auto& k : cases) {
    trace.clear();
    toggle.m_isYes = k.isYes;
    canvas.background.a = k.alpha;
    k.node->Apply(context);
    // One filter leaves exactly two entries, its body and its finalizer. A size of 2 thus also
    // shows that the other branch did not run.
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0], k.ran) << k.alpha;
  }
  // A branch that is not connected ends the pass without running anything, just like an unset
  // NextFilter.
  toggle.No = nullptr;
  toggle.m_isYes = false;
  trace.clear();
  toggle.Apply(context);
  EXPECT_TRUE(trace.empty());

  // The last-pass condition follows the line: No while it goes on, Yes on the pass of its last point.
  Filters::MaterialFilter::PaintingFilterIsLastPointInLine lastPass;
  lastPass.Yes = &yes;
  lastPass.No = &no;
  for (bool last : {false, true}) {
    trace.clear();
    // AddPoint updates IsLastPointInLine from its second argument, so the point has to be added
    // before the node is applied.
    context.AddPoint({1, 1}, last, 0.1f);
    lastPass.Apply(context);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0], last ? "Yes.body" : "No.body");
  }
}

TEST(PaintingNodeRegistryTest, ListsEveryNodeWithMenuPathSettingsAndLinks) {
  auto& registry = PaintingNodeRegistry::Instance();
  struct Case {
    const char* className;
    // The path has to be registered on its own and cannot be derived from the class name.
    // PaintingFilterYesNo, for instance, is listed as YesNoToggle.
    const char* menuPath;
    std::vector<std::string> links;
  } cases[] = {
      {"PaintingFilterYesNo", "Conditions/YesNoToggle", {"Yes", "No"}},
      {"PaintingFilterIsDefaultColorOpaque", "Conditions/IsDefaultColorOpaque", {"Yes", "No"}},
      {"PaintingFilterIsLastPointInLine", "Conditions/IsLastPointInLine", {"Yes", "No"}},
      {"PaintingFilterSplineInterpolator", "Interpolators/SplineInterpolator", {"NextFilter"}},
      {"PaintingFilterRandomClippingMaskOnBegining", "Randomizers/RandomClippingMaskOffsetOnBegining", {"NextFilter"}},
      {"PaintingFilterBindHueOffsetToVelocity", "PropertyBinders/BindHueOffsetToVelocity", {"NextFilter"}},
  };
  for (auto& k : cases) {
    const NodeClassInfo* info = registry.Find(k.className);
    ASSERT_NE(info, nullptr) << k.className;
    EXPECT_EQ(info->menuItem.MenuPath, k.menuPath);
    std::vector<std::string> links;
    for (auto& l : info->links) links.push_back(l.name);
    // Compares names and order, so swapping Yes and No in a node's registration would fail here.
    EXPECT_EQ(links, k.links);
    auto node = info->create();
    // Goes round in a circle: an object made by the entry's factory must lead back to the very
    // same entry, compared by address.
    EXPECT_EQ(registry.FindFor(*node), info);
  }
  // A lower bound, so new nodes can be added without touching this test, while losing
  // registrations below 32 is noticed.
  EXPECT_GE(registry.All().size(), 32u);
  for (auto* info : registry.All()) {
    auto slash = info->menuItem.MenuPath.find('/');
    EXPECT_NE(slash, std::string::npos) << info->className;
    // Fatal, because the next line dereferences the result.
    ASSERT_NE(info->FindSetting("EditorWindowRect"), nullptr);
    EXPECT_TRUE(info->FindSetting("EditorWindowRect")->hiddenInInspector);
  }
}

TEST(PaintingNodeRegistryTest, DefaultsComeFromTheNodeClasses) {
  auto& registry = PaintingNodeRegistry::Instance();
  struct Case {
    const char* className;
    const char* setting;
    const char* type;
    // Shows the stored form by kind: an enum by the name of its value, flags as a number, a struct
    // as an object of its fields. Numbers compare by value, so 50 also matches 50.0. But 0.1 is
    // compared as a double, and a float 0.1f merely widened to double would not be equal.
    nlohmann::json value;
  } cases[] = {
      {"PaintingFilterSetLastBasePointStatus", "PointStatus", "enum:PaintingPointStatus", "ReadyToApply"},
      {"PaintingFilterSetLastBasePointStatus", "PointState", "flags:PointState", 7},
      {"PaintingFilterMoveToRandomOffset", "Radius", "float", 50},
      {"PaintingFilterJitterScale", "ScaleMin", "float", 0.1},
      {"PaintingFilterBindScaleToVelocity", "Max", "VelocityScaleProp", {{"Scale", 0.1}, {"Velocity", 10000}}},
      {"PaintingFilterBindColorToSetColor", "m_colour", "PaintingPointColor", {{"_alpha", 1}, {"_r", 1}, {"_g", 1}, {"_b", 1}}},
      {"PaintingFilterLinearInterpolator", "Spacing", "PaintingSpacingProperty", {{"PropertyType", "Fixed"}, {"Value", 0}}},
      {"PaintingFilterBindColorToScale", "ChangeType", "enum:ChangeType", "Red"},
  };
  for (auto& k : cases) {
    const NodeSetting* s = registry.Find(k.className)->FindSetting(k.setting);
    ASSERT_NE(s, nullptr) << k.className << "." << k.setting;
    EXPECT_EQ(s->type, k.type);
    EXPECT_EQ(s->defaultValue, k.value) << k.className << "." << k.setting;
  }
}

}  // namespace
}  // namespace Marrowfen::Testing

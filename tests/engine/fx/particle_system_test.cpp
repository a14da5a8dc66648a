#include "engine/fx/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_support.h"

namespace {
using namespace Engine;

class ParticleSystemTest : public Marrowfen::Testing::EngineTest {
 protected:
  // A system that emits nothing by itself, at rest, living long.
  ParticleSystem* Make(const char* name = "Particles", bool playOnAwake = false) {
    GameObject* go = GameObject::CreateInactive(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ParticleSettings& s = ps->Settings();
    s.playOnAwake = playOnAwake;
    s.rateOverTime = 0;
    s.startSpeed = 0;
    s.startLifetime = 100;
    go->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, BurstsAndLifetimesFollowTheClock) {
  ParticleSystem* ps = Make();
  ParticleSettings& s = ps->Settings();
  s.startLifetime = 1;
  s.duration = 2;
  s.looping = false;
  s.bursts = {{0, 5}, {0.51f, 3, 2, 0.1f}};  // 5 at once; 3 at 0.51 s and 3 more at 0.61 s
  ps->Play();
  struct Step {
    int frame;
    int count;
  };
  // Frame n simulates [(n-1)/60, n/60): a burst lands in the frame whose span holds its time,
  // and a particle lives exactly 60 frames of 1/60 s.
  const Step steps[] = {{1, 5}, {30, 5}, {31, 8}, {36, 8}, {37, 11}, {60, 11}, {61, 6}, {91, 3}, {97, 0}};
  int frame = 0;
  for (const Step& st : steps) {
    Frames(st.frame - frame);
    frame = st.frame;
    EXPECT_EQ(ps->ParticleCount(), st.count) << "frame " << st.frame;
  }
  // Not looping: the cycle ended, and with no particles left the system is done.
  Frames(30);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, RateEmitsOverTimeUpToTheCap) {
  ParticleSystem* ps = Make();
  ps->Settings().rateOverTime = 30;
  ps->Play();
  Frames(60);
  EXPECT_EQ(ps->ParticleCount(), 30);
  ps->Settings().maxParticles = 40;
  Frames(60);
  EXPECT_EQ(ps->ParticleCount(), 40);
}

TEST_F(ParticleSystemTest, StartColourIsABlendOfTheTwoColoursAndSeeded) {
  // A pale tint may lie above 1 in some channels; it must stay so.
  const Color a(1.0f, 0.2f, 0.1f, 1), b(1.6f, 1.3f, 1.25f, 0.5f);
  auto colours = [&](uint32_t seed) {
    ParticleSystem* ps = Make();
    ps->SetRandomSeed(seed);
    ps->SetStartColor({a, b});
    ps->Emit(200);
    std::vector<Color> out;
    for (const Particle& p : ps->Particles()) out.push_back(p.startColor);
    return out;
  };
  std::vector<Color> first = colours(42);
  float lo = 1, hi = 0;
  for (const Color& c : first) {
    float t = (c.g - a.g) / (b.g - a.g);
    EXPECT_GE(t, 0);
    EXPECT_LE(t, 1);
    // Every channel sits at the same fraction between the two colours.
    EXPECT_NEAR(c.r, a.r + (b.r - a.r) * t, 1e-4f);
    EXPECT_NEAR(c.b, a.b + (b.b - a.b) * t, 1e-4f);
    EXPECT_NEAR(c.a, a.a + (b.a - a.a) * t, 1e-4f);
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  }
  EXPECT_LT(lo, 0.05f);
  EXPECT_GT(hi, 0.95f);
  EXPECT_EQ(colours(42), first);
  EXPECT_NE(colours(7), first);
}

TEST_F(ParticleSystemTest, GravityAndSimulationSpace) {
  ParticleSystem* world = Make("World");
  world->Settings().simulationSpace = ParticleSimulationSpace::World;
  world->Settings().gravityModifier = 1;
  ParticleSystem* local = Make("Local");
  local->Settings().simulationSpace = ParticleSimulationSpace::Local;
  world->Emit(1);
  local->Emit(1);
  world->GetTransform()->SetPosition({10, 0, 0});
  local->GetTransform()->SetPosition({10, 0, 0});
  Frames(60);
  Vector3 w = world->WorldPosition(world->Particles()[0]);
  Vector3 l = local->WorldPosition(local->Particles()[0]);
  EXPECT_NEAR(w.x, 0, 1e-4f);                                 // stayed where it was born
  EXPECT_NEAR(w.y, -0.5f * ParticleSystem::kGravity, 0.1f);   // fell for one second
  EXPECT_EQ(l, Vector3(10, 0, 0));                            // moves with its object, no gravity
}

TEST_F(ParticleSystemTest, ConeEmitsUpwardsAtStartSpeed) {
  ParticleSystem* ps = Make();
  ps->Settings().shape = ParticleShape::Cone;
  ps->Settings().angle = 10;
  ps->Settings().startSpeed = {2, 3};
  ps->GetTransform()->SetLocalEulerAngles({0, 0, 90});  // local up is world -x
  ps->Settings().simulationSpace = ParticleSimulationSpace::World;
  ps->Emit(50);
  for (const Particle& p : ps->Particles()) {
    float speed = p.velocity.Magnitude();
    EXPECT_GE(speed, 2 - 1e-4f);
    EXPECT_LE(speed, 3 + 1e-4f);
    EXPECT_LT(p.velocity.x / speed, -std::cos(10.5f * 3.14159f / 180));
  }
}

TEST_F(ParticleSystemTest, PlayStopPauseClearAndChildren) {
  ParticleSystem* parent = Make("Parent");
  GameObject* childGo = GameObject::Create("Child", parent->GetTransform());
  auto* child = childGo->AddComponent<ParticleSystem>();
  child->Settings().playOnAwake = false;
  for (ParticleSystem* ps : {parent, child}) {
    ps->Settings().rateOverTime = 60;
    ps->Settings().startLifetime = 100;
  }
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  Frames(10);
  EXPECT_EQ(parent->ParticleCount(), 10);
  EXPECT_EQ(child->ParticleCount(), 10);

  parent->Pause(false);
  Frames(10);
  EXPECT_EQ(parent->ParticleCount(), 10);
  EXPECT_EQ(child->ParticleCount(), 20);
  parent->Play(false);  // resumes
  Frames(10);
  EXPECT_EQ(parent->ParticleCount(), 20);

  parent->Stop();  // stops emitting; the particles live on
  EXPECT_FALSE(parent->IsPlaying());
  EXPECT_TRUE(parent->IsAlive());
  Frames(10);
  EXPECT_EQ(parent->ParticleCount(), 20);
  EXPECT_EQ(child->ParticleCount(), 30);
  parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(parent->ParticleCount() + child->ParticleCount(), 0);

  // Play on awake: activation plays, deactivation clears.
  parent->Settings().playOnAwake = true;
  parent->GetGameObject()->SetActive(false);
  parent->GetGameObject()->SetActive(true);
  EXPECT_TRUE(parent->IsPlaying());
  Frames(5);
  EXPECT_EQ(parent->ParticleCount(), 5);
  parent->GetGameObject()->SetActive(false);
  EXPECT_EQ(parent->ParticleCount(), 0);
  EXPECT_FALSE(parent->IsPlaying());
}

TEST_F(ParticleSystemTest, SizeAndColourOverLifetime) {
  ParticleSystem* ps = Make();
  ps->Settings().startLifetime = 1;
  ps->Settings().startSize = 2;
  ps->Settings().sizeAtEnd = 0;
  ps->Settings().colorAtEnd = Color(1, 1, 1, 0);
  ps->SetStartColor(Color(0.5f, 0.5f, 0.5f, 1));
  ps->Emit(1);
  Frames(30);
  const Particle& p = ps->Particles()[0];
  EXPECT_NEAR(ps->SizeOf(p), 1, 1e-3f);
  EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-3f);
  EXPECT_NEAR(ps->ColorOf(p).r, 0.5f, 1e-3f);
}

}  // namespace

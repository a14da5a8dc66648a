// Labels whose words follow the language, and words that shrink to fit
// their box.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/language.h"
#include "engine/core/log.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Marrowfen::Testing {
namespace {

using Engine::GameObject;
using Engine::Text;

class TextWordsTest : public UiTest {
 protected:
  Text* Label(Engine::Vector2 size, float fontSize) {
    GameObject* go = GameObject::Create("Label", canvas->GetTransform());
    EnsureRectTransform(go)->SetSizeDelta(size);
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(fontSize);
    return text;
  }
};

TEST_F(TextWordsTest, WordsFollowAChangeOfLanguageAtOnceAndFixedTextDoesNot) {
  Engine::Language::Init({LocaleDir()});
  Engine::Language::Set("en");
  Text* words = Label({400, 60}, 32);
  words->SetWords([] { return Engine::Tr("Music"); });
  Text* fixed = Label({400, 60}, 32);
  fixed->SetText(Engine::Tr("Music"));
  const int englishWidth = words->MainTexture()->Width();

  Engine::Language::Set("cy");
  EXPECT_EQ(words->GetText(), "Cerddoriaeth");
  EXPECT_GT(words->MainTexture()->Width(), englishWidth) << "the texture is drawn again with the new words";
  EXPECT_EQ(fixed->GetText(), "Music");

  // Setting fixed text drops the words' source.
  words->SetText("3");
  Engine::Language::Set("de");
  EXPECT_EQ(words->GetText(), "3");
}

TEST_F(TextWordsTest, FittedWordsShrinkIntoTheirBoxAndOthersKeepTheirSize) {
  struct Case {
    const char* words;
    Engine::Vector2 box;
    bool shrinks;
  };
  const Case cases[] = {
      {"Music", {300, 60}, false},                                                    // fits as it is
      {"Effeithiau sain", {120, 60}, true},                                           // wraps to two lines, too tall
      {"Nachrichtensprecherin", {300, 60}, true},                                     // one long word cannot wrap
      {"Alle geretteten Freunde müssen wieder gerettet werden.", {560, 110}, false},  // wraps within the box
  };
  for (const Case& c : cases) {
    Text* text = Label(c.box, 38);
    text->SetFit(true);
    text->SetText(c.words);
    const Engine::Vector2 drawn = text->DrawnSize();
    EXPECT_LE(drawn.x, c.box.x + 0.5f) << c.words;
    EXPECT_LE(drawn.y, c.box.y + 0.5f) << c.words;
    EXPECT_GT(drawn.x, 0) << c.words;
    EXPECT_EQ(text->DrawnFontSize() < 38, c.shrinks) << c.words;
  }
  // Without fitting the long word keeps its size: wrapping breaks it.
  Text* spills = Label({300, 60}, 38);
  spills->SetText("Nachrichtensprecherin");
  EXPECT_GT(spills->DrawnSize().x, 300);
  EXPECT_EQ(spills->DrawnFontSize(), 38);
}

TEST_F(TextWordsTest, WordsThatCannotFitEvenAtAThirdAreLoggedOnce) {
  Engine::LogCapture log;
  Text* text = Label({40, 20}, 38);
  text->GetGameObject()->SetName("Tiny");
  text->SetFit(true);
  text->SetText("Wassermelone");
  text->MainTexture();
  text->MainTexture();  // drawn from the cache: no second line
  EXPECT_EQ(log.CountContaining("[Text] 'Tiny' cannot fit \"Wassermelone\" in its 40 x 20 box"), 1);
}

// Labels that show the same words the same way (an outline made of copies
// of one label) share one rasterization whatever their colour; a label whose
// words, size or box differ draws its own, and a change of one label's words
// leaves the others' texture as it was.
TEST_F(TextWordsTest, LabelsShowingTheSameWordsTheSameWayShareOneTexture) {
  Text* digit = Label({230, 230}, 180);
  digit->SetText("3");
  Text* outline = Label({230, 230}, 180);
  outline->SetText("3");
  outline->SetColor(Engine::Color(0.1f, 0.1f, 0.2f, 1));
  Text* bigger = Label({230, 230}, 190);
  bigger->SetText("3");
  Text* narrower = Label({100, 230}, 180);
  narrower->SetText("3");
  ASSERT_NE(digit->MainTexture(), nullptr);
  EXPECT_EQ(outline->MainTexture(), digit->MainTexture());
  EXPECT_NE(bigger->MainTexture(), digit->MainTexture());
  EXPECT_NE(narrower->MainTexture(), digit->MainTexture());

  Engine::Texture2D* three = digit->MainTexture();
  const std::vector<Engine::Color32> pixels(three->PixelData(), three->PixelData() + three->Width() * three->Height());
  outline->SetText("2");
  EXPECT_NE(outline->MainTexture(), three);
  ASSERT_EQ(digit->MainTexture(), three);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), three->PixelData()));
}

}  // namespace
}  // namespace Marrowfen::Testing

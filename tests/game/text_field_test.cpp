#include "game/text_field.h"

#include <random>

#include "graphics/surface.h"
#include "graphics/text.h"
#include "tests/game/shell_fixture.h"

namespace {

struct Key {
  uint8_t Code;
  bool Extended = false;
};

void Press(const std::vector<Key>& keys) {
  for (const Key& k : keys)
    k.Extended ? scripted::PressExtended(k.Code) : scripted::PressKey(k.Code);
}

class TextFieldTest : public ShellTest {
 protected:
  TextFieldTest() {
    InitGraphics();
    InitText();
    SetVideoMode(GraphicsMode);
    std::mt19937 random(3);
    for (int i = 0; i < PlaneSize; ++i) VisibleScreen[i] = static_cast<uint8_t>(random());
    Before.assign(VisibleScreen, VisibleScreen + PlaneSize);
    SetTextGradient(144, 159);
  }
  // The picture from before the field, with the text written over it at the field.
  Bytes BeforeWith(const ShortText& text) {
    Bytes expected = Before;
    SetTextPos(FieldX, FieldY);
    DrawText(text, Font8x8, expected.data());
    return expected;
  }
  Bytes Screen() const { return Bytes(VisibleScreen, VisibleScreen + PlaneSize); }

  static constexpr int16_t FieldX = 135, FieldY = 86;
  Bytes Before;
};

TEST_F(TextFieldTest, TypedKeysMakeTheTextUpToSevenCharacters) {
  struct Case {
    const char* What;
    std::string Initial;  // CP437
    std::vector<Key> Keys;
    std::string Expected;
  };
  const std::vector<Case> cases = {
      {"the eighth character is not taken",
       "",
       {{'a'}, {'b'}, {'c'}, {'d'}, {'e'}, {'f'}, {'g'}, {'h'}},
       "abcdefg"},
      {"backspace on an empty text does nothing", "", {{8}, {8}, {'x'}}, "x"},
      {"backspace takes the last character", "Ville", {{8}, {8}}, "Vil"},
      {"esc and other control codes are ignored", "", {{27}, {'a'}, {9}, {1}, {27}}, "a"},
      {"a-umlaut and o-umlaut are letters", "", {{132}, {148}}, "\x84\x94"},
      {"an arrow adds the character of its scan code", "Jo", {{72, true}}, "JoH"},
      {"a function key adds its character", "", {{59, true}, {'1'}}, ";1"},
      {"enter at once keeps the initial text", "Pekka", {}, "Pekka"},
      {"a full initial text takes nothing more", "Seitsem", {{'a'}}, "Seitsem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::copy(Before.begin(), Before.end(), VisibleScreen);
    Press(c.Keys);
    scripted::PressKey(13);
    const ShortText text = EditText(FieldX, FieldY, Font8x8, 7, ShortText(c.Initial));
    EXPECT_EQ(text.View(), c.Expected);
    EXPECT_EQ(Screen(), BeforeWith(text)) << "the field leaves the text without its caret";
  }
}

TEST_F(TextFieldTest, OpenFieldShowsTheTextWithACaretOverWhatWasThere) {
  Bytes whileOpen;
  scripted::At(5, [&] { whileOpen = Screen(); });
  scripted::At(9, [] { scripted::PressKey(13); });
  EXPECT_EQ(EditText(FieldX, FieldY, Font8x8, 7, ShortText("Ab")).View(), "Ab");
  EXPECT_EQ(whileOpen, BeforeWith(ShortText("Ab_")));
  EXPECT_GE(scripted::Frame(), 9u) << "the field waited for Enter";
}

TEST_F(TextFieldTest, FadeInRaisesEachColourOneStepAFrameBackToTheSavedTable) {
  std::mt19937 random(5);
  DacColour table[256];
  for (int i = 0; i < 256; ++i) {
    table[i] = {static_cast<uint8_t>(random() % 64), static_cast<uint8_t>(random() % 64),
                static_cast<uint8_t>(random() % 64)};
  }
  table[5] = {63, 10, 0};
  for (int i = 0; i < 256; ++i)
    SetDacEntry(static_cast<uint8_t>(i), table[i].Red, table[i].Green, table[i].Blue);

  SavePalette();
  BlackOutPalette();
  for (int i = 0; i < 256; ++i) {
    const DacColour c = GetDacColour(static_cast<uint8_t>(i));
    ASSERT_EQ(c.Red + c.Green + c.Blue, 0) << "entry " << i;
  }
  std::vector<DacColour> steps;  // entry 5 as each frame shows it, repeats left out
  auto note = [&steps] {
    const DacColour c = GetDacColour(5);
    if (steps.empty() || steps.back().Red != c.Red || steps.back().Green != c.Green)
      steps.push_back(c);
  };
  scripted::OnEveryFrame([&](uint64_t) { note(); });
  FadeInPalette(20);
  note();

  ASSERT_EQ(steps.size(), 64u);
  EXPECT_EQ((std::vector<int>{steps[1].Red, steps[1].Green, steps[1].Blue}),
            (std::vector<int>{1, 1, 0}));
  EXPECT_EQ((std::vector<int>{steps[10].Red, steps[10].Green, steps[10].Blue}),
            (std::vector<int>{10, 10, 0}));
  for (int i = 0; i < 256; ++i) {
    const DacColour c = GetDacColour(static_cast<uint8_t>(i));
    EXPECT_EQ((std::vector<int>{c.Red, c.Green, c.Blue}),
              (std::vector<int>{table[i].Red, table[i].Green, table[i].Blue}))
        << "entry " << i;
  }
}

// Each step of a fade waits its delay, then the retrace, and only then changes the colours:
// the steps come a whole number of frames apart, never sooner than the delay.
TEST_F(TextFieldTest, EveryFadeStepWaitsItsDelayAndThenTheRetrace) {
  struct Case {
    const char* What;
    int16_t DelayMs;
    void (*Fade)(int16_t);
    uint64_t FramesPerStep;  // the delay rounded up to whole frames at 70.086 Hz
  };
  std::vector<uint64_t> changes;
  uint8_t last = 0;
  for (const Case& c : {Case{"fade-in of the menu", 20, FadeInPalette, 2},
                        Case{"fade-out of the menu", 30, [](int16_t ms) { FadeOut(ms); }, 3}}) {
    SCOPED_TRACE(c.What);
    scripted::Reset();
    for (int i = 0; i < 256; ++i) SetDacEntry(static_cast<uint8_t>(i), 63, 63, 63);
    SavePalette();
    if (c.Fade == FadeInPalette) BlackOutPalette();
    changes.clear();
    last = GetDacColour(9).Red;
    scripted::OnEveryFrame([&](uint64_t frame) {
      if (GetDacColour(9).Red != last) changes.push_back(frame);
      last = GetDacColour(9).Red;
    });
    const uint64_t start = scripted::Frame();
    c.Fade(c.DelayMs);
    ASSERT_EQ(changes.size(), 62u) << "the last step shows after the fade returns";
    EXPECT_EQ(changes.front() - start, c.FramesPerStep + 1);
    for (std::size_t k = 1; k < changes.size(); ++k)
      ASSERT_EQ(changes[k] - changes[k - 1], c.FramesPerStep) << "step " << k;
  }
}

}  // namespace

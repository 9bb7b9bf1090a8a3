// Every text of the menu, as the default data shows it, stands out from what it is drawn on:
// each lit pixel of a glyph against each unlit pixel beside it in the same glyph cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/startup.h"
#include "platform/key_bytes.h"
#include "platform/short_text.h"
#include "tests/screens/approved_screen.h"
#include "tests/screens/default_data_folder.h"
#include "tests/support/contrast.h"
#include "tests/support/steps.h"

namespace {

constexpr uint8_t F1 = keybyte::F1, F2 = keybyte::F2, F3 = keybyte::F3, F6 = keybyte::F6,
                  F10 = keybyte::F10;
constexpr int MenuX = 98, FirstMenuY = 115, MenuLineStep = 10;

struct Text {
  std::string Cp437;
  int X, Y;
};

struct MenuScreen {
  std::string Name;
  std::vector<Text> Texts;
  Screen Shown;
};

std::vector<Text> MenuLines(std::vector<std::string> lines) {
  std::vector<Text> texts;
  for (std::size_t i = 0; i < lines.size(); ++i)
    texts.push_back({lines[i], MenuX, FirstMenuY + MenuLineStep * static_cast<int>(i)});
  return texts;
}

std::string Cp(const ShortText& text) { return std::string(text.View()); }

const std::vector<std::string> MainLines = {
    Cp(Cp437("F1 - Aloita peli")),   Cp(Cp437("F2 - Pelaaja 1")),  Cp(Cp437("F3 - Pelaaja 2")),
    Cp(Cp437("F4 - Module")),        Cp(Cp437("F5 - Taustakuva")), Cp(Cp437("F6 - Ruudukon väri")),
    Cp(Cp437("F7 - Poistu pelistä"))};

// The main menu with its values, the names and the grid colour's name.
std::vector<Text> MainMenuTexts(const std::string& player1, const std::string& gridName) {
  std::vector<Text> texts = MenuLines(MainLines);
  texts.push_back({"MARSSI.MOD", 225, 145});
  texts.push_back({"KIVI.PCX", 225, 155});
  texts.push_back({gridName, 253, 165});
  texts.push_back({player1, 135, 86});
  texts.push_back({"Eero", 135, 100});
  // The port's lines for the computer player along the bottom, each behind its player's mark.
  texts.push_back({"X", 1, 186});
  texts.push_back({"F9 Kaveri", 17, 186});
  texts.push_back({"O", 96, 186});
  texts.push_back({"F8 Kaveri", 112, 186});
  return texts;
}

// The smallest contrast of a lit glyph pixel with an unlit neighbour in its cell.
double WeakestContrast(const Screen& screen, const Text& text) {
  const uint8_t* font = Font8x8Table();
  double weakest = 21;
  auto lit = [&](uint8_t ch, int i, int j) { return (font[ch * 8 + j] & (0x80 >> i)) != 0; };
  auto colour = [&](int x, int y) { return screen.Table[screen.Pixels[y * ScreenWidth + x]]; };
  for (std::size_t n = 0; n < text.Cp437.size(); ++n) {
    const auto ch = static_cast<uint8_t>(text.Cp437[n]);
    const int x0 = text.X + 8 * static_cast<int>(n);
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 8; ++i) {
        if (!lit(ch, i, j)) continue;
        const int near[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
        for (const auto& b : near)
          if (b[0] >= 0 && b[0] < 8 && b[1] >= 0 && b[1] < 8 && !lit(ch, b[0], b[1]))
            weakest = std::min(
                weakest, Contrast(colour(x0 + i, text.Y + j), colour(x0 + b[0], text.Y + b[1])));
      }
  }
  return weakest;
}

class MenuContrastTest : public ::testing::Test {
 protected:
  void SetUp() override { data_.Enter("kr-menu-contrast"); }
  void TearDown() override { data_.Leave(); }
  DefaultDataFolder data_;
};

TEST_F(MenuContrastTest, EveryTextStandsOutFromWhatItIsDrawnOn) {
  const std::string gridNames[] = {"musta", "ruskea", "punainen", "sininen", Cp(Cp437("vihreä")),
                                   "harmaa"};
  std::vector<MenuScreen> screens;
  auto take = [&](std::string name, std::vector<Text> texts) {
    return After(20, [&screens, name, texts] {
      screens.push_back({name, texts, CaptureScreen()});
    });
  };
  std::vector<Step> steps = {
      After(5, [] { PressKeys({' '}); }), After(250, [] { PressScanCodes({F2}); }),
      After(20, [] { scripted::TypeText("Aino\r"); }), After(20, [] { PressScanCodes({F3}); }),
      After(20, [] { scripted::TypeText("Eero\r"); })};
  for (int k = 0; k < 6; ++k) {
    steps.push_back(take("grid colour " + gridNames[k], MainMenuTexts("Aino", gridNames[k])));
    steps.push_back(After(0, [] { PressScanCodes({F6}); }));
  }
  steps.push_back(After(20, [] { PressScanCodes({F2}); }));
  steps.push_back(After(20, [] { scripted::TypeText("Ai"); }));
  steps.push_back(take("text field", {{"AinoAi_", 135, 86}}));
  steps.push_back(After(0, [] { scripted::TypeText("\r"); }));
  steps.push_back(After(20, [] { PressScanCodes({F1}); }));
  steps.push_back(take(
      "game types", MenuLines({"F1 - Pistepeli", "F2 - Harjoituspeli",
                               "F3 - Turnauspeli (2 voittoa)", "F4 - Turnauspeli (5 voittoa)"})));
  steps.push_back(After(0, [] { PressScanCodes({F3}); }));
  steps.push_back(
      take("tournament points", MenuLines({"F1 - Nopea (1 p/voitto)", "F2 - Normaali (2 p/voitto)",
                                           "F3 - Hidas (3 p/voitto)"})));
  steps.push_back(After(0, [] { PressScanCodes({F1}); }));
  steps.push_back(After(500, [] { PressScanCodes({F10}); }));

  scripted::Reset();
  RunSteps(std::move(steps));
  scripted::SetFrameLimit(5000);
  ASSERT_EQ(scripted::RunProgram([] { Startup(); }), 0);
  ASSERT_EQ(screens.size(), 9u);
  for (const MenuScreen& screen : screens)
    for (const Text& text : screen.Texts)
      EXPECT_GE(WeakestContrast(screen.Shown, text), MinimumContrast)
          << screen.Name << ": \"" << ShortText(text.Cp437).Utf8() << "\" at (" << text.X << ", "
          << text.Y << ")";
}

}  // namespace

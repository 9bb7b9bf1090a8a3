/*
 * Drives the main menu with scripted keys and checks what it leaves in MatchState and, pixel by
 * pixel, on the visible screen. Prepare sets the game up and hooks a typist onto the frames; Type
 * queues keys for it, and the running menu reads them. Expected areas are drawn with the game's
 * own text routines on a separate plane and cut out for comparison. PromptKeyTest instead runs the
 * program from Startup, its keys pressed beforehand or at set frames. The game's state is global,
 * so tests that loop over cases reset the scripted machine and prepare anew for each.
 */
#include "game/menu.h"

#include <filesystem>

#include "config/config.h"
#include "game/computer_player.h"
#include "game/startup.h"
#include "graphics/colours.h"
#include "graphics/surface.h"
#include "graphics/text.h"
#include "match/match_state.h"
#include "music/music.h"
#include "platform/key_bytes.h"
#include "tests/game/shell_fixture.h"

namespace {

constexpr uint8_t F1 = keybyte::F1, F2 = keybyte::F2, F3 = keybyte::F3, F4 = keybyte::F4,
                  F5 = keybyte::F5, F6 = keybyte::F6, F7 = keybyte::F7, F8 = keybyte::F8,
                  F9 = keybyte::F9;

// Both ends belong to the area, so the width is X2 - X1 + 1: the preview picture is 90 x 55
// pixels.
struct Area {
  int X1, X2, Y1, Y2;
};
constexpr Area ModuleField{225, 319, 145, 152};
constexpr Area PictureField{225, 319, 155, 162};
constexpr Area GridNameField{253, 319, 165, 175};
constexpr Area MenuArea{98, 319, 115, 182};
constexpr Area PreviewPicture{3, 92, 122, 176};

Bytes Cut(const uint8_t* plane, Area a) {
  Bytes bytes;
  for (int y = a.Y1; y <= a.Y2; ++y)
    bytes.insert(bytes.end(), plane + y * ScreenWidth + a.X1, plane + y * ScreenWidth + a.X2 + 1);
  return bytes;
}

Bytes OnScreen(Area a) { return Cut(VisibleScreen, a); }

// The area as it looks cleared to black with the lines written from its top-left corner,
// ten rows apart, in one colour.
Bytes Written(Area a, std::vector<std::string> cp437Lines, uint8_t colour) {
  // Drawing with the game's own font routine on a separate plane means a comparison checks the
  // text, its place and its colour, while the glyph shapes are taken as given. The text colour and
  // position it sets are global and stay changed afterwards.
  Bytes plane(PlaneSize, 0);
  SetTextColour(colour);
  int16_t y = static_cast<int16_t>(a.Y1);
  for (const std::string& line : cp437Lines) {
    SetTextPos(static_cast<int16_t>(a.X1), y);
    DrawText(ShortText(line), Font8x8, plane.data());
    y = static_cast<int16_t>(y + 10);
  }
  return Cut(plane.data(), a);
}

// Must stay the same formula as the one WriteStandardSet uses for valikko.dat. The values run from
// 1 to 5, so the text colour 6 cannot come from the picture: at (135, 86) it is (16 + 10) % 5 + 1
// = 2.
uint8_t MenuPicturePixel(int x, int y) { return static_cast<uint8_t>((x / 8 + y / 8) % 5 + 1); }

struct Key {
  uint8_t Code;
  bool Extended;
};
Key Fn(uint8_t scanCode) { return {scanCode, true}; }
// A plain character whose code equals a function key's scan code works as that key in the menu;
// the tests use ';' for F1, '<' for F2, '=' for F3 and '@' for F6.
Key Char(uint8_t code) { return {code, false}; }

// The menu as MainLoop opens it after the start-up, up to the return with a match.
class MenuTest : public ShellTest {
 protected:
  // Keys are typed one at a time, each when the one before has been read, as a player
  // would; the BIOS buffer holds only 15.
  void Type(std::vector<Key> keys) { pending_.insert(pending_.end(), keys.begin(), keys.end()); }
  void TypeLetters(const std::string& cp437) {
    // The cast keeps CP437 codes above 127 from turning negative where char is signed.
    for (char c : cp437) pending_.push_back(Char(static_cast<uint8_t>(c)));
  }
  // Ends the menu with F7, which leaves the last pass of the main menu on the plane.
  void RunMenuAndLeave() {
    // Queued last, so it acts only after the keys typed before it have been read.
    Type({Fn(F7)});
    EXPECT_EQ(scripted::RunProgram(MainMenu), 0);
  }
  void Prepare(const std::string& sound = "1") {
    // The hook looks at pending_ anew on every frame, so a test can go on typing after Prepare has
    // returned.
    scripted::OnEveryFrame([this](uint64_t) {
      if (pending_.empty() || scripted::KeysWaiting() > 0) return;
      const Key k = pending_.front();
      pending_.erase(pending_.begin());
      k.Extended ? scripted::PressExtended(k.Code) : scripted::PressKey(k.Code);
    });
    // The files come first, because the configuration and the pictures are read from the working
    // directory.
    Directory.WriteStandardSet(sound);
    InitGraphics();
    InitText();
    SetStartValues();
    ReadConfiguration();
    PrepareBackScreen();
    SetVideoMode(GraphicsMode);
    // Choice 1 is black; the F6 test counts its presses from here.
    MatchState.GridColourChoice = 1;
    MatchState.LastKey = 13;  // the key of the start-up prompt
  }
  // The standard pictures are filled with one colour, so the shrunken preview must be that colour
  // throughout. The four single pixels are opposite corners of two frames around it: 218 directly
  // outside the picture, 223 one pixel further out.
  void ExpectPreviewOf(int picture) {
    EXPECT_EQ(OnScreen(PreviewPicture), Bytes(90 * 55, PictureFill(picture)));
    EXPECT_EQ(GetPixel(2, 121, VisibleScreen), 218);
    EXPECT_EQ(GetPixel(93, 177, VisibleScreen), 218);
    EXPECT_EQ(GetPixel(1, 120, VisibleScreen), 223);
    EXPECT_EQ(GetPixel(94, 178, VisibleScreen), 223);
  }

 private:
  std::vector<Key> pending_;
};

// Nobody has typed a name, so the rows where the two names would stand must still show the bare
// menu picture. With sound choice 2 the module field reads "Ei" in place of a file name.
TEST_F(MenuTest, FirstOpeningShowsNoNamesTheFirstModuleAndPictureAndBlackGrid) {
  struct Case {
    std::string Sound;
    std::string ModuleShown;
  };
  for (const Case& c : {Case{"1", "eka.mod"}, Case{"2", "Ei"}}) {
    SCOPED_TRACE("sound " + c.Sound);
    scripted::Reset();
    Prepare(c.Sound);
    RunMenuAndLeave();
    for (int y = 86; y <= 107; ++y)
      for (int x = 135; x <= 190; ++x)
        ASSERT_EQ(GetPixel(x, y, VisibleScreen), MenuPicturePixel(x, y)) << x << "," << y;
    EXPECT_EQ(OnScreen(ModuleField), Written(ModuleField, {c.ModuleShown}, 6));
    EXPECT_EQ(OnScreen(PictureField), Written(PictureField, {"ranta.pcx"}, 6));
    EXPECT_EQ(OnScreen(GridNameField), Written(GridNameField, {"musta"}, 31));
    ExpectPreviewOf(1);
  }
}

TEST_F(MenuTest, F4ChoosesTheNextModuleOnlyWithSoundOnAndLeavesTheMusicAlone) {
  struct Case {
    std::string Sound;
    int Presses;
    int ModuleIndex;
    std::string Shown;
  };
  // The index starts at 1 and wraps after 5, so nine presses give 9 % 5 + 1 = 5. With sound off
  // the presses change nothing.
  for (const Case& c :
       {Case{"1", 2, 3, "kolmas.mod"}, Case{"1", 5, 1, "eka.mod"}, Case{"1", 9, 5, "viides.mod"},
        Case{"2", 1, 1, "Ei"}, Case{"2", 3, 1, "Ei"}}) {
    SCOPED_TRACE("sound " + c.Sound + ", F4 x" + std::to_string(c.Presses));
    scripted::Reset();
    Prepare(c.Sound);
    // Music is started before the menu opens, so that there is something F4 could disturb.
    if (SoundEnabled()) LoadModule(Configuration.ModuleNames[1], 0, CurrentModule);
    PlayModule(CurrentModule);
    Module* const playing = CurrentModule;
    bool musicChanged = false;
    // A null pointer is not counted; only another module put in place of the playing one fails the
    // test. This hook has to run beside the one from Prepare, which types the keys.
    scripted::OnEveryFrame(
        [&](uint64_t) { musicChanged |= CurrentModule != nullptr && CurrentModule != playing; });
    Type(std::vector<Key>(c.Presses, Fn(F4)));
    RunMenuAndLeave();
    EXPECT_EQ(MatchState.ModuleIndex, c.ModuleIndex);
    EXPECT_EQ(OnScreen(ModuleField), Written(ModuleField, {c.Shown}, 6));
    EXPECT_FALSE(musicChanged);
  }
}

TEST_F(MenuTest, F5PreviewsEachPictureInTurnAndComesBackToTheFirst) {
  Prepare();
  std::vector<uint8_t> previews;
  scripted::OnEveryFrame([&](uint64_t) {
    // One pixel inside the preview is enough, as each picture is a single colour. Only the fills
    // 41 to 43 are noted, which leaves out anything else seen there between pictures, and a fill
    // that stays for many frames is noted once.
    const uint8_t shown = GetPixel(40, 150, VisibleScreen);
    if (shown >= PictureFill(1) && shown <= PictureFill(3) &&
        (previews.empty() || previews.back() != shown))
      previews.push_back(shown);
  });
  Type({Fn(F5), Fn(F5), Fn(F5)});
  RunMenuAndLeave();
  EXPECT_EQ(previews,
            (std::vector<uint8_t>{PictureFill(1), PictureFill(2), PictureFill(3), PictureFill(1)}));
  EXPECT_EQ(MatchState.BackgroundIndex, 1);
  EXPECT_EQ(OnScreen(PictureField), Written(PictureField, {"ranta.pcx"}, 6));
  ExpectPreviewOf(1);
}

TEST_F(MenuTest, F6CyclesTheGridColourThroughSixNamesBackToBlack) {
  struct Case {
    int Presses;
    int GridColour;
    std::string Name;  // CP437
    uint8_t NameColour;
  };
  // Six presses come back to choice 6 % 6 + 1 = 1. Black is colour 0 and would not show on the
  // black field, so its name is written in 31. The \x84 is the CP437 code of a letter outside
  // ASCII.
  for (const Case& c :
       {Case{1, 216, "ruskea", 216}, Case{2, 39, "punainen", 39}, Case{3, 151, "sininen", 151},
        Case{4, 106, "vihre\x84", 106}, Case{5, 26, "harmaa", 26}, Case{6, 0, "musta", 31}}) {
    SCOPED_TRACE(c.Name);
    scripted::Reset();
    Prepare();
    Type(std::vector<Key>(c.Presses, Char('@')));  // the code of F6
    RunMenuAndLeave();
    EXPECT_EQ(MatchState.GridColour, c.GridColour);
    EXPECT_EQ(MatchState.GridColourChoice, c.Presses % 6 + 1);
    EXPECT_EQ(OnScreen(GridNameField), Written(GridNameField, {c.Name}, c.NameColour));
  }
}

TEST_F(MenuTest, EverySubMenuPathStoresItsGameTypeLimitAndWins) {
  struct Case {
    std::vector<uint8_t> Keys;  // after F1 of the main menu
    int GameType, PointLimit, WinsNeeded;
    std::vector<std::string> LastMenu;
  };
  // The sub-menu in which the last key was pressed stays on the screen, so each case names that
  // list.
  const std::vector<std::string> limits = {"F1 - Ei pisterajaa", "F2 - Hidas peli (10 p)",
                                           "F3 - Normaali peli (5 p)", "F4 - Pikapeli (2 p)"};
  const std::vector<std::string> types = {"F1 - Pistepeli", "F2 - Harjoituspeli",
                                          "F3 - Turnauspeli (2 voittoa)",
                                          "F4 - Turnauspeli (5 voittoa)"};
  const std::vector<std::string> perWin = {"F1 - Nopea (1 p/voitto)", "F2 - Normaali (2 p/voitto)",
                                           "F3 - Hidas (3 p/voitto)"};
  // In tournaments the first key sets the wins needed and the second the points per win: F3 then
  // F2 is type 3 with 2 wins of 2 points each. A practice game asks nothing more and gets 1 and 1.
  const std::vector<Case> cases = {
      {{F1, F1}, 1, 0, 1, limits},
      {{F1, F2}, 1, 10, 1, limits},
      {{F1, F3}, 1, 5, 1, limits},
      {{F1, F4}, 1, 2, 1, limits},
      {{F2}, 2, 1, 1, types},
      {{F3, F1}, 3, 1, 2, perWin},
      {{F3, F2}, 3, 2, 2, perWin},
      {{F3, F3}, 3, 3, 2, perWin},
      {{F4, F1}, 4, 1, 5, perWin},
      {{F4, F3}, 4, 3, 5, perWin},
      // Keys without a meaning in the sub-menus: F5, F6, F7 and Esc, then F4 per win.
      {{F5, F6, F7, 27, F4, F4, F2}, 4, 2, 5, perWin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("game type " + std::to_string(c.GameType) + ", limit " +
                 std::to_string(c.PointLimit));
    scripted::Reset();
    Prepare();
    // Wins left from an earlier match, so that the sum of 0 below shows they were cleared.
    MatchState.Wins[1] = 3;
    MatchState.Wins[2] = 4;
    Type({Fn(F1)});
    for (uint8_t k : c.Keys) Type({k == 27 ? Char(k) : Fn(k)});
    // A chosen game makes the menu return by itself, so no F7 is queued.
    MainMenu();
    EXPECT_EQ(MatchState.GameType, c.GameType);
    EXPECT_EQ(MatchState.PointLimit, c.PointLimit);
    EXPECT_EQ(MatchState.WinsNeeded, c.WinsNeeded);
    EXPECT_EQ(MatchState.Wins[1] + MatchState.Wins[2], 0);
    EXPECT_EQ(MatchState.PlayerColour[1], 144);
    EXPECT_EQ(MatchState.PlayerColour[2], 96);
    EXPECT_FALSE(MatchState.FirstMenuVisit);
    EXPECT_EQ(MatchState.LastKey, 32);
    EXPECT_EQ(OnScreen(MenuArea), Written(MenuArea, c.LastMenu, 6));
    EXPECT_EQ(scripted::KeysWaiting(), 0);
  }
}

TEST_F(MenuTest, F2AndF3TakeTheNamesOfSevenCharactersAtMost) {
  Prepare();
  Type({Fn(F2)});
  TypeLetters("Ville\r");
  Type({Char('=')});  // the code of F3
  // Letters past the seventh are dropped, which leaves "Pekka-P"; Enter still ends the entry.
  TypeLetters("Pekka-Petteri\r");
  Type({Fn(F2), Char(13)});  // Enter at once keeps the name
  RunMenuAndLeave();
  EXPECT_EQ(MatchState.PlayerName[1].View(), "Ville");
  EXPECT_EQ(MatchState.PlayerName[2].View(), "Pekka-P");
  Bytes expected(PlaneSize, 0);
  for (int i = 0; i < PlaneSize; ++i)
    expected[i] = MenuPicturePixel(i % ScreenWidth, i / ScreenWidth);
  // Typing a name leaves a panel behind it, rows 85 to 93 for player 1 and 99 to 107 for player 2.
  // The five rows between them keep the menu picture.
  for (int y = 85; y <= 107; ++y)
    for (int x = 134; x <= 193; ++x)
      if (y <= 93 || y >= 99) expected[y * ScreenWidth + x] = PanelColour;
  SetTextPos(135, 86);
  SetTextGradient(144, 159);
  DrawText(ShortText("Ville"), Font8x8, expected.data());
  SetTextPos(135, 100);
  SetTextGradient(96, 111);
  DrawText(ShortText("Pekka-P"), Font8x8, expected.data());
  const Area names{134, 193, 85, 107};
  EXPECT_EQ(OnScreen(names), Cut(expected.data(), names));
}

TEST_F(MenuTest, LongConfiguredNamesShowOnlyWhatFitsTheirFields) {
  Prepare();
  const std::string longModule = "hyvin_pitka_kappale.mod", longPicture = "hyvin_pitka_kuva.pcx";
  // The copies give the long names real files to load; they can be made only after Prepare has
  // written the standard set.
  std::filesystem::copy_file(ModuleFiles[0], longModule);
  std::filesystem::copy_file(PictureFiles[0], longPicture);
  Configuration.ModuleNames[1] = ShortText(longModule);
  Configuration.PictureNames[1] = ShortText(longPicture);
  RunMenuAndLeave();
  // The field is 95 pixels wide, which holds 11 whole characters of 8 pixels; a twelfth would end
  // at column 320, one past the screen's edge.
  EXPECT_EQ(OnScreen(ModuleField), Written(ModuleField, {"hyvin_pitka"}, 6));
  EXPECT_EQ(OnScreen(PictureField), Written(PictureField, {"hyvin_pitka"}, 6));
  ExpectPreviewOf(1);  // where the rest would have wrapped to
}

TEST_F(MenuTest, F8AndF9CycleThePlayersThroughTheComputerStrengthsOnTheirOwnLines) {
  struct Case {
    int F8Presses, F9Presses;
    int Strength2, Strength1;
    std::string Line8, Line9;
    std::string Name2, Name1;  // what the name fields show
  };
  // Along the bottom, each line behind its player's mark; the name fields.
  const Area line9{0, 89, 185, 194}, line8{95, 184, 185, 194};
  const Area name1{134, 193, 85, 93}, name2{134, 193, 99, 107};
  // Strengths go 0, 1, 2, 3 and back to 0, so six presses give 6 % 4 = 2 and seven give 3. "Eero"
  // is a typed name and stays even when the computer plays; the empty name of player 1 shows as
  // "Robo" once F9 has chosen a computer.
  for (const Case& c : {Case{0, 0, 0, 0, "F8 Kaveri", "F9 Kaveri", "Eero", ""},
                        Case{1, 0, 1, 0, "F8 Kone 1", "F9 Kaveri", "Eero", ""},
                        Case{3, 2, 3, 2, "F8 Kone 3", "F9 Kone 2", "Eero", "Robo"},
                        Case{4, 1, 0, 1, "F8 Kaveri", "F9 Kone 1", "Eero", "Robo"},
                        Case{6, 7, 2, 3, "F8 Kone 2", "F9 Kone 3", "Eero", "Robo"}}) {
    SCOPED_TRACE(std::to_string(c.F8Presses) + " x F8, " + std::to_string(c.F9Presses) + " x F9");
    scripted::Reset();
    // Each case counts its presses from strength 0, whatever the case before it chose.
    SetComputerStrength(1, 0);
    SetComputerStrength(2, 0);
    Prepare();
    MatchState.PlayerName[1] = ShortText();  // no name typed for player 1
    MatchState.PlayerName[2] = ShortText("Eero");
    Type(std::vector<Key>(c.F8Presses, Fn(F8)));
    Type(std::vector<Key>(c.F9Presses, Fn(F9)));
    RunMenuAndLeave();
    EXPECT_EQ(ComputerStrength(2), c.Strength2);
    EXPECT_EQ(ComputerStrength(1), c.Strength1);
    Bytes expected(PlaneSize, 0);
    SetTextGradient(144, 159);
    SetTextPos(1, 186);
    DrawText(ShortText("X"), Font8x8, expected.data());
    SetTextGradient(96, 111);
    SetTextPos(96, 186);
    DrawText(ShortText("O"), Font8x8, expected.data());
    SetTextColour(6);
    SetTextPos(112, 186);
    DrawText(ShortText(c.Line8), Font8x8, expected.data());
    SetTextPos(17, 186);
    DrawText(ShortText(c.Line9), Font8x8, expected.data());
    EXPECT_EQ(OnScreen(line8), Cut(expected.data(), line8));
    EXPECT_EQ(OnScreen(line9), Cut(expected.data(), line9));
    // The name fields on the menu's picture: the typed name, or the computer's own.
    Bytes names(PlaneSize);
    // No panel here: without a typed entry in this visit the names lie straight on the menu
    // picture.
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x)
        names[static_cast<size_t>(y * ScreenWidth + x)] = MenuPicturePixel(x, y);
    SetTextGradient(144, 159);
    SetTextPos(135, 86);
    DrawText(ShortText(c.Name1), Font8x8, names.data());
    SetTextGradient(96, 111);
    SetTextPos(135, 100);
    DrawText(ShortText(c.Name2), Font8x8, names.data());
    EXPECT_EQ(OnScreen(name1), Cut(names.data(), name1));
    EXPECT_EQ(OnScreen(name2), Cut(names.data(), name2));
    ExpectPreviewOf(1);
    // A computer plays under its own name only while no name is typed: nothing is kept.
    EXPECT_EQ(MatchState.PlayerName[1].Utf8(), "");
  }
  // The strengths are global; later tests must find two people again.
  SetComputerStrength(1, 0);
  SetComputerStrength(2, 0);
}

// The key of the start-up prompt is acted on in the menu's first pass.
class PromptKeyTest : public ShellTest {
 protected:
  // Startup does its own setting up, so only the files are needed here. The frame limit bounds a
  // run in which the key that should leave the program has no effect.
  PromptKeyTest() {
    Directory.WriteStandardSet("1");
    scripted::SetFrameLimit(5000);
  }
};

TEST_F(PromptKeyTest, F7AtThePromptLeavesAsSoonAsTheMenuHasFadedIn) {
  bool fadedIn = false, fieldsDrawn = false;
  scripted::OnEveryFrame([&](uint64_t) {
    // Before graphics mode the colour table is not yet the menu picture's.
    if (scripted::DisplayMode() != GraphicsMode) return;
    // Entry 63 is (63, 0, 15) at full strength, so matching all three components means the fade
    // has reached its end.
    const DacColour c = GetDacColour(63);
    const DacColour full = PcxTableEntry(63);
    if (c.Red == full.Red && c.Green == full.Green && c.Blue == full.Blue) fadedIn = true;
    // The menu picture has no colour 6, so a pixel of it here can only be the module's name.
    for (uint8_t pixel : OnScreen(ModuleField)) fieldsDrawn |= pixel == 6;
  });
  // Pressed before the program starts, so the key is already waiting when the prompt reads it.
  scripted::PressExtended(F7);
  EXPECT_EQ(scripted::RunProgram(Startup), 0);
  EXPECT_TRUE(fadedIn);
  EXPECT_FALSE(fieldsDrawn) << "a pass of the menu ran before F7 acted";
  EXPECT_EQ(scripted::ScreenLines(), std::vector<std::string>{"Kiitos pelaamisesta!"});
}

TEST_F(PromptKeyTest, SemicolonAtThePromptOpensTheGameTypeMenuAndPlayRepeatsTheModule) {
  scripted::PressKey(';');
  // Long after the menu's first pass: "<" is F2 of the game-type menu, a practice game.
  scripted::At(400, [] { scripted::PressKey('<'); });
  int loudnessInPlay = 0;
  // The first module has one order, 64 x 882 frames or 1.28 seconds at 44100 Hz. The block's
  // highest sample tells whether it is still sounding this late in play.
  scripted::At(1400, [&] {
    for (int16_t s : scripted::LastAudioBlock()) loudnessInPlay = std::max<int>(loudnessInPlay, s);
  });
  scripted::At(1500, [] { scripted::PressKey('D'); });  // the code of F10 leaves the game
  EXPECT_EQ(scripted::RunProgram(Startup), 0);
  EXPECT_EQ(MatchState.GameType, 2);
  EXPECT_EQ(MatchState.PointLimit, 1);
  EXPECT_TRUE(MatchState.PlayerName[1].Empty());
  // The one-order module has ended several times since the game started it.
  EXPECT_GT(loudnessInPlay, 1000);
}

}  // namespace

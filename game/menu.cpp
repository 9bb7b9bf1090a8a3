// The main menu between matches: names, module, background, grid colour, the match.
#include "game/menu.h"

#include <vector>

#include "config/config.h"
#include "game/computer_player.h"
#include "game/startup.h"
#include "game/text_field.h"
#include "graphics/colours.h"
#include "graphics/pcx.h"
#include "graphics/surface.h"
#include "graphics/text.h"
#include "match/game_flow.h"
#include "match/match_state.h"
#include "music/music.h"
#include "platform/key_bytes.h"
#include "platform/platform.h"

namespace {

// Key codes: the scan codes of F1..F7, which the characters ";" .. "A" share.
constexpr uint8_t KeyF1 = keybyte::F1, KeyF2 = keybyte::F2, KeyF3 = keybyte::F3,
                  KeyF4 = keybyte::F4, KeyF5 = keybyte::F5, KeyF6 = keybyte::F6,
                  KeyF7 = keybyte::F7, KeyF8 = keybyte::F8, KeyF9 = keybyte::F9;
// Written over LastKey once a key has been acted on. ReadMenuKey leaves LastKey alone while no key
// waits, so an F5 left there would change the picture again on the next pass. 32 is the space
// character and matches no menu key.
constexpr uint8_t ActedOn = 32;

// ShowGridColourName writes each name in the grid's own colour; black on its black field would not
// be seen, so that name is white.
constexpr uint8_t BlackNameColour = WhiteColour;
constexpr int16_t MenuX = 98;
constexpr int16_t FirstMenuY = 115;
constexpr int16_t MenuLineStep = 10;
constexpr int16_t ValueX = 225;
constexpr int ValueFieldChars = 11;  // what fits from x 225 to the right edge
// The values stand beside their menu lines: F4 is the fourth, at 115 + 3 * 10 = 145, and F5 and F6
// follow at 155 and 165. A line added above them moves all three.
constexpr int16_t ModuleY = 145;
constexpr int16_t PictureY = 155;
constexpr int16_t GridNameX = 253;
constexpr int16_t GridNameY = 165;
// Seven characters of 8 pixels from x 135 end at x 190, inside the name field, which ends at x
// 193.
constexpr int MaxNameLength = 7;
constexpr int16_t MenuFadeInDelayMs = 20;
constexpr int16_t MenuFadeOutDelayMs = 30;

struct GridColourEntry {
  uint8_t Colour;
  ShortText Name;
};
// Indexed by GridColourChoice 1..6.
const GridColourEntry GridColourCycle[7] = {
    {},
    {GridBlack, Cp437("musta")},
    {GridBrown, Cp437("ruskea")},
    {GridRed, Cp437("punainen")},
    {GridBlue, Cp437("sininen")},
    {GridGreen, Cp437("vihreä")},
    {PanelColour, Cp437("harmaa")},
};
// Leaves out the empty entry 0, which is there so that choices count from 1.
constexpr int GridColourCount = 6;

struct NameField {
  int16_t X1, Y1, X2, Y2;  // the area cleared before the field opens
  int16_t TextX, TextY;
  uint8_t GradientFirst, GradientLast;
};
constexpr NameField NameFields[3] = {
    {}, {134, 85, 193, 93, 135, 86, 144, 159}, {134, 99, 193, 107, 135, 100, 96, 111}};

// Both ends are included. The arguments go x1, x2, y1, y2, unlike the two points DrawLine takes.
void Fill(int16_t x1, int16_t x2, int16_t y1, int16_t y2, uint8_t colour) {
  for (int16_t x = x1; x <= x2; ++x) DrawLine(x, y1, x, y2, colour, VisibleScreen);
}

void DrawMenuLines(std::initializer_list<ShortText> lines, Surface surface) {
  SetTextColour(MenuTextColour);
  int16_t y = FirstMenuY;
  for (const ShortText& line : lines) {
    SetTextPos(MenuX, y);
    DrawText(line, Font8x8, surface);
    y += MenuLineStep;
  }
}

void ReadMenuKey() {
  // Does not wait, so the menu keeps running. A function key comes as a 0 byte and then its scan
  // code: the 0 matches no menu key, and the code is acted on when the next call reads it.
  if (KeyWaiting()) MatchState.LastKey = ReadKeyByte();
}

// A configured name may be longer than its field; what does not fit is not drawn.
ShortText FitValueField(const ShortText& name) {
  return ShortText(name.View().substr(0, ValueFieldChars));
}

void DrawValueField(int16_t y, const ShortText& value) {
  // Clears the 8 rows of one text line, so that a shorter name leaves nothing of a longer one
  // behind.
  Fill(ValueX, ScreenWidth - 1, y, y + 7, 0);
  SetTextPos(ValueX, y);
  SetTextColour(MenuTextColour);
  DrawText(FitValueField(value), Font8x8, VisibleScreen);
}

void DrawPlayerName(int player) {
  const NameField& f = NameFields[player];
  SetTextPos(f.TextX, f.TextY);
  SetTextGradient(f.GradientFirst, f.GradientLast);
  DrawText(NameShown(player), Font8x8, VisibleScreen);
}

// The name fields as the menu's picture has them, kept when the menu opens.
std::vector<uint8_t> NameFieldPictures[3];

// Keeps the field's colours row by row, 60 x 9 = 540 bytes; RedrawPlayerName puts them back in the
// same order and relies on this having run for the player.
void KeepNameField(int player) {
  const NameField& f = NameFields[player];
  NameFieldPictures[player].clear();
  for (int16_t y = f.Y1; y <= f.Y2; ++y)
    for (int16_t x = f.X1; x <= f.X2; ++x)
      NameFieldPictures[player].push_back(GetPixel(x, y, VisibleScreen));
}

// After the computer is chosen or left for a player: the field as the picture has it, and
// the name it shows now.
void RedrawPlayerName(int player) {
  const NameField& f = NameFields[player];
  size_t i = 0;
  for (int16_t y = f.Y1; y <= f.Y2; ++y)
    for (int16_t x = f.X1; x <= f.X2; ++x)
      PutPixel(x, y, NameFieldPictures[player][i++], VisibleScreen);
  DrawPlayerName(player);
}

void EditPlayerName(int player) {
  const NameField& f = NameFields[player];
  Fill(f.X1, f.X2, f.Y1, f.Y2, PanelColour);
  SetTextGradient(f.GradientFirst, f.GradientLast);
  MatchState.PlayerName[player] =
      EditText(f.TextX, f.TextY, Font8x8, MaxNameLength, MatchState.PlayerName[player]);
  // The field was cleared for typing; after an empty entry it shows whatever NameShown gives, such
  // as the computer's own name.
  if (MatchState.PlayerName[player].Empty()) DrawPlayerName(player);
  MatchState.LastKey = ActedOn;
}

void OpenMenu() {
  MatchState.Wins[1] = MatchState.Wins[2] = 0;
  MatchState.IdleCounter = 0;
  LoadPcx(Cp437("valikko.dat"), BackScreen);
  DrawMenuLines({Cp437("F1 - Aloita peli"), Cp437("F2 - Pelaaja 1"), Cp437("F3 - Pelaaja 2"),
                 Cp437("F4 - Module"), Cp437("F5 - Taustakuva"), Cp437("F6 - Ruudukon väri"),
                 Cp437("F7 - Poistu pelistä")},
                BackScreen);
  // The palette is saved and blacked out before the copy, so the finished menu reaches the visible
  // screen unseen and then fades in.
  SavePalette();
  BlackOutPalette();
  CopySurface(BackScreen, VisibleScreen);
  FadeInPalette(MenuFadeInDelayMs);
  // Kept before the names are drawn, or RedrawPlayerName would bring the old names back with the
  // picture.
  KeepNameField(1);
  KeepNameField(2);
  DrawPlayerName(1);
  DrawPlayerName(2);
  ShowBackgroundPreview();
  DrawComputerChoice();
  // ChooseMatch clears FirstMenuVisit, so the module is switched on each return to the menu but
  // not on the first visit.
  if (SoundEnabled() && !MatchState.FirstMenuVisit) SwitchModule();
}

// One pass of the main menu; true when F1 asks for a match.
bool MainMenuPass() {
  ReadMenuKey();
  MusicCheck();
  switch (MatchState.LastKey) {
    case KeyF2: EditPlayerName(1); break;
    case KeyF3: EditPlayerName(2); break;
    case KeyF4:
      if (SoundEnabled()) {
        // Modules count from 1: the last index gives remainder 0 and so wraps to 1.
        MatchState.ModuleIndex = MatchState.ModuleIndex % ModuleCount + 1;
        MatchState.LastKey = ActedOn;
      }
      break;
    case KeyF5:
      MatchState.BackgroundIndex = MatchState.BackgroundIndex % PictureCount + 1;
      ShowBackgroundPreview();
      MatchState.LastKey = ActedOn;
      break;
    case KeyF6: NextGridColour(); break;
    case KeyF8:
      CycleComputerPlayer(2);
      RedrawPlayerName(2);
      break;
    case KeyF9:
      CycleComputerPlayer(1);
      RedrawPlayerName(1);
      break;
    // ExitProgram does not return, so nothing falls through to the default.
    case KeyF7: ExitProgram();
    default: break;
  }
  WaitRetrace();
  // The value fields are drawn again on each pass, so F4 and F6 need only change the numbers
  // behind them.
  DrawValueField(ModuleY, SoundEnabled() ? Configuration.ModuleNames[MatchState.ModuleIndex]
                                         : ShortText(Cp437("Ei")));
  DrawValueField(PictureY, Configuration.PictureNames[MatchState.BackgroundIndex]);
  ShowGridColourName();
  return MatchState.LastKey == KeyF1;
}

// A sub-menu: waits, without the retrace, for one of its function keys; 0 for F1.
int ChooseFrom(std::initializer_list<ShortText> lines) {
  // Down to y 182, the last pixel row of the seventh menu line (115 + 6 * 10 + 7).
  Fill(MenuX, ScreenWidth - 1, FirstMenuY, 182, 0);
  DrawMenuLines(lines, VisibleScreen);
  const int choices = static_cast<int>(lines.size());
  for (;;) {
    ReadMenuKey();
    MusicCheck();
    // Relies on the codes of the function keys being consecutive: F3 is 61 - 59 = 2. ActedOn gives
    // a negative number and is passed over, so a key used up in one sub-menu cannot answer the
    // next.
    const int choice = MatchState.LastKey - KeyF1;
    if (choice >= 0 && choice < choices) {
      MatchState.LastKey = ActedOn;
      return choice;
    }
  }
}

void ChooseMatch() {
  // LastKey still holds the F1 that ended the menu; left there, it would pick the first game type
  // at once.
  MatchState.LastKey = ActedOn;
  MatchState.GameType =
      static_cast<int16_t>(1 + ChooseFrom({Cp437("F1 - Pistepeli"), Cp437("F2 - Harjoituspeli"),
                                           Cp437("F3 - Turnauspeli (2 voittoa)"),
                                           Cp437("F4 - Turnauspeli (5 voittoa)")}));
  if (MatchState.GameType == 1) {
    // Indexed by the choice, from 0 for F1: F3 gives a limit of 5 points.
    constexpr int16_t Limits[4] = {0, 10, 5, 2};
    MatchState.PointLimit =
        Limits[ChooseFrom({Cp437("F1 - Ei pisterajaa"), Cp437("F2 - Hidas peli (10 p)"),
                           Cp437("F3 - Normaali peli (5 p)"), Cp437("F4 - Pikapeli (2 p)")})];
  }
  if (MatchState.GameType == 2) MatchState.PointLimit = 1;
  // Indexed by GameType, from 1: the two tournaments, types 3 and 4, need 2 and 5 wins.
  constexpr int16_t WinsNeeded[5] = {0, 1, 1, 2, 5};
  MatchState.WinsNeeded = WinsNeeded[MatchState.GameType];
  if (MatchState.GameType == 3 || MatchState.GameType == 4) {
    MatchState.PointLimit = static_cast<int16_t>(
        1 + ChooseFrom({Cp437("F1 - Nopea (1 p/voitto)"), Cp437("F2 - Normaali (2 p/voitto)"),
                        Cp437("F3 - Hidas (3 p/voitto)")}));
  }
  MatchState.PlayerColour[1] = Player1Colour;
  MatchState.PlayerColour[2] = Player2Colour;
  MatchState.FirstMenuVisit = false;
  FadeOut(MenuFadeOutDelayMs);
}

}  // namespace

void MainMenu() {
  OpenMenu();
  while (!MainMenuPass()) {
  }
  ChooseMatch();
}

void ShowBackgroundPreview() {
  // Overwrites BackScreen, so OpenMenu calls this only after copying the menu from there to the
  // visible screen.
  LoadPcx(Configuration.PictureNames[MatchState.BackgroundIndex], BackScreen);
  CopyScaled(3, 122, 90, 56, ScreenWidth, ScreenHeight, BackScreen, VisibleScreen);
  DrawLine(2, 121, 2, 177, PreviewInnerFrame, VisibleScreen);
  DrawLine(2, 121, 93, 121, PreviewInnerFrame, VisibleScreen);
  DrawLine(2, 177, 93, 177, PreviewInnerFrame, VisibleScreen);
  DrawLine(93, 121, 93, 177, PreviewInnerFrame, VisibleScreen);
  DrawLine(1, 120, 94, 120, PreviewOuterFrame, VisibleScreen);
  DrawLine(1, 120, 1, 178, PreviewOuterFrame, VisibleScreen);
  DrawLine(94, 120, 94, 178, PreviewOuterFrame, VisibleScreen);
  DrawLine(1, 178, 94, 178, PreviewOuterFrame, VisibleScreen);
}

void ShowGridColourName() {
  SetTextPos(GridNameX, GridNameY);
  Fill(GridNameX, ScreenWidth - 1, GridNameY, 175, 0);
  int choice = 1;
  // Looks the name up by the colour itself, not by GridColourChoice. The search stops at the last
  // entry, so a colour that is not in the table shows under the sixth name.
  while (choice < GridColourCount && GridColourCycle[choice].Colour != MatchState.GridColour)
    ++choice;
  SetTextColour(MatchState.GridColour == 0 ? BlackNameColour
                                           : static_cast<uint8_t>(MatchState.GridColour));
  DrawText(GridColourCycle[choice].Name, Font8x8, VisibleScreen);
}

void NextGridColour() {
  MatchState.GridColourChoice =
      static_cast<int16_t>(MatchState.GridColourChoice % GridColourCount + 1);
  MatchState.GridColour = GridColourCycle[MatchState.GridColourChoice].Colour;
  MatchState.LastKey = ActedOn;
}

// The BIOS text console as a transcript of lines.
#include <vector>

#include "platform/scripted/machine.h"
#include "platform/scripted/scripted.h"

namespace scripted {
namespace {

constexpr uint8_t DefaultAttribute = 7;  // light grey on black, as the BIOS starts
const std::string ClearMark = "\f";

std::vector<std::string> transcript;
bool lineOpen = false;  // the last entry is a line still being written
uint8_t attribute = DefaultAttribute;

}  // namespace

void ResetTextScreen() {
  transcript.clear();
  lineOpen = false;
  attribute = DefaultAttribute;
}

const std::vector<std::string>& Transcript() { return transcript; }

std::vector<std::string> ScreenLines() {
  auto from = transcript.end();
  while (from != transcript.begin() && *(from - 1) != ClearMark) --from;
  return {from, transcript.end()};
}

uint8_t TextAttribute() { return attribute; }

}  // namespace scripted

void ClearTextScreen() {
  scripted::transcript.push_back(scripted::ClearMark);
  scripted::lineOpen = false;
}

void SetTextAttribute(uint8_t colour) { scripted::attribute = colour; }

void WriteText(std::string_view cp437Text) {
  if (!scripted::lineOpen) scripted::transcript.emplace_back();
  scripted::transcript.back() += cp437::ToUtf8(cp437Text);
  scripted::lineOpen = true;
}

void WriteTextLine(std::string_view cp437Text) {
  WriteText(cp437Text);
  scripted::lineOpen = false;
}

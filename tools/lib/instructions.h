// VELLMOR.TXT, the instructions the viewer shows: plain text whose lines fit
// the viewer's 60 columns, at most 1000 of them, written with DOS line ends.
#pragma once
#include "lib/sourceText.h"

constexpr int instructionsMaxColumns = 60;
constexpr int instructionsMaxLines = 1000;

// Printable ASCII only: any other byte would be drawn as its glyph.
bool buildInstructions(const SourceFile& file, Bytes& text, std::string& error);

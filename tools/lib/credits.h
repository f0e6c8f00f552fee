// CREDITS.SCR, the credits that roll at the end: an 8 x 16 colour font made
// from a one-colour font and its shading, and the text, centred in the 40
// columns shown. A line "* Title" is a heading: its characters are stored
// with bit 7 set and drawn in the heading's colours.
#pragma once
#include "lib/sourceText.h"

constexpr int creditsFileBytes = 65535;
constexpr int creditsColumns = 40;  // of the 64 a text row holds
constexpr int creditsRows = 511;
constexpr int creditsLeadRows = 12;  // rows 0..11 never climb into view
constexpr int creditsBandTop = 184;  // where the text enters the screen

// `font` in the font format at 8 x 16; `shading` gives "background",
// "shadow", and the 16 glyph-row colours of "normal" and "heading".
bool buildCredits(const SourceFile& font, const SourceFile& shading, const SourceFile& text, Bytes& credits,
                  std::string& error);

// Where CREDITS.SCR keeps things.
constexpr size_t creditsGlyphOffset(int code) { return 2 + 128 * size_t(code); }
constexpr size_t creditsTextOffset(int row) { return 32770 + 64 * size_t(row); }
constexpr size_t creditsEndOffset = 65474;

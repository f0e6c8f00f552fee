/*
 * Paints the title picture and its 256-colour palette from a text description and two fonts.
 * buildLogo parses the description, then paints in a fixed order on one Canvas: dithered sky and
 * stars, two ranges of hills, the chalice, the outlined and shadowed title, a gold rule and the
 * subtitle. Later layers paint over earlier ones. The palette is built afterwards, and its fixed
 * index ranges are the indices the painters write.
 */
#include "lib/logo.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Rgb = std::array<int, 3>;

struct Description {
  // seed starts at 1 and stars at 0. Colours not given stay black, and an empty title or subtitle
  // paints nothing.
  long seed = 1, stars = 0;
  std::string title, subtitle;
  Rgb skyTop{}, skyBottom{}, goldDark{}, goldMid{}, goldLight{}, hillFar{}, hillNear{}, subtitleColour{};
};

// Where the palette keeps each ramp.
constexpr int skyFirst = 1, skyCount = 48;
constexpr int goldFirst = 64, goldCount = 32;
constexpr int starFirst = 96, starCount = 16;
constexpr int outline = 112, hillFar = 113, hillNear = 114;
// Index 0 and every index outside these ranges stay black in the palette.
constexpr int subtitleFirst = 128, subtitleCount = 16;

// 4 x 4 ordered dither, so ramps blend without bands.
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// pixels hold one palette index per pixel, row after row, all 0 at the start.
struct Canvas {
  Bytes pixels = Bytes(size_t(logoWidth * logoHeight), 0);
  uint8_t& at(int x, int y) { return pixels[size_t(y * logoWidth + x)]; }
  bool inside(int x, int y) const { return x >= 0 && x < logoWidth && y >= 0 && y < logoHeight; }
};

// A small generator of our own, so the same seed paints the same picture
// with any standard library.
struct Lcg {
  uint32_t state;
  // next(n) takes the state from bit 16 up, modulo n, giving 0..n-1.
  int next(int n) {
    state = state * 1103515245u + 12345u;
    return int((state >> 16) % uint32_t(n));
  }
};

// A ramp position t in 0..1 as an index, dithered at (x, y).
int rampIndex(int first, int count, double t, int x, int y) {
  const double scaled = std::clamp(t, 0.0, 1.0) * (count - 1);
  const int low = int(scaled);
  // For count 48 and t 0.5, scaled is 23.5, and the fraction times 16 is 8. That beats bayer + 0.5
  // in the 8 cells holding 0..7, so half the pixels take first + 24 and half take first + 23.
  const int step = (scaled - low) * 16 > bayer[y & 3][x & 3] + 0.5 ? 1 : 0;
  return first + std::min(count - 1, low + step);
}

void setRamp(Bytes& palette, int first, int count, const Rgb& from, const Rgb& to) {
  // Entry i is interpolated linearly from `from` at i = 0 to `to` at i = count - 1, with each
  // component rounded to the nearest whole number.
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k)
      palette[size_t(3 * (first + i) + k)] =
          uint8_t(std::lround(from[size_t(k)] + (to[size_t(k)] - from[size_t(k)]) * double(i) / (count - 1)));
}

void setColour(Bytes& palette, int index, const Rgb& rgb) {
  for (int k = 0; k < 3; ++k) palette[size_t(3 * index + k)] = uint8_t(rgb[size_t(k)]);
}

Bytes logoPalette(const Description& d) {
  Bytes palette(768, 0);
  setRamp(palette, skyFirst, skyCount, d.skyTop, d.skyBottom);
  // The gold ramp is two halves, dark to mid and then mid to light, which meet at the mid colour.
  setRamp(palette, goldFirst, goldCount / 2, d.goldDark, d.goldMid);
  setRamp(palette, goldFirst + goldCount / 2, goldCount / 2, d.goldMid, d.goldLight);
  setRamp(palette, starFirst, starCount, d.skyBottom, Rgb{63, 63, 63});
  setColour(palette, outline, Rgb{2, 1, 4});
  setColour(palette, hillFar, d.hillFar);
  setColour(palette, hillNear, d.hillNear);
  setRamp(palette, subtitleFirst, subtitleCount, d.skyBottom, d.subtitleColour);
  return palette;
}

void paintSky(Canvas& canvas, const Description& d) {
  for (int y = 0; y < logoHeight; ++y)
    for (int x = 0; x < logoWidth; ++x) canvas.at(x, y) = uint8_t(rampIndex(skyFirst, skyCount, y / 199.0, x, y));
  Lcg lcg{uint32_t(d.seed)};
  for (long i = 0; i < d.stars; ++i) {
    // Stars fall in the top 150 rows with shine 4..15. Those with shine 13 and up also light their
    // four neighbours at half shine.
    const int x = lcg.next(logoWidth), y = lcg.next(150), shine = 4 + lcg.next(12);
    canvas.at(x, y) = uint8_t(starFirst + shine);
    if (shine < 13) continue;
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})  // the brightest twinkle
      if (canvas.inside(x + dx, y + dy)) canvas.at(x + dx, y + dy) = uint8_t(starFirst + shine / 2);
  }
}

// Two ranges of hills along the foot of the picture, their outline a sum of
// waves whose phases come from the seed.
void paintHills(Canvas& canvas, const Description& d) {
  // Only seed modulo 97 shapes the hills, so seeds 5 and 102 give the same outline.
  const double phase = double(d.seed % 97);
  for (int x = 0; x < logoWidth; ++x) {
    const double far = 176 - 10 * std::sin(x / 37.0 + phase) - 5 * std::sin(x / 13.0 + 2 * phase);
    const double near = 189 - 6 * std::sin(x / 29.0 + 3 * phase) - 3 * std::sin(x / 7.0 + phase);
    for (int y = 0; y < logoHeight; ++y) {
      // The near range is tested first, so it covers the far range where they overlap. Pixels
      // above both keep the sky.
      if (y >= near) canvas.at(x, y) = uint8_t(hillNear);
      else if (y >= far) canvas.at(x, y) = uint8_t(hillFar);
    }
  }
}

// The half-width of the chalice at row y of its 72: rim, bowl, knot, stem, foot.
double chaliceHalfWidth(int y) {
  if (y < 4) return 27;
  // The bowl is a quarter ellipse, 27 wide at row 4 and narrowing toward 7 at its base.
  if (y < 34) return 7 + 20 * std::sqrt(1 - std::pow((y - 4) / 30.0, 2));
  if (y < 41) return 6 + 3 * std::sin((y - 34) * 3.14159 / 7);
  if (y < 56) return 4;
  // The foot flares from 4 at row 56 to about 19 at row 67, since 4 + 18 * (11/12)^2 is about
  // 19.1. Below that is a 25-wide base.
  if (y < 68) return 4 + 18 * std::pow((y - 56) / 12.0, 2);
  return 25;
}

void paintChalice(Canvas& canvas, int centreX, int top) {
  for (int y = 0; y < 72; ++y) {
    const double half = chaliceHalfWidth(y);
    for (int x = -int(half); x <= int(half); ++x) {
      const double t = x / half;  // -1 left edge .. 1 right edge
      // Light falls from left to right, with a bright highlight centred at t = -0.45; rampIndex
      // clamps the result to 0..1.
      double light = 0.55 - 0.35 * t + 0.45 * std::exp(-std::pow((t + 0.45) / 0.16, 2));
      if (y >= 1 && y <= 3 && std::abs(x) < half - 3) light = 0.12 + 0.05 * y;  // the dark mouth of the cup
      if (std::abs(std::abs(t) - 1) < 0.5 / half) light *= 0.6;                 // a darker edge
      canvas.at(centreX + x, top + y) = uint8_t(rampIndex(goldFirst, goldCount, light, centreX + x, top + y));
    }
  }
  for (auto [sx, sy] : {std::pair{-14, 12}, {-3, 62}}) {  // glints
    for (int k = -3; k <= 3; ++k) {
      // Each glint is a 7-pixel cross at the top star index that dims by 3 per step out: 111 at
      // the centre and 102 at the tips.
      const int shine = starFirst + starCount - 1 - 3 * std::abs(k);
      canvas.at(centreX + sx + k, top + sy) = uint8_t(shine);
      canvas.at(centreX + sx, top + sy + k) = uint8_t(shine);
    }
  }
}

// Text at `scale`, each letter shaded by its row through `colourOf`, with a
// dark outline and, when `shadow` is set, a shadow cast down and right.
template <typename ColourOf>
void paintText(Canvas& canvas, const FontSource& font, const std::string& text, int top, int scale, int spacing,
               bool shadow, ColourOf colourOf) {
  const int advance = (font.width + spacing) * scale;
  // The run is centred without a trailing gap, since n letters span advance * n - spacing * scale
  // pixels. A 10-letter title at scale 2 in an 8-wide font spans 160.
  const int left = (logoWidth - advance * int(text.size()) + spacing * scale) / 2;
  std::vector<uint8_t> ink(size_t(logoWidth * logoHeight), 0);
  for (size_t i = 0; i < text.size(); ++i)
    for (int r = 0; r < font.height * scale; ++r)
      for (int c = 0; c < glyphMaxColumns * scale; ++c) {
        const int x = left + int(i) * advance + c, y = top + r;
        if (canvas.inside(x, y) && glyphPixel(font, uint8_t(text[i]), c / scale, r / scale))
          ink[size_t(y * logoWidth + x)] = 1;
      }
  auto inked = [&](int x, int y) { return canvas.inside(x, y) && ink[size_t(y * logoWidth + x)]; };
  for (int y = 0; y < logoHeight; ++y)
    for (int x = 0; x < logoWidth; ++x) {
      if (inked(x, y)) {
        // colourOf gets the row within the text and the text's full height, so shading runs from
        // the top of the letters to their bottom.
        canvas.at(x, y) = uint8_t(colourOf(x, y - top, font.height * scale));
        continue;
      }
      bool edge = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) edge = edge || inked(x + dx, y + dy);
      if (edge) canvas.at(x, y) = uint8_t(outline);
      else if (shadow && (inked(x - 3, y - 3) || inked(x - 2, y - 2)))
        canvas.at(x, y) = uint8_t(std::max(skyFirst, canvas.at(x, y) - 14));
    }
}

// A gold rule that fades out toward its ends.
void paintRule(Canvas& canvas, int y, int halfLength) {
  for (int dx = -halfLength; dx <= halfLength; ++dx) {
    const double light = 1.0 - std::abs(dx) / double(halfLength);
    const int x = logoWidth / 2 + dx;
    // Beyond light 0.4 the rule dithers out: at light 0.2 only cells with bayer below 8 are drawn,
    // which is half of them.
    if (light > 0.4 || light * 40 > bayer[y & 3][x & 3])
      canvas.at(x, y) = uint8_t(rampIndex(goldFirst, goldCount, 0.3 + 0.7 * light, x, y));
  }
}

bool parseColour(const std::vector<std::string>& words, Rgb& rgb) {
  if (words.size() != 4) return false;
  for (size_t k = 0; k < 3; ++k) {
    long value = 0;
    if (!parseNumber(words[k + 1], 63, value)) return false;
    rgb[k] = int(value);
  }
  return true;
}

bool parseDescription(const SourceFile& file, Description& d, std::string& error) {
  const std::pair<const char*, Rgb*> colours[] = {
      {"sky-top", &d.skyTop},     {"sky-bottom", &d.skyBottom},           {"gold-dark", &d.goldDark},
      {"gold-mid", &d.goldMid},   {"gold-light", &d.goldLight},           {"hill-far", &d.hillFar},
      {"hill-near", &d.hillNear}, {"subtitle-colour", &d.subtitleColour},
  };
  for (size_t i = 0; i < file.lines.size(); ++i) {
    if (isBlankOrComment(file.lines[i])) continue;
    const std::vector<std::string> words = wordsOf(file.lines[i]);
    // rest is the line after its keyword, trimmed, so a title keeps its inner spaces. A key that
    // repeats keeps its last value.
    const std::string rest = trimmed(trimmed(file.lines[i]).substr(words[0].size()));
    bool known = false;
    for (const auto& [key, rgb] : colours)
      if (words[0] == key) {
        if (!parseColour(words, *rgb))
          return refuse(error, file, i, words[0] + " takes red, green and blue, 0..63 each");
        known = true;
      }
    if (known) continue;
    if (words[0] == "title" || words[0] == "subtitle") {
      if (rest.size() > 16)
        return refuse(error, file, i, words[0] + " of more than 16 characters does not fit the picture");
      (words[0] == "title" ? d.title : d.subtitle) = rest;
    } else if ((words[0] == "seed" || words[0] == "stars") && words.size() == 2 &&
               parseNumber(words[1], words[0] == "seed" ? 99999999 : 2000, words[0] == "seed" ? d.seed : d.stars)) {
    } else {
      // A seed or stars line with a bad value or the wrong word count also ends up here.
      // parseNumber writes straight into d.seed or d.stars.
      return refuse(error, file, i, "not understood: \"" + words[0] + "\"");
    }
  }
  return true;
}

}  // namespace

bool buildLogo(const SourceFile& description, const FontSource& titleFont, const FontSource& smallFont, Bytes& palette,
               Bytes& picture, std::string& error) {
  Description d;
  if (!parseDescription(description, d, error)) return false;
  Canvas canvas;
  paintSky(canvas, d);
  paintHills(canvas, d);
  paintChalice(canvas, logoWidth / 2, 24);
  // The title is drawn at scale 2 from row 108 with shadow. Its gold runs from 1.0 at the top of
  // the letters to 0.25 at the bottom, dithered by the row within the text.
  paintText(canvas, titleFont, d.title, 108, 2, 0, true, [](int x, int row, int height) {
    return rampIndex(goldFirst, goldCount, 1.0 - 0.75 * row / height, x, row);
  });
  paintRule(canvas, 143, 90);
  // The subtitle is drawn at scale 1 with 2 columns between letters and no shadow, and fades from
  // 1.0 to 0.7 along its own ramp.
  paintText(canvas, smallFont, d.subtitle, 150, 1, 2, false, [](int x, int row, int height) {
    return rampIndex(subtitleFirst, subtitleCount, 1.0 - 0.3 * row / height, x, row);
  });
  // Once the description parses painting cannot fail, so both outputs are set only on success.
  palette = logoPalette(d);
  picture = std::move(canvas.pixels);
  return true;
}

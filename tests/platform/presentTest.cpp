/*
 * Checks how the 320 by 200 screen becomes a window's picture, and how the speaker's square wave
 * sounds. Covered are the 4:3 view, the per-axis maps that give each source pixel whole output
 * pixels and blend only at seams, and PictureScaler with a palette into 32-bit pixels or RGBA
 * bytes. So are redrawing only changed rows, ShownPicture's changed-row tracking,
 * window-to-picture positions, and SquareWave's pitch, fades, edges, cone softening and volume.
 * Most expected pixels are computed from mapAxis and the palette.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/png.h"
#include "platform/present.h"
#include "platform/squareWave.h"

namespace {

TEST(PresentTest, ViewIsFourByThreeCentredInTheWindow) {
  // At 1920 by 1080 the height limits: the width is 1080 × 4 / 3 = 1440, centred at (1920 − 1440)
  // / 2 = 240. At 800 by 1000 the width limits: the height is 600, centred at y 200.
  struct Case {
    int w, h;
    platform::ViewRect view;
  } cases[] = {
      {960, 720, {0, 0, 960, 720}},
      {1920, 1080, {240, 0, 1440, 1080}},
      {800, 1000, {0, 200, 800, 600}},
  };
  for (const Case& c : cases) {
    const platform::ViewRect v = platform::fitView(c.w, c.h);
    EXPECT_EQ(v.x, c.view.x);
    EXPECT_EQ(v.y, c.view.y);
    EXPECT_EQ(v.width, c.view.width);
    EXPECT_EQ(v.height, c.view.height);
  }
}

// How many output pixels show each source pixel unblended.
std::map<int, int> solidRun(const platform::AxisMap& map) {
  std::map<int, int> counts;
  for (size_t i = 0; i < map.first.size(); ++i)
    if (map.weight[i] == 0) ++counts[map.first[i]];
  return counts;
}

TEST(PresentTest, EveryPixelGetsTheSameSizeAndOnlySeamsBlend) {
  const platform::AxisMap across = platform::mapAxis(320, 960);
  // 960 is exactly three times 320, so every column gets three solid outputs and none is blended.
  for (auto [pixel, count] : solidRun(across)) EXPECT_EQ(count, 3) << pixel;
  EXPECT_EQ(solidRun(across).size(), 320u);

  // 200 rows into 720: three solid rows each and one blended seam row.
  const platform::AxisMap down = platform::mapAxis(200, 720);
  const auto runs = solidRun(down);
  EXPECT_EQ(runs.size(), 200u);
  // At 3.6 output rows per source row, each row keeps at least two solid rows and seams take the
  // rest.
  for (auto [row, count] : runs) EXPECT_GE(count, 2) << row;
  int blended = 0;
  for (size_t i = 0; i < down.weight.size(); ++i) {
    if (down.weight[i] == 0) continue;
    ++blended;
    EXPECT_EQ(down.second[i], down.first[i] + 1) << "a seam blends neighbours only";
  }
  // Each seam blends between two neighbours, so at most one blended row per source row is
  // expected.
  EXPECT_LE(blended, 200);
}

TEST(PresentTest, ScaledPictureKeepsThePaletteColours) {
  std::vector<uint8_t> picture(64000, 1);
  for (int x = 0; x < 320; ++x) picture[x] = 2;  // top row another colour
  // Components run 0 to 63 and 63 comes out as 255, packed as 0xRRGGBB: colour 1 is red, colour 2
  // blue.
  uint8_t palette[768] = {};
  palette[3] = 63;      // 1: red
  palette[6 + 2] = 63;  // 2: blue
  std::vector<uint32_t> out(960 * 720);
  platform::PictureScaler scaler;
  scaler.scale(picture.data(), palette, out.data(), 960, 720);
  // The top-left pixel shows row 0 (blue), the bottom-right shows row 199 (red), and output row 10
  // is well clear of row 0's seam.
  EXPECT_EQ(out[0], 0x0000FFu);
  EXPECT_EQ(out[719 * 960 + 959], 0xFF0000u);
  EXPECT_EQ(out[10 * 960 + 500], 0xFF0000u);
}

// Every output pixel as the two axes' maps say it is made: the columns'
// blend in the two source rows, then the rows' blend of those.
uint32_t expectedPixel(const std::vector<uint8_t>& picture, const uint32_t* colours, const platform::AxisMap& across,
                       const platform::AxisMap& down, int x, int y) {
  // w is b's share out of 256, applied to each of the three channels separately; w of 0 returns
  // a's channels exactly.
  const auto mix = [](uint32_t a, uint32_t b, uint32_t w) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) out |= ((((a >> shift) & 255) * (256 - w) + ((b >> shift) & 255) * w) >> 8) << shift;
    return out;
  };
  // The horizontal blend for column x within one source row, which the vertical mix then combines.
  const auto rowAt = [&](int row) {
    const uint8_t* source = &picture[size_t(row) * 320];
    return mix(colours[source[across.first[size_t(x)]]], colours[source[across.second[size_t(x)]]],
               across.weight[size_t(x)]);
  };
  return mix(rowAt(down.first[size_t(y)]), rowAt(down.second[size_t(y)]), down.weight[size_t(y)]);
}

TEST(PresentTest, EveryOutputPixelIsItsBlendOfTheSourceAtAnySizeAndStride) {
  std::vector<uint8_t> picture(64000);
  // The fill varies from pixel to pixel, so most neighbours differ and blends show up in the
  // comparison.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t((i * 2654435761u) >> 13);
  uint8_t palette[768];
  // Keeps every component within the palette's range of 0 to 63.
  for (int i = 0; i < 768; ++i) palette[i] = uint8_t((i * 37) % 64);
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    // Converts through eightBitComponent, so the expected colours use the same component scaling
    // the scaler is checked for.
    const auto c = [&](int k) { return uint32_t(platform::eightBitComponent(palette[3 * i + k])); };
    colours[i] = c(0) << 16 | c(1) << 8 | c(2);
  }
  const struct {
    int width, height, stride;
  } cases[] = {{960, 720, 960},   {1440, 1080, 1456}, {640, 480, 700},
               {1000, 750, 1000}, {300, 190, 320},    {320, 200, 320}};
  platform::PictureScaler scaler;
  for (const auto& c : cases) {
    // The untouched fill value marks padding, so any write past the view's width in a row is
    // counted at 803.
    std::vector<uint32_t> out(size_t(c.stride) * size_t(c.height), 0xDEADBEEF);
    scaler.scale(picture.data(), palette, out.data(), c.width, c.height, c.stride);
    const platform::AxisMap across = platform::mapAxis(320, c.width), down = platform::mapAxis(200, c.height);
    int wrong = 0, padding = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x)
        wrong += out[size_t(y) * size_t(c.stride) + size_t(x)] != expectedPixel(picture, colours, across, down, x, y);
      for (int x = c.width; x < c.stride; ++x) padding += out[size_t(y) * size_t(c.stride) + size_t(x)] != 0xDEADBEEF;
    }
    EXPECT_EQ(wrong, 0) << c.width << " x " << c.height;
    EXPECT_EQ(padding, 0) << "the row's padding is not the view's: " << c.width << " x " << c.height;

    // A canvas's bytes: red, green, blue, opaque, blends included.
    std::vector<uint32_t> canvas(out.size(), 0);
    // rgbaBytes order is compared byte by byte in memory, so the check holds whatever the
    // machine's byte order.
    platform::PictureScaler(platform::PictureScaler::Order::rgbaBytes)
        .scale(picture.data(), palette, canvas.data(), c.width, c.height, c.stride);
    int wrongBytes = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const size_t i = size_t(y) * size_t(c.stride) + size_t(x);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&canvas[i]);
        const uint32_t want = out[i];
        wrongBytes += bytes[0] != uint8_t(want >> 16) || bytes[1] != uint8_t(want >> 8) || bytes[2] != uint8_t(want) ||
                      bytes[3] != 255;
      }
    EXPECT_EQ(wrongBytes, 0) << c.width << " x " << c.height;
  }
}

// The page redraws only the rows of the picture that changed: scaled alone
// over the last picture's pixels, they give what scaling the whole new
// picture gives, and only the output rows that show them are written.
TEST(PresentTest, ScalingTheChangedRowsGivesTheWholeNewPicture) {
  std::vector<uint8_t> before(64000);
  for (size_t i = 0; i < before.size(); ++i) before[i] = uint8_t((i * 2654435761u) >> 13);
  uint8_t palette[768];
  for (int i = 0; i < 768; ++i) palette[i] = uint8_t((i * 37) % 64);
  const struct { int width, height; } sizes[] = {{960, 720}, {1000, 750}, {640, 480}, {1440, 1080}, {300, 190}};
  // The cases include the first row, the last row, a middle band, two adjacent rows and the whole
  // picture.
  const struct { int first, last; } changes[] = {{0, 0}, {199, 199}, {50, 60}, {120, 121}, {0, 199}};
  for (const auto& size : sizes)
    for (const auto& change : changes) {
      std::vector<uint8_t> after = before;
      // XOR with 0x55 changes every pixel of the changed rows and leaves every other pixel
      // unchanged.
      for (int i = change.first * 320; i < (change.last + 1) * 320; ++i) after[size_t(i)] ^= 0x55;
      const size_t pixels = size_t(size.width) * size_t(size.height);
      std::vector<uint32_t> redrawn(pixels), whole(pixels);
      platform::PictureScaler scaler, plain;
      // redrawn first holds the old picture scaled in full, so the partial scale must leave it
      // equal to plain's full scale of the new one.
      scaler.scale(before.data(), palette, redrawn.data(), size.width, size.height);
      // rows is the range of output rows that this partial scale wrote.
      const auto rows =
          scaler.scale(after.data(), palette, redrawn.data(), size.width, size.height, 0, change.first, change.last);
      plain.scale(after.data(), palette, whole.data(), size.width, size.height);
      EXPECT_TRUE(redrawn == whole) << size.width << " x " << size.height << ", rows " << change.first << ".."
                                    << change.last;
      // Every output row it wrote shows a changed row.
      const platform::AxisMap down = platform::mapAxis(200, size.height);
      int needless = 0;
      for (int y = rows.first; y <= rows.last; ++y) {
        const auto changed = [&](int row) { return row >= change.first && row <= change.last; };
        // A written row is needless when neither source row it draws from changed.
        needless += !changed(down.first[size_t(y)]) && !changed(down.second[size_t(y)]);
      }
      // Even a single changed row must be written to at least one output row.
      EXPECT_LE(rows.first, rows.last);
      EXPECT_EQ(needless, 0) << size.width << " x " << size.height << ", rows " << change.first << ".." << change.last;
    }
}

TEST(PresentTest, TheShownPictureKnowsWhichRowsChanged) {
  uint8_t* screen = platform::screenSurface();
  std::memset(screen, 3, platform::screenBytes);
  uint8_t palette[768];
  for (int i = 0; i < 768; ++i) palette[i] = uint8_t(i % 64);
  platform::writePalette(palette);
  platform::ShownPicture shown;
  const auto changedRows = [&] { return std::pair(shown.firstChangedRow, shown.lastChangedRow); };
  // A new ShownPicture reports every row on its first update. A second update with nothing changed
  // returns false.
  ASSERT_TRUE(shown.update());
  EXPECT_EQ(changedRows(), std::pair(0, 199)) << "a stale window shows every row";
  EXPECT_FALSE(shown.update());

  const struct {
    std::vector<int> pixels;
    int first, last;
  } cases[] = {{{57 * 320 + 10, 120 * 320 + 319}, 57, 120},
               {{0}, 0, 0},
               {{199 * 320}, 199, 199},
               {{80 * 320 + 5, 80 * 320 + 6}, 80, 80}};
  for (const auto& c : cases) {
    // Each listed pixel is bumped by one. In the first case, 57 × 320 + 10 lies in row 57 and 120
    // × 320 + 319 in row 120, giving the range 57 to 120.
    for (int pixel : c.pixels) screen[pixel] = uint8_t(screen[pixel] + 1);
    ASSERT_TRUE(shown.update()) << c.first;
    EXPECT_EQ(changedRows(), std::pair(c.first, c.last));
    EXPECT_EQ(std::memcmp(shown.picture, screen, platform::screenBytes), 0) << "it holds the whole screen";
  }
  // A single changed palette byte changes the colour of pixels anywhere, so the whole picture is
  // reported.
  palette[700] = uint8_t(palette[700] ^ 1);
  platform::writePalette(palette);
  ASSERT_TRUE(shown.update());
  EXPECT_EQ(changedRows(), std::pair(0, 199)) << "a new palette changes every row";
  // Setting stale forces a full report even when neither the pixels nor the palette changed.
  shown.stale = true;
  ASSERT_TRUE(shown.update());
  EXPECT_EQ(changedRows(), std::pair(0, 199));
}

TEST(PresentTest, WindowPositionMapsToThePicture) {
  const platform::ViewRect view = platform::fitView(1920, 1080);
  int x = 0, y = 0;
  // The view is 240, 0, 1440 by 1080. Window x 240 is picture column 0, and 240 + 1439 is column
  // 319, at 4.5 window pixels per column.
  EXPECT_TRUE(platform::pictureAt(view, 240, 0, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_TRUE(platform::pictureAt(view, 240 + 1439, 1079, x, y));
  EXPECT_EQ(x, 319);
  EXPECT_EQ(y, 199);
  // Window x 10 is left of the view: no picture pixel, and x is set to 0.
  EXPECT_FALSE(platform::pictureAt(view, 10, 500, x, y));
  EXPECT_EQ(x, 0);
}

TEST(SquareWaveTest, SoundsAtItsPitchAndFadesWithoutAClick) {
  platform::SquareWave wave(48000, 0.2f);
  std::vector<float> out(48000);
  // The wave has no frequency yet, so its first 100 samples are silent.
  wave.render(out.data(), 100);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(out[size_t(i)], 0.0f);

  wave.setFrequency(1000);
  wave.render(out.data(), 48000);
  int crossings = 0;
  for (size_t i = 1; i < out.size(); ++i) crossings += (out[i - 1] < 0) != (out[i] < 0);
  // One second at 1000 Hz crosses zero twice per cycle: 2000, give or take 4.
  EXPECT_NEAR(crossings, 2000, 4);
  EXPECT_LT(std::abs(out[0]), 0.02f) << "starts from silence";
  // Peaks may exceed the volume, but by no more than 30 percent.
  for (float v : out) EXPECT_LE(std::abs(v), 0.2f * 1.3f);

  wave.setFrequency(0);
  std::vector<float> tail(480);
  // Switching to 0 fades out: the first 48 samples (1 ms) still reach above 0.1, and sample 479,
  // at 10 ms, is exact silence.
  wave.render(tail.data(), 480);
  float loudest = 0;
  for (int i = 0; i < 48; ++i) loudest = std::max(loudest, std::abs(tail[size_t(i)]));
  EXPECT_GT(loudest, 0.1f) << "fades rather than stops dead";
  EXPECT_EQ(tail[479], 0.0f) << "silent within 10 ms";
}

// Every phase within a thousand steps of a float either side of the edges
// (0, 0.5 and 1) gives a sample within the wave's level, at any pitch.
TEST(SquareWaveTest, NoSampleLeavesTheWavesLevelAtAnEdge) {
  for (float increment : {40.0f / 48000, 440.0f / 48000, 3200.0f / 48000}) {
    for (float edge : {0.0f, 0.5f, 1.0f}) {
      float below = edge, above = edge;
      for (int step = 0; step < 1000; ++step) {
        for (float phase : {below, above}) {
          if (phase < 0.0f || phase >= 1.0f) continue;
          ASSERT_LE(std::abs(platform::bandLimitedSquare(phase, increment)), 1.0f)
              << "phase " << phase << ", increment " << increment;
        }
        // nextafter moves the phase one float step at a time away from the edge; phases outside 0
        // to 1 are skipped at 938.
        below = std::nextafter(below, -1.0f);
        above = std::nextafter(above, 2.0f);
      }
    }
  }
}

// One second of a tone: how often it crosses zero, and how hard its edges
// are (the energy of the steps from sample to sample).
struct Tone {
  int crossings = 0;
  double edges = 0;
  float peak = 0;
};
Tone renderTone(uint16_t hertz, float volume, bool cone) {
  platform::SquareWave wave(48000, volume, cone);
  wave.setFrequency(hertz);
  std::vector<float> out(48000);
  wave.render(out.data(), 48000);
  Tone t;
  // The first 1000 samples are the fade-in, so the counts cover 47000 samples.
  for (size_t i = 1000; i < out.size(); ++i) {  // past the fade-in
    t.crossings += (out[i - 1] < 0) != (out[i] < 0);
    t.edges += double(out[i] - out[i - 1]) * double(out[i] - out[i - 1]);
    t.peak = std::max(t.peak, std::abs(out[i]));
  }
  return t;
}

TEST(SquareWaveTest, TheConeSoftensTheEdgesAndKeepsThePitch) {
  for (uint16_t hertz : {40, 440, 1000, 3200}) {
    const Tone raw = renderTone(hertz, 0.2f, false), cone = renderTone(hertz, 0.2f, true);
    EXPECT_NEAR(cone.crossings, raw.crossings, 2) << hertz << " Hz";
    // For 440 Hz: 2 × 440 × 47000 / 48000 ≈ 862 crossings in the counted samples.
    EXPECT_NEAR(raw.crossings, 2.0 * hertz * 47000 / 48000, 3) << hertz << " Hz";
    // The cone must cut the edge energy by at least 30 percent while keeping the peak above 60
    // percent of the raw tone's.
    EXPECT_LT(cone.edges, raw.edges * 0.7) << hertz << " Hz";
    EXPECT_GT(cone.peak, raw.peak * 0.6f) << hertz << " Hz: as loud, near enough";
  }
}

TEST(SquareWaveTest, VolumeScalesTheLevel) {
  // Doubling the volume doubles the peak, and a volume of 0 is silent.
  EXPECT_NEAR(renderTone(440, 0.36f, true).peak, 2 * renderTone(440, 0.18f, true).peak, 0.01f);
  EXPECT_EQ(renderTone(440, 0.0f, true).peak, 0.0f);
}

// The player's change of volume and softening while the wave sounds: from
// the next samples on, it is the wave the new settings make afresh.
TEST(SquareWaveTest, ANewToneTakesOverWhileItSounds) {
  platform::SquareWave wave(48000, 0.36f, true);
  wave.setFrequency(440);
  std::vector<float> first(4800), out(47000);
  wave.render(first.data(), int(first.size()));
  // Switches mid-sound after 4800 samples from coned at 0.36 to raw at 0.18. The rest must match a
  // fresh raw 0.18 tone's peak and have at least 1.3 times a coned 0.18 tone's edge energy.
  wave.setTone(0.18f, false);
  wave.render(out.data(), int(out.size()));
  Tone changed;
  for (size_t i = 1000; i < out.size(); ++i) {
    changed.edges += double(out[i] - out[i - 1]) * double(out[i] - out[i - 1]);
    changed.peak = std::max(changed.peak, std::abs(out[i]));
  }
  const Tone fresh = renderTone(440, 0.18f, false);
  EXPECT_NEAR(changed.peak, fresh.peak, 0.01f);
  EXPECT_GT(changed.edges, renderTone(440, 0.18f, true).edges * 1.3) << "raw again: the hard edges are back";
}

}  // namespace

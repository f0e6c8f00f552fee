/*
 * Tests the playfield renderer and the status panel on made-up data. SetUp writes the made-up
 * image file, copies in its palette and map, seeds the random sequence with 1 and starts a new
 * game, so every test begins with the hero in the same start room. Each drawFrame both draws and
 * moves animations on, such as gates, pads and deaths, so tests count frames and read back state,
 * single pixels of the shown screen, or golden pictures named with "madeup-". script and
 * scriptRandom hand the renderer fixed random draws and let a test count how many it took;
 * TearDown clears the script.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "render/frameBuffer.h"
#include "render/images.h"
#include "render/palettes.h"
#include "support/drawingTest.h"
#include "support/gameData.h"
#include "support/goldenPicture.h"
#include "ui/fonts.h"
#include "view/playfield.h"
#include "view/statusPanel.h"
#include "world/monsterKinds.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/worldState.h"

namespace {

// The renderer on the made-up images, a world of lit floor walled by water,
// and the palette of the made-up data.
class PlayfieldTest : public DrawingTest {
 public:
  // The vector is kept as a member because scriptRandom is handed its data pointer. An empty list
  // passes a static entry with a count of 0 instead.
  std::vector<ScriptedDraw> draws_;
  void script(std::vector<ScriptedDraw> draws) {
    static const ScriptedDraw none{0, 0};
    draws_ = std::move(draws);
    scriptRandom(draws_.empty() ? &none : draws_.data(), int(draws_.size()));
  }

 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    testData::writeFile("VELLMOR.IMG", testData::images());
    const testData::Bytes colours = testData::palette();
    // 768 bytes is 256 colours of three bytes each.
    std::memcpy(defaultPalette.rgb, colours.data(), 768);
    loadAllImages();
    const testData::Bytes tiles = testData::worldMap();
    std::memcpy(map_.tiles, tiles.data(), sizeof map_.tiles);
    worldMap = &map_;
    clearWorldState();
    seedRandom(1);
    fillTileVariation();
    fillTileLift();
    newGame();
  }
  void TearDown() override {
    worldMap = nullptr;
    // The script is cleared so that later code draws from the real random sequence again.
    scriptRandom(nullptr, 0);
    DrawingTest::TearDown();
  }
  // The map is stored column by column, so tile (tx, ty) sits at tx * mapRows + ty.
  static void setTile(int tx, int ty, uint8_t tile) { worldMap->tiles[tx * mapRows + ty] = tile; }
  static uint8_t shown(int x, int y) { return screen[y * 320 + x]; }

  // The screen against its golden picture, drawn from the made-up data.
  static void expectPicture(const char* name) {
    // The comparison uses the palette the display holds, so a test must call setPalette first for
    // the picture to mean anything.
    EXPECT_TRUE(matchesGolden(std::string("madeup-") + name, std::vector<uint8_t>(screen, screen + 64000), 320, 200,
                              platform::displayPalette()));
  }

 private:
  WorldMap map_;
};

TEST_F(PlayfieldTest, TheStartRoomIsFramedAroundTheHero) {
  workingPalette = defaultPalette;
  setPalette(workingPalette);
  drawFrame();
  // These figures follow from the made-up map and the hero's start position; a change to either
  // moves them.
  EXPECT_EQ(player.viewTileX, 126);
  EXPECT_EQ(player.viewTileY, 155);
  EXPECT_EQ(player.screenX, 113);
  EXPECT_EQ(player.screenY, 97);
  EXPECT_EQ(player.walkFrame, 1);
  redrawStatusPanel();
  EXPECT_EQ(liveItemCount, 127);
  EXPECT_EQ(liveMonsterCount, 83);
  expectPicture("start-room");
}

TEST_F(PlayfieldTest, ARoomPictureForTheToolsLeavesTheWorldAndTheScreenAsTheyWere) {
  drawFrame();
  const Player hero = player;
  std::vector<uint8_t> table(sizeof monsters + sizeof items), shownBefore(screen, screen + 64000);
  std::memcpy(table.data(), monsters, sizeof monsters);
  std::memcpy(table.data() + sizeof monsters, items, sizeof items);
  const uint32_t sequence = randomSeed();
  // The frame buffer is cleared first, so the count below sees only what drawRoomPicture drew:
  // over 40000 of 64000 pixels.
  clearFrameBuffer();

  drawRoomPicture(3, 2);
  EXPECT_GT(std::count_if(frameBuffer, frameBuffer + 64000, [](uint8_t p) { return p != 0; }), 40000);
  EXPECT_EQ(std::memcmp(&player, &hero, sizeof player), 0);
  EXPECT_EQ(std::memcmp(table.data(), monsters, sizeof monsters), 0);
  EXPECT_EQ(std::memcmp(table.data() + sizeof monsters, items, sizeof items), 0);
  EXPECT_EQ(randomSeed(), sequence);
  // The shown screen is unchanged, so the room picture went only into the frame buffer.
  EXPECT_EQ(std::memcmp(screen, shownBefore.data(), 64000), 0);
}

TEST_F(PlayfieldTest, BeyondTheWorldsEdgeTheStripsShowDarkWater) {
  player.x = 700;
  player.y = 30;  // the top row of rooms, where no dragon flies over the strip
  drawFrame();
  EXPECT_EQ(player.viewTileY, -1);
  int lit = 0, dark = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 288; ++x) (shown(x, y) >= 128 ? dark : lit) += shown(x, y) != 0;
  EXPECT_EQ(lit, 0);
  EXPECT_GT(dark, 288 * 10);
}

TEST_F(PlayfieldTest, GatesOpenOverFifteenFramesAndPadsTurn) {
  Item& gate = items[1];
  gate.state = 0;
  std::vector<int> gateStates, padStates;
  // The pad is drawn first with the hero in its room, then the gate with the hero in the gate's
  // room, 17 frames each.
  Item& pad = items[124];  // the teleporter pad, kind 200, in room (7, 10)
  player.x = 2150;
  player.y = 1980;
  for (int frame = 0; frame < 17; ++frame) {
    drawFrame();
    padStates.push_back(pad.state);
  }
  player.x = 255 * 16;
  player.y = 169 * 16 + 20;  // gate 1's room
  for (int frame = 0; frame < 17; ++frame) {
    drawFrame();
    gateStates.push_back(gate.state);
  }
  // The gate steps up by one each frame from 0 and holds at 15. The pad steps 0..6 and wraps to 0,
  // a cycle of seven frames.
  EXPECT_EQ(gateStates, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15}));
  EXPECT_EQ(padStates, (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3}));
}

TEST_F(PlayfieldTest, EqualYKeepsTheExchangeSortsOrder) {
  // Sorted by y, the two entries at y 3 come first and the two at y 5 after them. Among the y 5
  // entries slot 3 ends before slot 1, so the test fixes the order this exchange sort leaves,
  // which is not the input order.
  DrawEntry entries[4] = {{Thing::item, 1, 5}, {Thing::item, 2, 3}, {Thing::item, 3, 5}, {Thing::item, 4, 3}};
  sortDrawList(entries, 4);
  EXPECT_EQ(entries[0].slot, 2);
  EXPECT_EQ(entries[1].slot, 4);
  EXPECT_EQ(entries[2].slot, 3);
  EXPECT_EQ(entries[3].slot, 1);
}

TEST_F(PlayfieldTest, AFullRowLeavesTheHeroOut) {
  // Fifty ornaments on the hero's spot fill the row. screenX is set to -777 so that a frame which
  // leaves the hero out leaves that value in place; once slot 50 is emptied he is drawn again.
  for (int slot = 1; slot <= 50; ++slot) {
    items[slot].kind = ornamentKind;
    items[slot].x = player.x;
    items[slot].y = player.y;
  }
  player.screenX = -777;
  drawFrame();
  EXPECT_EQ(player.screenX, -777) << "not drawn this frame";
  items[50].kind = 0;
  drawFrame();
  EXPECT_EQ(player.screenX, 113);
}

TEST_F(PlayfieldTest, ASlainFireBurnsOutOverFiveFrames) {
  Monster& flame = monsters[13];  // a fire of the start room's neighbourhood
  player.x = flame.x;
  player.y = flame.y;
  flame.deathFrame = 1;
  for (int frame = 0; frame < 5; ++frame) drawFrame();
  // deathFrame goes from 1 to 6 over five frames, one step each, and stops there.
  EXPECT_EQ(flame.deathFrame, 6);
  drawFrame();
  EXPECT_EQ(flame.deathFrame, 6) << "nothing more to show";
}

// A death runs one frame a drawing to its last picture and stays there:
// 0..9 struck down, 20..29 burned.
TEST_F(PlayfieldTest, TheHerosDeathRunsToItsLastPictureAndStays) {
  for (const uint8_t first : {uint8_t(0), uint8_t(20)}) {
    player.dying = 1;
    player.deathFrame = first;
    // Two runs, from 0 and from 20: each frame adds one up to first + 9, and two further frames
    // leave it there.
    for (uint8_t frame = 1; frame <= 9; ++frame) {
      drawFrame();
      EXPECT_EQ(player.deathFrame, first + frame) << "from " << int(first);
    }
    drawFrame();
    drawFrame();
    EXPECT_EQ(player.deathFrame, first + 9) << "from " << int(first);
  }
}

TEST_F(PlayfieldTest, ASlainCrawlerShowsFourFramesThenStaysDown) {
  Monster& crawling = monsters[36];  // one that comes back when the hero returns
  ASSERT_EQ(crawling.kind, crawler);
  player.x = crawling.x;
  player.y = crawling.y;
  crawling.deathFrame = 1;
  for (int frame = 0; frame < 4; ++frame) drawFrame();
  // Four frames take deathFrame from 1 to 5, and it stays at 5 afterwards.
  EXPECT_EQ(crawling.deathFrame, 5);
  for (int frame = 0; frame < 3; ++frame) drawFrame();
  EXPECT_EQ(crawling.deathFrame, 5) << "nothing more to show, and it does not rise";
}

TEST_F(PlayfieldTest, CirclesDrawTwoNumbersEachAndLightsOnlyNearDarkness) {
  for (Monster& m : monsters) m.kind = 0;
  for (Item& item : items) item.kind = 0;
  player.light = 2;
  // With light 2 in a lit room no circle is drawn, so the empty script must report no unexpected
  // draw and none used.
  script({});  // a lit room: no light circle, no draws
  drawFrame();
  EXPECT_EQ(firstUnexpectedDraw(), -1);
  EXPECT_EQ(scriptedDrawsUsed(), 0);

  // A negative light draws a dark circle wherever the hero is, taking exactly two scripted
  // numbers.
  player.light = -2;  // a dark circle is drawn wherever he is
  static const ScriptedDraw two[] = {{3, 1}, {3, 2}};
  scriptRandom(two, 2);
  drawFrame();
  EXPECT_EQ(firstUnexpectedDraw(), -1);
  EXPECT_EQ(scriptedDrawsUsed(), 2);
  EXPECT_GE(shown(player.screenX + 7, player.screenY + 15), 128) << "the middle of the circle is dark";

  player.light = 2;
  // A single dark tile three tiles right and three down of the hero is enough to make the light-2
  // circle draw its two numbers.
  setTile(tileOf(player.x) + 3, tileOf(player.y) + 3, 0);  // one dark tile within reach
  scriptRandom(two, 2);
  drawFrame();
  EXPECT_EQ(scriptedDrawsUsed(), 2);
}

TEST_F(PlayfieldTest, TheStatusPanelShowsKeysAndSlainDragons) {
  workingPalette = defaultPalette;
  setPalette(workingPalette);
  // 0x7FF sets the eleven lowest key bits.
  player.keys = 0x7FF;
  player.heldItem = weaponKind;
  player.light = 3;
  redrawStatusPanel();
  EXPECT_EQ(shown(291, 152), 0) << "ten dragons alive: no marker";
  for (Monster& m : monsters)
    if (m.kind == dragon && m.colourShift == 8) m.deathFrame = 1;
  redrawStatusPanel();
  EXPECT_NE(shown(291 + 3, 152 + 4), 0) << "the marker of the dragon of colour 8";
  expectPicture("status-panel");
}

TEST_F(PlayfieldTest, DebugModeWritesItsLineOverThePlayfield) {
  testData::Bytes font = testData::font(5, 8);
  Font slot{};
  std::memcpy(slot.bytes, font.data(), sizeof slot.bytes);
  // The font lives on the stack, so its slot is cleared again at the end of the test before the
  // font goes out of scope.
  fontSlots[1] = &slot;
  fontCount = 1;
  std::memset(frameBuffer, 0, 65535);
  debugMode = 1;
  drawFrame();
  int lit = 0;
  // Counts the pixels of colour 10 on row 191 from x 3 to 199, where the debug line is written.
  for (int x = 3; x < 200; ++x) lit += shown(x, 191) == 10;
  EXPECT_GT(lit, 40);
  fontSlots[1] = nullptr;
}

}  // namespace

namespace {

TEST_F(PlayfieldTest, ADarkRoomWithItsLights) {
  workingPalette = defaultPalette;
  setPalette(workingPalette);
  for (int tx = 126; tx < 144; ++tx)
    for (int ty = 155; ty < 169; ++ty) setTile(tx, ty, ty == 160 ? 7 : 0);  // dark floor, a wall across
  player.light = 2;
  items[60].kind = fixedLightKind;  // a fixed light in the room
  items[60].light = 3;
  // 140 * 16 + 7 and 164 * 16 + 7 put the light in the middle of tile (140, 164).
  items[60].x = 140 * 16 + 7;
  items[60].y = 164 * 16 + 7;
  drawFrame();
  drawFrame();
  expectPicture("dark-room");
}

}  // namespace

namespace {

// The room's tiles are kept as a picture between frames: a tile changed under
// the view shows at once, as if the picture were made afresh.
TEST_F(PlayfieldTest, ATileChangedUnderTheViewShowsAtOnce) {
  for (Item& item : items) item.kind = 0;
  for (Monster& m : monsters) m.kind = 0;
  player.light = 0;
  auto frame = [] {
    drawFrame();
    return std::vector<uint8_t>(screen, screen + 64000);
  };
  const std::vector<uint8_t> before = frame();
  // Tile 7 is placed two tiles right of and two above the hero.
  setTile(tileOf(player.x) + 2, tileOf(player.y) - 2, 7);  // a wall where there was floor
  const std::vector<uint8_t> changed = frame();
  EXPECT_NE(changed, before);
  // Moving one room width away and back forces the tile picture to be made afresh; that frame must
  // match the one drawn right after the change.
  player.x = int16_t(player.x + roomWidth);  // away and back: the picture made afresh
  frame();
  player.x = int16_t(player.x - roomWidth);
  EXPECT_EQ(frame(), changed);
}

}  // namespace

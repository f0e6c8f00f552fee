// The play screen drawn on the game's own data and compared with pictures a
// person has looked at (tests/golden/). scripts/golden rewrites them after a
// change that is meant to show.
#include <filesystem>
#include <string>
#include <vector>

#include "render/frameBuffer.h"
#include "render/images.h"
#include "render/palettes.h"
#include "resources/archive.h"
#include "support/drawingTest.h"
#include "support/goldenPicture.h"
#include "view/playfield.h"
#include "world/monsterKinds.h"
#include "world/placement.h"
#include "world/random.h"
#include "world/worldState.h"

namespace {

// Loads the real palette and map from the game archive, loads every image and starts a new game,
// with the random sequence seeded before the tile variation and lift are filled, so each run draws
// the same pixels and can be compared with the stored pictures.
class GoldenPicturesTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // The game's data files are copied into the working folder by name, and the archive is then
    // opened from that copy.
    for (const char* name : {"VELLMOR.IDF", "VELLMOR.IMG"})
      std::filesystem::copy_file(std::string(VELLMOR_GAME_DATA) + "/" + name, name);
    openArchive(gameArchive, "VELLMOR.IDF");
    // SetUp stops here if the archive did not open, since every read below depends on it.
    ASSERT_EQ(archiveStatus, 0);
    readMember(gameArchive, "DEFAULT.PAL", defaultPalette.rgb, sizeof defaultPalette.rgb);
    readMember(gameArchive, "MAP.MAP", map_.tiles, sizeof map_.tiles);
    closeArchive(gameArchive);
    // worldMap points at the fixture's own map_, so TearDown must clear it before map_ goes away.
    worldMap = &map_;
    loadAllImages();
    clearWorldState();
    seedRandom(5);
    fillTileVariation();
    fillTileLift();
    newGame();
  }
  // Undoes SetUp in reverse: images freed and the map pointer cleared before the base teardown
  // runs.
  void TearDown() override {
    freeAllImages();
    worldMap = nullptr;
    DrawingTest::TearDown();
  }

  static void clearMonsters() {
    // Every monster's kind is set to 0, which these tests use to leave a scene with no monsters in
    // it.
    for (Monster& m : monsters) m.kind = 0;
  }
  // The hero alone at a place, standing, holding nothing, no light of his own.
  static void heroAt(int16_t x, int16_t y) {
    // Each field is set on every call, so no pose, item or light from the previous shot carries
    // into the next.
    player.x = x;
    player.y = y;
    player.heldItem = 0;
    player.light = 0;
    player.walking = player.dying = 0;
    player.swing = 0;
  }
  static Monster& monsterAt(int16_t kind, int16_t x, int16_t y) {
    clearMonsters();
    // spawnMonster takes tile coordinates: x >> 4 turns a world position into its tile, so 2000
    // becomes tile 125. The monster is read back from slot 1, the slot these tests expect it to
    // fill once clearMonsters has emptied the table.
    spawnMonster(int16_t(x >> 4), int16_t(y >> 4), kind, 16, 0);
    return monsters[1];
  }
  // Where a world position shows on the screen while the hero's room is shown.
  static int screenX(int x) { return x - 16 * (tileOf(player.x) / roomColumns * roomColumns); }
  // The room's first tile row is tileOf(player.y) rounded down to a multiple of roomRows;
  // subtracting 16 * (that row - 1) + 4 leaves y - roomTop + 12, so the room's top edge shows at
  // screen y 12.
  static int screenY(int y) { return y - 16 * (tileOf(player.y) / roomRows * roomRows - 1) - 4; }
  static void frame() {
    // The buffer is cleared first, so no pixel of the previous shot survives where the new frame
    // draws nothing.
    clearFrameBuffer();
    drawFrame();
  }
  static ::testing::AssertionResult sheetMatches(const std::string& name, const PictureSheet& sheet) {
    return matchesGolden(name, sheet.pixels(), sheet.width(), sheet.height(), defaultPalette.rgb);
  }
  static ::testing::AssertionResult screenMatches(const std::string& name) {
    // The whole 320 by 200 frame buffer, 64000 bytes, is copied for the comparison.
    return matchesGolden(name, std::vector<uint8_t>(frameBuffer, frameBuffer + 64000), 320, 200, defaultPalette.rgb);
  }

 private:
  WorldMap map_;
};

// An open square of the town, lit.
constexpr int16_t squareX = heroStartX, squareY = heroStartY;

TEST_F(GoldenPicturesTest, TheHeroWalksDiesAndSwings) {
  clearMonsters();
  PictureSheet sheet(40, 44, 14);
  auto shoot = [&] {
    frame();
    // Each cell is cut at a fixed offset from the hero's square on screen, 20 pixels left and 36
    // up, so every pose sits at the same place in its cell.
    sheet.add(frameBuffer, screenX(squareX) - 20, screenY(squareY) - 36);
  };
  for (uint8_t right : {0, 1})
    for (uint8_t walkFrame = 0; walkFrame < 7; ++walkFrame) {  // the frame drawn is the next one
      heroAt(squareX, squareY);
      player.facesRight = right;
      player.walking = 1;
      player.walkFrame = walkFrame;
      shoot();
    }
  for (uint8_t right : {0, 1})
    for (uint8_t deathFrame : {0, 2, 4, 6, 8, 9, 20, 22, 24, 26, 28, 29}) {
      heroAt(squareX, squareY);
      player.facesRight = right;
      player.dying = 1;
      player.deathFrame = deathFrame;
      shoot();
    }
  for (uint8_t right : {0, 1})
    for (int8_t swing : {1, 2, 3, 4, 5, 11, 12, 13, 14, 15}) {
      heroAt(squareX, squareY);
      player.facesRight = right;
      // Swings below 10 are taken with weaponKind and 11..15 with fireWeaponKind, so one list
      // covers both weapons.
      player.heldItem = swing < 10 ? weaponKind : fireWeaponKind;
      player.swing = swing;
      shoot();
    }
  EXPECT_TRUE(sheetMatches("hero", sheet));
}

TEST_F(GoldenPicturesTest, EveryMonsterStateAtItsPlace) {
  const int16_t x = squareX + 40, y = squareY + 8;
  PictureSheet dragons(120, 76, 6), small(36, 44, 12);
  struct DragonState {
    int16_t animCounter;
    int8_t breath;
    uint8_t deathFrame;
  } dragonStates[] = {{0, 0, 0}, {2, 0, 0}, {0, 5, 0}, {0, 15, 0}, {2, 15, 0}, {0, 0, 1}};
  for (uint8_t right : {0, 1})
    for (const DragonState& s : dragonStates) {
      // The hero stands 100 left of the square and the monster 40 right of it, 140 apart, which
      // keeps him out of the cut cells.
      heroAt(squareX - 100, squareY);
      Monster& m = monsterAt(dragon, x, y);
      m.facesRight = right;
      m.animCounter = s.animCounter;
      m.breath = s.breath;
      m.deathFrame = s.deathFrame;
      frame();
      // Dragons get a wider sheet, cut 76 pixels left of and 68 above the dragon's screen
      // position.
      dragons.add(frameBuffer, screenX(m.x) - 76, screenY(m.y) - 68);
    }
  EXPECT_TRUE(sheetMatches("dragons", dragons));

  auto shootSmall = [&](const Monster& m) {
    frame();
    small.add(frameBuffer, screenX(m.x) - 18, screenY(m.y) - 36);
  };
  heroAt(squareX - 100, squareY);
  for (uint8_t deathFrame = 0; deathFrame <= 5; ++deathFrame) {
    Monster& m = monsterAt(fire, x, y);
    m.deathFrame = deathFrame;
    shootSmall(m);
  }
  for (uint8_t right : {0, 1})
    for (int state = 0; state < 6; ++state) {  // standing, walking frames 0..3, slain
      Monster& m = monsterAt(skeleton, x, y);
      m.facesRight = right;
      m.moving = state >= 1 && state <= 4;
      // States 1..4 give animCounter 0, 4, 8 and 12, one walking frame each; state 0 gives -4 with
      // moving 0, and state 5 gives 16 with deathFrame 1.
      m.animCounter = int16_t(4 * (state - 1));
      m.deathFrame = state == 5;
      shootSmall(m);
    }
  for (uint8_t deathFrame = 0; deathFrame <= 4; ++deathFrame) {
    Monster& m = monsterAt(crawler, x, y);
    m.deathFrame = deathFrame;
    shootSmall(m);
  }
  for (int16_t wings = 0; wings <= 6; ++wings) {  // the frame drawn is the next one
    Monster& m = monsterAt(bat, x, y);
    m.animCounter = wings;
    // Only the bat at wing frame 3 carries a gem, so the carried item is shown exactly once.
    m.carriedItem = wings == 3 ? int8_t(gemKind) : 0;
    shootSmall(m);
  }
  Monster& slainBat = monsterAt(bat, x, y);
  slainBat.deathFrame = 1;
  shootSmall(slainBat);
  EXPECT_TRUE(sheetMatches("monsters", small));
}

// Rooms with every kind of wall on its floors, the trees (class 11) raised.
TEST_F(GoldenPicturesTest, WallsStandOnTheirFloors) {
  struct Room {
    int x, y;
  } rooms[] = {{6, 15}, {3, 3}};
  for (const Room& room : rooms) {
    clearFrameBuffer();
    // drawRoomPicture is given room coordinates and draws that room without placing the hero
    // there.
    drawRoomPicture(room.x, room.y);
    EXPECT_TRUE(screenMatches("room-" + std::to_string(room.x) + "-" + std::to_string(room.y)));
  }
}

// A dark hall: the lantern's brightest circle, the torch's, and a dragon's
// flame lighting the floor in front of it.
TEST_F(GoldenPicturesTest, LightsInTheDark) {
  // World units: room column 3 plus 144 pixels and room row 14 plus 100 pixels.
  const int16_t hallX = 3 * roomWidth + 144, hallY = 14 * roomHeight + 100;
  clearMonsters();
  struct Case {
    const char* name;
    int8_t held;
  } cases[] = {{"light-lantern", lanternKind}, {"light-torch", torchKind}};
  for (const Case& c : cases) {
    heroAt(hallX, hallY);
    player.heldItem = c.held;
    frame();
    EXPECT_TRUE(screenMatches(c.name));
  }
  heroAt(hallX - 80, hallY);
  Monster& m = monsterAt(dragon, hallX + 40, hallY);
  m.breath = 15;
  // The dragon stands 40 right of the hall point facing left, with the hero 80 left of it, so its
  // breath at 15 lights the floor between them.
  m.facesRight = 0;
  frame();
  EXPECT_TRUE(screenMatches("light-dragon-glow"));
}

}  // namespace

#include "world/movement.h"
#include "world/placement.h"
#include "world/worldFixture.h"

namespace {

using MovementTest = WorldTest;

struct Move {
  int16_t oldX, oldY, newX, newY;
};

Move resolved(Move m, uint8_t asHero = 1) {
  resolveMove(m.oldX, m.oldY, m.newX, m.newY, 4, asHero);
  return m;
}

// Beyond the map lies water: a body stops a radius short of the world's edge.
TEST_F(MovementTest, TheWorldsEdgeStopsABodyLikeAWall) {
  EXPECT_EQ(resolved({2, 100, -3, 100}).newX, 4);
  EXPECT_EQ(resolved({4600, 100, 5000, 100}).newX, 4603);
  EXPECT_EQ(resolved({100, 2, 100, -8}).newY, 4);
  EXPECT_EQ(resolved({100, 3070, 100, 3100}).newY, 3067);
  EXPECT_EQ(resolved({4000, 3000, 4000, 3000}).newX, 4000);
}

TEST_F(MovementTest, WallsStopTheBodyAtTheEdgeOfItsOldTile) {
  for (int ty = 0; ty < 20; ++ty) setTile(7, ty, 7);    // a wall column at x 112..127
  for (int tx = 0; tx < 20; ++tx) setTile(tx, 12, 15);  // a wall row at y 192..207
  struct Case {
    Move move;
    int16_t x, y;
  } cases[] = {
      {{100, 50, 105, 50}, 105, 50},     // probe column (105 + 4) >> 4 = 6: free
      {{104, 50, 109, 50}, 107, 50},     // probe column 7: stopped at 96 + 15 - 4
      {{110, 50, 115, 50}, 107, 50},     // already past the stop: pulled back
      {{140, 50, 135, 50}, 135, 50},     // moving left, probe (135 - 4) >> 4 = 8: free
      {{134, 50, 129, 50}, 132, 50},     // probe column 7: stopped at 128 + 4
      {{50, 180, 50, 185}, 50, 185},     // down, probe row (185 + 4) >> 4 = 11: free
      {{50, 185, 50, 190}, 50, 187},     // probe row 12: stopped at 176 + 15 - 4
      {{104, 185, 109, 190}, 107, 187},  // a diagonal stopped on both axes
  };
  for (const Case& c : cases) {
    const Move m = resolved(c.move);
    EXPECT_EQ(m.newX, c.x) << c.move.oldX << "," << c.move.oldY;
    EXPECT_EQ(m.newY, c.y) << c.move.oldX << "," << c.move.oldY;
  }
}

TEST_F(MovementTest, DiagonalsAreTestedAxisByAxisFromTheOldPosition) {
  setTile(7, 3, 7);  // one wall tile at x 112..127, y 48..63
  // From (106, 42) to (110, 45): the x probe looks at rows of y 38..46 (tiles 2),
  // the y probe at columns of x 102..110 (tiles 6): neither sees the wall.
  const Move m = resolved({106, 42, 110, 45});
  EXPECT_EQ(m.newX, 110);
  EXPECT_EQ(m.newY, 45);
  // From there the next step is tested anew, and the wall is in its way.
  const Move next = resolved({110, 45, 114, 48});
  EXPECT_EQ(next.newX, 107);
  EXPECT_EQ(next.newY, 43);
}

TEST_F(MovementTest, AClosedGateCancelsTheWholeStepAndOpensForItsKey) {
  Item& gate = placeItem(3, gateKind(3), 500, 300);
  player.keys = 1u << 2;  // key kind 3 opens gate 102
  Move m = resolved({485, 290, 490, 295});
  EXPECT_EQ(m.newX, 485);
  EXPECT_EQ(m.newY, 290);
  EXPECT_EQ(gate.state, 0) << "it starts to open";
  m = resolved({485, 290, 490, 295});
  EXPECT_EQ(m.newX, 490) << "open from the next step on";

  Item& locked = placeItem(4, gateKind(6), 800, 300);
  m = resolved({778, 300, 781, 300});
  EXPECT_EQ(m.newX, 778);
  EXPECT_EQ(locked.state, -1) << "no key, no opening";
  EXPECT_EQ(resolved({785, 300, 785, 306}).newY, 306) << "beyond 5 pixels below the gate: free";
}

TEST_F(MovementTest, MonstersAreStoppedByGatesButTouchNothing) {
  Item& gate = placeItem(3, gateKind(3), 500, 300);
  player.keys = 0x7FF;
  placeItem(4, keyKind(1), 300, 300);
  EXPECT_EQ(resolved({485, 300, 490, 300}, 0).newX, 485);
  EXPECT_EQ(gate.state, -1);
  resolved({295, 300, 300, 300}, 0);
  EXPECT_EQ(items[4].kind, keyKind(1));
  EXPECT_EQ(lastSound, silence);
}

TEST_F(MovementTest, TouchingAKeyTakesIt) {
  placeItem(5, keyKind(4), 300, 300);
  resolved({290, 300, 292, 300});  // 8 pixels away: touching
  EXPECT_EQ(items[5].kind, 0);
  EXPECT_EQ(uint32_t{player.keys}, 1u << 3);
  EXPECT_EQ(lastSound, pickUpSound);
  EXPECT_EQ(statusRedraws, 1);
  placeItem(6, keyKind(5), 300, 300);
  resolved({290, 305, 291, 305});  // 9 pixels across, 5 down: not touching
  EXPECT_EQ(items[6].kind, keyKind(5));
}

TEST_F(MovementTest, LightsAreTakenOnlyToRaiseTheLight) {
  struct Case {
    int16_t kind;
    int8_t lightBefore, lightAfter;
    bool taken;
  } cases[] = {
      {15, 0, 2, true},  {15, 1, 2, true}, {15, 2, 2, false}, {15, 3, 3, false},
      {15, -2, 2, true}, {17, 0, 1, true}, {17, 1, 1, false}, {17, -3, 1, true},
  };
  for (const Case& c : cases) {
    player.light = c.lightBefore;
    placeItem(9, c.kind, 300, 300);
    resolved({295, 300, 300, 300});
    EXPECT_EQ(player.light, c.lightAfter) << c.kind << " from " << int(c.lightBefore);
    EXPECT_EQ(items[9].kind == 0, c.taken) << c.kind << " from " << int(c.lightBefore);
  }
}

TEST_F(MovementTest, PadsTeleportAndTheArrivalIsTouchedInTheSameStep) {
  placeItem(10, teleportPadKind, 2167, 1991);
  placeItem(11, keyKind(3), 2216, 24);  // a key on the arrival point, in a higher slot
  placeItem(9, keyKind(6), 2216, 24);   // and one in a lower slot, already passed
  const Move m = resolved({2162, 1991, 2167, 1991});
  EXPECT_EQ(m.newX, 2216);
  EXPECT_EQ(m.newY, 24);
  EXPECT_EQ(items[10].kind, teleportPadKind) << "the pad stays";
  EXPECT_EQ(items[11].kind, 0);
  EXPECT_EQ(items[9].kind, keyKind(6));
  placeItem(12, returnPadKind, 2279, 23);
  const Move back = resolved({2274, 23, 2279, 23});
  EXPECT_EQ(back.newX, 2104);
  EXPECT_EQ(back.newY, 1992);
  EXPECT_EQ(lastSound, teleportSound);
}

TEST_F(MovementTest, CarriedItemsAreSwappedAndNotTakenBackAtOnce) {
  player.x = 295;
  player.y = 295;
  player.heldItem = weaponKind;
  placeItem(20, fireWeaponKind, 300, 295);
  resolved({295, 295, 300, 295});
  EXPECT_EQ(player.heldItem, fireWeaponKind);
  EXPECT_EQ(player.pickupDelay, 18);
  EXPECT_EQ(items[20].kind, 0);
  EXPECT_EQ(items[1].kind, weaponKind) << "the old item is put down in the lowest free slot";
  EXPECT_EQ(items[1].x, (295 >> 4) * 16 + 7) << "on the tile the hero stood on";
  EXPECT_EQ(lastSound, swapSound);

  player.pickupDelay = 1;
  resolved({295, 295, 296, 295});
  EXPECT_EQ(player.heldItem, fireWeaponKind) << "the delay has not run out";
  player.pickupDelay = 0;
  resolved({295, 295, 296, 295});
  EXPECT_EQ(player.heldItem, weaponKind);

  player.heldItem = 0;
  player.pickupDelay = 0;
  placeItem(21, lureKind, 300, 300);
  resolved({295, 300, 300, 300});
  EXPECT_EQ(player.heldItem, lureKind);
  EXPECT_EQ(lastSound, pickUpSound) << "taken with empty hands";
}

TEST_F(MovementTest, WithEveryItemSlotTakenASwapLosesTheOldItem) {
  for (int slot = 1; slot < itemSlots; ++slot) placeItem(slot, 26, 4000, 3000);
  placeItem(149, mapScrollKind, 300, 300);
  player.heldItem = weaponKind;
  resolved({295, 300, 300, 300});
  EXPECT_EQ(player.heldItem, mapScrollKind);
  for (const Item& item : items) EXPECT_NE(item.kind, weaponKind);
}

TEST_F(MovementTest, HasKeyForMapsGatesToKeys) {
  player.keys = 1u | 1u << 10;
  EXPECT_TRUE(hasKeyFor(100));
  EXPECT_TRUE(hasKeyFor(110));
  EXPECT_FALSE(hasKeyFor(101));
  EXPECT_FALSE(hasKeyFor(1));
  EXPECT_FALSE(hasKeyFor(111));
}

}  // namespace

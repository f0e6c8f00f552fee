#include "world/movement.h"

#include <algorithm>

#include "world/placement.h"
#include "world/worldScreens.h"
#include "world/worldSounds.h"
#include "world/worldState.h"

namespace {

// A tile index from a position, as an unsigned 16-bit shift.
int tileIndex(int pixel) { return uint16_t(pixel) >> 4; }

bool anyBlocks(int column1, int row1, int column2, int row2, int column3, int row3) {
  return isBlocking(tileAt(column1, row1)) || isBlocking(tileAt(column2, row2)) || isBlocking(tileAt(column3, row3));
}

// The farthest point inside the old tile that keeps the body's edge in it.
int16_t stopBefore(int16_t old, int16_t radius, bool forward) {
  const int16_t tileStart = int16_t(old & ~15);
  return int16_t(forward ? tileStart + 15 - radius : tileStart + radius);
}

void stopAtWalls(int16_t oldX, int16_t oldY, int16_t& newX, int16_t& newY, int16_t radius) {
  if (newX != oldX) {
    const int top = tileIndex(oldY - radius), bottom = tileIndex(oldY + radius), middle = tileIndex(oldY);
    const bool right = newX > oldX;
    const int column = tileIndex(right ? newX + radius : newX - radius);
    if (anyBlocks(column, top, column, bottom, column, middle)) newX = stopBefore(oldX, radius, right);
  }
  if (newY != oldY) {
    const int right = tileIndex(oldX + radius), left = tileIndex(oldX - radius), middle = tileIndex(oldX);
    const bool down = newY > oldY;
    const int row = tileIndex(down ? newY + radius : newY - radius);
    if (anyBlocks(right, row, left, row, middle, row)) newY = stopBefore(oldY, radius, down);
  }
}

void tookSomething(int16_t slot, SoundEffect effect) {
  items[slot].kind = 0;
  worldSounds.startSound(effect);
  worldScreens.redrawStatusPanel();
}

// One carried item for another: the old one is put down where the hero stood.
void swapHeldItem(int16_t slot) {
  if (player.heldItem > 0) {
    spawnItem(int16_t(tileOf(player.x)), int16_t(tileOf(player.y)), player.heldItem);
    worldSounds.startSound(swapSound);
  } else {
    worldSounds.startSound(pickUpSound);
  }
  player.heldItem = int8_t(items[slot].kind & 0xFF);
  items[slot].kind = 0;
  player.pickupDelay = 18;
  worldScreens.redrawStatusPanel();
}

// A light source the hero walks over raises his light to its level, and is
// used up only if it did.
void raiseLight(int16_t slot, int8_t level) {
  if (player.light >= level) return;
  player.light = level;
  tookSomething(slot, pickUpSound);
}

void teleport(int16_t& newX, int16_t& newY, int16_t x, int16_t y) {
  newX = x;
  newY = y;
  worldSounds.startSound(teleportSound);
}

void touch(int16_t slot, int16_t& newX, int16_t& newY) {
  const int16_t kind = items[slot].kind;
  if (isKeyKind(kind)) {
    player.keys |= 1u << (uint8_t(kind) - 1);
    return tookSomething(slot, pickUpSound);
  }
  switch (kind) {
    case brightLightKind: return raiseLight(slot, 2);
    case dimLightKind: return raiseLight(slot, 1);
    case teleportPadKind: return teleport(newX, newY, 2216, 24);
    case returnPadKind: return teleport(newX, newY, 2104, 1992);
    default:
      if (isCarryKind(kind) && player.pickupDelay <= 0) swapHeldItem(slot);
      return;
  }
}

bool within(int16_t value, int16_t centre, int reach) { return value >= centre - reach && value <= centre + reach; }

}  // namespace

bool hasKeyFor(int16_t kind) {
  return kind >= firstGateKind && kind <= lastGateKind && (player.keys >> (kind - firstGateKind) & 1);
}

namespace {

struct GateSlots {
  bool known = false;
  int count = 0;
  int16_t slots[itemSlots];
};
GateSlots gateSlots;

// A closed gate stops a body 20 pixels either side of its post, 5 up and down.
bool stoppedByGate(const Item& item, int16_t newX, int16_t newY) {
  return item.state < 0 && within(newX, item.x, 20) && within(newY, item.y, 5);
}

}  // namespace

// Sorted by the gates' height on the map, so a walker looks only at the few
// within a gate's reach up and down. Which gates stop it does not depend on
// the order they are looked at in: any one that does sends it back.
void findGatesForMonsters() {
  gateSlots.count = 0;
  for (int16_t slot = 0; slot < itemSlots; ++slot)
    if (items[slot].kind > 0 && isGateKind(items[slot].kind)) gateSlots.slots[gateSlots.count++] = slot;
  std::sort(gateSlots.slots, gateSlots.slots + gateSlots.count,
            [](int16_t a, int16_t b) { return items[a].y < items[b].y; });
  gateSlots.known = true;
}

void forgetGates() { gateSlots.known = false; }

void resolveMove(int16_t oldX, int16_t oldY, int16_t& newX, int16_t& newY, int16_t radius, uint8_t asHero) {
  if (newX < 0) newX = 0;
  if (newY < 0) newY = 0;
  if (newX > worldMaxX) newX = worldMaxX;
  if (newY > worldMaxY) newY = worldMaxY;
  stopAtWalls(oldX, oldY, newX, newY, radius);

  if (!asHero && gateSlots.known) {  // a walker: only gates stop it
    const int16_t* begin = gateSlots.slots;
    const int16_t* end = begin + gateSlots.count;
    const int16_t* near = std::lower_bound(begin, end, newY - 5, [](int16_t slot, int y) { return items[slot].y < y; });
    for (; near != end && items[*near].y <= newY + 5; ++near)
      if (stoppedByGate(items[*near], newX, newY)) {
        newX = oldX;
        newY = oldY;
        break;
      }
    return;
  }

  for (int16_t slot = 0; slot < itemSlots; ++slot) {
    Item& item = items[slot];
    if (item.kind <= 0) continue;
    const bool gate = isGateKind(item.kind);
    if (gate && stoppedByGate(item, newX, newY)) {
      newX = oldX;
      newY = oldY;
      if (asHero && hasKeyFor(item.kind)) item.state = 0;  // it opens from the next step on
    }
    if (!asHero || gate) continue;
    if (within(newX, item.x, 8) && within(newY, item.y, 4)) touch(slot, newX, newY);
  }
}

#include "view/statusPanel.h"

#include "render/frameBuffer.h"
#include "render/images.h"
#include "ui/panels.h"
#include "world/monsterKinds.h"
#include "world/worldState.h"

namespace {

void drawWells() {
  drawPanelToBuffer(288, 0, 319, 199);
  drawWellToBuffer(308, 190, 320, 200, 0);  // the corner where key codes show
  drawWellToBuffer(294, 8, 313, 24, 0);     // the held item
  drawWellToBuffer(290, 32, 317, 132, 0);   // keys, and the light
  drawWellToBuffer(290, 140, 317, 183, 0);  // slain dragons
}

void drawHeldAndLight() {
  if (player.heldItem > 0) putImage(298, 10, imageAt(ImageTable::items, itemPictureSlot(player.heldItem)));
  // The light sources' pictures for light levels 1, 2 and 3.
  static constexpr int16_t lightKind[4] = {0, dimLightKind, brightLightKind, lanternKind};
  if (player.light >= 1 && player.light <= 3)
    putImage(305, 116, imageAt(ImageTable::items, itemPictureSlot(lightKind[player.light])));
}

// Two columns of six places, key kind i + 1 at place i.
void drawKeys() {
  for (int i = 0; i <= 10; ++i) {
    if (!(player.keys >> i & 1)) continue;
    if (i == 0) fillRect(290, 36, 303, 46, 7);
    putImage(int16_t(291 + 14 * (i & 1)), int16_t(36 + 16 * (i / 2)),
             imageAt(ImageTable::items, itemPictureSlot(keyKind(i + 1))));
  }
}

// A marker for every dragon colour with no living dragon of its own, and one
// for the returning dragon once it exists and is not alive.
void drawSlainDragons() {
  int place[11];
  for (int& p : place) p = -1;
  bool special = false;
  for (int j = 0; j < monsterSlots; ++j) {
    const Monster& m = monsters[j];
    if (m.kind != dragon) continue;
    if (m.colourShift == revivedDragonColour) special = true;
    if (m.deathFrame != 0) continue;
    const int c = m.colourShift == revivedDragonColour ? 10 : uint16_t(m.colourShift + 16) >> 3;
    if (c >= 0 && c <= 10) place[c] = j;
  }
  for (int i = 0; i <= 10; ++i) {
    if (place[i] >= 0 || (i == 10 && !special)) continue;
    const uint8_t shift = uint8_t(i == 10 ? revivedDragonColour : 8 * i - 16);
    putImageShifted(int16_t(291 + 9 * (i % 3)), int16_t(142 + 10 * (i / 3)), imageAt(ImageTable::trophy, 0), shift);
  }
}

template <typename Slot, size_t count>
int16_t inUse(const Slot (&table)[count]) {
  int16_t n = 0;
  for (const Slot& slot : table)
    if (slot.kind > 0) ++n;
  return n;
}

}  // namespace

void redrawStatusPanel() {
  drawWells();
  drawHeldAndLight();
  drawKeys();
  drawSlainDragons();
  putImage(307, 172, imageAt(ImageTable::items, itemPictureSlot(gemKind)));
  liveItemCount = inUse(items);
  liveMonsterCount = inUse(monsters);
  copyToScreen(288, 0, 319, 199);
}

#include "view/playfield.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/display.h"
#include "platform/memory.h"
#include "render/frameBuffer.h"
#include "render/images.h"
#include "resources/formatting.h"
#include "ui/fonts.h"
#include "world/monsterKinds.h"
#include "world/random.h"
#include "world/worldState.h"

namespace {

constexpr int viewRows = 14;  // the room's 12 rows and one of each neighbour
constexpr int viewColumns = 18;
constexpr int listCapacity = 50;

DrawEntry drawLists[viewRows][listCapacity];
int listLength[viewRows];

int viewX() { return player.viewTileX; }
int viewY() { return player.viewTileY; }

// The row of the view a world position's tile lies in, or -1 outside it.
int viewRowOf(int16_t x, int16_t y) {
  const int column = tileOf(x) - viewX(), row = tileOf(y) - viewY();
  return column >= 0 && column < viewColumns && row >= 0 && row < viewRows ? row : -1;
}

void enlist(Thing thing, int16_t slot, int16_t x, int16_t y) {
  const int row = viewRowOf(x, y);
  if (row < 0 || listLength[row] == listCapacity) return;  // a full row drops the rest
  drawLists[row][listLength[row]++] = DrawEntry{thing, slot, y};
}

uint8_t tileUnder(int16_t x, int16_t y) { return tileAt(tileOf(x), tileOf(y)); }
int liftUnder(int16_t x, int16_t y) { return tileLift[tileClass(tileUnder(x, y))]; }

// Dark where the tile under it is dark, unless it gives off light or is
// darkened itself.
uint8_t darkAt(int16_t x, int16_t y, int8_t light) {
  if (light > 0) return 0;
  if (light < 0) return 1;
  return isDark(tileUnder(x, y)) ? 1 : 0;
}

// Where a thing at a world position stands on the screen.
int16_t screenXOf(int16_t x) { return int16_t(x - 16 * viewX()); }
int16_t screenYOf(int16_t x, int16_t y) { return int16_t(y - 16 * viewY() - 4 - liftUnder(x, y)); }

// Where the things of the row being drawn have drawn, in picture pixels.
struct Box {
  bool any = false;
  int left = 0, top = 0, right = -1, bottom = -1;
  void add(int x, int y, int w, int h) {
    // A row that sticks out at a side lands in the next or previous row.
    if (x < 0 || x + w > platform::screenWidth) {
      x = 0;
      w = platform::screenWidth;
      --y;
      h += 2;
    }
    if (!any || x < left) left = x;
    if (!any || y < top) top = y;
    if (!any || x + w - 1 > right) right = x + w - 1;
    if (!any || y + h - 1 > bottom) bottom = y + h - 1;
    any = true;
  }
  bool meets(const Box& other) const {
    return any && other.any && left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
  }
};
Box thingsDrawn;

void sprite(ImageTable table, int slot, int x, int y, uint8_t shift, uint8_t dark) {
  const Image* image = imageAt(table, slot);
  drawSprite(int16_t(x), int16_t(y), image, shift, dark);
  if (image) thingsDrawn.add(x, y, imageWidth(*image), imageHeight(*image));
}

// ---- tiles -----------------------------------------------------------------

// The first picture of the floor a wall stands on: that of its first
// walkable neighbour.
int neighbourFloor(int tx, int ty) {
  const int neighbours[4][2] = {{tx, ty + 1}, {tx - 1, ty}, {tx + 1, ty}, {tx, ty - 1}};
  for (const auto& n : neighbours) {
    if (n[0] < 0 || n[0] >= mapColumns || n[1] < 0 || n[1] >= mapRows) continue;
    const uint8_t tile = tileAt(n[0], n[1]);
    if (isWalkable(tile)) return tileLooks[tile].firstPicture;
  }
  return 0;
}

// A tile as the pictures it is drawn with: a floor, or a wall rising above
// its tile, perhaps on a neighbour's floor.
struct TileDrawing {
  const Image* floor = nullptr;
  const Image* wall = nullptr;
  int x = 0, floorY = 0, wallY = 0;
  uint8_t dark = 0;
};

TileDrawing tileDrawing(int row, int column) {
  const int tx = viewX() + column, ty = viewY() + row;
  const uint8_t c = tileClass(tileAt(tx, ty));
  const TileLook& look = tileLooks[c];
  const int v = variation(tx, ty, 3), picture = look.firstPicture + (look.fixed ? 0 : v);
  TileDrawing d;
  d.x = 16 * column;
  d.floorY = 16 * row - 4;
  d.wallY = d.floorY - look.rise;
  d.dark = isDark(c) ? 1 : 0;
  if (!look.wall) d.floor = imageAt(ImageTable::floors, picture);
  else {
    if (look.onNeighbourFloor) d.floor = imageAt(ImageTable::floors, v + neighbourFloor(tx, ty));
    d.wall = imageAt(ImageTable::walls, picture);
  }
  return d;
}

// The tile's pictures on the picture's rows top..bottom only.
void drawTileRows(const TileDrawing& d, int top, int bottom) {
  drawSpriteRows(int16_t(d.x), int16_t(d.floorY), d.floor, 0, d.dark, top, bottom);
  drawSpriteRows(int16_t(d.x), int16_t(d.wallY), d.wall, 0, d.dark, top, bottom);
}

// A test's switch: tiles drawn again over a row's things in the plain way.
bool plainDrawing = false;

void drawTile(int row, int column) { drawTileRows(tileDrawing(row, column), 0, platform::screenHeight - 1); }

Box tileArea(const TileDrawing& d) {
  Box area;
  if (d.floor) area.add(d.x, d.floorY, imageWidth(*d.floor), imageHeight(*d.floor));
  if (d.wall) area.add(d.x, d.wallY, imageWidth(*d.wall), imageHeight(*d.wall));
  return area;
}

// ---- the hero --------------------------------------------------------------

void drawHeroDying(int sx, int sy, uint8_t shift, uint8_t dark, int f) {
  const int d = player.deathFrame;
  if (d < 20) {
    sprite(ImageTable::hero, 13 * f + 5 + d / 2, sx, sy, shift, dark);
    if (d < 9) ++player.deathFrame;
  } else {
    sprite(ImageTable::hero, 8 * f + 26 + (d - 20) / 2, sx, sy, shift, dark);
    if (d < 29) ++player.deathFrame;
  }
}

// A swing shows its three pictures 2, 1, 0, 1, 2 over five frames.
void drawHeroSwinging(int sx, int sy, uint8_t shift, uint8_t dark, int f) {
  const int s = player.swing;
  const bool weapon = s >= 1 && s <= 9, fireWeapon = s >= 11 && s <= 19;
  if (!weapon && !fireWeapon) return;  // not a swing: the hero is not drawn
  const int picture = std::abs(s - (weapon ? 3 : 13));
  const int base = weapon ? (f ? 23 : 10) : (f ? 39 : 31);
  sprite(ImageTable::hero, base + picture, f ? sx : sx - 8, sy - 6, shift, dark);
  ++player.swing;
  if (player.swing >= (weapon ? 6 : 16)) player.swing = 0;
}

void drawHero() {
  const uint8_t shift = player.colourShift, dark = darkAt(player.x, player.y, player.light);
  const int f = player.facesRight;
  const int sx = screenXOf(player.x) - 7, sy = screenYOf(player.x, player.y) - 19;
  if (++player.walkFrame > 7) player.walkFrame = 1;
  player.screenX = int16_t(sx);
  player.screenY = int16_t(sy);
  if (player.dying) return drawHeroDying(sx, sy, shift, dark, f);
  if (player.swing > 0) return drawHeroSwinging(sx, sy, shift, dark, f);
  const int walk = player.walking ? std::abs(4 - player.walkFrame) + 1 : 0;
  sprite(ImageTable::hero, 13 * f + walk, sx, sy, shift, dark);
}

// ---- items -----------------------------------------------------------------

// The pads' pictures: 0..3 the turning pad, 4 the arrival mark.
constexpr int arrivalPadPicture = 4;

void drawItem(Item& item) {
  const uint8_t dark = darkAt(item.x, item.y, item.light);
  const int sx = screenXOf(item.x), sy = screenYOf(item.x, item.y);
  item.screenX = int16_t(sx);
  item.screenY = int16_t(sy);
  if (item.kind == shieldKind) item.colourShift = player.colourShift;  // the shield takes the hero's colour
  const int x = sx - item.drawOffsetX, y = sy - item.drawOffsetY;
  const int16_t k = item.kind;
  if (k >= keyKind(1) && k <= flameproofKind)
    return sprite(ImageTable::items, itemPictureSlot(k), x, y, item.colourShift, dark);
  if (k >= firstGateKind && k <= lastGateKind) {
    if (item.state >= 0 && item.state < 15) ++item.state;
    return sprite(ImageTable::gates, item.state < 0 ? 0 : item.state, x, y, item.colourShift, dark);
  }
  if (k == teleportPadKind || k == returnPadKind) {
    if (++item.state > 6) item.state = 0;
    return sprite(ImageTable::pads, std::abs(item.state - 3), x, y, item.colourShift, dark);
  }
  if (k == teleportArrivalKind || k == returnArrivalKind)
    return sprite(ImageTable::pads, arrivalPadPicture, x, y, item.colourShift, dark);
  if (k >= firstDecorationKind && k <= lastDecorationKind)
    return sprite(ImageTable::decor, k - firstDecorationKind, x, y, item.colourShift, dark);
}

// ---- monsters --------------------------------------------------------------

// Each kind's pictures, drawn with the point (sx, sy) under the monster's
// feet; the death pictures move deathFrame on.
void drawDragon(Monster& m, int sx, int sy, uint8_t shift, uint8_t dark, int f) {
  const int a = (m.animCounter >> 1) & 1;
  if (m.deathFrame > 0) return sprite(ImageTable::dragon, 7 * f + 3, sx - 31, sy - 63, shift, dark);
  if (m.breath == 0) return sprite(ImageTable::dragon, 7 * f + a, sx - 31, sy - 63, shift, dark);
  if (windingUp(m)) return sprite(ImageTable::dragon, 7 * f + 4, sx - 31, sy - 63, shift, dark);
  if (breathingFire(m)) sprite(ImageTable::dragon, 7 * f + 5 + a, f ? sx - 31 : sx - 63, sy - 63, shift, dark);
}

void drawFire(Monster& m, int sx, int sy, uint8_t shift, uint8_t dark, int) {
  const int x = sx - 8, y = sy - 19;
  if (m.deathFrame == 0) return sprite(ImageTable::fire, random(5), x, y, shift, dark);
  if (m.deathFrame >= 1 && m.deathFrame <= 5) sprite(ImageTable::fire, m.deathFrame++ + 4, x, y, shift, dark);
}

void drawSkeleton(Monster& m, int sx, int sy, uint8_t shift, uint8_t dark, int f) {
  const int x = sx - 8, y = sy - 19;
  const int picture = m.deathFrame > 0 ? 5 : m.moving ? 1 + ((m.animCounter >> 2) & 3) : 0;
  sprite(ImageTable::skeleton, 6 * f + picture, x, y, shift, dark);
}

void drawCrawler(Monster& m, int sx, int sy, uint8_t shift, uint8_t dark, int) {
  const int x = sx - 8, y = sy - 19;
  if (m.deathFrame == 0) return sprite(ImageTable::crawler, 0, x, y, shift, dark);
  if (m.deathFrame >= 1 && m.deathFrame <= 4) sprite(ImageTable::crawler, m.deathFrame++, x, y, shift, dark);
}

// Wings 3, 2, 1, 0, 1, 2, 3; what the bat carries hangs below it.
void drawBat(Monster& m, int sx, int sy, uint8_t shift, uint8_t dark, int) {
  if (m.deathFrame > 0) return sprite(ImageTable::bat, 4, sx - 8, sy - 19, shift, dark);
  if (++m.animCounter > 6) m.animCounter = 0;
  sprite(ImageTable::bat, std::abs(m.animCounter - 3), sx - 8, sy - 19, shift, dark);
  if (m.carriedItem > 0) sprite(ImageTable::items, itemPictureSlot(m.carriedItem), sx - 6, sy - 31, shift, dark);
}

void drawMonster(Monster& m) {
  const uint8_t shift = uint8_t(m.colourShift & 0xFF), dark = darkAt(m.x, m.y, m.light);
  const int sx = screenXOf(m.x), sy = screenYOf(m.x, m.y);
  m.screenX = int16_t(sx);
  m.screenY = int16_t(sy);
  m.facesRight &= 1;
  using DrawKind = void (*)(Monster&, int sx, int sy, uint8_t shift, uint8_t dark, int facesRight);
  // By kind, as world/monsterKinds.h numbers them; a kind the game does not know draws nothing.
  static constexpr DrawKind drawKind[] = {nullptr, drawDragon, drawFire, drawSkeleton, drawCrawler, drawBat};
  static_assert(std::size(drawKind) == monsterKindCount, "every kind of monster needs its pictures");
  if (isMonsterKind(m.kind)) drawKind[m.kind](m, sx, sy, shift, dark, m.facesRight);
}

void drawEntry(const DrawEntry& e) {
  switch (e.thing) {
    case Thing::hero: return drawHero();
    case Thing::item: return drawItem(items[e.slot]);
    case Thing::monster: return drawMonster(monsters[e.slot]);
  }
}

// ---- light and dark circles ------------------------------------------------

int darkTilesAround(int tx, int ty) {
  int count = 0;
  for (int x = tx - 3; x <= tx + 3; ++x)
    for (int y = ty - 3; y <= ty + 3; ++y)
      if (x >= 0 && x < mapColumns && y >= 0 && y < mapRows && isDark(tileAt(x, y))) ++count;
  return count;
}

// A light shows only where something around it is dark; a dark circle always.
void drawLight(int tx, int ty, int px, int py, int level) {
  static constexpr int reach[4] = {0, 11, 21, 32};
  if (level == 0 || level < -3 || level > 3) return;
  if (level > 0 && darkTilesAround(tx, ty) == 0) return;
  const int r1 = random(3), r2 = random(3);
  const int size = reach[std::abs(level)];
  const int16_t x = int16_t(px - size + r1), y = int16_t(py - size + r2);
  if (level > 0) andImage(x, y, imageAt(ImageTable::lightMasks, level));
  else orImage(x, y, imageAt(ImageTable::darkMasks, -level));
}

void drawLights() {
  for (const Monster& m : monsters) {
    if (m.kind <= 0 || viewRowOf(m.x, m.y) < 0) continue;
    if (m.light != 0) drawLight(tileOf(m.x), tileOf(m.y), m.screenX, m.screenY, m.light);
    if (m.kind == dragon && breathingFire(m)) {
      const int g = 88 * m.facesRight - 44;  // the flame's glow, in front of the dragon
      drawLight(tileOf(int16_t(m.x + g)), tileOf(m.y), m.screenX + g, m.screenY - 4, 2);
    }
  }
  for (const Item& item : items)
    if (item.kind > 0 && item.light != 0 && viewRowOf(item.x, item.y) >= 0)
      drawLight(tileOf(item.x), tileOf(item.y), item.screenX, item.screenY - 4, item.light);
  int level = player.light;
  if (player.heldItem == lanternKind && player.light <= 3) level = 3;
  else if (player.heldItem == torchKind && player.light <= 2) level = 2;
  drawLight(tileOf(player.x), tileOf(player.y), player.screenX + 7, player.screenY + 15, level);
}

void drawDebugLine() {
  const Text line = Text("Memfree: ") + intToText(int32_t(platform::totalFreeMemory())) + ",   " +
                    "Items: " + intToText(liveItemCount) + ",   " + "Monsters: " + intToText(liveMonsterCount);
  drawTextToBuffer(3, 190, line, 10, 1);
}

}  // namespace

const TileLook tileLooks[16] = {
    {false, 0, 0, false, false},  {false, 16, 0, false, false}, {false, 4, 0, false, false},
    {false, 12, 0, false, false}, {false, 20, 0, false, false}, {true, 12, 12, false, false},
    {false, 8, 0, false, false},  {true, 0, 20, false, false},  {false, 0, 0, false, true},
    {false, 16, 0, false, false}, {true, 4, 10, true, false},   {true, 8, 20, true, false},
    {false, 20, 0, false, false}, {true, 12, 12, false, false}, {true, 16, 20, true, false},
    {true, 0, 20, false, false},
};

void sortDrawList(DrawEntry* e, int count) {
  for (int j = 0; j < count; ++j)
    for (int i = j; i < count; ++i)
      if (e[j].y > e[i].y) std::swap(e[j], e[i]);
}

namespace {

// ---- the tiles, drawn once a room --------------------------------------------
//
// The frame is drawn row by row: the row's tiles, then what stands in it, so
// the walls of the rows below rise over the things of the rows above. Each
// pixel ends up as the last drawing that covers it. The tiles of a room never
// change while it is shown, so they are drawn once into a picture of their
// own; a frame starts from it, draws the things row by row, and after each
// row draws again only the tiles of the rows below that reach over what was
// just drawn. Every pixel then ends up with the same last drawing as when
// everything is drawn in order.

// Everything the tiles' drawing depends on.
struct TileSources {
  int viewX = 0, viewY = 0;
  const WorldMap* map = nullptr;
  uint32_t images = 0;
  uint8_t tiles[viewColumns + 2][viewRows + 2] = {};  // with the neighbours' edges
  uint8_t variation[8][8] = {};
  uint8_t lift[16] = {};
  bool operator==(const TileSources&) const = default;
};

struct TilePicture {
  bool made = false;
  TileSources sources;
  uint8_t pixels[frameBufferSize];
  uint8_t covered[frameBufferSize];  // 0xFF where a tile (or the top strip) drew
  // Where each row's covered pixels lie: one unbroken run [from, to) is
  // copied (the playfield's rows: the status panel's columns stay as they
  // are), anything else is blended pixel by pixel.
  struct RowCover {
    int16_t from, to;
    bool run;
  } rowCover[platform::screenHeight];
  bool coversSpill;  // a tile drew past the picture's end
};
TilePicture tilePicture;

// The highest a wall rises above its tile.
int highestRise() {
  static const int rise = [] {
    int highest = 0;
    for (const TileLook& look : tileLooks) highest = std::max(highest, int(look.rise));
    return highest;
  }();
  return rise;
}

// The top strip above the room's first row is cleared every frame.
constexpr int stripRight = 287, stripBottom = 12;

TileSources currentTileSources() {
  TileSources p;
  p.viewX = viewX();
  p.viewY = viewY();
  p.map = worldMap;
  p.images = imageGeneration;
  for (int c = 0; c < viewColumns + 2; ++c) {
    const int tx = viewX() + c - 1, ty = viewY() - 1;
    if (worldMap && tx >= 0 && tx < mapColumns && ty >= 0 && ty + viewRows + 2 <= mapRows) {
      std::memcpy(p.tiles[c], &worldMap->tiles[tx * mapRows + ty], viewRows + 2);  // a column lies in a row of bytes
      continue;
    }
    for (int r = 0; r < viewRows + 2; ++r) p.tiles[c][r] = tileAt(tx, ty + r);
  }
  std::memcpy(p.variation, tileVariation, sizeof p.variation);
  std::memcpy(p.lift, tileLift, sizeof p.lift);
  return p;
}

// Drawn in the frame buffer over nothing, then the frame buffer put back.
void makeTilePicture(const TileSources& sources) {
  static uint8_t kept[frameBufferSize];
  std::memcpy(kept, frameBuffer, frameBufferSize);
  std::memset(frameBuffer, 0, frameBufferSize);
  for (int row = 0; row < viewRows; ++row)
    for (int column = 0; column < viewColumns; ++column) drawTile(row, column);
  TilePicture& p = tilePicture;
  std::memcpy(p.pixels, frameBuffer, frameBufferSize);
  for (int i = 0; i < frameBufferSize; ++i) p.covered[i] = frameBuffer[i] != 0 ? 0xFF : 0;  // never 0 from a tile
  for (int y = 0; y <= stripBottom; ++y) std::memset(p.covered + y * platform::screenWidth, 0xFF, stripRight + 1);
  std::memcpy(frameBuffer, kept, frameBufferSize);
  for (int y = 0; y < platform::screenHeight; ++y) {
    const uint8_t* row = p.covered + y * platform::screenWidth;
    const uint8_t* first = std::find(row, row + platform::screenWidth, 0xFF);
    const uint8_t* end = std::find(first, row + platform::screenWidth, 0);
    const bool run = std::find(end, row + platform::screenWidth, 0xFF) == row + platform::screenWidth;
    p.rowCover[y] = {int16_t(first - row), int16_t(end - row), run};
  }
  p.coversSpill = std::count(p.covered + platform::screenBytes, p.covered + frameBufferSize, 0) !=
                  frameBufferSize - platform::screenBytes;
  p.sources = sources;
  p.made = true;
}

// The tiles' pixels where they cover, the frame buffer as it was elsewhere:
// 32 bytes at a time through copies of their own, so the compiler does them
// in vector steps.
void blendCovered(uint8_t* to, const uint8_t* tile, const uint8_t* mask, int count) {
  constexpr int chunk = 32;
  int i = 0;
  for (; i + chunk <= count; i += chunk) {
    uint8_t target[chunk], source[chunk], cover[chunk];
    std::memcpy(target, to + i, chunk);
    std::memcpy(source, tile + i, chunk);
    std::memcpy(cover, mask + i, chunk);
    for (int b = 0; b < chunk; ++b) target[b] = uint8_t((source[b] & cover[b]) | (target[b] & ~cover[b]));
    std::memcpy(to + i, target, chunk);
  }
  for (; i < count; ++i) to[i] = uint8_t((tile[i] & mask[i]) | (to[i] & ~mask[i]));
}

void drawTilePicture() {
  const TileSources now = currentTileSources();
  if (!tilePicture.made || !(tilePicture.sources == now)) makeTilePicture(now);
  const TilePicture& p = tilePicture;
  for (int y = 0; y < platform::screenHeight; ++y) {
    const int at = y * platform::screenWidth;
    const TilePicture::RowCover& cover = p.rowCover[y];
    if (cover.run)
      std::memcpy(frameBuffer + at + cover.from, p.pixels + at + cover.from, size_t(cover.to - cover.from));
    else blendCovered(frameBuffer + at, p.pixels + at, p.covered + at, platform::screenWidth);
  }
  if (p.coversSpill) {
    const int spill = platform::screenBytes;
    blendCovered(frameBuffer + spill, p.pixels + spill, p.covered + spill, frameBufferSize - spill);
  }
}

// The plain form: every tile of the rows below drawn again, whole.
void coverAllBelow(int row) {
  for (int below = row + 1; below < viewRows; ++below)
    for (int column = 0; column < viewColumns; ++column) drawTile(below, column);
}

// The tiles of the rows below `row` that reach over what its things drew,
// and, since a tile drawn again now lies over the tiles below it that were
// drawn after it, those of them that reach over it too, and so on down.
// A tile is drawn again only on the picture rows where something it meets
// was drawn: elsewhere the tile picture already shows what it would.
void coverAgain(int row) {
  if (plainDrawing) return coverAllBelow(row);
  if (!thingsDrawn.any) return;
  static Box redrawn[viewRows * viewColumns + 1];
  int count = 0;
  redrawn[count++] = thingsDrawn;
  int lowest = thingsDrawn.bottom;
  // A tile's pictures start at most a wall's rise above its top.
  for (int below = row + 1; below < viewRows && 16 * below - 4 - highestRise() <= lowest; ++below)
    for (int column = 0; column < viewColumns; ++column) {
      const TileDrawing tile = tileDrawing(below, column);
      Box area = tileArea(tile);
      int top = area.bottom + 1, bottom = area.top - 1;
      for (int i = 0; i < count; ++i)
        if (area.meets(redrawn[i])) {
          top = std::min(top, redrawn[i].top);
          bottom = std::max(bottom, redrawn[i].bottom);
        }
      area.top = std::max(area.top, top);
      area.bottom = std::min(area.bottom, bottom);
      if (area.top > area.bottom) continue;
      drawTileRows(tile, area.top, area.bottom);
      redrawn[count++] = area;
      if (area.bottom > lowest) lowest = area.bottom;
    }
}

// The frame in the frame buffer; the hero left out for the tools' pictures.
void composeFrame(bool withHero) {
  player.viewTileX = int16_t(tileOf(player.x) / roomColumns * roomColumns);
  player.viewTileY = int16_t(tileOf(player.y) / roomRows * roomRows - 1);
  for (int& length : listLength) length = 0;
  for (int16_t slot = 0; slot < itemSlots; ++slot)
    if (items[slot].kind > 0) enlist(Thing::item, slot, items[slot].x, items[slot].y);
  for (int16_t slot = 0; slot < monsterSlots; ++slot)
    if (monsters[slot].kind > 0) enlist(Thing::monster, slot, monsters[slot].x, monsters[slot].y);
  if (withHero) enlist(Thing::hero, 0, player.x, player.y);

  drawTilePicture();
  for (int row = 0; row < viewRows; ++row) {
    sortDrawList(drawLists[row], listLength[row]);
    thingsDrawn = Box{};
    for (int i = 0; i < listLength[row]; ++i) drawEntry(drawLists[row][i]);
    coverAgain(row);
  }
  drawLights();
  if (debugMode) drawDebugLine();
}

}  // namespace

void drawFrame() {
  composeFrame(true);
  copyToScreenFast(0, 0, 287, 199);
}

void drawPlainly(bool plain) { plainDrawing = plain; }

void drawRoomPicture(int roomX, int roomY) {
  const Player keptPlayer = player;
  static Monster keptMonsters[monsterSlots];
  static Item keptItems[itemSlots];
  std::memcpy(keptMonsters, monsters, sizeof monsters);
  std::memcpy(keptItems, items, sizeof items);
  const uint32_t keptRandom = randomSeed();
  player.x = int16_t(roomX * roomWidth + 8);
  player.y = int16_t(roomY * roomHeight + 8);
  player.light = 0;
  player.heldItem = 0;
  composeFrame(false);
  player = keptPlayer;
  std::memcpy(monsters, keptMonsters, sizeof monsters);
  std::memcpy(items, keptItems, sizeof items);
  seedRandom(keptRandom);
}

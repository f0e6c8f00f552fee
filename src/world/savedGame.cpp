/*
 * Turns the hero, the item table and the monster table into one fixed image of little-endian
 * bytes, and turns such an image back into them; it also reads and writes that image as
 * VELLMOR.SAV. Each record has one field list, and that list is run with Put over a Writer to
 * encode or with Get over a Reader to decode, so both directions keep the same order. restoreGame
 * reads the whole file first and decodes only when every byte came. savedGameFault decodes an
 * image from elsewhere into a static copy, never the live world, to check its kinds.
 * savedGameChecksum is a CRC-32 of a fresh encoding.
 */
#include "world/savedGame.h"

#include <string>
#include <type_traits>

#include "platform/console.h"
#include "platform/files.h"
#include "resources/fileHelpers.h"
#include "world/monsterKinds.h"
#include "world/worldState.h"

namespace {

const char* const saveName = "VELLMOR.SAV";

// Little-endian writing and reading, whatever the host's own order.
struct Writer {
  // Cursor into the caller's buffer, moved past each byte written; the buffer must hold
  // savedGameSize bytes.
  uint8_t* at;
  void u8(uint8_t v) { *at++ = v; }
  void s8(int8_t v) { u8(uint8_t(v)); }
  // Low byte first, so 0x1234 becomes 34 12; the comma operator keeps the two writes in that
  // order.
  void s16(int16_t v) { u8(uint8_t(v)), u8(uint8_t(uint16_t(v) >> 8)); }
  // Low half first: 0x11223344 becomes 44 33 22 11.
  void u32(uint32_t v) { s16(int16_t(v & 0xFFFF)), s16(int16_t(v >> 16)); }
};

struct Reader {
  const uint8_t* at;
  uint8_t u8() { return *at++; }
  int8_t s8() { return int8_t(u8()); }
  int16_t s16() {
    // The low byte goes into a local first because the order in which the operands of | are
    // evaluated is unspecified, and two reads in one expression could take the bytes in either
    // order.
    const uint16_t low = u8();
    return int16_t(low | uint16_t(u8()) << 8);
  }
  uint32_t u32() {
    // Held in a local for the same reason as in s16.
    const uint32_t low = uint16_t(s16());
    return low | uint32_t(uint16_t(s16())) << 16;
  }
};

// Each record's fields in file order; the same list serves both directions.
template <typename Io, typename P>
void playerFields(Io& io, P& p) {
  // The order of these calls is the file layout: 12 one-byte fields, 7 two-byte fields, the 4-byte
  // keys and reserved2 make 32 bytes. The comma operator runs the calls left to right.
  io(p.facing), io(p.facesRight), io(p.walkFrame), io(p.colourShift), io(p.light), io(p.deathFrame);
  io(p.heldItem), io(p.swing), io(p.walking), io(p.solid), io(p.dying), io(p.reserved1);
  io(p.x), io(p.y), io(p.viewTileX), io(p.viewTileY), io(p.screenX), io(p.screenY), io(p.pickupDelay);
  // The keys are a 32-bit field on a 2-byte boundary: copied, never referenced.
  uint32_t keys = p.keys;
  io(keys);
  // When decoding, the copy goes back into the record; when encoding from a const record, this
  // write is compiled out.
  if constexpr (!std::is_const_v<P>) p.keys = keys;
  io(p.reserved2);
}

template <typename Io, typename I>
void itemFields(Io& io, I& i) {
  io(i.x), io(i.y), io(i.state), io(i.screenX), io(i.screenY), io(i.kind), io(i.colourShift), io(i.light);
  io(i.drawOffsetX), io(i.drawOffsetY), io(i.loose);
  // The 15 reserved bytes are written too, so an item takes 6 × 2 + 5 + 15 = 32 bytes.
  for (auto& byte : i.reserved) io(byte);
}

template <typename Io, typename M>
void monsterFields(Io& io, M& m) {
  io(m.x), io(m.y), io(m.screenX), io(m.screenY), io(m.kind), io(m.animCounter), io(m.colourShift);
  io(m.homeX), io(m.homeY), io(m.direction), io(m.speed), io(m.diagonalSpeed), io(m.light), io(m.deathFrame);
  io(m.facesRight), io(m.breath), io(m.moving), io(m.respawns), io(m.carriedItem), io(m.carryDelay);
}

struct Put {
  Writer& w;
  void operator()(uint8_t v) { w.u8(v); }
  void operator()(int8_t v) { w.s8(v); }
  void operator()(int16_t v) { w.s16(v); }
  void operator()(uint32_t v) { w.u32(v); }
};

// These take references, so each field must have one of these four types exactly; a field of any
// other type does not compile.
struct Get {
  Reader& r;
  void operator()(uint8_t& v) { v = r.u8(); }
  void operator()(int8_t& v) { v = r.s8(); }
  void operator()(int16_t& v) { v = r.s16(); }
  void operator()(uint32_t& v) { v = r.u32(); }
};

// Shared by restoring, which decodes into the live world, and by savedGameFault, which decodes
// into a scratch copy.
void decodeInto(const uint8_t* in, Player& hero, Item (&itemTable)[itemSlots], Monster (&monsterTable)[monsterSlots]) {
  Reader reader{in};
  Get get{reader};
  playerFields(get, hero);
  for (Item& item : itemTable) itemFields(get, item);
  for (Monster& m : monsterTable) monsterFields(get, m);
}

}  // namespace

void encodeSavedGame(uint8_t out[savedGameSize]) {
  Writer writer{out};
  Put put{writer};
  playerFields(put, player);
  for (const Item& item : items) itemFields(put, item);
  for (const Monster& m : monsters) monsterFields(put, m);
}

void decodeSavedGame(const uint8_t in[savedGameSize]) { decodeInto(in, player, items, monsters); }

uint32_t savedGameChecksum() {
  uint8_t bytes[savedGameSize];
  encodeSavedGame(bytes);
  // Reflected CRC-32 with polynomial 0xEDB88320, starting from all ones and inverted at the end.
  // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
  // XORed in only then, with no branch.
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

bool saveGame() {
  uint8_t bytes[savedGameSize];
  encodeSavedGame(bytes);
  return writeSavedGame(bytes);
}

bool writeSavedGame(const uint8_t bytes[savedGameSize]) {
  std::string reason;
  if (platform::replaceFile(saveName, bytes, savedGameSize, reason)) return true;
  platform::consoleWriteLine(("The game could not be saved: " + reason).c_str());
  return false;
}

RestoreResult readSavedGame(uint8_t bytes[savedGameSize]) {
  const FileHandle handle = openForRead(saveName);
  // nameTaken separates "nothing there" (missing) from "something there that would not open"
  // (unreadable).
  if (handle == platform::badHandle)
    return platform::nameTaken(saveName) ? RestoreResult::unreadable : RestoreResult::missing;
  const int32_t count = platform::readFile(handle, bytes, savedGameSize);
  // Closed before the count is checked, so every path after a successful open closes the handle.
  closeFile(handle);
  if (count < 0) return RestoreResult::unreadable;
  // Only a short read ends up here, because the read asks for savedGameSize bytes at most.
  if (count != savedGameSize) return RestoreResult::incomplete;
  return RestoreResult::restored;
}

RestoreResult restoreGame() {
  uint8_t bytes[savedGameSize];
  const RestoreResult result = readSavedGame(bytes);
  // Only a complete image is decoded, so any other result leaves the world as it was.
  if (result == RestoreResult::restored) decodeSavedGame(bytes);
  return result;
}

namespace {

struct SavedWorld {
  Player player;
  Item items[itemSlots];
  Monster monsters[monsterSlots];
};

}  // namespace

const char* savedGameFault(const uint8_t* bytes, size_t size) {
  if (size < size_t(savedGameSize)) return "it is shorter than a saved game";
  // Each call overwrites the previous call's decoding.
  static SavedWorld saved;  // 8 KB: kept off the stack
  decodeInto(bytes, saved.player, saved.items, saved.monsters);
  // heldItem is an int8_t; it is widened to int16_t for the kind check.
  if (saved.player.heldItem != 0 && !isKnownItemKind(saved.player.heldItem))
    return "its hero holds something the game does not know";
  // In both tables, the game's own saves keep slot 0 free.
  if (saved.items[0].kind != 0 || saved.monsters[0].kind != 0) return "its tables are not the game's";
  for (const Item& item : saved.items)
    if (item.kind != 0 && !isKnownItemKind(item.kind)) return "it holds an item the game does not know";
  for (const Monster& m : saved.monsters)
    if (m.kind != 0 && !isMonsterKind(m.kind)) return "it holds a monster the game does not know";
  return nullptr;
}

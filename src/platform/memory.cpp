#include "platform/memory.h"

#include <cstdlib>
#include <cstring>

#include "platform/host.h"

namespace platform {

namespace {
uint32_t budget = defaultMemoryBudget;
uint32_t taken = 0;

// Each block carries its size in front, so freeing gives back exactly that.
struct BlockHeader {
  uint32_t size;
  uint32_t magic;
};
constexpr uint32_t blockMagic = 0x564D454Du;
}  // namespace

void setMemoryBudget(uint32_t bytes) { budget = bytes; }

void resetMemory(uint32_t bytes) {
  budget = bytes;
  taken = 0;
}

uint32_t totalFreeMemory() { return taken >= budget ? 0 : budget - taken; }

uint32_t largestFreeBlock() { return totalFreeMemory(); }

void* allocateBlock(uint32_t size) {
  if (size > largestBlock || size > totalFreeMemory()) return nullptr;
  // Cleared, so a block that a short file fills only in part never holds
  // whatever the heap had there before.
  auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + size));
  if (!header) return nullptr;
  header->size = size;
  header->magic = blockMagic;
  taken += size;
  return header + 1;
}

void freeBlock(void* block) {
  if (!block) return;
  auto* header = static_cast<BlockHeader*>(block) - 1;
  if (header->magic != blockMagic) return;  // not one of ours: leave it
  header->magic = 0;
  taken -= header->size < taken ? header->size : taken;
  std::free(header);
}

}  // namespace platform

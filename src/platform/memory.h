// Conventional memory: the game's heap blocks (at most 65535 bytes each) come
// out of a fixed budget, so running short of memory is real and testable.
#pragma once
#include <cstdint>

namespace platform {

constexpr uint32_t defaultMemoryBudget = 600 * 1024;
constexpr uint32_t largestBlock = 65535;

void setMemoryBudget(uint32_t bytes);  // frees nothing; counts what is taken
uint32_t totalFreeMemory();
uint32_t largestFreeBlock();
// A cleared block; nullptr when it does not fit or is larger than 65535 bytes.
void* allocateBlock(uint32_t size);
void freeBlock(void* block);

}  // namespace platform

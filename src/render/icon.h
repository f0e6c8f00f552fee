// The program's icon: the dragon about to breathe fire, from the loaded
// pictures, on a clear ground. Large sizes keep its pixels whole (an exact
// multiple); small ones are averaged down. The desktop's icon files and the
// window's own icon are both drawn here.
#pragma once
#include <cstdint>
#include <vector>

// `size` x `size` pixels as red, green, blue, alpha; empty while the
// dragon's picture is not loaded.
std::vector<uint8_t> dragonIcon(int size);

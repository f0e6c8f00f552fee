// The world map's source, assets/map/world.txt, read into the bytes of
// MAP.MAP by the packer's own reader, so the checks see what the game loads.
// Kept apart from world/worldState.h, whose names the packer's header shares.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The 55296 tile bytes column by column, as MAP.MAP holds them; false with
// "path:line: what" in `error` when the source is refused.
bool readMapFile(const std::string& path, std::vector<uint8_t>& tiles, std::string& error);

/*
 * Reads the map source, then builds its tile bytes; either failure fills error.
 */
#include "lib/mapText.h"

#include "lib/worldMap.h"

bool readMapFile(const std::string& path, std::vector<uint8_t>& tiles, std::string& error) {
  SourceFile file;
  return readSource(path, file, error) && buildWorldMap(file, tiles, error);
}

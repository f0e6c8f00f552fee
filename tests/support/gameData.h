// Data files for the tests, made on the spot: an archive with every member
// the game reads, 207 sprite images, and an instructions text. Small and
// plain, but complete, so start-up and play can run without the real data.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testData {

using Bytes = std::vector<uint8_t>;
using Member = std::pair<std::string, Bytes>;

// An archive of these members, in this order.
Bytes archive(const std::vector<Member>& members);
// The members of a complete game archive (fonts, palettes, map, logo,
// credits); a test may drop or change any of them.
std::vector<Member> gameMembers();

Bytes font(int width, int height);
Bytes palette();   // the toolkit colours, grey ramps, and a darker upper half
Bytes worldMap();  // lit floor, water round the edge
Bytes credits(uint16_t endPosition);

// VELLMOR.IMG with the first `records` of the 207 images: each a small
// picture of its own pattern, sized roughly as the game's.
Bytes images(int records = 207);

void writeFile(const char* name, const Bytes& bytes);
// VELLMOR.IDF, VELLMOR.IMG and VELLMOR.TXT in the current folder.
void writeGameFiles();

}  // namespace testData

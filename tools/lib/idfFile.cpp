/*
 * Packs lists of IdfMember into the IDF archive and reads them back. buildIdf writes a zeroed
 * 8-byte header, then appends each member's data while noting its position, then the directory.
 * Only after that does it fill the header with the directory position and the tag. parseIdf
 * reverses this, bounds-checking every entry before copying its name and data. replaceMember edits
 * a list between the two steps, and the file helpers move whole buffers to and from disk.
 */
#include "lib/idfFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace {

constexpr size_t headerBytes = 8;
constexpr size_t entryBytes = 20;

void put16(Bytes& out, size_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void put32(Bytes& out, size_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

uint32_t get32(const Bytes& in, size_t at) {
  return uint32_t(in[at]) | uint32_t(in[at + 1]) << 8 | uint32_t(in[at + 2]) << 16 | uint32_t(in[at + 3]) << 24;
}

// All multi-byte fields are little-endian.
uint16_t get16(const Bytes& in, size_t at) { return uint16_t(in[at] | in[at + 1] << 8); }

bool nameFits(const std::string& name) {
  // Only ASCII lower case is refused; other characters are kept as given.
  if (name.empty() || name.size() > size_t(idfNameMax)) return false;
  for (char c : name)
    if (c >= 'a' && c <= 'z') return false;
  return true;
}

}  // namespace

bool buildIdf(const std::vector<IdfMember>& members, Bytes& archive, std::string& error) {
  archive.assign(headerBytes, 0);
  std::vector<size_t> positions;
  for (const IdfMember& member : members) {
    if (!nameFits(member.name)) {
      error = "member name \"" + member.name + "\": 1 to 13 characters, no lower case";
      return false;
    }
    if (long(member.data.size()) > idfMemberMax) {
      error = "member " + member.name + " is " + std::to_string(member.data.size()) + " bytes, over 65535";
      return false;
    }
    positions.push_back(archive.size());
    archive.insert(archive.end(), member.data.begin(), member.data.end());
  }
  const size_t directory = archive.size();
  put16(archive, members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    archive.push_back(uint8_t(members[i].name.size()));
    // Each entry is 1 + 13 + 4 + 2 = 20 bytes, with the name padded to 13 by zero bytes.
    for (int k = 0; k < idfNameMax; ++k)
      archive.push_back(size_t(k) < members[i].name.size() ? uint8_t(members[i].name[size_t(k)]) : 0);
    put32(archive, positions[i]);
    put16(archive, members[i].data.size());
  }
  Bytes header;
  put32(header, directory);
  // The tag is its length 3 followed by the letters, filling bytes 4..7.
  header.insert(header.end(), {3, 'I', 'D', 'F'});
  std::copy(header.begin(), header.end(), archive.begin());
  return true;
}

bool parseIdf(const Bytes& archive, std::vector<IdfMember>& members, std::string& error) {
  members.clear();
  // The tag letters are compared without regard to case.
  if (archive.size() < headerBytes || archive[4] != 3 || std::toupper(archive[5]) != 'I' ||
      std::toupper(archive[6]) != 'D' || std::toupper(archive[7]) != 'F') {
    error = "not an IDF archive (no \"IDF\" tag)";
    return false;
  }
  const size_t directory = get32(archive, 0);
  // The directory must leave room for its 2-byte count. The header check guarantees at least 8
  // bytes, so the subtraction cannot wrap.
  if (directory > archive.size() - 2) {
    error = "the directory position " + std::to_string(directory) + " lies past the end";
    return false;
  }
  const size_t count = get16(archive, directory);
  if (directory + 2 + count * entryBytes > archive.size()) {
    error = "the directory of " + std::to_string(count) + " entries runs past the end";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = directory + 2 + i * entryBytes;
    const size_t length = archive[entry];
    // The name occupies entry + 1 .. entry + 13, the position starts at entry + 14 and the size at
    // entry + 18.
    const size_t position = get32(archive, entry + 14), size = get16(archive, entry + 18);
    // Comparing size with the bytes left after position keeps the test free of the sum position +
    // size.
    if (length > size_t(idfNameMax) || position > archive.size() || size > archive.size() - position) {
      error = "entry " + std::to_string(i) + " is damaged (name length or member outside the file)";
      return false;
    }
    IdfMember member;
    // Only the first length bytes of the 13 are taken, which drops the padding.
    member.name.assign(archive.begin() + long(entry + 1), archive.begin() + long(entry + 1 + length));
    member.data.assign(archive.begin() + long(position), archive.begin() + long(position + size));
    members.push_back(std::move(member));
  }
  return true;
}

void replaceMember(std::vector<IdfMember>& members, const std::string& name, Bytes data) {
  // Only a..z are upper-cased. The length is not checked here; buildIdf refuses a name over 13
  // later.
  std::string key = name;
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  for (IdfMember& member : members)
    if (member.name == key) {
      member.data = std::move(data);
      return;
    }
  // An unknown name is appended under its upper-cased form.
  members.push_back({key, std::move(data)});
}

bool readFileBytes(const std::string& path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The stream is read to its end, and only a hard stream failure turns an opened file into false.
  return !in.bad();
}

bool writeFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Any failure in the write or in the flush gives false.
  return bool(out.flush());
}

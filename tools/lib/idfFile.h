// Writing and taking apart VELLMOR.IDF: an 8-byte header (the directory's
// position, then the tag "IDF" with its length), the members, and at the end
// the directory: a count and 20-byte entries (name length, 13 name bytes,
// position, size).
#pragma once
#include "lib/sourceText.h"

struct IdfMember {
  std::string name;  // upper case, at most 13 characters
  Bytes data;        // at most 65535 bytes
};

constexpr int idfNameMax = 13;
constexpr long idfMemberMax = 65535;

// False when a name could never be found (lower case, too long) or a member
// is too large for its size field.
bool buildIdf(const std::vector<IdfMember>& members, Bytes& archive, std::string& error);
// Every entry's member, checked to lie inside the file.
bool parseIdf(const Bytes& archive, std::vector<IdfMember>& members, std::string& error);

// Puts `data` in place of the member of that name (found as the game finds
// it, upper-cased), or adds it at the end.
void replaceMember(std::vector<IdfMember>& members, const std::string& name, Bytes data);

bool readFileBytes(const std::string& path, Bytes& bytes);
bool writeFileBytes(const std::string& path, const Bytes& bytes);

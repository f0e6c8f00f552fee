// vellmor-idf: lists, extracts and replaces the members of an IDF archive.
//   vellmor-idf list <archive>
//   vellmor-idf extract <archive> <member> [<file>]
//   vellmor-idf replace <archive> <member> <file>
#include <algorithm>
#include <cstdio>
#include <string>

#include "lib/idfFile.h"

namespace {

const char* const usage =
    "usage: vellmor-idf list <archive>\n"
    "       vellmor-idf extract <archive> <member> [<file>]   (the file defaults to the member's name)\n"
    "       vellmor-idf replace <archive> <member> <file>     (adds the member if the archive lacks it)\n";

// Failures exit with 1, while bad arguments exit with 2.
int fail(const std::string& message) {
  std::fprintf(stderr, "vellmor-idf: %s\n", message.c_str());
  return 1;
}

// Names are found as the game finds them: upper-cased first.
std::string upper(std::string name) {
  // Only ASCII a to z are shifted; every other byte is kept as it is.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
  return name;
}

int list(const std::vector<IdfMember>& members) {
  // Names are padded to 13 columns so the sizes line up.
  for (const IdfMember& member : members) std::printf("%-13s %6zu bytes\n", member.name.c_str(), member.data.size());
  std::printf("%zu members\n", members.size());
  return 0;
}

int extract(const std::vector<IdfMember>& members, const std::string& name, const std::string& path) {
  for (const IdfMember& member : members)
    if (member.name == upper(name)) {
      if (!writeFileBytes(path, member.data)) return fail(path + ": cannot be written");
      return 0;
    }
  return fail("no member " + upper(name));
}

int replace(const std::string& archivePath, std::vector<IdfMember>& members, const std::string& name,
            const std::string& path) {
  Bytes data;
  if (!readFileBytes(path, data)) return fail(path + ": cannot be read");
  // The whole archive is rebuilt. The file is overwritten only once buildIdf succeeds, so a build
  // error leaves it untouched.
  replaceMember(members, name, std::move(data));
  Bytes archive;
  std::string error;
  if (!buildIdf(members, archive, error)) return fail(error);
  if (!writeFileBytes(archivePath, archive)) return fail(archivePath + ": cannot be written");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  // list takes 3 arguments, extract 4 or 5, and replace 5. Anything else prints the usage and
  // exits with 2.
  const bool known = (command == "list" && argc == 3) || (command == "extract" && (argc == 4 || argc == 5)) ||
                     (command == "replace" && argc == 5);
  if (!known) {
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  Bytes archive;
  // Every command reads and parses the archive first, so replace needs an existing, valid archive.
  if (!readFileBytes(argv[2], archive)) return fail(std::string(argv[2]) + ": cannot be read");
  std::vector<IdfMember> members;
  std::string error;
  if (!parseIdf(archive, members, error)) return fail(std::string(argv[2]) + ": " + error);
  if (command == "list") return list(members);
  // Without a file argument, extract writes to the upper-cased member name in the current folder.
  if (command == "extract") return extract(members, argv[3], argc == 5 ? argv[4] : upper(argv[3]));
  return replace(argv[2], members, argv[3], argv[4]);
}

/*
 * Finds the data and save folders in two stages. processFolderFacts gathers the current folder,
 * the named data folder, the program's folder and the XDG_DATA_HOME and HOME values from the
 * process. chooseHostFolders then works only from those facts and from whether the archive can be
 * read. It tries each candidate once, in order, keeps the first that holds the archive, and
 * records every folder it tried for foldersLookedIn's message.
 */
#include "flow/hostFolders.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string absolute(const std::string& folder, const std::string& current) {
  // Empty and already absolute folders come back unchanged, so an unset --data stays empty and is
  // later skipped.
  if (folder.empty() || folder[0] == '/') return folder;
  return current + "/" + folder;
}

std::string parentOf(const std::string& folder) {
  const size_t slash = folder.find_last_of('/');
  // A path with no slash, or only a leading one, has the root as parent: parentOf("/game") is "/".
  return slash == std::string::npos || slash == 0 ? "/" : folder.substr(0, slash);
}

bool holds(const std::string& folder, const char* name) { return ::access((folder + "/" + name).c_str(), R_OK) == 0; }

std::string personalFolder(const FolderFacts& facts) {
  // A relative XDG_DATA_HOME is ignored in favour of HOME. With neither set, the empty result
  // means the current folder.
  if (!facts.xdgDataHome.empty() && facts.xdgDataHome[0] == '/') return facts.xdgDataHome + "/vellmor";
  if (!facts.home.empty()) return facts.home + "/.local/share/vellmor";
  return "";
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

FolderFacts processFolderFacts(const std::string& dataOption) {
  FolderFacts facts;
  char path[PATH_MAX];
  if (::getcwd(path, sizeof path)) facts.current = path;
  facts.named = dataOption.empty() ? environment("VELLMOR_DATA") : dataOption;
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink does not terminate the path, so its returned length bounds the string. On failure
  // program stays empty and the two program-based candidates are never added.
  if (length > 0) facts.program = parentOf(std::string(path, size_t(length)));
  facts.xdgDataHome = environment("XDG_DATA_HOME");
  facts.home = environment("HOME");
  return facts;
}

HostFolders chooseHostFolders(const FolderFacts& facts, const char* archiveName) {
  HostFolders folders;
  std::vector<std::string> candidates{facts.current, absolute(facts.named, facts.current)};
  if (!facts.program.empty()) {
    candidates.push_back(parentOf(facts.program) + "/share/vellmor");  // installed
    candidates.push_back(facts.program + "/data");                     // a build's own
  }
  for (const std::string& folder : candidates) {
    if (folder.empty()) continue;
    bool seen = false;
    // A folder met twice, such as --data naming the current folder, is searched and listed only
    // once.
    for (const std::string& s : folders.searched) seen = seen || s == folder;
    if (seen) continue;
    folders.searched.push_back(folder);
    if (!folders.found && holds(folder, archiveName)) {
      folders.found = true;
      // Data found in the current folder is recorded as "", the form the header gives for the
      // current folder; that "" is also what lets the save stay there.
      folders.data = folder == facts.current ? "" : folder;
    }
  }
  const bool playedHere = folders.found && folders.data.empty();
  const bool writableHere = ::access(facts.current.c_str(), W_OK) == 0;
  folders.save = playedHere && writableHere ? "" : personalFolder(facts);
  return folders;
}

std::string foldersLookedIn(const HostFolders& folders) {
  std::string text = "looked in ";
  for (size_t i = 0; i < folders.searched.size(); ++i) text += (i ? ", " : "") + folders.searched[i];
  return text;
}

// Where the program finds its data files and keeps what it writes, on a
// machine where it may be installed for everyone: the data in the current
// folder, the one named by --data (or VELLMOR_DATA), the installed data
// folder (share/vellmor under the program's prefix) or a build's data
// folder beside the program, the first that holds the archive; the saved
// game in the current folder when that is where the data was found and it
// may be written, otherwise in the player's own data folder
// ($XDG_DATA_HOME/vellmor, or ~/.local/share/vellmor).
#pragma once
#include <string>
#include <vector>

// What the choice depends on, as the process finds it.
struct FolderFacts {
  std::string current;      // the current folder, absolute
  std::string named;        // --data, else VELLMOR_DATA; "" if neither
  std::string program;      // the folder that holds the program, absolute
  std::string xdgDataHome;  // XDG_DATA_HOME, "" if unset
  std::string home;         // HOME, "" if unset
};
FolderFacts processFolderFacts(const std::string& dataOption);

struct HostFolders {
  std::vector<std::string> searched;  // every folder looked in, in order
  bool found = false;
  std::string data;  // where the data is; "" for the current folder
  std::string save;  // where the saved game goes; "" for the current folder
};
HostFolders chooseHostFolders(const FolderFacts& facts, const char* archiveName);

// "looked in A, B, C": for the message when no folder holds the data.
std::string foldersLookedIn(const HostFolders& folders);

// A game run in a copy of the test program started afresh, as the program
// runs it: one game a process, every global as the program starts (a game
// started twice in one process keeps some, the last tick waited for among
// them, and a forked child would keep what earlier tests left). The copy runs
// the same test, which sees inFreshCopy() and plays the part it is given; it
// writes what it found into freshCopyFolder(), the parent's current folder.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline bool inFreshCopy() { return std::getenv("VELLMOR_FRESH_COPY") != nullptr; }
inline std::string freshCopyFolder() { return inFreshCopy() ? std::getenv("VELLMOR_FRESH_COPY") : ""; }
inline std::string freshCopyPart() {
  const char* part = std::getenv("VELLMOR_FRESH_PART");
  return part ? part : "";
}

// Runs the current test's `part` in a fresh copy; true when that test passed.
inline bool runInFreshCopy(const std::string& part) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  const std::string folder = std::filesystem::current_path().string();
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("VELLMOR_FRESH_COPY", folder.c_str(), 1);
    ::setenv("VELLMOR_FRESH_PART", part.c_str(), 1);
    ::execl("/proc/self/exe", "fresh-copy", filter.c_str(), "--gtest_brief=1", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

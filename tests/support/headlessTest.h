// A test on the headless platform: virtual clock at tick 0, console and
// speaker captured, the program's end caught, and a fresh empty folder as the
// current directory.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/headless/headless.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::start();
    headless::logSpeaker(true);
    headless::captureConsole(true);
    headless::catchExits(true);
    previousDir_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / ("vellmor-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }

  void TearDown() override {
    std::filesystem::current_path(previousDir_);
    std::filesystem::remove_all(dir_);
    headless::catchExits(false);
    headless::captureConsole(false);
  }

  // The exit code the call ends the program with, or -1 if it returns.
  static int exitCodeOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const headless::ProgramExit& exit) {
      return exit.code;
    }
    return -1;
  }

  static const std::string& console() { return headless::consoleOutput(); }

 private:
  std::filesystem::path previousDir_, dir_;
};

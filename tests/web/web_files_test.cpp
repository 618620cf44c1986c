// Tests of the browser's files (the POSIX files of the page's file system): program paths made native, and what is
// refused (missing files, folders, files over the limit).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/posix/posix_files.h"

namespace tq::platform {
namespace {

class WebFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/tq-web-files-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    root_ = folder;
    std::filesystem::create_directories(root_ / "res" / "chr");
    std::ofstream(root_ / "res" / "chr" / "c065.g_", std::ios::binary) << "ABCD";
    std::ofstream(root_ / "TQ316_ini.txt", std::ios::binary) << "1,1";
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);  // the program's paths are relative to it
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_, old_;
  PosixFiles files{GameFolders{}};  // as the browser's ThePlatform makes them
};

TEST_F(WebFilesTest, ProgramPathsReadWithSlashesAndWithinTheLimit) {
  EXPECT_EQ(files.nativePath("res\\chr\\c065.g_"), "res/chr/c065.g_");
  EXPECT_EQ(files.readFile("res\\chr\\c065.g_", 4), Bytes({'A', 'B', 'C', 'D'}));
  EXPECT_EQ(files.readFile("TQ316_ini.txt", 1 << 20), Bytes({'1', ',', '1'}));
}

TEST_F(WebFilesTest, MissingFilesFoldersAndFilesOverTheLimitReadAsAbsent) {
  EXPECT_EQ(files.readFile("res\\chr\\c066.g_", 1 << 20), std::nullopt);
  EXPECT_EQ(files.readFile("res\\chr", 1 << 20), std::nullopt);
  EXPECT_EQ(files.readFile("res\\chr\\c065.g_", 3), std::nullopt);
  EXPECT_EQ(files.readFile("", 1 << 20), std::nullopt);
}

}  // namespace
}  // namespace tq::platform

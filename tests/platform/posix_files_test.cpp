// Tests of the POSIX program files: native paths and whole-file reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/posix/posix_files.h"

namespace tq::platform {
namespace {

TEST(PosixFilesPath, BackslashesBecomeSlashesAndThePathStaysRelative) {
  PosixFiles files{GameFolders{}};
  EXPECT_EQ(files.nativePath("res\\chr\\c065.g_"), "res/chr/c065.g_");
  EXPECT_EQ(files.nativePath("TQ316_ini.txt"), "TQ316_ini.txt");
  EXPECT_EQ(files.nativePath("res/sound\\beep0.wav"), "res/sound/beep0.wav");
}

// Runs each test in a fresh working directory, as the program's files are
// named relative to it.
class PosixFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    // A folder of its own even beside another copy of the suite on this machine.
    std::string pattern = (std::filesystem::temp_directory_path() / "tq_posix_files_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ / "res" / "chr");
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  static void write(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Constructed before SetUp changes the directory, so the tests also need relative names to be
  // resolved at each read, not at construction.
  PosixFiles files{GameFolders{}};
  std::filesystem::path old_, dir_;
};

TEST_F(PosixFilesTest, ReadsTheWholeFileByItsProgramName) {
  // A zero byte, a CR LF pair and 0x1A are what a text-mode or string-based read could change or
  // stop at.
  const Bytes bytes = {'B', 'M', 0, 0, 0xFF, '\r', '\n', 0x1A, 7};
  write("res/chr/c065.g_", bytes);
  EXPECT_EQ(files.readFile("res\\chr\\c065.g_", 1000), bytes);
}

// One byte over the limit gives nullopt, not the first nine bytes; an empty file gives empty
// Bytes, which is not the same as a missing one.
TEST_F(PosixFilesTest, LimitAdmitsAFileOfExactlyThatSize) {
  write("ten", Bytes(10, 0x55));
  write("empty", {});
  EXPECT_EQ(files.readFile("ten", 10), Bytes(10, 0x55));
  EXPECT_EQ(files.readFile("ten", 9), std::nullopt);
  EXPECT_EQ(files.readFile("empty", 0), Bytes{});
}

TEST_F(PosixFilesTest, MissingFilesAndDirectoriesGiveNothing) {
  EXPECT_EQ(files.readFile("res\\chr\\c066.g_", 1000), std::nullopt);
  EXPECT_EQ(files.readFile("res\\chr", 1000), std::nullopt);
  EXPECT_EQ(files.readFile("", 1000), std::nullopt);
}

}  // namespace
}  // namespace tq::platform

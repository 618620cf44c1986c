// Where the game finds its files: the working directory, an installed layout, the settings in each place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/headless_game.h"

namespace tq::test {
namespace {

namespace fs = std::filesystem;

const std::string kTitleRow = std::string(6, ' ') + "\xE9" "Speed" "\xE8" + std::string(7, ' ');

// A tree of the places a game can be started from, each with its own settings
// file, so that which one was read shows in the window and the sound:
//   work-res/       res (the generated one)                 no settings
//   work-res-set/   res, TQ316_ini.txt "1,0"
//   work-set/       TQ316_ini.txt "1,2"                      no res
//   work-plain/     nothing
//   unpacked/       res, TQ316_ini.txt "0,3"                 an archive beside its .exe
//   usr/bin/        nothing; usr/share/tq316-speed/ res, TQ316_ini.txt "1,4"
//   config/tq316-speed/TQ316_ini.txt "1,5"                   the user's settings folder
class FileLookupTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "tq_file_lookup_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    const fs::path res = fs::path(GameDir()) / "res";
    for (const char* dir : {"work-res", "work-res-set", "unpacked", "usr/share/tq316-speed"}) {
      fs::create_directories(root_ / dir);
      fs::create_directory_symlink(res, root_ / dir / "res");
    }
    fs::create_directories(root_ / "work-set");
    fs::create_directories(root_ / "work-plain");
    fs::create_directories(root_ / "usr/bin");
    fs::create_directories(root_ / "config/tq316-speed");
    write("work-res-set/TQ316_ini.txt", "1,0");
    write("work-set/TQ316_ini.txt", "1,2");
    write("unpacked/TQ316_ini.txt", "0,3");
    write("usr/share/tq316-speed/TQ316_ini.txt", "1,4");
    write("config/tq316-speed/TQ316_ini.txt", "1,5");
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  static void write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }
  static std::string at(const std::string& path) { return path.empty() ? "" : (root_ / path).string(); }

  static fs::path root_;
};
fs::path FileLookupTree::root_;

struct Case {
  const char* name;
  const char* workingDir;
  std::vector<const char*> installDirs;  // beside the executable, then its shared data folder
  const char* userSettingsDir;           // "" for none
  const char* picturesFrom;              // the folder res is read from; "" when none has it
  const char* settingsFrom;              // the folder TQ316_ini.txt is read from
  bool large;
  int sound;
};

TEST_F(FileLookupTree, EachPlaceIsTriedInTurn) {
  const std::vector<const char*> installed = {"usr/bin", "usr/share/tq316-speed"};
  const Case cases[] = {
      // A working directory with res is the game's folder, whatever else exists.
      {"res here, no settings", "work-res", installed, "config/tq316-speed", "work-res", "work-res", false, 0},
      {"res and settings here", "work-res-set", installed, "config/tq316-speed", "work-res-set", "work-res-set", true, 0},
      // Without res: the install folders, and the settings in their own order.
      {"settings here only", "work-set", installed, "config/tq316-speed", "usr/share/tq316-speed", "work-set", true, 2},
      {"the user's settings", "work-plain", installed, "config/tq316-speed", "usr/share/tq316-speed", "config/tq316-speed", true, 5},
      {"the installed default", "work-plain", installed, "", "usr/share/tq316-speed", "usr/share/tq316-speed", true, 4},
      {"beside the executable first", "work-plain", {"unpacked", "usr/share/tq316-speed"}, "", "unpacked", "unpacked", false, 3},
      {"no res anywhere", "work-plain", {"usr/bin"}, "config/tq316-speed", "", "work-plain", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto options = HeadlessGame::Defaults();
    options.root = at(c.workingDir);
    options.installDirs.clear();
    for (const char* dir : c.installDirs) options.installDirs.push_back(at(dir));
    options.userSettingsDir = at(c.userSettingsDir);
    platform::HeadlessPlatform hp(options);
    Program program(hp.platform());
    hp.stopAt(300);
    hp.run([&] { program.run(); });

    platform::Files& files = hp.platform().files;
    const std::string picturesDir = c.picturesFrom[0] != '\0' ? c.picturesFrom : c.workingDir;
    EXPECT_EQ(files.nativePath("res\\chr\\TQ-316.g_"), at(picturesDir) + "/res/chr/TQ-316.g_");
    EXPECT_EQ(files.nativePath("TQ316_ini.txt"), at(c.settingsFrom) + "/TQ316_ini.txt");
    std::string title;
    program.withBackBuffer([&](platform::Surface* s) {
      title = Reader().row(static_cast<const platform::PixelSurface&>(*s), 1);
    });
    EXPECT_EQ(title == kTitleRow, c.picturesFrom[0] != '\0') << Printable(title);
    EXPECT_EQ(hp.outerSize().w, c.large ? 1290 : 890);
    EXPECT_EQ(ProgramInternals(program).beeper().SoundOn, c.sound);
  }
}

}  // namespace
}  // namespace tq::test

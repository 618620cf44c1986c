// Where the game finds its files: the working directory, an installed layout, the settings in each place.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/kit/file_lookup.h"
#include "platform/posix/posix_folder_probe.h"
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
//   unpacked-link   a symbolic link to unpacked/
//   usr/bin/        nothing; usr/share/tq316-speed/ res, TQ316_ini.txt "1,4"
//   config/tq316-speed/TQ316_ini.txt "1,5"                   $XDG_CONFIG_HOME's settings folder
//   AppData/Roaming/tq316-speed/TQ316_ini.txt "1,6"          Windows' %APPDATA% settings folder
//   home/.config/tq316-speed/TQ316_ini.txt "1,7"             $HOME's, without XDG_CONFIG_HOME
//   hollow-*/res/chr                                          pictures that cannot be read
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
    fs::create_directory_symlink(root_ / "unpacked", root_ / "unpacked-link");
    fs::create_directories(root_ / "work-set");
    fs::create_directories(root_ / "work-plain");
    fs::create_directories(root_ / "usr/bin");
    fs::create_directories(root_ / "config/tq316-speed");
    fs::create_directories(root_ / "AppData/Roaming/tq316-speed");
    fs::create_directories(root_ / "home/.config/tq316-speed");
    fs::create_directories(root_ / "hollow-empty/res/chr");
    fs::create_directories(root_ / "hollow-unreadable/res/chr/c065.g_");  // a folder by a picture's name
    ASSERT_EQ(mkfifo((root_ / "hollow-unreadable/res/chr/c066.g_").c_str(), 0644), 0);
    write("hollow-unreadable/res/chr/TQ-316.g_", "");
    fs::create_directories(root_ / "hollow-nochr/res");
    write("work-res-set/TQ316_ini.txt", "1,0");
    write("work-set/TQ316_ini.txt", "1,2");
    write("unpacked/TQ316_ini.txt", "0,3");
    write("usr/share/tq316-speed/TQ316_ini.txt", "1,4");
    write("config/tq316-speed/TQ316_ini.txt", "1,5");
    write("AppData/Roaming/tq316-speed/TQ316_ini.txt", "1,6");
    write("home/.config/tq316-speed/TQ316_ini.txt", "1,7");
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  static void write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }
  static std::string at(const std::string& path) { return path.empty() ? "" : (root_ / path).string(); }

  static fs::path root_;
};
fs::path FileLookupTree::root_;

using Environment = std::map<std::string, std::string>;  // values are folders of the tree

struct Case {
  const char* name;
  const char* workingDir;
  std::vector<const char*> installDirs;  // beside the executable, then its shared data folder
  platform::SettingsHome home;           // where the system keeps a user's settings
  Environment environment;
  const char* picturesFrom;              // the folder res is read from; "" when none has it
  const char* settingsFrom;              // the folder TQ316_ini.txt is read from
  bool large;
  int sound;
};

constexpr auto kXdg = platform::SettingsHome::Xdg;
constexpr auto kWindows = platform::SettingsHome::Windows;

TEST_F(FileLookupTree, EachPlaceIsTriedInTurn) {
  const std::vector<const char*> installed = {"usr/bin", "usr/share/tq316-speed"};
  const Environment xdg = {{"XDG_CONFIG_HOME", "config"}, {"HOME", "home"}};
  // Windows names its folders in %APPDATA%; XDG_CONFIG_HOME means nothing there.
  const Environment windows = {{"APPDATA", "AppData/Roaming"}, {"XDG_CONFIG_HOME", "config"}};
  const Case cases[] = {
      // A working directory with res is the game's folder, whatever else
      // exists, unless it is one of the folders the game was installed with.
      {"res here, no settings", "work-res", installed, kXdg, xdg, "work-res", "work-res", false, 0},
      {"res and settings here", "work-res-set", installed, kXdg, xdg, "work-res-set", "work-res-set", true, 0},
      {"res here, on Windows", "work-res", installed, kWindows, windows, "work-res", "work-res", false, 0},
      // Started in the folder it was installed with, whose settings file is
      // the installed default: the user's settings go first.
      {"its own folder", "unpacked", {"unpacked", "usr/share/tq316-speed"}, kXdg, xdg, "unpacked", "config/tq316-speed", true, 5},
      {"its own folder, on Windows", "unpacked", {"unpacked"}, kWindows, windows, "unpacked", "AppData/Roaming/tq316-speed", true, 6},
      {"its own folder, no user settings", "unpacked", {"unpacked"}, kXdg, {}, "unpacked", "unpacked", false, 3},
      {"its own folder by another name", "unpacked-link", {"unpacked"}, kXdg, xdg, "unpacked-link", "config/tq316-speed", true, 5},
      {"the installed data folder", "usr/share/tq316-speed", installed, kXdg, xdg, "usr/share/tq316-speed", "config/tq316-speed", true, 5},
      // Without res: the install folders, and the settings in their own order.
      {"settings here only", "work-set", installed, kXdg, xdg, "usr/share/tq316-speed", "work-set", true, 2},
      {"settings here only, on Windows", "work-set", installed, kWindows, windows, "usr/share/tq316-speed", "work-set", true, 2},
      {"the user's settings", "work-plain", installed, kXdg, xdg, "usr/share/tq316-speed", "config/tq316-speed", true, 5},
      {"the user's settings under HOME", "work-plain", installed, kXdg, {{"HOME", "home"}}, "usr/share/tq316-speed", "home/.config/tq316-speed", true, 7},
      {"the user's settings in APPDATA", "work-plain", installed, kWindows, windows, "usr/share/tq316-speed", "AppData/Roaming/tq316-speed", true, 6},
      {"the installed default", "work-plain", installed, kXdg, {}, "usr/share/tq316-speed", "usr/share/tq316-speed", true, 4},
      {"the installed default, no APPDATA", "work-plain", installed, kWindows, {{"XDG_CONFIG_HOME", "config"}}, "usr/share/tq316-speed", "usr/share/tq316-speed", true, 4},
      {"beside the executable first", "work-plain", {"unpacked", "usr/share/tq316-speed"}, kXdg, {}, "unpacked", "unpacked", false, 3},
      {"no res anywhere", "work-plain", {"usr/bin"}, kXdg, xdg, "", "work-plain", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto options = HeadlessGame::Defaults();
    options.root = at(c.workingDir);
    options.installDirs.clear();
    for (const char* dir : c.installDirs) options.installDirs.push_back(at(dir));
    options.userSettingsDir = platform::UserSettingsDir(
        c.home,
        [&](const char* name) -> std::optional<std::string> {
          const auto it = c.environment.find(name);
          if (it == c.environment.end()) return std::nullopt;
          return at(it->second);
        },
        '/');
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

// A res folder whose pictures are missing or cannot be read counts as no
// pictures, and the line names that folder alone.
TEST_F(FileLookupTree, PicturesThatCannotBeReadAreNoPictures) {
  struct PictureCase {
    const char* name;
    const char* workingDir;
    std::vector<const char*> installDirs;
    bool found;
    std::string looked;  // the folders the line names
  };
  const PictureCase cases[] = {
      {"the generated pictures", "work-res", {}, true, ""},
      {"an empty res/chr", "hollow-empty", {"usr/share/tq316-speed"}, false, at("hollow-empty")},
      {"a folder, a pipe and an empty file", "hollow-unreadable", {}, false, at("hollow-unreadable")},
      {"res without chr", "hollow-nochr", {}, false, at("hollow-nochr")},
      {"installed, but empty", "work-plain", {"usr/bin", "hollow-empty"}, false, at("hollow-empty")},
      {"no res anywhere", "work-plain", {"usr/bin"}, false, at("work-plain") + " and " + at("usr/bin")},
      // Control characters in a folder's name cannot split the line.
      {"a line end and an escape in a name", "work-plain", {"usr/b\nin\x1b[2J"}, false,
       at("work-plain") + " and " + at("usr/b") + "\\x0ain\\x1b[2J"},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::GameFolders folders{at(c.workingDir), {}, ""};
    for (const char* dir : c.installDirs) folders.installDirs.push_back(at(dir));
    const platform::FileLookup lookup(folders, '/', platform::kPosixFolderProbe);
    EXPECT_EQ(lookup.picturesFound(), c.found);
    if (!c.found) {
      EXPECT_EQ(lookup.missingPicturesMessage(),
                "TQ-316 SPEED: no game pictures (res/chr) in " + c.looked +
                    "; start the game in the folder that holds res, or reinstall it");
    }
  }
}

}  // namespace
}  // namespace tq::test

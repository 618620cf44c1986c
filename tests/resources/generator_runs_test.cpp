// The generators give the same bytes on every run: rerun each into a fresh folder and compare with the build's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "resource_files.h"

namespace tq::test {
namespace {

namespace fs = std::filesystem;

// The loop pushes the text before each bar and the last push adds what follows the final one, so
// "a|b" gives "a" and "b". A string without a bar comes back as a single element.
std::vector<std::string> splitList(const std::string& joined) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t bar; (bar = joined.find('|', start)) != std::string::npos; start = bar + 1)
    out.push_back(joined.substr(start, bar - start));
  out.push_back(joined.substr(start));
  return out;
}

// The command goes through a shell, and single quotes keep spaces and dollar signs in a path from
// being interpreted. The argument must contain no single quote of its own.
std::string quoted(const std::string& arg) { return "'" + arg + "'"; }

class GeneratorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tq_resgen_XXXXXX").string();
    // mkdtemp creates the folder and overwrites the six X's in place, so it needs the writable
    // buffer, and pattern holds the real name afterwards. dir_ is set only once that has worked.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload reports a failed removal through its argument instead of throwing
    // out of the teardown.
    fs::remove_all(dir_, ignored);
  }

  // Runs tool with the given arguments; "@" stands for the fresh folder.
  void run(const std::string& tool, const std::vector<std::string>& args) {
    std::string command = quoted(tool);
    for (const std::string& a : args) command += " " + quoted(a == "@" ? dir_.string() : a);
    // An ASSERT in a helper returns from the helper alone. After a failed tool the test body still
    // goes on, and the comparisons then report the files that were not written.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  void expectSameAsBuilt(const std::string& name, const std::string& built) {
    const auto fresh = readBytes((dir_ / name).string());
    const auto old = readBytes(built);
    ASSERT_TRUE(fresh.has_value()) << name << " not written";
    ASSERT_TRUE(old.has_value()) << built << " missing";
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both byte vectors in the failure
    // message.
    EXPECT_TRUE(*fresh == *old) << name << " differs between runs";
  }

  fs::path dir_;
};

TEST_F(GeneratorRun, GlyphsAndPanel) {
  std::vector<std::string> args = {"@"};
  for (const std::string& s : splitList(TQ_GLYPH_SOURCES)) args.push_back(s);
  run(TQ_RESGEN_GLYPHS, args);
  // The bound is inclusive: codes 0 to 255 are the glyphs, and c256.g_ is the empty panel written
  // by the same tool.
  for (int code = 0; code <= 256; ++code) {
    char name[16];
    std::snprintf(name, sizeof name, "c%03d.g_", code);
    expectSameAsBuilt(name, gamePath(std::string("res/chr/") + name));
  }
}

TEST_F(GeneratorRun, DeviceSkin) {
  // This tool takes a full path for each output instead of a folder, so the paths are built from
  // dir_ here and no "@" is passed.
  std::vector<std::string> args = {(dir_ / "TQ-316.g_").string(), (dir_ / "drawn_keys.cpp").string(),
                                   (dir_ / "drawn_keys.txt").string(), TQ_KEYBOARD_LAYOUT};
  for (const std::string& s : splitList(TQ_GLYPH_SOURCES)) args.push_back(s);
  run(TQ_RESGEN_SKIN, args);
  expectSameAsBuilt("TQ-316.g_", gamePath("res/chr/TQ-316.g_"));
  // The two tables are compared with the copies in TQ_SKIN_DIR, while the picture above is
  // compared with the one in the game's folder.
  for (const char* table : {"drawn_keys.cpp", "drawn_keys.txt"}) {
    expectSameAsBuilt(table, std::string(TQ_SKIN_DIR) + "/" + table);
  }
}

TEST_F(GeneratorRun, Beeps) {
  run(TQ_RESGEN_SOUND, {"@"});
  for (const char* name : {"beep0.wav", "beep1.wav"}) expectSameAsBuilt(name, gamePath(std::string("res/sound/") + name));
}

TEST_F(GeneratorRun, Icons) {
  std::vector<std::string> args = {"@"};
  for (const std::string& s : splitList(TQ_ICON_SOURCES)) args.push_back(s);
  run(TQ_RESGEN_ICONS, args);
  for (const char* name : {"icon101.ico", "icon102.ico", "window_icon.inc"}) expectSameAsBuilt(name, iconPath(name));
  for (const char* side : {"16", "32", "48", "64", "128", "256"}) {
    const std::string name = std::string("hicolor/") + side + "x" + side + "/apps/tq316-speed.png";
    expectSameAsBuilt(name, iconPath(name));
  }
  expectSameAsBuilt("hicolor/scalable/apps/tq316-speed.svg", iconPath("hicolor/scalable/apps/tq316-speed.svg"));
}

}  // namespace
}  // namespace tq::test

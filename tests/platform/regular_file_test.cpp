// Only regular files are read, and what a name turns out to be never blocks the reader.
#include "platform/posix/regular_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tq::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder, so that fixed names such as "file" never meet those of another
// run, and removes it with all that the test made there.
class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tq_regular_XXXXXX").string();
    // mkdtemp writes the real name over the six X's in place, so the pattern is the folder's path
    // only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Reads until a read gives 0 bytes, which is how a FileReader tells the end. At 3 bytes a piece,
// the 7 bytes of the test below take at least three reads.
Bytes ReadAll(FileReader& reader) {
  Bytes all;
  std::uint8_t piece[3];  // small pieces, so that a file takes several reads
  while (std::size_t got = reader.read(piece, sizeof piece)) all.insert(all.end(), piece, piece + got);
  return all;
}

TEST_F(RegularFileTest, EveryKindOfNameButARegularFileReadsAsMissing) {
  // The zero, 0xFF and newline would show a read that stops at a zero or treats the bytes as text.
  const Bytes content = {'1', ',', '1', 0, 0xFF, '\n', 7};
  std::ofstream(at("file"), std::ios::binary)
      .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
  // The temporary stream creates the file and closes it at the end of the statement.
  std::ofstream(at("empty"), std::ios::binary);
  fs::create_symlink(at("file"), at("link"));
  fs::create_symlink(at("nowhere"), at("dangling"));
  fs::create_directory(at("dir"));
  const std::string sockPath = at("socket");
  // The browser build's tests run on node's files, which have no FIFOs or
  // Unix sockets (a FIFO made there is a plain file): those two are native only.
#ifndef __EMSCRIPTEN__
  ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);  // no writer: opening it for reading would wait
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly shorter, because copy writes no terminator: the zeroed address must keep at least one
  // zero after the path.
  ASSERT_LT(sockPath.size(), sizeof address.sun_path);
  sockPath.copy(address.sun_path, sockPath.size());
  // Binding is what makes the socket's name appear in the folder.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
#endif

  // One expectation drives all the ways in: with nullopt, the whole read, the opened reader, the
  // read-ahead's read and its version must all give nothing.
  struct Case {
    const char* name;
    std::string path;
    std::optional<Bytes> content;  // nullopt: treated as missing
  };
  std::vector<Case> cases = {
      {"regular file", at("file"), content},
      {"empty regular file", at("empty"), Bytes{}},
      {"link to a regular file", at("link"), content},
      {"missing", at("missing"), std::nullopt},
      {"empty name", "", std::nullopt},
      {"dangling link", at("dangling"), std::nullopt},
      {"directory", at("dir"), std::nullopt},
      {"character device", "/dev/null", std::nullopt},
      {"endless character device", "/dev/zero", std::nullopt},
  };
#ifndef __EMSCRIPTEN__
  cases.push_back({"FIFO", at("fifo"), std::nullopt});
  cases.push_back({"socket", sockPath, std::nullopt});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 1000 is well above the 7 bytes of content, so the limit is never why a case reads as
    // missing.
    EXPECT_EQ(ReadRegularFile(c.path, 1000), c.content);
    std::unique_ptr<FileReader> reader = OpenRegularFile(c.path);
    // An ASSERT, as the lines below use the content whenever there is a reader.
    ASSERT_EQ(reader != nullptr, c.content.has_value());
    if (reader) {
      EXPECT_EQ(ReadAll(*reader), *c.content);
      std::uint8_t more;
      EXPECT_EQ(reader->read(&more, 1), 0u) << "the end stays the end";
    }
    // The read-ahead's reads take the same files, and know their versions by name.
    const auto early = kPosixReadAheadReads.read(c.path, 1000);
    ASSERT_EQ(early.has_value(), c.content.has_value());
    if (early) {
      EXPECT_EQ(early->first, *c.content);
      // The version that came with the read must equal the one asked for by name while the file is
      // unchanged; otherwise the read-ahead would take every file for a changed one.
      EXPECT_EQ(kPosixReadAheadReads.version(c.path), early->second);
    } else {
      // A name that exists, such as the directory, has no version either.
      EXPECT_EQ(kPosixReadAheadReads.version(c.path), std::nullopt);
    }
  }
#ifndef __EMSCRIPTEN__
  // Closing leaves the socket's name behind; TearDown removes it with the folder.
  close(sock);
#endif
}

TEST_F(RegularFileTest, TheLimitAdmitsAFileOfExactlyThatSize) {
  std::ofstream(at("ten"), std::ios::binary) << std::string(10, 'x');
  EXPECT_EQ(ReadRegularFile(at("ten"), 10), Bytes(10, 'x'));
  EXPECT_EQ(ReadRegularFile(at("ten"), 9), std::nullopt);
}

TEST_F(RegularFileTest, AVersionMovesWithARewriteAndWithAnotherFileInItsPlace) {
  std::ofstream(at("file"), std::ios::binary) << "12345";
  const std::optional<FileVersion> read = kPosixReadAheadReads.read(at("file"), 100)->second;
  EXPECT_EQ(kPosixReadAheadReads.version(at("file")), read);
  // Opening it again empties and rewrites the same file. The size goes from 5 to 6, so the version
  // moves even if both writes get the same time.
  std::ofstream(at("file"), std::ios::binary) << "123456";
  EXPECT_NE(kPosixReadAheadReads.version(at("file")), read) << "rewritten";
  const std::optional<FileVersion> rewritten = kPosixReadAheadReads.version(at("file"));
  // The same six bytes, so the size cannot give the replacement away. Both files exist at once and
  // so have different inodes.
  std::ofstream(at("other"), std::ios::binary) << "123456";
  fs::rename(at("other"), at("file"));
  EXPECT_NE(kPosixReadAheadReads.version(at("file")), rewritten) << "replaced";
#ifndef __EMSCRIPTEN__
  // mkfifo fails on a name that exists, so the file has to go first.
  fs::remove(at("file"));
  ASSERT_EQ(mkfifo(at("file").c_str(), 0600), 0);
  EXPECT_EQ(kPosixReadAheadReads.version(at("file")), std::nullopt) << "a FIFO in its place";
#endif
}

}  // namespace
}  // namespace tq::platform

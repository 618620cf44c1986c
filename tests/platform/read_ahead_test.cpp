// The read-ahead over a disk of its own: order, hand-over, versions, budget, and files asked for early.
#include "platform/kit/read_ahead.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace tq::platform {
namespace {

// Times on the fake disk are in nanoseconds, the unit of ReadAhead::kSettledNs.
constexpr std::int64_t kSecond = 1'000'000'000;

// The files the read-ahead sees, with a gate that can hold one file's read.
struct FakeDisk {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, std::pair<Bytes, FileVersion>> files;
  std::map<std::string, int> reads;
  std::string heldFile;  // its read waits until `held` is false
  bool held = false, holding = false;
  // Starts at 100 s so that the times put works out stay positive: at an age of 60 s they are 39 s
  // and 40 s.
  std::int64_t now = 100 * kSecond;
};
// kFakeReads holds plain functions, which cannot capture the fixture, so they reach its disk
// through this pointer. It has to be set before a ReadAhead starts; each test's ReadAhead is a
// local of the test body and is gone before TearDown clears it.
FakeDisk* gDisk = nullptr;

std::optional<std::pair<Bytes, FileVersion>> FakeRead(const std::string& native, std::size_t limit) {
  std::unique_lock lock(gDisk->mutex);
  // Counted before the wait and the lookup, so that a read still held or one that finds nothing
  // counts too.
  ++gDisk->reads[native];
  if (native == gDisk->heldFile) {
    gDisk->holding = true;
    gDisk->changed.notify_all();
    // Waiting lets go of the mutex, so the test can see `holding` and FakeVersion still answers
    // meanwhile.
    gDisk->changed.wait(lock, [] { return !gDisk->held; });
  }
  auto it = gDisk->files.find(native);
  // A file of exactly `limit` bytes passes. One byte more looks the same as a missing file.
  if (it == gDisk->files.end() || it->second.first.size() > limit) return std::nullopt;
  return it->second;
}

std::optional<FileVersion> FakeVersion(const std::string& native) {
  std::lock_guard lock(gDisk->mutex);
  auto it = gDisk->files.find(native);
  if (it == gDisk->files.end()) return std::nullopt;
  return it->second.second;
}

std::int64_t FakeNow() {
  std::lock_guard lock(gDisk->mutex);
  return gDisk->now;
}

const ReadAheadReads kFakeReads{&FakeRead, &FakeVersion, &FakeNow};

class ReadAheadTest : public ::testing::Test {
 protected:
  void SetUp() override { gDisk = &disk; }
  void TearDown() override { gDisk = nullptr; }

  // A file changed `age` before now.
  void put(const std::string& name, Bytes bytes, std::int64_t age = 60 * kSecond, std::uint64_t inode = 1) {
    // The size is taken here because the next line moves the bytes away. The disk is changed
    // without its mutex, so files are put only before start or after waitUntilDone.
    FileVersion v{7, inode, bytes.size(), disk.now - age - kSecond, disk.now - age};
    disk.files[name] = {std::move(bytes), v};
  }
  // Native paths are the program's with a prefix, to see that the given function is used.
  std::unique_ptr<ReadAhead> start(std::vector<std::string> paths, std::size_t budget = 1 << 20) {
    // The 100 is the limit each file is read with, apart from the budget for all of them.
    return std::make_unique<ReadAhead>(
        std::move(paths), [](const std::string& p) { return "disk/" + p; }, 100, budget, kFakeReads);
  }

  FakeDisk disk;
};

TEST_F(ReadAheadTest, UnchangedFilesAreHandedOverOnceAndOthersLeftToTheCaller) {
  put("disk/a", {1, 2, 3});
  put("disk/b", {4});
  put("disk/c", {5, 6});
  put("disk/big", Bytes(101, 9));
  auto early = start({"a", "b", "c", "big", "missing"});
  early->waitUntilDone();
  EXPECT_EQ(early->take("a", "disk/a", 100), (Bytes{1, 2, 3}));
  EXPECT_EQ(early->take("a", "disk/a", 100), std::nullopt) << "taken already";
  // Changed since: rewritten (another size and time), or another file in its place.
  put("disk/b", {4, 4}, 0);
  // Same bytes, size and times as before: only the inode goes from 1 to 2, so comparing sizes and
  // times alone would miss it.
  put("disk/c", {5, 6}, 60 * kSecond, 2);
  EXPECT_EQ(early->take("b", "disk/b", 100), std::nullopt);
  EXPECT_EQ(early->take("c", "disk/c", 100), std::nullopt);
  EXPECT_EQ(early->take("big", "disk/big", 1000), std::nullopt) << "over the limit it was read with";
  EXPECT_EQ(early->take("missing", "disk/missing", 100), std::nullopt);
  EXPECT_EQ(early->take("other", "disk/other", 100), std::nullopt) << "never given";
  // Only the first take of a counts, not the refused ones.
  EXPECT_EQ(early->handedOver(), 1u);
}

TEST_F(ReadAheadTest, AFileTooSmallForItsLimitNowOrChangedJustBeforeItWasReadIsNotHandedOver) {
  put("disk/a", {1, 2, 3});
  put("disk/fresh", {7}, ReadAhead::kSettledNs / 2);
  // Exactly the settling time is old enough. The fake clock stands still, so the age is exact.
  put("disk/settled", {8}, ReadAhead::kSettledNs);
  auto early = start({"a", "fresh", "settled"});
  early->waitUntilDone();
  EXPECT_EQ(early->take("a", "disk/a", 2), std::nullopt) << "the caller's limit is smaller";
  EXPECT_EQ(early->take("fresh", "disk/fresh", 100), std::nullopt);
  EXPECT_EQ(early->take("settled", "disk/settled", 100), (Bytes{8}));
}

TEST_F(ReadAheadTest, WhatDoesNotFitInTheBudgetIsNotReadAheadAndWhatFollowsStillIs) {
  put("disk/a", Bytes(6, 1));
  put("disk/b", Bytes(6, 2));
  put("disk/c", Bytes(4, 3));
  // Of 10 bytes a takes 6 and leaves 4: b's 6 do not fit, c's 4 fill the rest exactly. Nothing is
  // taken before the reading is done, so no take can free room in between.
  auto early = start({"a", "b", "c"}, 10);
  early->waitUntilDone();
  EXPECT_EQ(early->take("a", "disk/a", 100), Bytes(6, 1));
  EXPECT_EQ(early->take("b", "disk/b", 100), std::nullopt);
  EXPECT_EQ(early->take("c", "disk/c", 100), Bytes(4, 3));
}

TEST_F(ReadAheadTest, AFileAskedForBeforeItsReadIsTheCallersAndOneBeingReadIsWaitedFor) {
  put("disk/a", {1});
  put("disk/b", {2});
  put("disk/c", {3});
  // Set before start, as the thread may reach a at once.
  disk.heldFile = "disk/a";
  disk.held = true;
  auto early = start({"a", "b", "c"});
  {
    std::unique_lock lock(disk.mutex);
    // Once the thread is held inside a's read, b cannot have been begun, which the next take
    // relies on.
    disk.changed.wait(lock, [&] { return disk.holding; });
  }
  // b is still to come: the caller reads it, and the thread never does.
  EXPECT_EQ(early->take("b", "disk/b", 100), std::nullopt);
  // The take of a below blocks this thread, so another has to open the gate. The pause gives that
  // take time to start waiting; should the gate open sooner, the result is the same.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard lock(disk.mutex);
    disk.held = false;
    disk.changed.notify_all();
  });
  EXPECT_EQ(early->take("a", "disk/a", 100), (Bytes{1})) << "a was being read: waited for";
  release.join();
  early->waitUntilDone();
  EXPECT_EQ(early->take("c", "disk/c", 100), (Bytes{3}));
  std::lock_guard lock(disk.mutex);
  // Indexing adds a count of 0 for a file that was never read.
  EXPECT_EQ(disk.reads["disk/b"], 0);
  EXPECT_EQ(disk.reads["disk/a"], 1);
}

}  // namespace
}  // namespace tq::platform

// Reading and replacing files whatever sits at the path: special files, huge
// sparse files, symbolic links, leftovers of an earlier crash.
#include "core/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "core/codec.h"
#include "temp_dir.h"

namespace quorvath {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The error of a read that must be refused; the message names the file.
std::string RefusalOf(const fs::path& path, std::size_t maxSize = 1 << 20) {
  try {
    ReadWholeFile(path, maxSize);
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.File(), path.filename().string());
    EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos) << e.what();
    return e.what();
  }
  ADD_FAILURE() << path << " was read";
  return {};
}

// Things that are not a file: reading them must fail at once, not wait for
// a writer (a FIFO) or read forever.
TEST(ReadWholeFile, RefusesWhatIsNotARegularFile) {
  TempDir dir;
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"socket",
       [](const fs::path& p) {
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         std::strncpy(addr.sun_path, p.c_str(), sizeof addr.sun_path - 1);
         ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << p;
         ::close(s);
       }},
  };
  for (const auto& c : cases) {
    const fs::path path = dir / (std::string("QEL1.DAT.") + c.name);
    c.make(path);
    EXPECT_NE(RefusalOf(path).find("通常のファイルではありません"), std::string::npos) << c.name;
  }
}

// A sparse file costs no disk but would cost its whole size in memory.
TEST(ReadWholeFile, RefusesAFileLargerThanItsLimitWithoutReadingIt) {
  TempDir dir;
  const fs::path path = dir / "QEL1.DAT";
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 40), 0);  // 1 TiB
    ::close(fd);
  }
  const std::string what = RefusalOf(path, MaxPlayerFileSize());
  EXPECT_NE(what.find("大きすぎます"), std::string::npos) << what;
  EXPECT_NE(what.find(std::to_string(MaxPlayerFileSize())), std::string::npos) << what;

  // The limit itself is allowed, one byte more is not.
  fs::resize_file(path, 100);
  EXPECT_EQ(ReadWholeFile(path, 100).size(), 100U);
  RefusalOf(path, 99);
}

class AtomicWriteTest : public ::testing::Test {
 protected:
  static std::string Read(const fs::path& p) { return ReadWholeFile(p); }
  TempDir dir_;
};

// Players link their save into a synced folder: the save must go to the
// link's target and leave the link a link.
TEST_F(AtomicWriteTest, SavesThroughASymbolicLink) {
  fs::create_directories(dir_ / "synced");
  fs::create_directories(dir_ / "game");
  WriteFileAtomically(dir_ / "synced" / "QEL1.DAT", "old");
  const struct {
    const char* name;
    fs::path target;  // what the link in game/ says
  } cases[] = {
      {"absolute", dir_ / "synced" / "QEL1.DAT"},
      {"relative", "../synced/QEL1.DAT"},
  };
  for (const auto& c : cases) {
    const fs::path link = dir_ / "game" / "QEL1.DAT";
    fs::remove(link);
    fs::create_symlink(c.target, link);
    WriteFileAtomically(link, std::string("new ") + c.name);
    EXPECT_TRUE(fs::is_symlink(link)) << c.name;
    EXPECT_EQ(fs::read_symlink(link), c.target) << c.name;
    EXPECT_EQ(Read(dir_ / "synced" / "QEL1.DAT"), std::string("new ") + c.name);
    EXPECT_FALSE(fs::exists(dir_ / "synced" / "QEL1.DAT.tmp")) << c.name;
    EXPECT_FALSE(fs::exists(dir_ / "game" / "QEL1.DAT.tmp")) << c.name;
  }
}

// A link to a link is followed to the end; a link whose target is not there
// yet makes the target; a loop of links is an error, not a hang.
TEST_F(AtomicWriteTest, FollowsChainsAndDanglingLinksAndRefusesLoops) {
  fs::create_directories(dir_ / "a");
  fs::create_directories(dir_ / "b");
  fs::create_symlink(dir_ / "b" / "QEL1.DAT", dir_ / "a" / "QEL1.DAT");
  fs::create_symlink(dir_ / "a" / "QEL1.DAT", dir_ / "QEL1.DAT");
  WriteFileAtomically(dir_ / "QEL1.DAT", "made");
  EXPECT_TRUE(fs::is_symlink(dir_ / "QEL1.DAT"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "a" / "QEL1.DAT"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "b" / "QEL1.DAT")));
  EXPECT_EQ(Read(dir_ / "QEL1.DAT"), "made");

  fs::create_symlink("loop2", dir_ / "loop1");
  fs::create_symlink("loop1", dir_ / "loop2");
  EXPECT_THROW(WriteFileAtomically(dir_ / "loop1", "x"), DataFileError);
  EXPECT_TRUE(fs::is_symlink(dir_ / "loop1"));
}

// What a crash or a stranger left at the temporary name is never written
// through: a link there must not truncate its target, a FIFO must not block.
TEST_F(AtomicWriteTest, NeverWritesThroughWhatLiesAtTheTemporaryName) {
  WriteFileAtomically(dir_ / "victim", "keep me");
  fs::create_symlink(dir_ / "victim", dir_ / "QEL1.DAT.tmp");
  WriteFileAtomically(dir_ / "QEL1.DAT", "one");
  EXPECT_EQ(Read(dir_ / "victim"), "keep me");
  EXPECT_EQ(Read(dir_ / "QEL1.DAT"), "one");

  ASSERT_EQ(::mkfifo((dir_ / "QEL1.DAT.tmp").c_str(), 0644), 0);
  WriteFileAtomically(dir_ / "QEL1.DAT", "two");
  EXPECT_EQ(Read(dir_ / "QEL1.DAT"), "two");
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "QEL1.DAT.tmp")));
}

}  // namespace
}  // namespace quorvath

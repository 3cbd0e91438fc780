// One game per data folder, and no game at all where the guard cannot be set.
#include "core/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "temp_dir.h"

namespace quorvath {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(InstanceLock, ASecondLockOnTheFolderIsBusyUntilTheFirstEnds) {
  TempDir dir;
  {
    InstanceLock first(dir.Path());
    ASSERT_TRUE(first.Held()) << first.Error();
    InstanceLock second(dir.Path());
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.Busy());
  }
  InstanceLock third(dir.Path());
  EXPECT_TRUE(third.Held());
}

// flock needs no write access, so a lock file that is read-only to the
// player still keeps two games apart (run as root, the file is writable
// anyway and this only checks the guard itself).
TEST(InstanceLock, AReadOnlyLockFileStillGuards) {
  TempDir dir;
  { InstanceLock make(dir.Path()); }
  fs::permissions(dir / InstanceLock::kFileName, fs::perms::owner_read | fs::perms::group_read);
  InstanceLock first(dir.Path());
  ASSERT_TRUE(first.Held()) << first.Error();
  EXPECT_TRUE(InstanceLock(dir.Path()).Busy());
}

// Where no lock can be taken the start must stop, not run unguarded: the
// lock is neither held nor busy, and says why. A FIFO must not block.
TEST(InstanceLock, NoLockWhereNoneCanBeTaken) {
  const struct {
    const char* what;
    std::function<fs::path(const TempDir&)> folder;
  } cases[] = {
      {"a folder of that name",
       [](const TempDir& d) {
         fs::create_directory(d / InstanceLock::kFileName);
         return d.Path();
       }},
      {"a FIFO of that name",
       [](const TempDir& d) {
         ::mkfifo((d / InstanceLock::kFileName).c_str(), 0644);
         return d.Path();
       }},
      {"a data folder that is not there", [](const TempDir& d) { return d / "gone"; }},
  };
  for (const auto& c : cases) {
    TempDir dir;
    InstanceLock lock(c.folder(dir));
    EXPECT_FALSE(lock.Held()) << c.what;
    EXPECT_FALSE(lock.Busy()) << c.what;
    EXPECT_FALSE(lock.Error().empty()) << c.what;
  }
}

}  // namespace
}  // namespace quorvath

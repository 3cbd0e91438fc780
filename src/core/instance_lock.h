#pragma once

#include <filesystem>
#include <string>

namespace quorvath {

// One game at a time per data folder: the first start holds an exclusive lock
// on a lock file there until it ends; a second start finds the lock taken and
// leaves at once, before it reads or writes anything else.
class InstanceLock {
 public:
  // Tries to take the lock; Held() tells whether it was taken.
  explicit InstanceLock(const std::filesystem::path& dataDir);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Another start holds the lock.
  bool Busy() const { return busy_; }
  // Neither held nor busy: no lock could be taken at all (a folder of that
  // name, a folder where nothing can be made). A game that went on would be
  // unguarded, so the start must stop; this says why, for the player.
  const std::string& Error() const { return error_; }
  const std::filesystem::path& File() const { return path_; }

  static constexpr const char* kFileName = "quorvath.lock";

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool busy_ = false;
  std::string error_;
};

}  // namespace quorvath

#pragma once

#include <filesystem>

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
  // Another start holds the lock. (A folder where no lock file can be made
  // is not "busy": the game then runs unguarded and says so when it saves.)
  bool Busy() const { return busy_; }

  static constexpr const char* kFileName = "quorvath.lock";

 private:
  int fd_ = -1;
  bool busy_ = false;
};

}  // namespace quorvath

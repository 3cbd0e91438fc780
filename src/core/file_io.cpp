#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/codec.h"

namespace quorvath {
namespace {

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) throw DataFileError(name, "ファイルがありません（" + path.string() + "）");
    throw DataFileError(name, SystemError("開けません"));
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) throw DataFileError(name, SystemError("読めません"));
  if (!S_ISREG(st.st_mode)) throw DataFileError(name, "通常のファイルではありません");
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw DataFileError(name, SystemError("読めません"));
    }
    if (n == 0) break;  // shrank while we read: take what is there
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::string name = path.filename().string();
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.Get() < 0) throw DataFileError(name, SystemError("書き込めません"));
  auto fail = [&](const char* what) {
    const std::string msg = SystemError(what);
    ::close(fd.Release());
    ::unlink(tmp.c_str());
    throw DataFileError(name, msg);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("書き込めません");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.Get()) != 0) fail("ディスクに書き出せません");
  if (::close(fd.Release()) != 0) {
    const std::string msg = SystemError("書き込めません");
    ::unlink(tmp.c_str());
    throw DataFileError(name, msg);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string msg = SystemError("置き換えられません");
    ::unlink(tmp.c_str());
    throw DataFileError(name, msg);
  }
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The new file is complete and in place; a folder we cannot sync only
  // weakens the guarantee against a power cut, so it is not an error.
  if (dirFd.Get() >= 0) ::fsync(dirFd.Get());
}

}  // namespace quorvath

#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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

// Where a save of `path` must land: the file at the end of its chain of
// symbolic links (or `path` itself). Renaming over the link would turn it
// into a plain file and leave the file it pointed to behind.
std::filesystem::path FinalTarget(std::filesystem::path path, const std::string& name) {
  constexpr int kMaxHops = 40;  // what the kernel allows before ELOOP
  for (int hop = 0; hop < kMaxHops; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
    if (ec) throw DataFileError(name, "リンクを読めません: " + ec.message());
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  errno = ELOOP;
  throw DataFileError(name, SystemError("リンクをたどれません"));
}

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize) {
  const std::string name = path.filename().string();
  // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes;
  // with it, the open returns at once and fstat tells what the path is.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) throw DataFileError(name, "ファイルがありません（" + path.string() + "）");
    const std::string error = SystemError("開けません");
    struct stat st {};
    // A socket cannot be opened at all; say what it is rather than why not.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      throw DataFileError(name, "通常のファイルではありません");
    }
    throw DataFileError(name, error);
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) throw DataFileError(name, SystemError("読めません"));
  if (!S_ISREG(st.st_mode)) throw DataFileError(name, "通常のファイルではありません");
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  if (size > maxSize) {
    throw DataFileError(name, "大きすぎます（" + std::to_string(size) + " バイト。最大 " +
                                  std::to_string(maxSize) + " バイト）");
  }
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(size));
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
  const std::filesystem::path target = FinalTarget(path, name);
  std::filesystem::path tmp = target;
  tmp += ".tmp";
  // Whatever a crash (or anyone else) left at the temporary name goes first:
  // opening it as it stands would write through a link into some other file
  // or wait forever on a FIFO. O_EXCL then makes sure the file is our own.
  ::unlink(tmp.c_str());
  Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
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
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    const std::string msg = SystemError("置き換えられません");
    ::unlink(tmp.c_str());
    throw DataFileError(name, msg);
  }
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The new file is complete and in place; a folder we cannot sync only
  // weakens the guarantee against a power cut, so it is not an error.
  if (dirFd.Get() >= 0) ::fsync(dirFd.Get());
}

}  // namespace quorvath

// Loading and saving the data files, each beside the floor it cannot beat:
// the same bytes moved with bare system calls. The codec alone is measured
// in memory, so its share can be told apart from the disk's.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/full_game.h"
#include "core/codec.h"
#include "core/data_files.h"
#include "core/file_io.h"

namespace quorvath::bench {
namespace {

// Marks the benchmark skipped with `what` when a result check fails. The callers check after the
// timed loop, so the check costs nothing measured.
void Check(bool ok, benchmark::State& state, const char* what) {
  if (!ok) state.SkipWithError(what);
}

// Reads up to `capacity` bytes, looping because read may return fewer bytes than asked. It stops
// at end of file or on an error and returns the count, or 0 when the file does not open.
std::size_t ReadInto(const std::filesystem::path& path, char* out, std::size_t capacity) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t got = 0;
  while (got < capacity) {
    const ssize_t n = ::read(fd, out + got, capacity - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return got;
}

void BM_LoadGameData(benchmark::State& state) {
  const FullGameFiles& files = SharedFullGameFiles();
  auto game = std::make_unique<Game>();
  game->DataDir = files.dir;
  for (auto _ : state) {
    LoadGameData(*game);
    benchmark::ClobberMemory();
  }
  // Slot 50's name is compared with the generated game's to show that the load really read the
  // tables.
  Check(game->Roster[50].Name == files.game->Roster[50].Name, state, "loaded tables differ");
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(files.playerBytes + files.masterBytes));
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ReadFloor(benchmark::State& state) {
  const FullGameFiles& files = SharedFullGameFiles();
  const auto player = files.dir / kPlayerFileName;
  const auto master = files.dir / kMasterFileName;
  std::vector<char> buffer(files.playerBytes + files.masterBytes);
  std::size_t got = 0;
  for (auto _ : state) {
    // The first read assigns and the second adds, so after the loop `got` holds the last
    // iteration's total. That equals the buffer size only when both files were read in full.
    got = ReadInto(player, buffer.data(), files.playerBytes);
    // The master file lands right after the player file's bytes, so the buffer holds both as one
    // block.
    got += ReadInto(master, buffer.data() + files.playerBytes, files.masterBytes);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  Check(got == buffer.size(), state, "short read");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveGameData(benchmark::State& state) {
  const FullGameFiles& files = SharedFullGameFiles();
  for (auto _ : state) SaveGameData(*files.game);
  // Only the player file is written, so only its bytes are counted.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(files.playerBytes));
}
BENCHMARK(BM_SaveGameData)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What WriteFileAtomically does, minus everything but the system calls.
bool WriteFloorOnce(const std::filesystem::path& dir, const std::filesystem::path& tmp,
                    const std::filesystem::path& target, std::string_view bytes) {
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The bytes reach disk before the rename, so the target never names a half-written file. Close
  // runs even after a failed write, and any failure fails the whole step.
  bool ok = done == bytes.size() && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), target.c_str()) != 0) return false;
  // Syncing the folder makes the rename itself durable.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return false;
  ok = ::fsync(dirFd) == 0;
  ::close(dirFd);
  return ok;
}

void BM_WriteFloor(benchmark::State& state) {
  const FullGameFiles& files = SharedFullGameFiles();
  // Encoded once, outside the loop, so only the system calls are timed. FLOOR.DAT is a separate
  // name, so the game's own files stay as written.
  const std::string bytes = EncodePlayerTables(*files.game);
  const auto tmp = files.dir / "FLOOR.DAT.tmp";
  const auto target = files.dir / "FLOOR.DAT";
  for (auto _ : state) {
    if (!WriteFloorOnce(files.dir, tmp, target, bytes)) {
      state.SkipWithError("write failed");
      // The loop is left at once, since a skipped run must not keep iterating.
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EncodePlayer(benchmark::State& state) {
  const FullGameFiles& files = SharedFullGameFiles();
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string bytes = EncodePlayerTables(*files.game);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  // The size must match the player file that SaveGameData wrote.
  Check(size == files.playerBytes, state, "encoded size differs from the file");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_EncodePlayer)->Unit(benchmark::kMicrosecond);

void BM_DecodePlayer(benchmark::State& state) {
  const FullGameFiles& files = SharedFullGameFiles();
  const std::string bytes = EncodePlayerTables(*files.game);
  // One table set is reused by every iteration, so the measurement is the decode and not an
  // allocation.
  auto tables = std::make_unique<PlayerTables>();
  for (auto _ : state) {
    DecodePlayerTables(bytes, *tables);
    benchmark::ClobberMemory();
  }
  Check(tables->Items[500].Name == files.game->Items[500].Name, state, "decoded tables differ");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodePlayer)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvath::bench

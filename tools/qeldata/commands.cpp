#include "qeldata/commands.h"

#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "core/codec.h"
#include "core/file_io.h"
#include "qeldata/balance.h"
#include "qeldata/checks.h"
#include "qeldata/content.h"
#include "qeldata/map_view.h"

namespace quorvath::qeldata {
namespace {
namespace fs = std::filesystem;

// Printed alone for --help or -h, and after the error line of any command line that matches no
// command.
constexpr const char* kUsage =
    "usage: qeldata compile SRC_DIR OUT_DIR     write OUT_DIR/QEL1.DAT and QEL2.DAT from the sources\n"
    "       qeldata decompile DAT_DIR OUT_DIR   write the sources of DAT_DIR/QEL1.DAT and QEL2.DAT\n"
    "       qeldata check SRC_DIR               list every problem of the sources\n"
    "       qeldata map N [SRC_DIR]             draw floor N (1..15) and its events (data/)\n"
    "       qeldata balance SRC_DIR [--battles N] [--seed S]\n"
    "                                           fight each floor's encounters and the event battles\n"
    "                                           with the standard party (500 battles each)\n";

// The status is kExitProblems for any problem at all, so callers use the result both to print and
// to decide whether to go on.
int Report(const std::vector<Problem>& problems, std::ostream& err) {
  for (const Problem& p : problems) err << "qeldata: " << FormatProblem(p) << "\n";
  return problems.empty() ? kExitOk : kExitProblems;
}

// Rewraps the writer's error as a FileError whose message starts with the path, so the user sees
// which file failed.
void WriteDataFile(const fs::path& path, std::string_view bytes) {
  try {
    WriteFileAtomically(path, bytes);
  } catch (const DataFileError& e) {
    throw FileError(path.string() + ": cannot be written (" + e.what() + ")");
  }
}

std::string ReadDataFile(const fs::path& path) {
  std::error_code ec;
  // These tests come first so a missing path or a folder gets a plain message; with the error_code
  // overloads, a failing test counts as missing or not a file rather than throwing.
  if (!fs::exists(path, ec)) throw FileError(path.string() + ": the file is missing");
  if (!fs::is_regular_file(path, ec)) throw FileError(path.string() + ": not a file");
  try {
    return ReadWholeFile(path);
  } catch (const DataFileError& e) {
    throw FileError(path.string() + ": cannot be read (" + e.what() + ")");
  }
}

// Writes only when the sources load without problems; CheckContent is not run here. The player
// file is written before the master file, so a failure on the second leaves the first already in
// place.
int Compile(const fs::path& src, const fs::path& outDir, std::ostream& err) {
  std::vector<Problem> problems;
  const Content content = LoadSources(src, problems);
  if (Report(problems, err) != kExitOk) {
    err << "qeldata: " << problems.size() << " problem(s); nothing written\n";
    return kExitProblems;
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) throw FileError(outDir.string() + ": cannot be made (" + ec.message() + ")");
  WriteDataFile(outDir / kPlayerFileName, EncodePlayerTables(*content.Player));
  WriteDataFile(outDir / kMasterFileName, EncodeMasterTables(*content.Master));
  return kExitOk;
}

// Both files are read and decoded before WriteSources runs, so a file that cannot be read stops
// the command before any source is written.
int Decompile(const fs::path& datDir, const fs::path& outDir) {
  auto player = std::make_unique<PlayerTables>();
  auto master = std::make_unique<MasterTables>();
  const fs::path playerPath = datDir / kPlayerFileName;
  const fs::path masterPath = datDir / kMasterFileName;
  DecodePlayerTables(ReadDataFile(playerPath), *player, playerPath.string());
  DecodeMasterTables(ReadDataFile(masterPath), *master, masterPath.string());
  WriteSources(*player, *master, outDir);
  return kExitOk;
}

int Check(const fs::path& src, std::ostream& out, std::ostream& err) {
  std::vector<Problem> problems;
  const Content content = LoadSources(src, problems);
  // Rules over half-read tables would only repeat the load's problems in
  // other words; they run once the sources read cleanly.
  if (problems.empty()) problems = CheckContent(content);
  if (Report(problems, err) != kExitOk) {
    err << "qeldata: " << problems.size() << " problem(s)\n";
    return kExitProblems;
  }
  out << "qeldata: " << src.string() << ": no problems\n";
  return kExitOk;
}

int Map(const std::string& floorText, const fs::path& src, std::ostream& out, std::ostream& err) {
  int floor = -1;
  // Only one or two digits reach stoi, so it cannot throw: '3' and '03' give 3, while 'x', '-1' or
  // '123' leave -1, which the range test refuses, as it does 0.
  if (!floorText.empty() && floorText.size() <= 2 &&
      floorText.find_first_not_of("0123456789") == std::string::npos) {
    floor = std::stoi(floorText);
  }
  if (floor < 1 || floor >= kFloors) {
    err << "qeldata: '" << floorText << "' is not a floor; the maze has floors 1.." << kFloors - 1 << "\n";
    return kExitFailure;
  }
  // The picture helps to find what a problem is about: it is drawn anyway,
  // with what could be read.
  std::vector<Problem> problems;
  const Content content = LoadSources(src, problems);
  // Drawn whatever the load reported; the returned status still tells whether the sources have
  // problems.
  out << FloorPicture(*content.Master, floor, content.Events.Book);
  return Report(problems, err);
}

// A whole number for an option; false when the text is not one or is out
// of 1..limit.
bool ReadCount(const std::string& text, long long limit, long long& value) {
  // At most 18 digits keeps stoll inside long long, so it never throws: '500' gives 500 and true,
  // '0' gives false, '-1' and '5e3' are refused here.
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoll(text);
  return value >= 1 && value <= limit;
}

// args[0] is 'balance' and args[1] the source folder; options come in pairs from args[2], and a
// repeated option keeps its last value.
int Balance(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  long long battles = 500;
  long long seed = 1;
  for (std::size_t i = 2; i < args.size(); i += 2) {
    const bool known = args[i] == "--battles" || args[i] == "--seed";
    if (!known || i + 1 >= args.size()) {
      err << "qeldata: balance: unknown option or missing value '" << args[i] << "'\n";
      return kExitFailure;
    }
    long long& target = args[i] == "--battles" ? battles : seed;
    if (!ReadCount(args[i + 1], args[i] == "--battles" ? 10000000 : 999999999999999999, target)) {
      err << "qeldata: balance: " << args[i] << " takes a whole number from 1, not '" << args[i + 1] << "'\n";
      return kExitFailure;
    }
  }
  std::vector<Problem> problems;
  const Content content = LoadSources(args[1], problems);
  if (problems.empty()) problems = CheckContent(content);
  if (Report(problems, err) != kExitOk) {
    err << "qeldata: " << problems.size() << " problem(s); no battles fought\n";
    return kExitProblems;
  }
  auto game = std::make_unique<Game>();
  // Assigning through the base references copies only the loaded PlayerTables and MasterTables
  // parts into the Game; the rest keeps what make_unique gave it.
  static_cast<PlayerTables&>(*game) = *content.Player;
  static_cast<MasterTables&>(*game) = *content.Master;
  for (const BalanceResult& r :
       RunBalance(*game, content.Events.Book, static_cast<int>(battles), static_cast<std::uint64_t>(seed))) {
    out << FormatBalance(r) << "\n";
  }
  return kExitOk;
}

}  // namespace

// A command runs only with its exact argument count; a known command with a wrong count gets its
// own message before the usage. The bad_alloc handler must precede the std::exception one, which
// would otherwise catch it.
int RunQeldata(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
      out << kUsage;
      return kExitOk;
    }
    const std::string command = args.empty() ? "" : args[0];
    if (command == "compile" && args.size() == 3) return Compile(args[1], args[2], err);
    if (command == "decompile" && args.size() == 3) return Decompile(args[1], args[2]);
    if (command == "check" && args.size() == 2) return Check(args[1], out, err);
    if (command == "map" && (args.size() == 2 || args.size() == 3)) {
      return Map(args[1], args.size() == 3 ? args[2] : "data", out, err);
    }
    if (command == "balance" && args.size() >= 2) return Balance(args, out, err);
    if (command.empty()) {
      err << "qeldata: no command given\n";
    } else if (command == "compile" || command == "decompile" || command == "check" || command == "map" ||
               command == "balance") {
      err << "qeldata: wrong number of arguments for " << command << "\n";
    } else {
      err << "qeldata: unknown command '" << command << "'\n";
    }
    err << kUsage;
    return kExitFailure;
  } catch (const FileError& e) {
    err << "qeldata: " << e.what() << "\n";
  } catch (const DataFileError& e) {
    err << "qeldata: " << e.what() << "\n";
  } catch (const std::bad_alloc&) {
    err << "qeldata: out of memory\n";
  } catch (const std::exception& e) {
    err << "qeldata: " << e.what() << "\n";
  }
  return kExitFailure;
}

}  // namespace quorvath::qeldata

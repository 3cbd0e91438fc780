#include "qeldata/commands.h"

#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "core/codec.h"
#include "core/file_io.h"
#include "qeldata/checks.h"
#include "qeldata/content.h"
#include "qeldata/event_squares.h"
#include "qeldata/map_view.h"

namespace quorvath::qeldata {
namespace {
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: qeldata compile SRC_DIR OUT_DIR     write OUT_DIR/QEL1.DAT and QEL2.DAT from the sources\n"
    "       qeldata decompile DAT_DIR OUT_DIR   write the sources of DAT_DIR/QEL1.DAT and QEL2.DAT\n"
    "       qeldata check SRC_DIR               list every problem of the sources\n"
    "       qeldata map N [SRC_DIR]             draw floor N (1..15) and its named squares (data/)\n";

int Report(const std::vector<Problem>& problems, std::ostream& err) {
  for (const Problem& p : problems) err << "qeldata: " << FormatProblem(p) << "\n";
  return problems.empty() ? kExitOk : kExitProblems;
}

void WriteDataFile(const fs::path& path, std::string_view bytes) {
  try {
    WriteFileAtomically(path, bytes);
  } catch (const DataFileError& e) {
    throw FileError(path.string() + ": cannot be written (" + e.what() + ")");
  }
}

std::string ReadDataFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) throw FileError(path.string() + ": the file is missing");
  if (!fs::is_regular_file(path, ec)) throw FileError(path.string() + ": not a file");
  try {
    return ReadWholeFile(path);
  } catch (const DataFileError& e) {
    throw FileError(path.string() + ": cannot be read (" + e.what() + ")");
  }
}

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
  if (!floorText.empty() && floorText.size() <= 2 &&
      floorText.find_first_not_of("0123456789") == std::string::npos) {
    floor = std::stoi(floorText);
  }
  if (floor < 1 || floor >= kFloors) {
    err << "qeldata: '" << floorText << "' is not a floor; the maze has floors 1.." << kFloors - 1 << "\n";
    return kExitFailure;
  }
  std::vector<Problem> problems;
  const Content content = LoadSources(src, problems);
  if (Report(problems, err) != kExitOk) return kExitProblems;
  const EventSquares events = LoadEventSquares(src, problems);
  out << FloorPicture(*content.Master, floor, events.Squares);
  return Report(problems, err);
}

}  // namespace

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
    if (command.empty()) {
      err << "qeldata: no command given\n";
    } else if (command == "compile" || command == "decompile" || command == "check" || command == "map") {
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

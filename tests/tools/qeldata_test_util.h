#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/temp_dir.h"
#include "qeldata/checks.h"
#include "qeldata/content.h"

namespace quorvath::qeldata::testing {

using quorvath::testing::TempDir;
namespace fs = std::filesystem;

inline void WriteText(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A content folder with every table file present and nothing in it.
inline void WriteEmptySources(const fs::path& dir) {
  for (const std::string_view name : {kRosterFile, kMonstersFile, kItemsFile, kSpellsFile, kChestTrapsFile,
                                      kEncountersFile, kGameVarsFile}) {
    WriteText(dir / name, "");
  }
}

// What `check` would say: the load's problems, else the rules' problems,
// each as "file:line: message".
inline std::vector<std::string> Diagnose(const fs::path& dir) {
  std::vector<Problem> problems;
  const Content content = LoadSources(dir, problems);
  if (problems.empty()) problems = CheckContent(content);
  std::vector<std::string> lines;
  for (const Problem& p : problems) lines.push_back(FormatProblem(p));
  return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

// True when one of the lines holds `part`.
inline bool AnyHas(const std::vector<std::string>& lines, std::string_view part) {
  for (const auto& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// A map of an all-open floor, as rows that a test edits square by square.
struct MapRows {
  std::vector<std::string> rows;

  MapRows() {
    for (int y = 0; y < quorvath::kFloorSide; ++y) {
      std::string top;
      std::string mid;
      for (int x = 0; x < quorvath::kFloorSide; ++x) {
        top += "+ +";
        mid += " . ";
      }
      rows.insert(rows.end(), {top, mid, top});
    }
  }

  // side: 'n', 'e', 's', 'w' or 'c' (the centre).
  void Put(int x, int y, char side, char ch) {
    switch (side) {
      case 'n': rows[3 * y][3 * x + 1] = ch; break;
      case 's': rows[3 * y + 2][3 * x + 1] = ch; break;
      case 'w': rows[3 * y + 1][3 * x] = ch; break;
      case 'e': rows[3 * y + 1][3 * x + 2] = ch; break;
      default: rows[3 * y + 1][3 * x + 1] = ch; break;
    }
  }

  // A side shared with the neighbour: drawn on both squares. ch 0 draws a
  // wall ('-' or '|').
  void Between(int x, int y, char side, char ch = 0) {
    const bool ns = side == 'n' || side == 's';
    if (ch == 0) ch = ns ? '-' : '|';
    Put(x, y, side, ch);
    const int n = quorvath::kFloorSide;
    switch (side) {
      case 'n': Put(x, (y + n - 1) % n, 's', ch); break;
      case 's': Put(x, (y + 1) % n, 'n', ch); break;
      case 'w': Put((x + n - 1) % n, y, 'e', ch); break;
      default: Put((x + 1) % n, y, 'w', ch); break;
    }
  }

  std::string Text(const std::string& before = "", const std::string& after = "") const {
    std::string text = before;
    for (const auto& row : rows) text += row + "\n";
    return text + after;
  }
};

}  // namespace quorvath::qeldata::testing

// tunes: turns the game's scores (data/music/*.tune, note data as text)
// into Standard MIDI files.
//
//   tunes compile SCORE... OUT_DIR   writes OUT_DIR/NAME.mid for each NAME.tune
//   tunes info FILE.mid...           what a MIDI file holds: tracks, length
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tunes/score.h"
#include "tunes/smf.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Through a temporary name, so a build stopped half way never leaves a
// half-written tune that looks finished.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + tmp.string());
  }
  std::filesystem::rename(tmp, path);
}

int Compile(const std::vector<std::string>& args) {
  const std::filesystem::path outDir = args.back();
  std::filesystem::create_directories(outDir);
  int failed = 0;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    const std::filesystem::path source = args[i];
    try {
      const tunes::Score score = tunes::ParseScore(ReadFile(source));
      WriteFile(outDir / source.filename().replace_extension(".mid"), tunes::WriteMidi(score));
    } catch (const std::exception& e) {
      std::cerr << source.string() << ": " << e.what() << "\n";
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}

int Info(const std::vector<std::string>& args) {
  int failed = 0;
  for (const std::string& file : args) {
    try {
      const tunes::MidiSummary s = tunes::ReadMidi(ReadFile(file));
      std::cout << file << ": " << s.tracks << " tracks, " << s.notes << " notes, " << s.seconds
                << " s a loop\n";
    } catch (const std::exception& e) {
      std::cerr << file << ": " << e.what() << "\n";
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "compile") return Compile({args.begin() + 1, args.end()});
  if (args.size() >= 2 && args[0] == "info") return Info({args.begin() + 1, args.end()});
  std::cerr << "usage: tunes compile SCORE... OUT_DIR | tunes info FILE.mid...\n";
  return 2;
}

#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tunes {

// Ticks per quarter note in every file the tool writes.
inline constexpr int kTicksPerQuarter = 480;

// One sounding note (or chord member) of a part, in ticks from the start.
struct Note {
  int start = 0;
  int length = 0;
  int key = 60;
  int velocity = 90;
};

// One instrument's line: a General MIDI program on a channel (channel 9 is
// the percussion kit, where a key picks the drum).
struct Part {
  std::string name;
  int channel = 0;
  int program = 0;
  int volume = 100;
  int pan = 64;
  int reverb = 40;
  int velocity = 90;
  std::vector<Note> notes;
};

// A tune as written in its score file. Every part fills the loop exactly,
// so the tune ends on a bar line with every note let go and starts over
// cleanly.
struct Score {
  std::string title;
  int tempo = 120;  // quarter notes a minute
  int beats = 4;    // meter: beats a bar, of `beatUnit` notes
  int beatUnit = 4;
  int bars = 0;
  std::vector<Part> parts;

  int BarTicks() const { return beats * kTicksPerQuarter * 4 / beatUnit; }
  int LoopTicks() const { return bars * BarTicks(); }
  double LoopSeconds() const { return LoopTicks() / static_cast<double>(kTicksPerQuarter) * 60.0 / tempo; }
};

// A fault in a score file, with the line it is on.
class ScoreError : public std::runtime_error {
 public:
  ScoreError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// Reads a score:
//
//   title 城下           (the tune's name, written into the file)
//   tempo 112            (quarter notes a minute)
//   meter 3/4
//   bars 16              (the loop: every part must fill exactly this much)
//   part lead program=73 channel=0 volume=100 pan=64 reverb=40 velocity=90
//   | e5/4 g5/8 a5 b5/4. a5/8 | c6+e6/2 r/4 (d5/16 e5)*2 |
//
// A note is a pitch (c4 is middle C; c#4, db4; or a MIDI key number, for the
// drums), chord members joined with "+", or "r" for a rest; then its length
// "/N" (N = 1, 2, 4, 8, 16, 32), "." for dotted, "t" for a triplet, "~" to
// add further lengths ("/2~8"). Without a length a note keeps the one
// before it. "!" at the end accents it. "( ... )*N" repeats. "|" checks
// that a bar ends there. A word starting with "#" starts a comment.
Score ParseScore(std::string_view text);

}  // namespace tunes

// The tune tool: the score language, the MIDI it writes, and the 19 tunes
// the game ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/ini.h"
#include "sound/fluid_player.h"
#include "sound/scene_music.h"
#include "tunes/score.h"
#include "tunes/smf.h"

namespace tunes {
namespace {

// Reads the whole file in binary mode, so MIDI bytes come through unchanged.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A quarter note is 480 ticks, so a bar of 3/4 is 1440. Notes with no length reuse the previous
// one, "+" joins a chord, and "(...)*3" repeats a group.
TEST(Score, NotesChordsRepeatsAndLengths) {
  const Score s = ParseScore(
      "title t\ntempo 120\nmeter 3/4\nbars 2\n"
      "part p program=5 channel=2 velocity=80\n"
      "| c4/4 c#4 db4+bb3/8. a4/16 | (r/8t e5/8t!)*3 d5/4 |   # a comment\n");
  ASSERT_EQ(s.parts.size(), 1u);
  const auto& n = s.parts[0].notes;
  // The nine notes are c4, c#4, the two chord notes, a4, the three e5s from the repeat, and d5.
  // Rests make no note.
  ASSERT_EQ(n.size(), 9u);
  EXPECT_EQ(n[0].key, 60);
  EXPECT_EQ(n[1].key, 61);
  EXPECT_EQ(n[1].length, 480) << "a note without a length keeps the one before";
  EXPECT_EQ(n[2].key, 61);
  EXPECT_EQ(n[3].key, 58);
  // Chord notes share one start, 960, after two quarters. A dotted eighth lasts 240 + 120 = 360.
  EXPECT_EQ(n[3].start, 960);
  EXPECT_EQ(n[3].length, 360);
  EXPECT_EQ(n[4].length, 120);
  // A triplet eighth lasts 160 ticks. The rest fills 1440..1600, so the first e5 starts at 1600,
  // and three rest-and-note pairs bring d5 to 1440 + 960.
  EXPECT_EQ(n[5].start, 1440 + 160);
  EXPECT_EQ(n[5].key, 76);
  EXPECT_EQ(n[5].velocity, 100) << "! accents";
  EXPECT_EQ(n[8].start, 1440 + 960);
  // Two bars of 3/4 make 2 × 1440 ticks.
  EXPECT_EQ(s.LoopTicks(), 2880);
}

// Each malformed score must throw ScoreError naming the line given. A part whose bar does not fill
// is reported at its part line, 3.
TEST(Score, FaultsNameTheLine) {
  const std::string head = "tempo 100\nbars 1\npart p\n";
  const struct {
    std::string text;
    int line;
    std::string what;
  } cases[] = {
      {head + "c4/4 c4/2 | c4/4", 4, "bar line"},
      {head + "c4/2", 3, "lasts"},
      {head + "h4/1", 4, "not a note"},
      {head + "c4/3 r/2.", 4, "no such length"},
      {head + "(c4/4 c4/4", 4, "without"},
      {head + "c4/4 )*2", 4, "without"},
      {head + "c11/1", 4, "key"},
      {"bars 1\nc4/1\n", 2, "before the first part"},
      {"part p\nc4/1\n", 2, "no \"bars\""},
  };
  // ADD_FAILURE runs only when a bad score parses without throwing.
  for (const auto& c : cases) {
    try {
      ParseScore(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ScoreError& e) {
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

// Two parts write three tracks, and the 3 melody notes plus 8 drum hits make 11. The duration is
// eight quarters at 90 per minute, 8 × 60 / 90 ≈ 5.333 seconds.
TEST(Midi, WrittenTuneReadsBackAndEndsOnTheLoop) {
  const Score s = ParseScore(
      "tempo 90\nbars 2\npart a program=40\n| c5/2 c5/2 | e5/1 |\npart d channel=9\n| (36/4)*8 |\n");
  const std::string bytes = WriteMidi(s);
  const MidiSummary m = ReadMidi(bytes);
  EXPECT_EQ(m.format, 1);
  EXPECT_EQ(m.tracks, 3);
  EXPECT_EQ(m.notes, 11);
  EXPECT_EQ(m.unmatchedNotes, 0) << "a repeated key is let go before it is struck again";
  EXPECT_EQ(m.endTick, s.LoopTicks());
  EXPECT_NEAR(m.seconds, 8 * 60.0 / 90, 1e-4);  // the tempo is whole microseconds
  EXPECT_EQ(m.programs, std::vector<int>{40});
  EXPECT_EQ(m.channels, (std::vector<int>{0, 9}));
  // A stream cut at 3 bytes, at 13 bytes or one byte short of the end must all throw MidiError.
  for (std::size_t cut : {std::size_t{3}, std::size_t{13}, bytes.size() - 1}) {
    EXPECT_THROW(ReadMidi(bytes.substr(0, cut)), MidiError) << "cut at " << cut;
  }
}

// Every scene of the shipped QEL.ini names a tune the build wrote, a player
// can open, and that loops cleanly: all parts end together on the loop's
// end with every note let go.
TEST(ShippedTunes, EverySceneHasATuneThatLoops) {
  // QUORVATH_SOURCE_DIR gives the tree's data folder, and the tune names are read from the ＢＧＭ
  // section.
  const quorvath::IniFile ini = quorvath::IniFile::Load(QUORVATH_SOURCE_DIR "/data/QEL.ini");
  // Runs with no sound font and no audio driver, so Open is checked without playing anything.
  quorvath::FluidPlayer player({.soundFont = {}, .audioDriver = false});
  for (int scene = quorvath::kFirstSettingsScene; scene <= quorvath::kLastSettingsScene; ++scene) {
    const std::string key(quorvath::SceneMusic::SceneKey(scene));
    const std::string name = ini.Get("ＢＧＭ", key);
    ASSERT_FALSE(name.empty()) << key;
    const std::filesystem::path file = std::filesystem::path(QUORVATH_CONTENT_DIR) / name;
    const MidiSummary m = ReadMidi(Read(file));
    EXPECT_EQ(m.format, 1) << name;
    EXPECT_EQ(m.unmatchedNotes, 0) << name;
    // Every part must reach the loop end, so shortestEnd must equal endTick.
    EXPECT_EQ(m.shortestEnd, m.endTick) << name << ": a part stops before the loop ends";
    EXPECT_LE(m.lastNoteOff, m.endTick) << name;
    EXPECT_GE(m.seconds, 4.0) << name;
    EXPECT_LE(m.seconds, 120.0) << name;
    EXPECT_GE(m.notes, 40) << name;
    EXPECT_TRUE(player.Open(file.string())) << name << " will not open in FluidSynth";
  }
}

}  // namespace
}  // namespace tunes

#include "sound/fluid_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "../core/temp_dir.h"

namespace quorvath {
namespace {

using testing::TempDir;

constexpr int kRate = 44100;          // FluidSynth's own sample rate
constexpr int kTicksPerQuarter = 96;  // at the file's default 120 bpm: 1 tick = 1/192 s

// A one-track MIDI file: `program`, then each note in turn, `ticks` long.
struct Note {
  int key;
  int ticks;
};
std::string MidiFile(int program, const std::vector<Note>& notes) {
  std::string track;
  const auto delta = [&](int ticks) {
    // Variable-length quantity: 7 bits a byte, high bit on all but the last.
    std::string bytes(1, static_cast<char>(ticks & 0x7F));
    while ((ticks >>= 7) > 0) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (ticks & 0x7F)));
    track += bytes;
  };
  const auto event = [&](std::initializer_list<int> bytes) {
    for (int b : bytes) track += static_cast<char>(b);
  };
  delta(0), event({0xC0, program});
  for (const Note& n : notes) {
    delta(0), event({0x90, n.key, 100});
    delta(n.ticks), event({0x80, n.key, 64});
  }
  delta(0), event({0xFF, 0x2F, 0x00});
  const auto be = [](std::uint32_t v, int bytes) {
    std::string s;
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  return "MThd" + be(6, 4) + be(0, 2) + be(1, 2) + be(kTicksPerQuarter, 2) + "MTrk" + be(track.size(), 4) +
         track;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

constexpr float kAudible = 1e-3f;

class FluidPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (DefaultSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  }

  // Renders in small blocks, as a sound device would, until the tune reports
  // its end or `seconds` have passed. Returns the frames rendered.
  int RenderUntilStopped(double seconds, float* peak = nullptr) {
    int frames = 0;
    while (!player_.IsStopped() && frames < seconds * kRate) {
      const auto block = player_.Render(512);
      if (peak) *peak = std::max(*peak, Peak(block));
      frames += 512;
    }
    return frames;
  }

  TempDir dir_;
  // The small SoundFont when it is there: the tests load it once each.
  FluidPlayer player_{{.soundFont = std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2")
                                        ? "/usr/share/sounds/sf2/TimGM6mb.sf2"
                                        : DefaultSoundFont(),
                       .audioDriver = false}};
};

TEST_F(FluidPlayerTest, PlaysToTheEndAndAgainFromTheStart) {
  // Three piano notes, 3/16 of a second in all, in a file whose name has spaces.
  const auto path = dir_ / "short tune.mid";
  Write(path, MidiFile(0, {{60, 12}, {64, 12}, {67, 12}}));
  ASSERT_TRUE(player_.Open(path.string()));
  EXPECT_FALSE(player_.IsStopped()) << "opened, not yet played";
  player_.Play();

  float peak = 0;
  const int frames = RenderUntilStopped(5.0, &peak);
  ASSERT_TRUE(player_.IsStopped()) << "never reached its end";
  EXPECT_GE(frames, kRate * 3 / 16) << "ended before its last note";
  EXPECT_GT(peak, kAudible) << "played in silence";

  player_.PlayFromStart();
  const auto start = player_.Render(kRate / 20);
  EXPECT_FALSE(player_.IsStopped());
  EXPECT_GT(Peak(start), kAudible) << "the first note is not heard again";
  EXPECT_GE(RenderUntilStopped(5.0) + kRate / 20, kRate * 3 / 16) << "did not start over from the beginning";
  EXPECT_TRUE(player_.IsStopped());
}

TEST_F(FluidPlayerTest, StopAndCloseCutAHeldNoteAndTheTuneStartsOverWhole) {
  // An organ holds its note at full strength for as long as the key is down,
  // and the note starts on the tune's very first tick.
  const auto path = dir_ / "organ.mid";
  Write(path, MidiFile(19, {{48, kTicksPerQuarter * 8}}));
  ASSERT_TRUE(player_.Open(path.string()));
  player_.Play();
  ASSERT_GT(Peak(player_.Render(kRate / 10)), kAudible);

  player_.Stop();
  EXPECT_TRUE(player_.IsStopped());
  player_.Render(kRate / 2);  // long enough for the reverb to die away
  EXPECT_LT(Peak(player_.Render(kRate / 10)), kAudible) << "the note hangs after Stop";

  player_.PlayFromStart();
  EXPECT_FALSE(player_.IsStopped());
  EXPECT_GT(Peak(player_.Render(kRate / 10)), kAudible) << "the opening note is lost when starting over";

  player_.Close();
  EXPECT_FALSE(player_.IsStopped()) << "nothing open is not a stopped tune";
  player_.Render(kRate / 2);
  EXPECT_LT(Peak(player_.Render(kRate / 10)), kAudible) << "the note hangs after Close";
}

TEST_F(FluidPlayerTest, WhatIsNoTuneDoesNotOpenAndPlaysSilence) {
  const auto good = dir_ / "good.mid";
  Write(good, MidiFile(0, {{60, 96}}));
  Write(dir_ / "notes.txt", "this is no tune at all\n");
  Write(dir_ / "empty.mid", "");
  Write(dir_ / "cut short.mid", MidiFile(0, {{60, 96}}).substr(0, 3));
  for (const char* name : {"missing.mid", "notes.txt", "empty.mid", "cut short.mid"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(player_.Open(good.string()));
    player_.Play();
    EXPECT_FALSE(player_.Open((dir_ / name).string()));
    // The refused tune leaves nothing open, not the one before it.
    player_.Play();
    player_.PlayFromStart();
    EXPECT_LT(Peak(player_.Render(kRate / 2)), kAudible);
    EXPECT_FALSE(player_.IsStopped());
    player_.Stop();
    player_.Close();
  }
}

// A player that goes while its SoundFont is still loading cancels the load,
// at whatever point it has reached, and leaves nothing behind (the ASan run
// would say); the SoundFont then loads whole for the next player.
TEST_F(FluidPlayerTest, GoingWhileTheSoundFontLoadsCancelsTheLoad) {
  const auto path = dir_ / "tune.mid";
  Write(path, MidiFile(0, {{60, 96}}));
  for (int waitMs : {0, 1, 5, 20, 60}) {
    SCOPED_TRACE(waitMs);
    FluidPlayer early({.soundFont = DefaultSoundFont(), .audioDriver = false});
    ASSERT_TRUE(early.Open(path.string()));
    early.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
  }
  ASSERT_TRUE(player_.Open(path.string()));
  player_.Play();
  EXPECT_GT(Peak(player_.Render(kRate / 10)), kAudible) << "a cancelled load spoilt the next one";
}

TEST(FluidPlayerWithoutTunes, DoesNothingBeforeTheFirstOpen) {
  FluidPlayer player({.soundFont = {}, .audioDriver = false});
  player.Stop();
  player.Play();
  player.PlayFromStart();
  player.Close();
  EXPECT_FALSE(player.IsStopped());
  EXPECT_FALSE(player.HasAudioDriver());
  const auto samples = player.Render(256);
  EXPECT_EQ(samples.size(), 512u);
  EXPECT_EQ(Peak(samples), 0.0f);
}

}  // namespace
}  // namespace quorvath

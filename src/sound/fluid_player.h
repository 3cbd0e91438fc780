#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sound/music_player.h"

namespace quorvath {

// The music device: MIDI files played through FluidSynth with a General MIDI
// SoundFont. FluidSynth itself, the synthesizer and its sound output are
// loaded and made on the first Open, on a thread of their own so the windows
// never wait for them, and a game without music never loads them. A player
// destroyed while that is under way cancels it rather than wait. Without a SoundFont or a
// sound device the tunes still "play", silently, and nothing is ever printed.
class FluidPlayer final : public MusicPlayer {
 public:
  struct Options {
    // The SoundFont to load; empty for the system's General MIDI one.
    std::filesystem::path soundFont;
    // False: no sound device at all; the tune only moves on when Render is
    // called (this is how the tests hear it).
    bool audioDriver = true;
  };

  FluidPlayer() : FluidPlayer(Options{}) {}
  explicit FluidPlayer(Options options);
  ~FluidPlayer() override;
  FluidPlayer(const FluidPlayer&) = delete;
  FluidPlayer& operator=(const FluidPlayer&) = delete;

  void Stop() override;
  void Close() override;
  bool Open(const std::string& path) override;
  void Play() override;
  void PlayFromStart() override;
  bool IsStopped() const override;

  // Renders `frames` stereo frames (interleaved left, right) and moves the
  // tune on by that much. A sound device renders on its own thread, so with
  // one (and before the first Open) this is silence and moves nothing. Waits
  // for the SoundFont to be loaded.
  std::vector<float> Render(int frames);

  // True when a sound device took the output (known after the first Open;
  // waits for it).
  bool HasAudioDriver() const;

 private:
  struct Engine;  // FluidSynth's handles, kept out of every includer
  Engine& Started();

  Options options_;
  std::unique_ptr<Engine> engine_;
};

// The General MIDI SoundFont the game plays with: the system's default one,
// else the small one the game installs; empty when neither is there.
std::filesystem::path DefaultSoundFont();

}  // namespace quorvath

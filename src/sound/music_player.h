#pragma once

#include <string>

namespace quorvath {

// The music device the scenes talk to: one tune at a time, opened from a
// file, played, stopped, closed. What a call reports is the device's own
// business; the game never shows an error for music, a tune that cannot be
// played is simply silence.
class MusicPlayer {
 public:
  virtual ~MusicPlayer() = default;

  // Pauses the open tune where it is (nothing open: nothing happens).
  virtual void Stop() = 0;
  // Lets go of the open tune.
  virtual void Close() = 0;
  // Opens the music file at `path` (the whole path, spaces and all). False
  // when the file is missing or not something the device can play.
  virtual bool Open(const std::string& path) = 0;
  // Plays the open tune from where it stands.
  virtual void Play() = 0;
  // Plays the open tune again from its very beginning.
  virtual void PlayFromStart() = 0;
  // True when the open tune stands stopped: played through to its end (or
  // halted by Stop, as a music device reports it). False with nothing open.
  virtual bool IsStopped() const = 0;
};

// A player with no sound at all: every tune is silence.
class SilentPlayer final : public MusicPlayer {
 public:
  void Stop() override {}
  void Close() override {}
  bool Open(const std::string&) override { return false; }
  void Play() override {}
  void PlayFromStart() override {}
  bool IsStopped() const override { return false; }
};

}  // namespace quorvath

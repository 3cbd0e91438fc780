#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tunes/score.h"

namespace tunes {

// The score as a Standard MIDI File, format 1: a conductor track (name,
// tempo, meter) and one track per part, each opening with its program,
// volume, pan and reverb and ending exactly at the loop's end.
std::string WriteMidi(const Score& score);

// What a MIDI file holds, as far as the game cares: enough to tell that a
// player will read it whole and that it loops where it should.
struct MidiSummary {
  int format = 0;
  int division = 0;  // ticks per quarter note
  int tracks = 0;
  int endTick = 0;      // the latest end of track
  int shortestEnd = 0;  // the earliest end of a track that holds notes
  double seconds = 0;   // playing time up to endTick, through the tempo changes
  int notes = 0;
  int unmatchedNotes = 0;  // note-ons never let go before their track ends
  int lastNoteOff = 0;
  std::vector<int> programs;  // every program change, in file order
  std::vector<int> channels;  // every channel a note sounds on
};

class MidiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a Standard MIDI File (running status, meta and SysEx events); throws
// MidiError on anything a player could not read.
MidiSummary ReadMidi(std::string_view bytes);

}  // namespace tunes

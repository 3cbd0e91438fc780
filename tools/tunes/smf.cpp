/*
 * Writes a Score as a format-1 Standard MIDI File and reads such files back into a MidiSummary for
 * checking. TrackBytes gathers one track's events by absolute tick and encodes them as delta
 * times; PartTrack fills one per part, and WriteMidi adds the header and a conductor track.
 * ReadMidi walks the chunks with Reader, which bounds-checks every read and throws MidiError, and
 * merges tempo changes from all tracks into one map to work out playing time.
 */
#include "tunes/smf.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace tunes {
namespace {

// Writes the low `bytes` bytes of v, most significant first: 480 over 2 bytes gives 0x01 0xE0.
std::string BigEndian(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A track's events, timed in absolute ticks, written as delta times.
class TrackBytes {
 public:
  void Event(int tick, std::initializer_list<int> bytes) {
    Event(tick, std::string(bytes.begin(), bytes.end()));
  }
  void Event(int tick, const std::string& bytes) {
    Delta(tick);
    data_ += bytes;
  }
  void Meta(int tick, int type, const std::string& payload) {
    Delta(tick);
    data_ += static_cast<char>(0xFF);
    data_ += static_cast<char>(type);
    Length(static_cast<std::uint32_t>(payload.size()));
    data_ += payload;
  }
  std::string Chunk() const {
    return "MTrk" + BigEndian(static_cast<std::uint32_t>(data_.size()), 4) + data_;
  }

 private:
  // Events must arrive in non-decreasing tick order, since only the gap from the previous event is
  // stored.
  void Delta(int tick) {
    Length(static_cast<std::uint32_t>(tick - last_));
    last_ = tick;
  }
  // MIDI variable-length number: 7 bits a byte, high bit set on every byte but the last; 200
  // becomes 0x81 0x48.
  void Length(std::uint32_t v) {
    std::string bytes(1, static_cast<char>(v & 0x7F));
    while ((v >>= 7) > 0) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    data_ += bytes;
  }
  std::string data_;
  int last_ = 0;
};

std::string PartTrack(const Part& part, int loopTicks) {
  TrackBytes t;
  const int ch = part.channel;
  t.Meta(0, 0x03, part.name);
  // The percussion channel gets no program change; its sound is picked by key.
  if (ch != 9) t.Event(0, {0xC0 | ch, part.program});
  t.Event(0, {0xB0 | ch, 7, part.volume});
  t.Event(0, {0xB0 | ch, 10, part.pan});
  t.Event(0, {0xB0 | ch, 91, part.reverb});
  // Note-offs before note-ons at one tick, so a repeated key is struck anew.
  // Melodic notes let go a little early, which keeps repeated notes apart;
  // drums are struck and let go at once.
  std::multimap<int, std::pair<bool, const Note*>> events;
  for (const Note& n : part.notes) {
    // A drum sounds for at most a 32nd note (60 ticks); a melodic quarter of 480 ticks is held 480
    // - 30 = 450, and never less than 1 tick.
    const int gate =
        ch == 9 ? std::min(n.length, kTicksPerQuarter / 8) : std::max(1, n.length - n.length / 16);
    // Keys are doubled ticks, with note-ons odd, so at one tick every note-off sorts before any
    // note-on; key / 2 recovers the tick.
    events.insert({n.start * 2 + 1, {true, &n}});
    events.insert({(n.start + gate) * 2, {false, &n}});
  }
  for (const auto& [key, event] : events) {
    const auto& [on, note] = event;
    t.Event(key / 2, {(on ? 0x90 : 0x80) | ch, note->key, on ? note->velocity : 64});
  }
  // End of track at the loop's length, whether or not the last note-off falls earlier, so every
  // track ends together.
  t.Meta(loopTicks, 0x2F, "");
  return t.Chunk();
}

}  // namespace

std::string WriteMidi(const Score& score) {
  TrackBytes conductor;
  conductor.Meta(0, 0x03, score.title);
  // Tempo as microseconds a quarter note: 120 gives 500000.
  const std::uint32_t microsPerQuarter = 60'000'000u / static_cast<std::uint32_t>(score.tempo);
  conductor.Meta(0, 0x51, BigEndian(microsPerQuarter, 3));
  int unitLog = 0;
  // Meter denominator as a power of two: beatUnit 8 gives 3.
  for (int u = score.beatUnit; u > 1; u >>= 1) ++unitLog;
  // 24 MIDI clocks a metronome click and 8 thirty-seconds a quarter, as the time-signature event
  // lays out.
  conductor.Meta(0, 0x58, std::string{static_cast<char>(score.beats), static_cast<char>(unitLog), 24, 8});
  conductor.Meta(score.LoopTicks(), 0x2F, "");
  // Header: 6 bytes long, format 1, one track per part plus the conductor, 480 ticks a quarter.
  std::string out = "MThd" + BigEndian(6, 4) + BigEndian(1, 2) +
                    BigEndian(static_cast<std::uint32_t>(score.parts.size() + 1), 2) +
                    BigEndian(kTicksPerQuarter, 2);
  out += conductor.Chunk();
  for (const Part& part : score.parts) out += PartTrack(part, score.LoopTicks());
  return out;
}

namespace {

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::size_t Pos() const { return pos_; }
  int Byte() {
    Need(1);
    return static_cast<unsigned char>(bytes_[pos_++]);
  }
  int Peek() {
    Need(1);
    return static_cast<unsigned char>(bytes_[pos_]);
  }
  std::uint32_t Fixed(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | static_cast<std::uint32_t>(Byte());
    return v;
  }
  // Reads at most 4 bytes; a fourth byte that still has its high bit set throws.
  std::uint32_t Variable() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const int b = Byte();
      v = v << 7 | static_cast<std::uint32_t>(b & 0x7F);
      if ((b & 0x80) == 0) return v;
    }
    throw MidiError("a variable-length number longer than 4 bytes at " + std::to_string(pos_));
  }
  std::string_view Take(std::size_t n) {
    Need(n);
    const std::string_view s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  void Need(std::size_t n) const {
    // The second test catches a position past the end, where the subtraction would wrap.
    if (bytes_.size() - pos_ < n || pos_ > bytes_.size()) {
      throw MidiError("the file ends early, at byte " + std::to_string(pos_));
    }
  }
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

MidiSummary ReadMidi(std::string_view bytes) {
  Reader r(bytes);
  if (r.Take(4) != "MThd") throw MidiError("no MThd header");
  if (r.Fixed(4) != 6) throw MidiError("a header that is not 6 bytes long");
  MidiSummary s;
  s.format = static_cast<int>(r.Fixed(2));
  const int declared = static_cast<int>(r.Fixed(2));
  s.division = static_cast<int>(r.Fixed(2));
  if (s.format > 2) throw MidiError("format " + std::to_string(s.format));
  if (s.division == 0 || (s.division & 0x8000) != 0) throw MidiError("no ticks-per-quarter division");
  // Tempos from every track share one map keyed by tick; until the first change the default of
  // 500000 microseconds a quarter applies.
  std::map<int, std::uint32_t> tempos{{0, 500'000}};
  std::set<int> channels;
  s.shortestEnd = -1;
  while (!r.AtEnd()) {
    const std::string_view id = r.Take(4);
    const std::uint32_t length = r.Fixed(4);
    // Each chunk gets its own Reader, so a track's events cannot read past its declared length.
    Reader track(r.Take(length));
    if (id != "MTrk") continue;  // unknown chunks are skipped, as players do
    ++s.tracks;
    int tick = 0;
    int status = 0;
    bool ended = false;
    bool hasNotes = false;
    std::map<std::pair<int, int>, int> held;  // (channel, key) -> how many on
    while (!ended) {
      tick += static_cast<int>(track.Variable());
      // Caps the running tick so that summing deltas cannot overflow int.
      if (tick < 0 || tick > (1 << 28)) throw MidiError("a track too long");
      int b = track.Peek();
      // A byte with its high bit set is a status; only channel statuses (below 0xF0) are kept for
      // running status, so meta and SysEx events do not replace it.
      if (b & 0x80) {
        track.Byte();
        if (b < 0xF0) status = b;
      } else if (status == 0) {
        throw MidiError("running status with no status before it");
      } else {
        b = status;
      }
      if (b == 0xFF) {
        const int type = track.Byte();
        const std::string_view payload = track.Take(track.Variable());
        if (type == 0x2F) ended = true;
        if (type == 0x51) {
          if (payload.size() != 3) throw MidiError("a tempo event of the wrong size");
          tempos[tick] = static_cast<std::uint32_t>(static_cast<unsigned char>(payload[0])) << 16 |
                         static_cast<std::uint32_t>(static_cast<unsigned char>(payload[1])) << 8 |
                         static_cast<unsigned char>(payload[2]);
        }
      } else if (b == 0xF0 || b == 0xF7) {
        track.Take(track.Variable());
      } else if (b >= 0x80 && b < 0xF0) {
        const int kind = b & 0xF0;
        const int ch = b & 0x0F;
        const int d1 = track.Byte();
        // Program change and channel pressure carry one data byte; the other channel messages
        // carry two.
        const int d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : track.Byte();
        if ((d1 | d2) & 0x80) throw MidiError("a data byte above 127");
        if (kind == 0xC0) s.programs.push_back(d1);
        // A note-on with velocity 0 counts as a note-off, and held counts stack, so striking one
        // key twice needs two releases.
        if (kind == 0x90 && d2 > 0) {
          ++held[{ch, d1}];
          ++s.notes;
          hasNotes = true;
          channels.insert(ch);
        } else if (kind == 0x80 || (kind == 0x90 && d2 == 0)) {
          if (held[{ch, d1}] > 0) --held[{ch, d1}];
          s.lastNoteOff = std::max(s.lastNoteOff, tick);
        }
      } else {
        throw MidiError("a system event inside a track");
      }
      // Running out of bytes before the end-of-track meta event throws; bytes after it are left
      // unread.
      if (!ended && track.AtEnd()) throw MidiError("a track without its end");
    }
    for (const auto& [key, count] : held) s.unmatchedNotes += count;
    s.endTick = std::max(s.endTick, tick);
    // -1 marks that no track with notes has been seen yet, and becomes 0 if none is found.
    if (hasNotes) s.shortestEnd = s.shortestEnd < 0 ? tick : std::min(s.shortestEnd, tick);
  }
  if (s.tracks != declared) throw MidiError("the header promises " + std::to_string(declared) + " tracks");
  // Playing time: each stretch at the tempo in force over it.
  int at = 0;
  std::uint32_t micros = 500'000;
  for (const auto& [tick, tempo] : tempos) {
    // Changes at or after endTick add no time.
    if (tick >= s.endTick) break;
    s.seconds += (tick - at) * (micros / 1e6) / s.division;
    at = tick;
    micros = tempo;
  }
  s.seconds += (s.endTick - at) * (micros / 1e6) / s.division;
  s.channels.assign(channels.begin(), channels.end());
  if (s.shortestEnd < 0) s.shortestEnd = 0;
  return s;
}

}  // namespace tunes

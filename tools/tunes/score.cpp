/*
 * Parses a text score into a Score. Header lines set the title, tempo, meter and loop length in
 * bars; each "part" line opens a part, and every other line is stored as a note line of the latest
 * part. Only after the whole text has been read are each part's lines split into tokens and walked
 * by a PartWriter, which expands "( ... )*N" repeats, checks bar lines and appends notes at a
 * running tick position. Each part must end exactly at the loop length, and every fault throws
 * ScoreError carrying its source line.
 */
#include "tunes/score.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace tunes {
namespace {

// A word, or a whole source line, together with its line number for error messages.
struct Token {
  std::string text;
  int line;
};

int ToInt(std::string_view text, int line, std::string_view what) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // All of the text must be digits: "12x" fails because ptr stops short, empty text fails, and a
  // value out of int range fails through ec.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
    throw ScoreError(line, std::string(what) + " is not a number: " + std::string(text));
  }
  return value;
}

int InRange(int value, int lo, int hi, int line, std::string_view what) {
  if (value < lo || value > hi) {
    throw ScoreError(line, std::string(what) + " must be " + std::to_string(lo) + ".." + std::to_string(hi));
  }
  return value;
}

// "c4" = 60, "c#4", "db4", "bb3"; or a key number.
int ParsePitch(std::string_view text, int line) {
  // A leading digit means a raw key number, so "60" is key 60.
  if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
    return InRange(ToInt(text, line, "key"), 0, 127, line, "a key");
  }
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  // A note needs a lowercase letter a..g and at least one more character; uppercase letters are
  // refused.
  if (text.size() < 2 || text[0] < 'a' || text[0] > 'g')
    throw ScoreError(line, "not a note: " + std::string(text));
  int key = kSemitones[text[0] - 'a'];
  std::size_t i = 1;
  // A '#' raises the key by one; a 'b' lowers it only when more text follows, so "b4" is B in
  // octave 4 (5 * 12 + 11 = 71), while "bb3" is 11 - 1 = 10 plus 4 * 12, which gives 58.
  if (text[i] == '#') {
    ++key, ++i;
  } else if (text[i] == 'b' && i + 1 < text.size()) {
    --key, ++i;
  }
  const std::string_view octave = text.substr(i);
  const int o = ToInt(octave, line, "octave");
  // For "c4": (4 + 1) * 12 + 0 = 60. Because from_chars accepts a minus sign, "c-1" gives key 0.
  return InRange((o + 1) * 12 + key, 0, 127, line, "a note's key");
}

// "4", "8.", "8t", "2~8": ticks.
int ParseLength(std::string_view text, int line) {
  int total = 0;
  while (!text.empty()) {
    const std::size_t tilde = text.find('~');
    std::string_view term = text.substr(0, tilde);
    // Terms joined by '~' are summed, so "2~8" is a half plus an eighth. Text left empty after a
    // trailing '~' ends the loop.
    text = tilde == std::string_view::npos ? std::string_view{} : text.substr(tilde + 1);
    bool dotted = false;
    bool triplet = false;
    // The dot is stripped before the 't', so "8t." is a dotted triplet while "8.t" fails as "8."
    // in ToInt.
    if (!term.empty() && term.back() == '.') dotted = true, term.remove_suffix(1);
    if (!term.empty() && term.back() == 't') triplet = true, term.remove_suffix(1);
    const int n = ToInt(term, line, "length");
    if (n != 1 && n != 2 && n != 4 && n != 8 && n != 16 && n != 32)
      throw ScoreError(line, "no such length: /" + std::string(term));
    // Integer division: a dotted or triplet length rounds down when kTicksPerQuarter does not
    // divide evenly.
    int ticks = kTicksPerQuarter * 4 / n;
    if (dotted) ticks += ticks / 2;
    if (triplet) ticks = ticks * 2 / 3;
    total += ticks;
  }
  // Reached when nothing follows the slash, as in "c4/".
  if (total <= 0) throw ScoreError(line, "a note needs a length");
  return total;
}

// Splits the notes of a part into tokens, "(", ")*N" and "|" standing alone.
std::vector<Token> Tokenize(const std::vector<Token>& lines) {
  std::vector<Token> tokens;
  for (const Token& l : lines) {
    std::string word;
    const auto flush = [&] {
      if (!word.empty()) tokens.push_back({word, l.line});
      word.clear();
    };
    for (std::size_t i = 0; i < l.text.size(); ++i) {
      const char c = l.text[i];
      if (std::isspace(static_cast<unsigned char>(c))) {
        flush();
      } else if (c == '(' || c == '|') {
        flush();
        tokens.push_back({std::string(1, c), l.line});
      } else if (c == ')') {
        flush();
        std::string rep = ")";
        while (i + 1 < l.text.size() && !std::isspace(static_cast<unsigned char>(l.text[i + 1])) &&
               l.text[i + 1] != '|' && l.text[i + 1] != '(' && l.text[i + 1] != ')') {
          rep += l.text[++i];
        }
        tokens.push_back({rep, l.line});
      } else {
        word += c;
      }
    }
    flush();
  }
  return tokens;
}

// pos is the running tick at which the next note starts. length starts at a quarter and carries
// from note to note, repeats included, until a "/len" changes it.
struct PartWriter {
  Part& part;
  int barTicks;
  int pos = 0;
  int length = kTicksPerQuarter;

  void Run(const std::vector<Token>& tokens, std::size_t& i, int depth) {
    while (i < tokens.size()) {
      const Token& t = tokens[i];
      if (t.text == "(") {
        const std::size_t start = ++i;
        // The first pass writes the body and leaves i on its closing token, from which the count
        // is read.
        Run(tokens, i, depth + 1);  // stops on the matching ")*N"
        if (i >= tokens.size()) throw ScoreError(t.line, "\"(\" without \")*N\"");
        const Token& close = tokens[i];
        // The closing token must be ")*" followed by the count; a bare ")" is refused here.
        if (close.text.size() < 3 || close.text[1] != '*') throw ScoreError(close.line, "write \")*N\"");
        const int times =
            InRange(ToInt(close.text.substr(2), close.line, "repeat"), 1, 64, close.line, "a repeat");
        // The body is written again times - 1 more times, each pass from `start` with a fresh
        // index, so nested groups are expanded anew on every pass and pos keeps advancing.
        for (int k = 1; k < times; ++k) {
          std::size_t j = start;
          Run(tokens, j, depth + 1);
        }
        ++i;
      } else if (t.text[0] == ')') {
        // Inside a group the ")" returns with i left on it; at the top level it has no opening
        // "(".
        if (depth == 0) throw ScoreError(t.line, "\")\" without \"(\"");
        return;
      } else if (t.text == "|") {
        // A bar line only checks that pos falls on a bar boundary; bar lines may be left out or
        // put only every few bars.
        if (pos % barTicks != 0) {
          throw ScoreError(t.line, "bar line at tick " + std::to_string(pos) + ", " +
                                       std::to_string(pos % barTicks) + " ticks into a bar");
        }
        ++i;
      } else {
        Note(t);
        ++i;
      }
    }
  }

  void Note(const Token& t) {
    std::string_view text = t.text;
    int velocity = part.velocity;
    // A trailing '!' accents the note by 20 velocity, capped at 127.
    if (text.back() == '!') velocity = std::min(127, velocity + 20), text.remove_suffix(1);
    const std::size_t slash = text.find('/');
    if (slash != std::string_view::npos) length = ParseLength(text.substr(slash + 1), t.line);
    const std::string_view pitches = text.substr(0, slash);
    // "r" is a rest: it advances pos without adding a note. Pitches joined by '+' form a chord,
    // with every note at the same pos and length.
    if (pitches != "r") {
      std::size_t from = 0;
      while (from <= pitches.size()) {
        const std::size_t plus = pitches.find('+', from);
        // A trailing '+' leaves an empty pitch, which ParsePitch rejects as "not a note".
        const std::string_view p = pitches.substr(from, plus == std::string_view::npos ? plus : plus - from);
        part.notes.push_back({pos, length, ParsePitch(p, t.line), velocity});
        if (plus == std::string_view::npos) break;
        from = plus + 1;
      }
    }
    pos += length;
  }
};

void ParsePartHeader(std::istringstream& words, Part& part, int line) {
  if (!(words >> part.name)) throw ScoreError(line, "a part needs a name");
  std::string setting;
  while (words >> setting) {
    const std::size_t eq = setting.find('=');
    if (eq == std::string::npos) throw ScoreError(line, "write name=value: " + setting);
    const std::string key = setting.substr(0, eq);
    // The value is parsed before the key is checked, so "foo=x" is reported as not a number
    // instead of as an unknown setting.
    const int value = ToInt(std::string_view(setting).substr(eq + 1), line, key);
    if (key == "program") {
      part.program = InRange(value, 0, 127, line, "program");
    } else if (key == "channel") {
      part.channel = InRange(value, 0, 15, line, "channel");
    } else if (key == "volume") {
      part.volume = InRange(value, 0, 127, line, "volume");
    } else if (key == "pan") {
      part.pan = InRange(value, 0, 127, line, "pan");
    } else if (key == "reverb") {
      part.reverb = InRange(value, 0, 127, line, "reverb");
    } else if (key == "velocity") {
      part.velocity = InRange(value, 1, 127, line, "velocity");
    } else {
      throw ScoreError(line, "unknown setting: " + key);
    }
  }
}

}  // namespace

Score ParseScore(std::string_view text) {
  Score score;
  std::vector<std::vector<Token>> partLines;
  std::vector<int> partLine;
  std::istringstream in{std::string(text)};
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    // A comment is a word that starts with "#"; inside a word it is a sharp.
    for (std::size_t i = 0; i < raw.size(); ++i) {
      // So "c#4" keeps its sharp, while "# text" and "c4 #text" lose everything from the "#"
      // onwards.
      if (raw[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(raw[i - 1])))) {
        raw.erase(i);
        break;
      }
    }
    std::istringstream words(raw);
    std::string head;
    if (!(words >> head)) continue;
    if (head == "title") {
      // The title is the rest of the line, with leading spaces skipped.
      std::getline(words >> std::ws, score.title);
    } else if (head == "tempo") {
      std::string v;
      words >> v;
      score.tempo = InRange(ToInt(v, line, "tempo"), 20, 300, line, "tempo");
    } else if (head == "meter") {
      std::string v;
      words >> v;
      const std::size_t slash = v.find('/');
      if (slash == std::string::npos) throw ScoreError(line, "write the meter as 3/4");
      score.beats = InRange(ToInt(v.substr(0, slash), line, "meter"), 1, 16, line, "beats");
      score.beatUnit = ToInt(v.substr(slash + 1), line, "meter");
      if (score.beatUnit != 2 && score.beatUnit != 4 && score.beatUnit != 8)
        throw ScoreError(line, "beat unit 2, 4 or 8");
    } else if (head == "bars") {
      std::string v;
      words >> v;
      score.bars = InRange(ToInt(v, line, "bars"), 1, 512, line, "bars");
    } else if (head == "part") {
      Part part;
      ParsePartHeader(words, part, line);
      // The count is checked before the push, so the 16th part line is refused.
      if (score.parts.size() >= 15) throw ScoreError(line, "at most 15 parts");
      score.parts.push_back(part);
      partLines.emplace_back();
      partLine.push_back(line);
    } else {
      if (score.parts.empty()) throw ScoreError(line, "notes before the first part");
      // Note lines are kept as text and parsed only after the loop ends, so tempo, meter and bars
      // apply to every part wherever in the file those lines appear.
      partLines.back().push_back({raw, line});
    }
  }
  if (score.bars == 0) throw ScoreError(line, "no \"bars\": the loop length is unknown");
  if (score.parts.empty()) throw ScoreError(line, "no parts");
  for (std::size_t p = 0; p < score.parts.size(); ++p) {
    // Each part gets a fresh writer starting at tick 0, with the bar length taken from the final
    // meter.
    PartWriter writer{score.parts[p], score.BarTicks()};
    const std::vector<Token> tokens = Tokenize(partLines[p]);
    std::size_t i = 0;
    writer.Run(tokens, i, 0);
    // A part that is short or long by even one tick is refused, and the error points at that
    // part's header line.
    if (writer.pos != score.LoopTicks()) {
      throw ScoreError(partLine[p], "part " + score.parts[p].name + " lasts " + std::to_string(writer.pos) +
                                        " ticks, the loop " + std::to_string(score.LoopTicks()));
    }
  }
  return score;
}

}  // namespace tunes

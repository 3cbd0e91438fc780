/*
 * Builds one large game from a seed and writes it to a temp folder once for the benchmarks. Filler
 * owns a seeded mt19937_64: it draws names from a fixed list of full-width characters and fills
 * every number of a record through the record's Fields visitor. MakeFullGame runs Filler over each
 * table, then sets each record's own number and names. SharedFullGameFiles builds the folder on
 * its first call and removes it when the program ends.
 */
#include "bench/full_game.h"

#include <unistd.h>

#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/codec.h"
#include "core/data_files.h"
#include "core/file_io.h"

namespace quorvath::bench {
namespace {

// Full-width characters of the kind the game's names are made of.
constexpr std::string_view kNameCharacters =
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"
    "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポァィゥェォャュョッー"
    "剣盾鎧兜籠手魔法竜騎士戦神聖闇光炎氷雷風石鉄銀金呪王女僧侶忍侍盗賊司教君主妖精巨人獣鬼";

std::vector<std::string> SplitCharacters(std::string_view utf8) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The sequence length comes from the lead byte: 0xF0 and up is 4 bytes, 0xE0 and up is 3, 0xC0
    // and up is 2, and anything else is 1. A multi-byte character is kept whole as one string.
    const std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    out.emplace_back(utf8.substr(i, len));
    i += len;
  }
  return out;
}

class Filler {
 public:
  explicit Filler(std::uint64_t seed) : rng_(seed), characters_(SplitCharacters(kNameCharacters)) {}

  std::string Name(int minLength, int maxLength) {
    // Both bounds are inclusive: Name(4, 8) gives 4 to 8 characters.
    std::uniform_int_distribution<int> length(minLength, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, characters_.size() - 1);
    std::string out;
    for (int n = length(rng_); n > 0; --n) out += characters_[pick(rng_)];
    return out;
  }

  template <class T>
  T NonZero(T low, T high) {
    // The draw goes through an int distribution, so both bounds pass through int.
    return static_cast<T>(std::uniform_int_distribution<int>(low, high)(rng_));
  }

  // Every number of a record set to a non-zero value; texts are left for the
  // caller, which knows how long each kind of name runs.
  template <class T>
  void operator()(const char* /*name*/, T& field) {
    if constexpr (std::is_same_v<T, Integer>) {
      field = NonZero<Integer>(1, 999);
    } else if constexpr (std::is_same_v<T, Long>) {
      field = static_cast<Long>(std::uniform_int_distribution<Long>(1, 9'999'999)(rng_));
    } else if constexpr (std::is_same_v<T, DataString>) {
      // named by the caller
    } else {
      // Anything else is treated as an array and each element is visited in turn, so nested arrays
      // recurse down to their numbers.
      for (auto& element : field) (*this)("", element);
    }
  }

  template <class Rec>
  void Numbers(Rec& rec) {
    rec.Fields(*this);
  }

 private:
  std::mt19937_64 rng_;
  std::vector<std::string> characters_;
};

}  // namespace

std::unique_ptr<Game> MakeFullGame(std::uint64_t seed) {
  auto game = std::make_unique<Game>();
  game->dice.Seed(seed);
  Filler fill(seed);

  // Slot 0 is skipped here and in each table below, so it stays the default record.
  for (int i = 1; i < kRosterSize; ++i) {
    Character& c = game->Roster[i];
    fill.Numbers(c);
    c.Id = i;
    c.Name = fill.Name(4, 8);
  }
  for (int i = 1; i < kMonsterCount; ++i) {
    Monster& m = game->Monsters[i];
    fill.Numbers(m);
    m.MonsterNo = i;
    m.Name = fill.Name(6, 12);
    m.UnidentifiedName = fill.Name(6, 12);
  }
  for (int i = 1; i < kItemCount; ++i) {
    Item& it = game->Items[i];
    fill.Numbers(it);
    it.Code = static_cast<Integer>(i);
    it.Name = fill.Name(6, 12);
    it.UnidentifiedName = fill.Name(6, 12);
  }
  for (Long& v : game->GameVars) v = fill.NonZero<Long>(1, 30000);

  for (int i = 1; i < kSpellCount; ++i) {
    Spell& s = game->Spells[i];
    fill.Numbers(s);
    s.SpellNo = static_cast<Integer>(i);
    s.Name = fill.Name(3, 8);
  }
  for (int i = 1; i < kChestTrapCount; ++i) {
    ChestTrap& t = game->ChestTraps[i];
    fill.Numbers(t);
    t.TrapKind = static_cast<Integer>(i);
    t.Note = fill.Name(4, 10);
    t.TrapName = fill.Name(3, 8);
  }
  // The maze tables get narrower ranges: walls and doors 1 to 15, cell flags 1 to 255.
  for (Integer& v : game->EncounterTable) v = fill.NonZero<Integer>(1, 500);
  for (Integer& v : game->MazeWalls) v = fill.NonZero<Integer>(1, 15);
  for (Integer& v : game->MazeDoors) v = fill.NonZero<Integer>(1, 15);
  for (Integer& v : game->MazeCellFlags) v = fill.NonZero<Integer>(1, 255);
  return game;
}

namespace {

struct OwnedFiles : FullGameFiles {
  OwnedFiles() {
    // The folder is named by process id, and any leftover from an earlier run with the same id is
    // cleared first.
    dir = std::filesystem::temp_directory_path() / ("quorvath-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    game = MakeFullGame();
    game->DataDir = dir;
    SaveGameData(*game);
    WriteFileAtomically(dir / kMasterFileName, EncodeMasterTables(*game));
    playerBytes = std::filesystem::file_size(dir / kPlayerFileName);
    masterBytes = std::filesystem::file_size(dir / kMasterFileName);
  }
  ~OwnedFiles() {
    std::error_code ec;
    // The error_code form does not throw, so a failed removal at program exit goes unreported.
    std::filesystem::remove_all(dir, ec);
  }
  OwnedFiles(const OwnedFiles&) = delete;
  OwnedFiles& operator=(const OwnedFiles&) = delete;
};

}  // namespace

const FullGameFiles& SharedFullGameFiles() {
  // Built on the first call and then shared; the folder lives until the program ends.
  static const OwnedFiles files;
  return files;
}

}  // namespace quorvath::bench

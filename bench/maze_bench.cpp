// The maze's rules against the 16 ms of one frame: computing the view's draw
// operations, and one whole step of PartyMove.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/silent_ui.h"
#include "core/ui.h"
#include "maze/event_script.h"
#include "maze/events.h"
#include "maze/maze.h"
#include "maze/view.h"

namespace quorvath {
namespace {

// A player who says no and sees nothing: the step's own cost is measured.
class NullUi : public SilentUi {
 public:
  std::string Message(std::string_view, std::string_view, MessageMode, std::string_view) override {
    return "0";
  }
};

// Floor 8 walled and doored at random (a fixed seed), one dark square in
// five, and a party of six walking it: three regenerating, one poisoned
// with hit points to spare. The shipped floor's events stay out of it: they
// would lead the party off its lap.
std::unique_ptr<Game> BusyFloor() {
  auto game = std::make_unique<Game>();
  game->dice.Seed(20240601);
  std::mt19937 rng(20240601);
  for (int x = 0; x < kFloorSide; ++x) {
    for (int y = 0; y < kFloorSide; ++y) {
      game->WallsAt(8, x, y) = static_cast<Integer>(rng() % 16);
      game->DoorsAt(8, x, y) = static_cast<Integer>(rng() % 4 == 0 ? rng() % 16 : 0);
      game->CellFlagsAt(8, x, y) = static_cast<Integer>(rng() % 5 == 0 ? kCellDark : 0);
    }
  }
  for (int row = 1; row < kEncounterRows; row += 3) {
    game->Encounter(row, 1) = static_cast<Integer>(row);
    game->Encounter(row, 2) = 8;
  }
  static const EventBook kNoEvents;
  game->Events = &kNoEvents;
  game->Floor = 8;
  game->CurrentPartyNo = 1;
  LoadFloor(*game);
  for (int k = 1; k <= 6; ++k) {
    Character& c = game->Roster[static_cast<std::size_t>(k)];
    c.Id = k;
    c.Name = "メンバー";
    c.PartyNo = 1;
    c.MazeFloor = 8;
    c.MaxHP = 2000000000;
    c.HP = k == 6 ? 1000000000 : 1000;
    c.Regen = static_cast<Integer>(k <= 3 ? 1 : 0);
    c.Status = k == 6 ? kStatusPoisoned : 0;
    game->Party[static_cast<std::size_t>(k)] = static_cast<Integer>(k);
  }
  game->PartyCount = 6;
  return game;
}

// Every square and facing of a light floor (no dark squares, so every view
// is drawn in full), one view per iteration.
void BM_MazeViewOps(benchmark::State& state) {
  auto game = BusyFloor();
  for (int x = 0; x < kFloorSide; ++x) {
    for (int y = 0; y < kFloorSide; ++y) game->CellFlagsAt(8, x, y) = 0;
  }
  int square = 0;
  std::size_t ops = 0;
  for (auto _ : state) {
    game->PosX = static_cast<Integer>(square % kFloorSide);
    game->PosY = static_cast<Integer>((square / kFloorSide) % kFloorSide);
    game->Facing = static_cast<Integer>((square / 400) % 4);
    const auto view = MazeViewOps(*game);
    ops += view.size();
    benchmark::DoNotOptimize(view.data());
    square = (square + 1) % 1600;
  }
  state.counters["ops/view"] =
      benchmark::Counter(static_cast<double>(ops) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MazeViewOps);

// One whole step: the move, poison and regeneration, the view redrawn (the
// draw operations computed, as the window does on the redraw notice), the
// party-down check, the square and the encounter roll. The party walks a
// lap of the floor, turning where a step would leave the row.
void BM_PartyMoveStep(benchmark::State& state) {
  auto game = BusyFloor();
  class ViewUi : public NullUi {
   public:
    explicit ViewUi(const Game& g) : game_(g) {}
    void RedrawMaze() override { benchmark::DoNotOptimize(MazeViewOps(game_).data()); }

   private:
    const Game& game_;
  } ui(*game);
  int steps = 0;
  for (auto _ : state) {
    PartyMove(*game, ui, ++steps % 20 == 0 ? kMoveRight : kMoveStep);
  }
  benchmark::DoNotOptimize(game->PosX);
}
BENCHMARK(BM_PartyMoveStep);

// The shipped event files, read from the source tree.
std::vector<std::pair<std::string, std::string>> ShippedEventFiles() {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(QUORVATH_EVENTS_DIR)) {
    if (entry.path().extension() != ".toml") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files.emplace_back(entry.path().filename().string(), text.str());
  }
  return files;
}

// Reading every floor's events: what the first step into the maze waits for
// once per run.
void BM_ReadShippedEvents(benchmark::State& state) {
  const auto files = ShippedEventFiles();
  std::size_t events = 0;
  for (auto _ : state) {
    EventBook book;
    std::vector<ScriptProblem> problems;
    for (const auto& [name, text] : files) ParseEventFile(text, name, book, problems);
    events = 0;
    for (const auto& floor : book.Floors) events += floor.size();
    benchmark::DoNotOptimize(book.Floors.data());
  }
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_ReadShippedEvents)->Unit(benchmark::kMicrosecond);

// The square's event test after every step and turn, on the floor with the
// most events, over every square and facing where nothing happens: the
// whole floor's list is tested each time (the cost of nearly every step).
// With the shipped events (arg 1) and with none (arg 0).
void BM_SquareEventTest(benchmark::State& state) {
  auto game = BusyFloor();
  const EventBook& shipped = BuiltInEvents();
  if (state.range(0) == 1) game->Events = &shipped;
  std::size_t busiest = 1;
  for (std::size_t f = 1; f < shipped.Floors.size(); ++f) {
    if (shipped.Floors[f].size() > shipped.Floors[busiest].size()) busiest = f;
  }
  game->Floor = static_cast<Integer>(busiest);
  struct Spot {
    Integer x, y, facing;
  };
  std::vector<Spot> quiet;
  for (int i = 0; i < 1600; ++i) {
    const Spot s{static_cast<Integer>(i % kFloorSide), static_cast<Integer>((i / kFloorSide) % kFloorSide),
                 static_cast<Integer>(i / 400)};
    bool any = false;
    for (const MazeEvent& e : shipped.Floors[busiest]) {
      any = any || ((e.Anywhere || (e.X == s.x && e.Y == s.y)) && (e.Facings & (1 << s.facing)) != 0);
    }
    if (!any) quiet.push_back(s);
  }
  NullUi ui;
  std::size_t at = 0;
  for (auto _ : state) {
    const Spot& s = quiet[at];
    game->PosX = s.x;
    game->PosY = s.y;
    game->Facing = s.facing;
    benchmark::DoNotOptimize(RunSquareEvent(*game, ui).Group);
    at = (at + 1) % quiet.size();
  }
  state.counters["events on the floor"] = static_cast<double>(shipped.Floors[busiest].size());
}
BENCHMARK(BM_SquareEventTest)->Arg(0)->Arg(1);

}  // namespace
}  // namespace quorvath

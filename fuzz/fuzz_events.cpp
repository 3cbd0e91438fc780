// A floor file of the maze's events as the game and the content check read
// it: any bytes at all. Beyond not crashing, every event the reader keeps
// must hold only values the rules can use (a square on the floor, items,
// groups and flags in their tables), since the game runs them unchecked.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "maze/event_script.h"

namespace {

using namespace quorvath;

void Need(bool ok) {
  if (!ok) std::abort();
}

bool OnFloor(const MazeSquare& s) {
  return s.Floor >= 1 && s.Floor <= 15 && s.X >= 0 && s.X <= 19 && s.Y >= 0 && s.Y <= 19;
}

void CheckSteps(const std::vector<EventStep>& steps) {
  ForEachStep(steps, [](const EventStep& s) {
    Need(s.FirstText <= s.LastText && s.LastText - s.FirstText < 100);
    switch (s.Op) {
      case StepOp::kStairs:
        Need(OnFloor(s.To));
        for (const AlignmentWay& w : s.ByAlignment) Need(OnFloor(w.To));
        break;
      case StepOp::kTeleport:
      case StepOp::kChute: Need(OnFloor(s.To)); break;
      case StepOp::kSignboard: Need(s.Board >= 1 && s.Board <= 11 && s.Item >= 1 && s.Item <= 500); break;
      case StepOp::kGive:
      case StepOp::kGoal: Need(s.Item >= 1 && s.Item <= 500); break;
      case StepOp::kSetFlag: Need(s.Flag >= 1 && s.Flag <= 50); break;
      case StepOp::kBattle:
      case StepOp::kRepeatBattle:
        Need(s.Group >= 1 && s.Group + s.Roll <= 700 && s.Music >= 13 && s.Music <= 15);
        break;
      default: break;
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EventBook book;
  std::vector<ScriptProblem> problems;
  ParseEventFile(std::string_view(reinterpret_cast<const char*>(data), size), "floor07.toml", book, problems);
  for (std::size_t floor = 0; floor < book.Floors.size(); ++floor) {
    for (const MazeEvent& e : book.Floors[floor]) {
      Need(floor == 7 && e.Floor == 7);
      Need(e.X >= 0 && e.X <= 19 && e.Y >= 0 && e.Y <= 19 && e.Facings >= 1 && e.Facings <= 15);
      Need(!e.Do.empty());
      CheckSteps(e.Do);
      CheckSteps(e.After);
      for (const EventTarget& t : Targets(e)) Need(OnFloor(t.To));
    }
  }
  for (const auto& [name, forms] : book.Answers) Need(!forms.empty());
  return 0;
}

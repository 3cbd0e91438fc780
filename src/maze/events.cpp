/*
 * Runs the maze events of the party's current floor. RunSquareEvent picks the first event of the
 * floor whose square, facing and When condition match, and a Runner plays its Do steps in order
 * until one of them ends the event. RunBossAftermath does the same with the After steps of the
 * event on the party's square once its battle is won. A Runner keeps the result it hands back (a
 * battle group or a move), whether saved data changed, and whether the event has ended. A
 * SavePoint taken before each run restores the game if a step throws, and data is saved only when
 * some step reported a change.
 */
#include "maze/events.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/codec.h"
#include "core/data_files.h"
#include "core/helpers.h"
#include "core/party.h"
#include "core/saturating.h"
#include "core/save_point.h"
#include "core/text.h"
#include "core/typed_answer.h"
#include "maze/floor_trap.h"
#include "maze/maze.h"
#include "maze/stairs.h"

namespace quorvath {
namespace {

// The texts the engine shows by itself.
constexpr int kTextNoReader = 600;     // nobody can read the riddle
// String-table ids the engine shows itself rather than through event files; EngineTextIds lists
// them for checking.
constexpr int kTextTraderFirst = 655;  // the trader shows up
constexpr int kTextTraderLast = 659;
constexpr int kTextTraderOffer = 660;  // the trader's question
constexpr int kTextBoardFirst = 990;   // the signboard's frame
constexpr int kTextBoardSecond = 991;
constexpr int kTextMeetingFirst = 995;  // the hidden meeting
constexpr int kTextMeetingLast = 997;
constexpr int kTextMeetingAsk = 998;
constexpr int kTextMeetingYes = 999;
constexpr int kTextPackFull = 1053;
constexpr int kTextWrongAnswer = 1079;
constexpr int kTextGotItem = 1080;
constexpr int kTextDespair = 3027;
constexpr int kTextDespairDone = 3028;
constexpr int kTextAltar = 3050;
constexpr int kTextNobodyPicks = 3051;
constexpr int kTextPicks = 3052;
// Board n shows kTextAdvertisement + n; for example, board 3 shows 3070.
constexpr int kTextAdvertisement = 3067;  // + the board's number

// While the party carries either of these items, the goal altar gives nothing.
constexpr int kGoalItems[] = {60, 61};
constexpr int kMakerRace = 512;
// A member needs IQ above this value, 19 or more, to read a riddle.
constexpr int kReaderIQ = 18;
constexpr Long kSecondsPerDay = 24 * 60 * 60;
constexpr Long kMeetingAfterSeconds = 600;
constexpr int kEventBattleMusic = 13;
// The hidden meeting fights group 673..683.
constexpr int kMeetingGroupBase = 672;  // the hidden meeting fights this + 1d11
constexpr int kMeetingGroupRoll = 11;

// Guards every index into game_.Items and every slot write, so a bad item id from an event is
// ignored.
bool ValidItem(int item) { return item >= 1 && item < kItemCount; }
bool ValidFlag(int flag) { return flag >= 1 && flag < kGameVarCount; }

// Runs the steps of one event, noting whether it changed what the save
// holds and whether it has ended.
class Runner {
 public:
  // Holds references only, so a Runner must not outlive the game, UI, book or texts it was given.
  Runner(Game& game, Ui& ui, const EventBook& book, const StringTable& texts)
      : game_(game), ui_(ui), book_(book), texts_(texts) {}

  // Nested lists run through this same method. Because ended_ is checked after each step, an
  // ending deep inside an if stops every enclosing list too.
  void Run(const std::vector<EventStep>& steps) {
    for (const EventStep& step : steps) {
      Step(step);
      if (ended_) return;
    }
  }

  SquareEventResult Result() const { return result_; }
  bool Changed() const { return changed_; }

 private:
  void Text(int id) { Say(ui_, texts_.Text(id)); }
  void Texts(int first, int last) {
    for (int id = first; id <= last; ++id) Text(id);
  }

  // An event battle against `group`: it ends the event.
  void Battle(int group, int music) {
    result_.Group = group;
    game_.BattleMusicScene = static_cast<Integer>(music);
    ended_ = true;
  }

  void Step(const EventStep& s) {
    switch (s.Op) {
      case StepOp::kTexts: Texts(s.FirstText, s.LastText); break;
      case StepOp::kSay: Say(ui_, s.Literal); break;
      case StepOp::kAsk:
        // A TextId of 0 means the ask carries its own words in Literal.
        Run(Ask(ui_, s.TextId != 0 ? texts_.Text(s.TextId) : s.Literal) ? s.Then : s.Else);
        break;
      case StepOp::kIf: Run(ConditionHolds(game_, s.If) ? s.Then : s.Else); break;
      // The first by_alignment entry listing the party's set wins. For example, with [{sets=[1,2],
      // to=A}, {sets=[2], to=B}], a party of set 2 goes to A, and an unlisted set falls back to
      // s.To.
      case StepOp::kStairs: {
        MazeSquare to = s.To;
        const int set = PartyAlignment(game_);
        for (const AlignmentWay& way : s.ByAlignment) {
          if (std::find(way.Sets.begin(), way.Sets.end(), set) == way.Sets.end()) continue;
          to = way.To;
          break;
        }
        // The event ends whether or not the party takes the stairs; Moved reports what OfferStairs
        // returned.
        result_.Moved = OfferStairs(game_, ui_, to.Floor, s.Up, to.X, to.Y);
        ended_ = true;
        break;
      }
      case StepOp::kExit:
        if (Ask(ui_, "城へ戻りますか？")) {
          ReturnToTown(game_, ui_);
          result_.Moved = true;
        }
        // The event ends even if the party declines.
        ended_ = true;
        break;
      case StepOp::kTeleport:
        TeleportParty(game_, ui_, s.To.Floor, s.To.X, s.To.Y);
        ended_ = true;
        break;
      case StepOp::kChute:
        Say(ui_, "\n下へと続く深い穴がある\n落ちたら戻ってこれそうもない");
        if (Ask(ui_, "下へ行きますか？")) {
          Say(ui_, "シュート！！");
          TeleportParty(game_, ui_, s.To.Floor, s.To.X, s.To.Y);
          result_.Moved = true;
        }
        // Like the exit, a declined chute still ends the event.
        ended_ = true;
        break;
      case StepOp::kSpin:
        game_.Facing = static_cast<Integer>(game_.Roll(1, 4, -1));
        // Nothing is said, but the view shows where the party now looks.
        ui_.RedrawMaze();
        break;
      case StepOp::kTrap:
        // Marked as changed whatever the trap did, so the save is written.
        FloorTrap(game_, ui_);
        changed_ = true;
        break;
      case StepOp::kDespair: Despair(); break;
      case StepOp::kSignboard: Signboard(s); break;
      case StepOp::kRiddle: Riddle(s); break;
      case StepOp::kGive: Give(s.Item, s.TextId, s.Literal); break;
      case StepOp::kTake:
        for (const int item : s.Items) TakeFromParty(game_, item);
        changed_ = true;
        break;
      case StepOp::kSetFlag:
        // An invalid flag is ignored, but changed_ is still set.
        if (ValidFlag(s.Flag)) game_.GameVars[static_cast<std::size_t>(s.Flag)] = 1;
        changed_ = true;
        break;
      case StepOp::kBattle:
        // Group plus one roll of 1..Roll when Roll is above 0. For example, battle 300 with roll 4
        // fights one of 301..304.
        Battle(s.Group + (s.Roll > 0 ? static_cast<int>(game_.Roll(1, s.Roll, 0)) : 0), s.Music);
        break;
      case StepOp::kRepeatBattle:
        // The count saturates instead of overflowing. From a count of 0 with limit 3, the visits
        // that bring it to 1 and 2 fight, and the visit that reaches 3 runs the reward.
        game_.BattleRepeatCount = SaturatingAdd(game_.BattleRepeatCount, 1);
        if (game_.BattleRepeatCount < s.Limit) {
          Battle(s.Group, s.Music);
        } else {
          Run(s.Then);
        }
        break;
      case StepOp::kGoal: Goal(s.Item); break;
      case StepOp::kAction:
        if (s.Action == EventAction::kTrader) Trader();
        if (s.Action == EventAction::kHiddenMeeting) HiddenMeeting();
        break;
    }
  }

  // `item` into the first free slot of the party; `text` or `own` is said
  // first, else 1080 once it is given. A full party gets nothing.
  void Give(int item, int text, const std::string& own) {
    const bool ownLine = text != 0 || !own.empty();
    if (text != 0) Text(text);
    if (text == 0 && !own.empty()) Say(ui_, own);
    if (!ValidItem(item)) return;
    const int slot = FreeItemSlot(game_);
    if (slot < 0) {
      Text(kTextPackFull);
      return;
    }
    PutFoundItem(game_, game_.CurChar, slot, item);
    changed_ = true;
    if (!ownLine) Text(kTextGotItem);
  }

  void Despair() {
    Text(kTextDespair);
    ForEachMember(game_, [](int, Character& c) {
      // Every member not gone drops to 1 HP, whatever their HP was.
      if ((c.Status & kStatusGone) == 0) c.HP = 1;
    });
    RefreshParty(game_, ui_);
    Text(kTextDespairDone);
    changed_ = true;
  }

  // Board n is read once the board before it was (board 1 at once), in
  // order: GameVars(1) steps 0, 1, 2, 4, ... 1024.
  void Signboard(const EventStep& s) {
    if (s.Board < 1 || s.Board > 11 || !ValidItem(s.Item)) return;
    // For example, board 3 needs GameVars(1) = 2 and leaves it at 4. Board 1 needs 0 and leaves 1.
    // Once a board is read, the value no longer matches, so each board is read once.
    const Long before = s.Board == 1 ? 0 : Long{1} << (s.Board - 2);
    if (game_.GameVars[1] != before) return;
    Text(kTextBoardFirst);
    Text(kTextBoardSecond);
    Text(kTextAdvertisement + s.Board);
    for (const int id : s.Also) Text(id);
    Item& advertised = game_.Items[static_cast<std::size_t>(s.Item)];
    advertised.ShopStock = SaturatingAdd(advertised.ShopStock, s.Stock);
    game_.GameVars[1] = Long{1} << (s.Board - 1);
    changed_ = true;
  }

  void Riddle(const EventStep& s) {
    bool reader = false;
    // A single member with IQ above kReaderIQ is enough.
    ForEachMember(game_, [&](int, Character& c) { reader = reader || c.IQ > kReaderIQ; });
    if (!reader) {
      Text(kTextNoReader);
      return;
    }
    Texts(s.FirstText, s.LastText);
    const std::string typed = ui_.Message("", texts_.Text(s.TextId), MessageMode::kInput, "");
    bool right = false;
    const auto answers = book_.Answers.find(s.Answers);
    if (answers != book_.Answers.end()) {
      // An answer name missing from the book leaves `right` false, so every typed answer is wrong.
      for (const std::string& a : answers->second) right = right || SameAnswer(typed, a);
    }
    if (right) {
      Run(s.Then);
    } else {
      Text(kTextWrongAnswer);
    }
  }

  // The goal altar: only a member of the artificial race can lift its
  // treasure, and only while the party carries neither goal item.
  void Goal(int item) {
    // The altar text is said first; carrying either goal item then ends the step with nothing
    // more.
    Text(kTextAltar);
    for (const int goal : kGoalItems) {
      if (PartyCarries(game_, goal)) return;
    }
    // Only the first member of the maker race is tried. If that member's pack is full, the step
    // ends without trying another.
    for (const int k : MemberIndices(game_)) {
      const Character& c = game_.Roster[static_cast<std::size_t>(k)];
      if (c.Race != kMakerRace) continue;
      Say(ui_, c.Name.Utf8() + texts_.Text(kTextPicks));
      if (!ValidItem(item)) return;
      const int slot = FirstFreeSlot(c);
      if (slot == 0) {
        Text(kTextPackFull);
        return;
      }
      game_.CurChar = static_cast<Integer>(k);
      PutFoundItem(game_, k, slot, item);
      changed_ = true;
      return;
    }
    Text(kTextNobodyPicks);
  }

  // Gold for experience, at the day's rate. The first visit spends the
  // chance whether or not the trader is there.
  void Trader() {
    // ChanceEventSpent is shared with HiddenMeeting, and -1 marks the chance as spent for both.
    if (game_.ChanceEventSpent != 0) return;
    game_.ChanceEventSpent = -1;
    if (game_.Roll(1, 50, 0) != 1) return;
    Texts(kTextTraderFirst, kTextTraderLast);
    // The rate is 10 times a roll clamped to 1..10, so 10..100 gold per EXP.
    const long long rate = 10 * std::clamp<long long>(game_.Roll(1, 10, 0), 1, 10);
    const std::string typed = ui_.Message(
        "", texts_.Text(kTextTraderOffer) + "\n今日の相場は１ＥＸＰあたり" + FullWidthNumber(rate) + "Ｇだ！",
        MessageMode::kInput, "");
    // Whatever is typed is an amount of gold: its size, whole (halves to
    // even), at most what a purse holds.
    const long long amount = std::llabs(ReadTypedNumber(typed, Rounding::kHalfToEven, -INT32_MAX, INT32_MAX));
    // Integer division drops any remainder; for example, 250 gold at rate 30 buys 8 EXP. Each
    // member pays the full amount, and only a member with strictly more gold than the amount can
    // buy.
    const long long exp = amount / rate;
    ForEachMember(game_, [&](int, Character& c) {
      const std::string name = c.Name.Utf8();
      if (c.Gold > amount) {
        c.Gold = static_cast<Long>(c.Gold - amount);
        c.Exp = SaturatingAdd(c.Exp, exp);
        Say(ui_, name + "は\n" + FullWidthNumber(exp) + "ＥＸＰ手に入れた");
      } else {
        Say(ui_, name + "は\nお金が足りなかった");
      }
    });
    changed_ = true;
  }

  // A chance meeting on a random square of the floor, once a run, and only
  // after ten minutes of play.
  void HiddenMeeting() {
    // The chance is spent only when the party stands on the rolled square and faces the rolled
    // way, and the further rolls below can still fail.
    if (game_.ChanceEventSpent != 0) return;
    const Long y = game_.Roll(1, 20, -1);
    const Long x = game_.Roll(1, 20, -1);
    const Long facing = game_.Roll(1, 4, -1);
    if (y != game_.PosY || x != game_.PosX || facing != Facing4(game_)) return;
    game_.ChanceEventSpent = -1;
    // Seconds after midnight, then and now: a night's play wraps at midnight.
    const Long played =
        ((SecondsAfterMidnight() - game_.PlayStartSeconds) % kSecondsPerDay + kSecondsPerDay) %
        kSecondsPerDay;
    // The meeting needs more than 600 seconds of play plus a roll of 3 on 1..96.
    if (played <= kMeetingAfterSeconds || game_.Roll(1, 96, 0) != 3) return;
    Texts(kTextMeetingFirst, kTextMeetingLast);
    if (!Ask(ui_, texts_.Text(kTextMeetingAsk))) return;
    Text(kTextMeetingYes);
    Battle(kMeetingGroupBase + static_cast<int>(game_.Roll(1, kMeetingGroupRoll, 0)), kEventBattleMusic);
  }

  Game& game_;
  Ui& ui_;
  const EventBook& book_;
  const StringTable& texts_;
  // Holds the battle group and whether the party moved; the caller acts on it after the run.
  SquareEventResult result_;
  bool changed_ = false;
  // Set by steps that end the event; Run checks it after every step.
  bool ended_ = false;
};

// A book held by the game is used when set, and the built-in one otherwise.
const EventBook& BookOf(const Game& game) { return game.Events != nullptr ? *game.Events : BuiltInEvents(); }

// Returns null for a floor outside 1..15, for example floor 0, which holds no events.
const std::vector<MazeEvent>* FloorEvents(const Game& game, const EventBook& book) {
  if (game.Floor < 1 || game.Floor >= static_cast<int>(book.Floors.size())) return nullptr;
  return &book.Floors[static_cast<std::size_t>(game.Floor)];
}

bool OnSquare(const Game& game, const MazeEvent& e) {
  // Anywhere skips the square test, and the facing must be one of the event's bits. For example,
  // Facings 5 matches facings 0 and 2.
  return (e.Anywhere || (e.X == game.PosX && e.Y == game.PosY)) && (e.Facings & (1 << Facing4(game))) != 0;
}

}  // namespace

// Every given part must hold, and an empty condition holds.
bool ConditionHolds(const Game& game, const Condition& when) {
  for (const int item : when.Carries) {
    if (!PartyCarries(game, item)) return false;
  }
  for (const int item : when.Lacks) {
    if (PartyCarries(game, item)) return false;
  }
  // A flag outside the valid range reads as 0, so Flag fails on it and NotFlag passes.
  const auto var = [&](int flag) {
    return ValidFlag(flag) ? game.GameVars[static_cast<std::size_t>(flag)] : 0;
  };
  if (when.Flag != 0 && var(when.Flag) == 0) return false;
  if (when.NotFlag != 0 && var(when.NotFlag) != 0) return false;
  if (when.Race != 0) {
    bool found = false;
    for (const int k : MemberIndices(game))
      found = found || game.Roster[static_cast<std::size_t>(k)].Race == when.Race;
    if (!found) return false;
  }
  return true;
}

// With wholeRoster, every roster entry from 1 is searched, slots 1..12, and not only the party.
bool LacksItem(const Game& game, int item, bool wholeRoster) {
  if (!wholeRoster) return !PartyCarries(game, item);
  for (int k = 1; k < kRosterSize; ++k) {
    const Character& c = game.Roster[static_cast<std::size_t>(k)];
    for (std::size_t slot = 1; slot <= 12; ++slot) {
      if (c.ItemId[slot] == item) return false;
    }
  }
  return true;
}

// Takes the first party member, in MemberIndices order, with a free slot, and makes that member
// current as a side effect. Returns -1 when every pack is full.
int FreeItemSlot(Game& game) {
  for (const int k : MemberIndices(game)) {
    const int slot = FirstFreeSlot(game.Roster[static_cast<std::size_t>(k)]);
    if (slot == 0) continue;
    game.CurChar = static_cast<Integer>(k);
    return slot;
  }
  return -1;
}

// Local wall-clock time, read through the POSIX localtime_r.
Long SecondsAfterMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<Long>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

SquareEventResult RunSquareEvent(Game& game, Ui& ui) { return RunSquareEvent(game, ui, BookOf(game)); }

SquareEventResult RunSquareEvent(Game& game, Ui& ui, const EventBook& book, const StringTable& texts) {
  const std::vector<MazeEvent>* events = FloorEvents(game, book);
  if (events == nullptr) return {};
  // Only the first matching event runs, even if its steps do nothing.
  for (const MazeEvent& e : *events) {
    if (!OnSquare(game, e) || !ConditionHolds(game, e.When)) continue;
    // What the event changes is saved at its end, by the step's own rule:
    // all of it, or on a failed save none of it.
    const SavePoint before(game);
    Runner runner(game, ui, book, texts);
    try {
      runner.Run(e.Do);
      // SaveGameData is inside the try, so a failed save also restores the state from before the
      // event.
      if (runner.Changed()) SaveGameData(game);
    } catch (...) {
      before.Restore(game);
      ui.PartyChanged();
      // The game is restored and the UI told before the error goes on to the caller.
      throw;
    }
    return runner.Result();
  }
  return {};
}

int RunBossAftermath(Game& game, Ui& ui) { return RunBossAftermath(game, ui, BookOf(game)); }

int RunBossAftermath(Game& game, Ui& ui, const EventBook& book, const StringTable& texts) {
  // Cleared first, so every early return leaves no fixed encounter.
  game.FixedEncounter = 0;
  const std::vector<MazeEvent>* events = FloorEvents(game, book);
  if (events == nullptr) return 0;
  // Takes the first event on the square that has after steps; its When condition is not checked
  // here.
  const auto e = std::find_if(events->begin(), events->end(),
                              [&](const MazeEvent& m) { return !m.After.empty() && OnSquare(game, m); });
  if (e == events->end()) return 0;
  const SavePoint before(game);
  Runner runner(game, ui, book, texts);
  try {
    runner.Run(e->After);
    if (runner.Changed()) SaveGameData(game);
  } catch (const DataFileError& error) {
    // The fight stays won; what came of it is undone, to be won again.
    before.Restore(game);
    ui.PartyChanged();
    TellSaveFailed(ui, error);
    return 0;
  } catch (...) {
    before.Restore(game);
    ui.PartyChanged();
    throw;
  }
  // A battle or repeat_battle in `after` leaves its group here; with no battle it is 0.
  const int next = runner.Result().Group;
  // The next fight is an event battle too, with an aftermath of its own.
  game.FixedEncounter = static_cast<Integer>(next);
  return next;
}

// The game calls this hook after a boss battle is won.
void InstallEvents(Game& game) {
  game.BossAftermath = [](Game& g, Ui& ui) { return RunBossAftermath(g, ui); };
}

// The fixed ids and both runs, sorted ascending.
std::vector<int> EngineTextIds() {
  std::vector<int> ids{kTextNoReader, kTextBoardFirst,  kTextBoardSecond, kTextPackFull,  kTextWrongAnswer,
                       kTextGotItem,  kTextDespair,     kTextDespairDone, kTextAltar,     kTextNobodyPicks,
                       kTextPicks,    kTextTraderOffer, kTextMeetingAsk,  kTextMeetingYes};
  for (int id = kTextTraderFirst; id <= kTextTraderLast; ++id) ids.push_back(id);
  for (int id = kTextMeetingFirst; id <= kTextMeetingLast; ++id) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Only the hidden meeting fights groups of its own, 673..683; any other action gives an empty
// list.
std::vector<int> EngineBattleGroups(EventAction action) {
  std::vector<int> groups;
  if (action == EventAction::kHiddenMeeting) {
    for (int roll = 1; roll <= kMeetingGroupRoll; ++roll) groups.push_back(kMeetingGroupBase + roll);
  }
  return groups;
}

}  // namespace quorvath

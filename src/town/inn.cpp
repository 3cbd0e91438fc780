/*
 * Runs the inn: the room table and key map build the list shown to the player, and StayAtInn
 * carries one stay for game.CurChar through the typed weeks, the payment, sleep, ageing, the VIP
 * prize count, death by old age, the birthday and the level check. An accepted stay starts from a
 * SavePoint and ends in SaveOrUndo. Refusals return before anything has changed. GameVars[2] holds
 * the running count of VIP stays, which is matched against the prize table.
 */
#include "town/inn.h"

#include <algorithm>
#include <array>
#include <climits>
#include <limits>

#include "core/data_files.h"
#include "core/helpers.h"
#include "core/party.h"
#include "core/saturating.h"
#include "core/save_point.h"
#include "core/scenes.h"
#include "core/string_table.h"
#include "core/text.h"
#include "town/level_up.h"

namespace quorvath {
namespace {

// One room: its list line, the name used as the caption, the price and hit points per week, the
// sleeping line, and the reply to an overlong stay.
struct Room {
  const char* line;
  const char* name;
  int price;
  int hpPerWeek;
  const char* sleep;
  const char* tooLong;
};

// Indexed by the room number in the line data; the kennel at 0 is free and asks for no weeks.
constexpr std::array<Room, 5> kRooms{{
    {"1)い ぬ ご や            タダ！", "いぬごや", 0, 0, "寝苦しそうに眠っている・・・", ""},
    {"2)簡 易 寝 台            １Ｗ／１０   ＨＰ＋１", "簡易寝台", 10, 1, "眠っている・・・",
     "そんな長く寝ると体をこわしますよ"},
    {"3)シ ン グ ル ル ー ム   １Ｗ／５０　 ＨＰ＋３", "シングルルーム", 50, 3, "健やかに眠っている・・・",
     "最近睡眠不足なのかい？"},
    {"4)ス イ ー ト ル ー ム   １Ｗ／１００ ＨＰ＋５", "スイートルーム", 100, 5, "気持ちよく眠っている・・・",
     "君の人生に悲しい事でもあったのかい？"},
    {"5)Ｖ Ｉ Ｐ ル ー ム      １Ｗ／１５０ ＨＰ＋１０", "ＶＩＰルーム", 150, 10,
     "リッチな気分で眠っている・・・", "お客様，申し訳ありませんが\nそのような長居は困りますm(_ _)m"},
}};
constexpr const char* kLeaveLine = "6)宿　か  ら  出 る";
constexpr int kVipRoom = 4;
constexpr long long kMaxWeeks = 3000;

struct Prize {
  Long stays;
  int item;
};
// An entry pays out when the VIP count equals its stays; the counts are all distinct, so one stay
// gives at most one item.
constexpr std::array<Prize, 23> kVipPrizes{{
    {10, 218},   {30, 221},   {80, 181},   {120, 127},  {178, 400},  {200, 94},   {250, 8},    {300, 455},
    {400, 103},  {500, 128},  {650, 418},  {900, 78},   {1100, 11},  {1300, 404}, {1500, 466}, {1800, 268},
    {2200, 253}, {2500, 283}, {3000, 185}, {3500, 292}, {4000, 305}, {5000, 323}, {6000, 489},
}};
constexpr Long kLastPrizeStays = 6000;

// The item goes to the first free slot, with the state CanEquip gives; FirstFreeSlot returning 0
// means there is none, and the item then joins the shop's stock. Obtained is counted either way.
void GivePrize(Game& game, Ui& ui, int rosterIndex, int item) {
  Character& c = game.Roster.at(static_cast<std::size_t>(rosterIndex));
  Item& prize = game.Items.at(static_cast<std::size_t>(item));
  Say(ui, "パンパカパーン！！");
  Say(ui, "おめでとうございます\nアナタは" + FullWidthNumber(game.GameVars[2]) +
              "回目の\nＶＩＰルームのお客様です");
  Say(ui, "景品にコレを差し上げましょう");
  prize.Obtained = SaturatingAdd(prize.Obtained, 1);
  if (const int slot = FirstFreeSlot(c); slot != 0) {
    c.ItemId[static_cast<std::size_t>(slot)] = static_cast<Integer>(item);
    c.ItemState[static_cast<std::size_t>(slot)] = CanEquip(game, rosterIndex, item);
    Say(ui, c.Name.Utf8() + "は\n" + prize.Name.Utf8() + "を\n手に入れた");
    return;
  }
  Say(ui, "おや？持ち物がいっぱいですね？\nではトロメア商店に預けておきましょう");
  // Kept for the guest: even goods the shop never stocks go on its shelf.
  prize.ShopStock = SaturatingAdd<Integer>(std::max<Integer>(prize.ShopStock, 0), 1);
}

void CountVipStay(Game& game, Ui& ui, int rosterIndex) {
  Long& stays = game.GameVars[2];
  stays = SaturatingAdd(stays, 1);
  for (const Prize& p : kVipPrizes) {
    if (p.stays != stays) continue;
    GivePrize(game, ui, rosterIndex, p.item);
    if (stays == kLastPrizeStays) {
      Say(ui,
          "ちなみにＶＩＰルームでの景品はこれが最後です\n老衰された方、腕の筋肉をつった方、\n"
          "またキーボードを壊された方はまことに申し訳ありません\n\n"
          "これからもたまにはいぬごや以外を使ってくださいね");
    }
  }
}

// Caps hit points at the maximum, since the weekly gains can pass it, and refills the points of
// all three spell lists at levels 1..9.
void Rest(Character& c) {
  c.HP = std::min(c.HP, c.MaxHP);
  for (int list = 0; list <= 2; ++list) {
    for (int level = 1; level <= 9; ++level) c.Points(list, level) = c.MaxPoints(list, level);
  }
}

}  // namespace

std::vector<ListLine> InnRoomLines() {
  std::vector<ListLine> lines;
  for (std::size_t i = 0; i < kRooms.size(); ++i) lines.push_back({kRooms[i].line, static_cast<int>(i)});
  lines.push_back({kLeaveLine, kInnLeaveLine});
  return lines;
}

int InnLineForKey(int key) {
  if (key == 27 || key == 8) return kInnLeaveLine;
  if (key >= '1' && key <= '6') return key - '1';
  return -1;
}

std::string InnWelcomeText() { return StringText(500); }

std::string InnRoomPrompt(const Game& game, int rosterIndex) {
  return "いらっしゃいませ\n" + game.Roster.at(static_cast<std::size_t>(rosterIndex)).Name.Utf8() +
         "　さん\nどの部屋に泊まりますか？";
}

InnOutcome StayAtInn(Game& game, Ui& ui, int room) {
  if (room < 0 || room >= static_cast<int>(kRooms.size())) return InnOutcome::kClosed;
  const int k = game.CurChar;
  // Roster index 0 is refused, as is anything past the roster.
  if (k < 1 || k >= kRosterSize) return InnOutcome::kClosed;
  Character& c = game.Roster[static_cast<std::size_t>(k)];
  const Room& r = kRooms[static_cast<std::size_t>(room)];
  // The stay is saved once, at its end; a failed save undoes all of it.
  const SavePoint before(game);

  if (room == 0) {
    Say(ui, c.Name.Utf8() + "は\n" + r.sleep, r.name);
    c.AgeDays = SaturatingAdd(c.AgeDays, 1);
  } else {
    const std::string typed = ui.Message(r.name, StringText(3021), MessageMode::kInput, "");
    // The whole part decides "too few"; the rounded one (halves to even) is
    // what is paid for, and neither may pass the longest stay.
    const long long whole = ReadTypedNumber(typed, Rounding::kTruncate);
    // Typed 1.5: the whole part 1 passes and 2 weeks are paid for. Typed 0.6 rounds to 1, but its
    // whole part 0 refuses the stay.
    const long long weeks = ReadTypedNumber(typed, Rounding::kHalfToEven);
    if (whole > kMaxWeeks || weeks > kMaxWeeks) {
      Say(ui, r.tooLong, StringText(1402));
      return InnOutcome::kClosed;
    }
    if (whole < 1) return InnOutcome::kClosed;
    const long long cost = weeks * r.price;
    if (c.Gold < cost) {
      Say(ui, StringText(3020), StringText(1402));
      return InnOutcome::kClosed;
    }
    Say(ui, c.Name.Utf8() + "は\n" + r.sleep, r.name);
    c.HP = SaturatingAdd(c.HP, weeks * r.hpPerWeek);
    c.Gold = SaturatingAdd(c.Gold, -cost);
    c.AgeDays = SaturatingAdd(c.AgeDays, 7 * weeks);
    if (room == kVipRoom) CountVipStay(game, ui, k);
  }

  // Old age comes before the birthday of this very stay.
  if (c.Age >= 81 && game.Roll(1, 3, 0) == 1) {
    Say(ui, "・・・・・・・・");
    Say(ui, "どうやら私はここまでのようだ・・・");
    Say(ui, c.Name.Utf8() + "は\n静かに息を引き取った");
    // The record is overwritten with roster entry 0, and the party is gathered again.
    c = game.Roster[0];
    GatherParty(game);
    // Saved whether or not anyone is left: the death is not undone by a
    // crash before the next save.
    SaveOrUndo(game, ui, before);
    ui.PartyChanged();
    // With nobody left, the castle town is shown and the caller gets kPartyGone.
    if (game.PartyCount == 0) {
      ui.ShowPlace(Place::kCastleTown);
      ui.PlayScene(kSceneCastleTown);
      return InnOutcome::kPartyGone;
    }
    return InnOutcome::kClosed;
  }

  // Example: AgeDays 400 gives Age +1 and AgeDays 35; exactly 365 waits for the next stay.
  if (c.AgeDays > 365) {
    Say(ui, "ハッピーバースデー\n＼(^o^)／\n" + c.Name.Utf8() + "は\n誕生日を迎えました");
    c.Age = SaturatingAdd(c.Age, c.AgeDays / 365);
    c.AgeDays = static_cast<Integer>(c.AgeDays % 365);
  }

  InnOutcome outcome = InnOutcome::kStayOpen;
  // At most one level comes per stay; kStayOpen lets the same member rest again to reach the next
  // one.
  const long long need = static_cast<long long>(ExpForLevel(c.Level, c.Class)) - c.Exp;
  if (need >= 1) {
    Say(ui, "次のＬＶまであと" + FullWidthNumber(need) + "ポイントです");
    outcome = InnOutcome::kNextMember;
  } else {
    LevelUp(game, ui, k);
  }
  // Runs after LevelUp so that hit points are capped at the raised maximum.
  Rest(c);
  GatherParty(game);
  SaveOrUndo(game, ui, before);
  ui.PartyChanged();
  return outcome;
}

}  // namespace quorvath

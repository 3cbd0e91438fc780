/*
 * Builds an artificial human from one spirit orb and one carried item. BeginArtificialHuman asks
 * for consent, and ArtificialHumanMaterials lists the items a member may use. MakeArtificialHuman
 * checks the choice and finds a free roster slot from 7 up. Then, inside one ChangeAndSave, it
 * derives the class, sex and attributes from the item, uses up the item and one orb, asks for a
 * name and stores the record. NatureOf maps the item's kind, and for kind 1 words in its name, to
 * a class code.
 */
#include "town/artificial_human.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/names.h"
#include "core/party.h"
#include "core/roster_window.h"
#include "core/save_point.h"
#include "status/equipment.h"
#include "town/town_menus.h"

namespace quorvath {
namespace {

// Slots 1..6 are the starting party's; an artificial human never takes them.
constexpr int kFirstArtificialSlot = 7;
constexpr const char* kDefaultName = "シード";

// Each attribute is the item's value plus 10, held within Integer's range: an item ST of 5 gives
// Str 15, and a huge value stops at the type's maximum.
Integer Attribute(long long value) {
  return static_cast<Integer>(std::clamp<long long>(value + 10, std::numeric_limits<Integer>::min(),
                                                    std::numeric_limits<Integer>::max()));
}

bool IsMember(const Game& game, int rosterIndex) {
  for (int i = 1; i <= game.PartyCount; ++i) {
    if (game.Party[static_cast<std::size_t>(i)] == rosterIndex) return true;
  }
  return false;
}

bool IsMaterial(const Character& c, std::size_t slot) {
  const int id = c.ItemId[slot];
  const int state = c.ItemState[slot];
  return id >= 1 && id < kItemCount && id != kSpiritOrb && (state & kSlotWornMask) == 0 &&
         (state & kSlotCursed) == 0 && (state & kSlotUnidentified) == 0;
}

// 0 means every slot from kFirstArtificialSlot up is taken; roster slot 0 is never returned.
int FreeRosterSlot(const Game& game) {
  for (int k = kFirstArtificialSlot; k < kRosterSize; ++k) {
    if (game.Roster[static_cast<std::size_t>(k)].Id == 0) return k;
  }
  return 0;
}

// Empties the first slot holding the spirit orb, members in party order.
void UseUpSpiritOrb(Game& game) {
  // Only one orb goes, even when the party carries several.
  for (int i = 1; i <= game.PartyCount; ++i) {
    Character& c = game.Member(i);
    for (std::size_t slot = 1; slot <= 12; ++slot) {
      if (c.ItemId[slot] != kSpiritOrb) continue;
      c.ItemId[slot] = 0;
      c.ItemState[slot] = 0;
      return;
    }
  }
}

std::string AskName(Ui& ui) {
  while (true) {
    std::string name =
        ui.Message("", "人造人間が完成しました\n名前を決めてください", MessageMode::kInput, "");
    // The material is already used up at this point, so an empty answer names the being
    // kDefaultName instead of cancelling.
    if (name.empty()) return kDefaultName;
    const auto refusal = NameRefusal(name);
    if (!refusal) return name;
    // A refused name is explained and the box is asked again, this time starting empty.
    Say(ui, *refusal);
  }
}

}  // namespace

ArtificialNature NatureOf(const Item& material) {
  ArtificialNature nature;
  // Kinds with no case, such as 8, keep the defaults: class code 1 and sex 1.
  switch (material.Kind) {
    case 1: {
      const std::string name = material.Name.Utf8();
      const auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
      // The words are tried in this order, so a kind-1 name holding both 刀 and 槍 gives class 256
      // with the samurai flag; a name holding none of them keeps the defaults.
      if (has("刀")) {
        nature.classCode = 256;
        nature.samurai = true;
      } else if (has("聖剣") || has("魔剣")) {
        nature.classCode = 512;
      } else if (has("槍")) {
        nature.classCode = 128;
        nature.sex = 2;
      }
      break;
    }
    case 2: nature.classCode = 4; break;
    case 3: nature.classCode = 2; break;
    case 4: nature.classCode = 8; break;
    case 5: nature.classCode = 1024; break;
    case 6: nature.classCode = 16; break;
    case 7: nature.classCode = 16384; break;
    case 9: nature.classCode = 32; break;
    case 10: nature.classCode = 8192; break;
    default: break;
  }
  return nature;
}

bool BeginArtificialHuman(Game& game, Ui& ui) {
  // With no party there is nobody who could carry an orb, so the walk stops before asking.
  if (game.PartyCount <= 0) {
    Say(ui, "パーティーを組んでいません");
    return false;
  }
  return Ask(ui, "霊珠とアイテムを使って人造人間を作ります\nよいですか？");
}

std::vector<ListLine> ArtificialHumanMaterials(const Game& game, int rosterIndex) {
  std::vector<ListLine> lines;
  if (rosterIndex < 1 || rosterIndex >= kRosterSize) return lines;
  const Character& c = game.Roster[static_cast<std::size_t>(rosterIndex)];
  for (std::size_t slot = 1; slot <= 12; ++slot) {
    if (!IsMaterial(c, slot)) continue;
    lines.push_back(
        {game.Items[static_cast<std::size_t>(c.ItemId[slot])].Name.Utf8(), static_cast<int>(slot)});
  }
  return lines;
}

bool MakeArtificialHuman(Game& game, Ui& ui, int rosterIndex, int slot) {
  // Every check that needs no answer comes first, so a non-member, a bad slot, an unusable item or
  // a party without an orb returns false with no message.
  if (!IsMember(game, rosterIndex) || slot < 1 || slot > 12) return false;
  const Character& owner = game.Roster[static_cast<std::size_t>(rosterIndex)];
  if (!IsMaterial(owner, static_cast<std::size_t>(slot)) || !PartyCarries(game, kSpiritOrb)) return false;
  if (!Ask(ui, "合体させて良いですか？")) return false;
  // The roster is searched only after the player has agreed.
  const int k = FreeRosterSlot(game);
  if (k == 0) {
    Say(ui, "訓練場に空きがありません");
    return false;
  }
  std::string name;
  ChangeAndSave(game, [&] {
    Character& from = game.Roster[static_cast<std::size_t>(rosterIndex)];
    const Item& material = game.Items[static_cast<std::size_t>(from.ItemId[static_cast<std::size_t>(slot)])];
    const ArtificialNature nature = NatureOf(material);
    // A free slot may still hold a deleted character's leftovers; the new
    // being starts from the blank record with nothing of theirs.
    Character c = game.Roster[0];
    c.Id = k;
    c.Level = 1;
    c.Race = kArtificialRace;
    c.Alignment = 2;
    c.Sex = static_cast<Integer>(nature.sex);
    c.Class = static_cast<Integer>(nature.classCode);
    c.Age = 1;
    c.AgeDays = 1;
    c.AC = 10;
    c.HP = c.MaxHP = 100;
    if (nature.samurai) c.Resist[12] = 100;
    c.Resist[12] = c.Resist[13] = c.Resist[17] = 100;
    c.Str = Attribute(material.ST);
    // IQ and Piety both come from the size of the item's armour value: ItemAC -3 gives 13 for
    // each.
    c.IQ = Attribute(std::abs(static_cast<long long>(material.ItemAC)));
    c.Piety = Attribute(std::abs(static_cast<long long>(material.ItemAC)));
    // Vitality comes from the size of the first damage-dice entry, so negative entries count like
    // positive ones.
    c.Vitality = Attribute(std::abs(static_cast<long long>(material.DmgDice[0])));
    c.Agility = Attribute(material.Swings);
    c.Luck = Attribute(material.ItemRegen);
    // The slot is simply emptied; IsMaterial already refused worn items, so no equipment needs
    // recomputing.
    from.ItemId[static_cast<std::size_t>(slot)] = 0;
    from.ItemState[static_cast<std::size_t>(slot)] = 0;
    UseUpSpiritOrb(game);
    // Each frame is its own message, shown one after another before the birth message.
    for (const char* frame : {"／", "―", "＼", "｜", "／", "―", "＼", "｜", "・", "＊"}) Say(ui, frame);
    Say(ui, "\n誕生しました！");
    // The name is asked inside the change, so it is saved together with the record.
    name = AskName(ui);
    c.Name = name;
    // The record is written last, after the material and the orb are gone, within the same
    // ChangeAndSave.
    game.Roster[static_cast<std::size_t>(k)] = std::move(c);
  });
  Say(ui, "我名は\n" + name + "\n今後ともよろしく・・・・", name);
  ui.ShowPlace(Place::kStarReading);
  return true;
}

}  // namespace quorvath

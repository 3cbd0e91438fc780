/*
 * Treats roster characters in town who are paralysed, stoned, dead or in ashes: TemplePatients
 * lists them with a fee from TempleFee, and TreatPatient takes the fee from a payer, cures by the
 * worst state set, then gathers the party and saves through a SavePoint taken before any change.
 */
#include "town/temple.h"

#include <algorithm>
#include <array>
#include <climits>

#include "core/data_files.h"
#include "core/helpers.h"
#include "core/party.h"
#include "core/save_point.h"
#include "core/string_table.h"
#include "core/text.h"

namespace quorvath {
namespace {

struct Cure {
  Integer bit;
  long long base;
};
// The fee follows the first of these that is set.
constexpr std::array<Cure, 4> kFees{{
    {kStatusParalysed, 100},
    {kStatusStoned, 500},
    {kStatusDead, 250},
    {kStatusAshes, 1000},
}};
constexpr Integer kPatientBits = kStatusParalysed | kStatusStoned | kStatusDead | kStatusAshes;
// Revival clears every status bit except this one.
constexpr Integer kKeptOnRevival = 0x800;

// A patient has a roster Id, is in town (MazeFloor below 1) and has at least one of the four bits.
bool IsPatient(const Character& c) { return c.Id > 0 && c.MazeFloor < 1 && (c.Status & kPatientBits) != 0; }

void Revive(Ui& ui, Character& c) {
  Say(ui, StringText(1020));
  c.Status = static_cast<Integer>(c.Status & kKeptOnRevival);
  c.HP = c.MaxHP;
  // Rip goes up by one per revival and stops at INT32_MAX; Vitality loses one but never drops
  // below 1.
  if (c.Rip < INT32_MAX) ++c.Rip;
  if (c.Vitality >= 2) --c.Vitality;
}

}  // namespace

Long TempleFee(const Character& c) {
  for (const Cure& cure : kFees) {
    if ((c.Status & cure.bit) != 0) {
      // A level-10 character both paralysed and dead pays 10 × 100 = 1000, since paralysis is
      // checked first; a negative product becomes 0.
      return static_cast<Long>(std::clamp<long long>(c.Level * cure.base, 0, INT32_MAX));
    }
  }
  return 0;
}

std::vector<TemplePatient> TemplePatients(const Game& game) {
  std::vector<TemplePatient> out;
  for (int k = 1; k < kRosterSize; ++k) {
    const Character& c = game.Roster[static_cast<std::size_t>(k)];
    if (!IsPatient(c)) continue;
    const Long fee = TempleFee(c);
    const std::string text = FormatMask(c.Name.Utf8(), "!@@@@@@@@@@ ") +
                             FormatMask(ClassAbbrev(c.Alignment, c.Class), "@@@@@ ") +
                             FormatMask(StatusWord(c.Status), "@@ ") + FormatNumberMask(fee, "@@@@@@@@@@");
    // The line's data is the character's Id, not the roster index k.
    out.push_back({{ToFullWidth(text), c.Id}, fee});
  }
  return out;
}

std::string TempleLabel() { return "アンティノラ寺院\n誰を助けますか？ 選んで下さい\n\n" + StringText(1038); }

std::string TemplePayerPrompt() { return "誰が助けますか？\n選んでください"; }

bool TreatPatient(Game& game, Ui& ui, int patient, int payer, Long fee) {
  if (patient < 1 || patient >= kRosterSize || payer < 1 || payer >= kRosterSize) return false;
  Character& p = game.Roster[static_cast<std::size_t>(patient)];
  Character& m = game.Roster[static_cast<std::size_t>(payer)];
  if (!IsPatient(p)) return false;
  fee = std::max<Long>(fee, 0);
  if (m.Gold < fee) {
    Say(ui, "貧乏人め！！");
    return false;
  }
  // Taken after the gold check, so a refusal leaves nothing to undo.
  const SavePoint before(game);
  m.Gold -= fee;

  // The cure goes by the worst state, whatever the fee was charged for.
  if ((p.Status & kStatusAshes) != 0) {
    if (game.Roll(1, p.Vitality, 0) == 1) {
      Say(ui, p.Name.Utf8() + StringText(1024) + StringText(1022));
      // The failed ashes roll replaces the whole record with Roster[0], the blank record.
      p = game.Roster[0];
    } else {
      Revive(ui, p);
    }
  } else if ((p.Status & kStatusDead) != 0) {
    if (game.Roll(1, p.Vitality, 0) == 1) {
      Say(ui, p.Name.Utf8() + StringText(1021));
      p.Status = kStatusAshes;
    } else {
      Revive(ui, p);
    }
  } else if ((p.Status & kStatusStoned) != 0) {
    Say(ui, StringText(1020));
    // Only the stone bit is cleared; paralysis set alongside it stays.
    p.Status = static_cast<Integer>(p.Status & ~kStatusStoned);
  } else {
    Say(ui, StringText(1020));
    p.Status = static_cast<Integer>(p.Status & ~kStatusParalysed);
  }
  GatherParty(game);
  SaveOrUndo(game, ui, before);
  ui.PartyChanged();
  return true;
}

}  // namespace quorvath

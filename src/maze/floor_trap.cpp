/*
 * Springs a trap on the party: unless it levitates, each member not gone either takes damage or
 * escapes, and the panel is redrawn once after all.
 */
#include "maze/floor_trap.h"

#include "core/helpers.h"
#include "core/party.h"
#include "core/saturating.h"
#include "core/string_table.h"
#include "maze/maze.h"

namespace quorvath {

void FloorTrap(Game& game, Ui& ui) {
  if ((game.PartyEffects & kEffectLevitation) != 0) {
    Say(ui, "トラップの上に浮かんでいる");
    return;
  }
  Say(ui, "トラップだ！");
  ForEachMember(game, [&](int, Character& c) {
    if ((c.Status & kStatusGone) != 0) return;
    const std::string name = c.Name.Utf8();
    // A d20 below luck hurts: with luck 12, a roll of 11 hurts, 12 misses.
    if (c.Luck > game.Roll(1, 20, 0)) {
      c.HP = SaturatingAdd(c.HP, -static_cast<long long>(game.Roll(1, 50, 0)));
      Say(ui, name + StringText(1024) + "ダメージを受けた");
      // Death clamps HP to 0, so no negative hit points are shown.
      if (c.HP < 1) {
        c.Status = static_cast<Integer>(c.Status | kStatusDead);
        c.HP = 0;
        Say(ui, name + StringText(1066));
      }
    } else {
      Say(ui, name + StringText(1024) + "ダメージを受けなかった");
    }
  });
  RefreshParty(game, ui);
}

}  // namespace quorvath

#pragma once

#include <vector>

#include "qeldata/content.h"

namespace quorvath::qeldata {

// The rules the content keeps beyond being well formed: item codes, the
// spell and chest trap tables, the monsters the encounter table names, the
// maze. Each rule is one function over the loaded content (see the list in
// checks.cpp), so a new rule is one more function there. Run on content
// that loaded without problems.
std::vector<Problem> CheckContent(const Content& content);

// The maze as the party walks it (floor_checks.cpp), with the events of
// events/floorNN.toml: every open square of a floor can be reached from
// where the party arrives on it; the events' squares are open, reachable in
// the facing their events need, not hidden behind an earlier event, and
// their ways lead onto open ground. Reachability is judged once every drawn
// floor has its events file.
void CheckReachability(const Content& content, std::vector<Problem>& out);
void CheckEventSquares(const Content& content, std::vector<Problem>& out);

// The events against the rest of the content (event_checks.cpp): the texts
// their steps show are in the string table, the items they name exist, their
// battles draw encounter rows of floor 0 with monsters, riddle answers are
// distinct once folded, tested flags are set, signboard n is on floor n
// once, stairs lead the way they say and their two ends meet, goal altars
// give a goal item.
void CheckEventReferences(const Content& content, std::vector<Problem>& out);

// The spell and chest trap tables as the player meets them (spell_checks.cpp):
// every spell name, SpellNo and trap name once, every spell-book cell filled;
// each spell's effect code, target kind, flags, dice and attribute fit what
// the game does with that effect; exactly one chest spell.
void CheckSpellBook(const Content& content, std::vector<Problem>& out);
void CheckSpellEffects(const Content& content, std::vector<Problem>& out);
void CheckChestTrapNames(const Content& content, std::vector<Problem>& out);

// The armoury (item_checks.cpp): every item the game names by number exists
// with a kind fit for its use (keys, treasures, catalogues, prizes, signboard
// goods, fusion materials and products); each item has its names, breaks into
// an item that exists, and casts a spell that exists and works somewhere.
void CheckNamedItems(const Content& content, std::vector<Problem>& out);
void CheckItemFields(const Content& content, std::vector<Problem>& out);

// The string table (text_checks.cpp): no text is empty and every character
// has a CP932 code; a story text (story/*.txt) keeps the layout the message
// box shows whole, at most 6 lines of at most 24 full-width characters, and
// writes digits and Latin letters full-width.
void CheckStringTable(const Content& content, std::vector<Problem>& out);

// The arms-fusion recipes (recipe_checks.cpp): each listed once, with a name
// and a description in the string table, and no material named twice.
void CheckFusionRecipes(const Content& content, std::vector<Problem>& out);

// The bestiary and the encounter table (monster_checks.cpp): every monster
// in use has its names, a group of 1..9, hit points, a speed of 1..50, loot
// that exists and chances that are percentages; every encounter row is read
// under its own number, every floor has random encounters, and every battle
// the maze's events start by number has monsters and no floor.
void CheckMonsters(const Content& content, std::vector<Problem>& out);
void CheckEncounterRows(const Content& content, std::vector<Problem>& out);

}  // namespace quorvath::qeldata

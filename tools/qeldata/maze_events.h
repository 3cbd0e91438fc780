#pragma once

// The maze's events as the checker and the map see them: every
// events/floorNN.toml read by the game's own reader (maze/event_script.h),
// and the string table their steps name, strings.txt and then story/*.txt
// read by the game's own StringTable::Parse.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "qeldata/content.h"

namespace quorvath::qeldata {

// Reads dir/events/*.toml into `events`; a missing folder is a maze without
// events. Every problem of a file names its line.
void LoadMazeEvents(const std::filesystem::path& dir, MazeEvents& events, std::vector<Problem>& problems);

// Reads dir/strings.txt and dir/story/*.txt (each missing file is empty)
// into one table, as the game joins them, and notes in `where` the file and
// line of each text. A malformed line and an id that two files define are
// problems; the table is then left empty.
StringTable LoadTexts(const std::filesystem::path& dir, std::map<int, TextSource>& where,
                      std::vector<Problem>& problems);

// Whether floor `floor` has its events file (with or without events).
bool HasEvents(const Content& content, int floor);

// "north", "north or east", "any facing".
std::string FacingText(int facings);

// "floor 1 (9,19) riddle (facing south)", or "floor 13 hidden (any square)".
std::string Describe(const MazeEvent& event);

// "floor 2 (14,15)".
std::string SquareText(const MazeSquare& square);

// An event with no `when` runs whenever its square and facing match, so no
// later event of that square and facing ever does.
bool Unconditional(const MazeEvent& event);

// Once the event runs, the party surely leaves the square: it moves the
// party without a question, whatever its steps ask.
bool TeleportsAtOnce(const MazeEvent& event);

// Kinds that are read off a wall: the side the party faces must be one.
bool HangsOnWall(const MazeEvent& event);

// Every monster group a step may fight: a battle's group (each of
// group + 1..roll when rolled), a repeat_battle's, and those the engine's
// own battle of an action draws (maze/events.h). Empty for any other step.
std::vector<int> BattleGroups(const EventStep& step);

}  // namespace quorvath::qeldata

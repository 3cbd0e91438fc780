#pragma once

// A party standing in a small hand-made maze, and a player who records what
// the maze shows besides its messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../core/temp_dir.h"
#include "../support/scripted_ui.h"
#include "../support/seeded_dice.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "core/game.h"
#include "maze/event_script.h"
#include "maze/maze.h"

namespace quorvath::testing {

class MazeUi : public ScriptedUi {
 public:
  int redraws = 0;
  std::vector<int> arrows;
  std::vector<std::pair<int, std::string>> hpTexts;

  void RedrawMaze() override {
    ++redraws;
    transcript.push_back("redraw");
  }
  void ShowMoveArrow(int move) override { arrows.push_back(move); }
  void ShowMemberHP(int position, std::string_view text) override { hpTexts.emplace_back(position, text); }
  void Reset() override {
    ScriptedUi::Reset();
    redraws = 0;
    arrows.clear();
    hpTexts.clear();
  }
};

class MazeFixture : public ::testing::Test {
 protected:
  // The game's own events stay out of a test's maze: it walks the events
  // the test gives it, none unless it calls UseEvents.
  MazeFixture() {
    game_->DataDir = dir_.Path();
    game_->Events = &book_;
  }

  // Adds the events of a floor file, `file` naming its floor.
  void UseEvents(std::string_view toml, std::string_view file = "floor01.toml") {
    std::vector<ScriptProblem> problems;
    ParseEventFile(toml, file, book_, problems);
    for (const ScriptProblem& p : problems) ADD_FAILURE() << p.File << ":" << p.Line << ": " << p.Message;
  }

  // Sets one square of the master layers (its own four sides only).
  void SetSquare(int floor, int x, int y, int walls, int doors = 0, int flags = 0) {
    game_->WallsAt(floor, x, y) = static_cast<Integer>(walls);
    game_->DoorsAt(floor, x, y) = static_cast<Integer>(doors);
    game_->CellFlagsAt(floor, x, y) = static_cast<Integer>(flags);
  }

  // The party stands on (x, y) of `floor`, facing `facing`, the floor loaded.
  void StandAt(int floor, int x, int y, int facing) {
    game_->Floor = static_cast<Integer>(floor);
    game_->PosX = static_cast<Integer>(x);
    game_->PosY = static_cast<Integer>(y);
    game_->Facing = static_cast<Integer>(facing);
    LoadFloor(*game_);
  }

  // Roster character k joins the party in the maze as the next member.
  Character& AddMember(int k, const char* name = "m") {
    Character& c = game_->Roster[static_cast<std::size_t>(k)];
    c.Id = k;
    c.Name = name;
    c.HP = c.MaxHP = 10;
    c.PartyNo = game_->CurrentPartyNo;
    c.MazeFloor = game_->Floor;
    c.MazeX = game_->PosX;
    c.MazeY = game_->PosY;
    game_->Party[static_cast<std::size_t>(++game_->PartyCount)] = static_cast<Integer>(k);
    c.PartySlot = game_->PartyCount;
    return c;
  }

  // What QEL1.DAT holds now.
  std::unique_ptr<PlayerTables> Saved() const {
    auto saved = std::make_unique<PlayerTables>();
    DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
    return saved;
  }

  TempDir dir_;
  EventBook book_;
  static constexpr std::uint64_t kSeed = 20260101;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  SeededDice seed_{*game_, kSeed};
  MazeUi ui_;
};

}  // namespace quorvath::testing

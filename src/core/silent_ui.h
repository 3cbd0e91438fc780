#pragma once

#include <string>
#include <string_view>

#include "core/ui.h"

namespace quorvath {

// A player nobody watches, for runs without windows (benchmarks, the
// balance simulator): every question is answered no or backed out of, every
// message is put away with Enter, and nothing is shown. Subclasses change
// the answers they need.
class SilentUi : public Ui {
 public:
  std::string Message(std::string_view, std::string_view, MessageMode mode, std::string_view) override {
    return mode == MessageMode::kMessage ? "13" : mode == MessageMode::kYesNo ? "0" : "";
  }
  int PickFromList(const SelectBoxView&) override { return -1; }
  int ChoosePartyMember() override { return -1; }
  void RunRosterWindow(RosterWindow&) override {}
  void ShowRanking(const RankingView&) override {}
  void ShowStatus(int) override {}
  void PartyChanged() override {}
  void PlayScene(int) override {}
  void ShowPlace(Place) override {}
  void Quit() override {}
};

}  // namespace quorvath

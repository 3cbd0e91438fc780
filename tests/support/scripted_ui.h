#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/roster_window.h"
#include "core/ui.h"

namespace quorvath::testing {

// The player, played from a script: every question is answered from a queue
// and everything shown is written to the transcript, in order. A question the
// script did not expect fails the test, and so does an answer the script
// queued that nobody asked for.
class ScriptedUi : public Ui {
 public:
  ScriptedUi() = default;
  ScriptedUi(const ScriptedUi&) = delete;
  ScriptedUi& operator=(const ScriptedUi&) = delete;
  ~ScriptedUi() override { ExpectUsedUp(); }

  // Fails the test for every scripted answer nobody asked for.
  void ExpectUsedUp() const {
    const auto left = [](const char* what, std::size_t n) {
      if (n != 0) ADD_FAILURE() << n << " scripted " << what << " left unused";
    };
    left("message box answer(s)", answers.size());
    left("message key(s)", messageKeys.size());
    left("list pick(s)", picks.size());
    left("roster window choice(s)", rosterChoices.size());
    left("party panel choice(s)", members.size());
  }

  // A fresh player for the next case of a table, once this one's script is
  // used up.
  virtual void Reset() {
    ExpectUsedUp();
    answers.clear();
    messageKeys.clear();
    picks.clear();
    rosterChoices.clear();
    members.clear();
    transcript.clear();
    rankings.clear();
    pickers.clear();
    rosterLists.clear();
    scenes.clear();
    places.clear();
    partyChanges = 0;
    statusShown = 0;
    quit = false;
  }

  std::deque<std::string> answers;  // questions: typed text, "-1"/"0" for yes/no
  // The key that puts each plain message away; when none is queued the
  // player presses Enter (13).
  std::deque<int> messageKeys;
  std::deque<int> picks;          // list picker answers (a line's data, -1 = back)
  std::deque<int> rosterChoices;  // roster window: line index chosen, -1 = Esc
  std::deque<int> members;        // party panel: roster index chosen, -1 = Esc
  std::vector<std::string> transcript;
  std::vector<RankingView> rankings;
  std::vector<SelectBoxView> pickers;
  std::vector<std::vector<ListLine>> rosterLists;  // the roster window's lines at each choice
  std::vector<int> scenes;
  // Called after each scene is played: a test may script what comes next
  // (the dice of a victory, say) at that moment.
  std::function<void(int scene)> onScene;
  std::vector<Place> places;
  int partyChanges = 0;
  int statusShown = 0;
  bool quit = false;

  std::string Message(std::string_view title, std::string_view text, MessageMode mode,
                      std::string_view defaultText) override {
    const char* kind = mode == MessageMode::kInput ? "input" : mode == MessageMode::kYesNo ? "ask" : "say";
    std::string line = std::string(kind) + ": " + std::string(text);
    if (!title.empty()) line += " [" + std::string(title) + "]";
    transcript.push_back(line);
    if (mode == MessageMode::kMessage) {
      if (messageKeys.empty()) return "13";
      const int key = messageKeys.front();
      messageKeys.pop_front();
      return std::to_string(key);
    }
    if (answers.empty()) {
      ADD_FAILURE() << "unscripted " << line;
      return mode == MessageMode::kInput ? std::string(defaultText) : "0";
    }
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }

  int PickFromList(const SelectBoxView& view) override {
    pickers.push_back(view);
    transcript.push_back("pick: " + view.prompt);
    if (picks.empty()) {
      ADD_FAILURE() << "unscripted pick: " << view.prompt;
      return -1;
    }
    const int answer = picks.front();
    picks.pop_front();
    return answer;
  }

  int ChoosePartyMember() override {
    transcript.push_back("party panel");
    if (members.empty()) {
      ADD_FAILURE() << "unscripted party panel choice";
      return -1;
    }
    const int answer = members.front();
    members.pop_front();
    return answer;
  }

  void RunRosterWindow(RosterWindow& window) override {
    transcript.push_back("roster window " + std::to_string(static_cast<int>(window.Mode())));
    while (true) {
      rosterLists.push_back(window.Lines());
      if (rosterChoices.empty()) {
        ADD_FAILURE() << "unscripted roster window choice";
        window.Back();
        return;
      }
      const int choice = rosterChoices.front();
      rosterChoices.pop_front();
      if (choice < 0) {
        window.Back();
        return;
      }
      if (window.Choose(static_cast<std::size_t>(choice))) return;
    }
  }

  void ShowRanking(const RankingView& view) override {
    rankings.push_back(view);
    transcript.push_back("ranking");
  }
  void ShowStatus(int context) override {
    ++statusShown;
    transcript.push_back("status " + std::to_string(context));
  }
  void PartyChanged() override { ++partyChanges; }
  void PlayScene(int scene) override {
    scenes.push_back(scene);
    if (onScene) onScene(scene);
  }
  void ShowPlace(Place place) override { places.push_back(place); }
  void Quit() override { quit = true; }

  // Messages shown, without the questions and notices.
  std::vector<std::string> Said() const {
    std::vector<std::string> out;
    for (const auto& line : transcript) {
      if (line.rfind("say: ", 0) == 0) out.push_back(line.substr(5));
    }
    return out;
  }
};

}  // namespace quorvath::testing

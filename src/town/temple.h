#pragma once

#include <string>
#include <vector>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// The temple's list (lstTemple): every roster character in town who is
// paralysed, stoned, dead or in ashes, in roster order. A line's data is the
// patient's roster Id.
struct TemplePatient {
  ListLine line;
  Long fee = 0;
};
std::vector<TemplePatient> TemplePatients(const Game& game);

// Level times the base of the first of 麻痺, 石化, 死, 灰燼 that is set; 0
// for a character needing no cure.
Long TempleFee(const Character& c);

std::string TempleLabel();
std::string TemplePayerPrompt();
inline constexpr const char* kTempleEmpty = "寺院の中にはだれもいません";

// Patient `patient` is treated, paid for by roster character `payer`. False
// when the payer cannot afford the fee (nothing changes then).
bool TreatPatient(Game& game, Ui& ui, int patient, int payer, Long fee);

}  // namespace quorvath

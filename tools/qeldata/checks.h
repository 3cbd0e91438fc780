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

}  // namespace quorvath::qeldata

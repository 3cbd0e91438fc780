#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quorvath::qeldata {

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;  // the sources say something wrong
inline constexpr int kExitFailure = 2;   // bad command line, or a file that cannot be read or written

// Runs one command line (without the program name): compile, decompile or
// check. Normal output goes to `out`, every message to `err` as one line
// starting "qeldata: ". Never throws.
int RunQeldata(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvath::qeldata

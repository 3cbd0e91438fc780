#include <iostream>
#include <string>
#include <vector>

#include "qeldata/commands.h"

// qeldata: compiles the content sources under data/ into the game's data
// files, turns data files back into sources, checks the sources, and draws
// a floor for the designers.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return quorvath::qeldata::RunQeldata(args, std::cout, std::cerr);
}

// wobblix_sounds_main.cpp -- `./dev sounds`: the listening sheet of every
// made-up clip and tune (a developer's tool; not installed)
#include <iostream>
#include <string>

#include "tools/sound_sheet.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: wobblix_sounds ASSETS_DIR OUT_DIR\n";
    return 2;
  }
  return wobblix::tools::soundSheet(argv[1], argv[2], std::cout);
}

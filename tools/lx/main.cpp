#include <iostream>
#include <string>
#include <vector>

#include "LxApp.h"
#include "LxFile.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // An interrupted run leaves no temporary output file behind.
  lx::InstallTempFileCleanup();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return lxtool::RunLx(args, std::cout, std::cerr);
}

// makedata OUTDIR: writes the default game data set into OUTDIR.
#include <cstdio>

#include "tools/makedata/data_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makedata OUTDIR\n");
    return 2;
  }
  return makedata::WriteDataSet(argv[1]) ? 0 : 1;
}

// makedata OUTDIR: writes the default game data set into OUTDIR.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/makedata/data_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: makedata OUTDIR\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (const makedata::DataFile& file : makedata::DataSet()) {
    const std::vector<uint8_t> bytes = file.Generate();
    const std::string path = folder + "/" + std::string(file.Name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "makedata: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

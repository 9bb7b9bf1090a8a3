#include "tools/makedata/data_set.h"

#include "tools/makedata/config_file.h"
#include "tools/makedata/pointer_arrow.h"

namespace makedata {

namespace {

std::vector<uint8_t> PointerFile() { return EncodePointer(PointerArrow()); }

}  // namespace

const std::vector<DataFile>& DataSet() {
  static const std::vector<DataFile> files = {
      {"kr2.cfg", EncodeConfiguration},
      {"mouse.crs", PointerFile},
  };
  return files;
}

}  // namespace makedata

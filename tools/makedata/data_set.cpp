#include "tools/makedata/data_set.h"

#include "tools/makedata/backgrounds.h"
#include "tools/makedata/config_file.h"
#include "tools/makedata/frame_picture.h"
#include "tools/makedata/menu_picture.h"
#include "tools/makedata/pcx_writer.h"
#include "tools/makedata/pointer_arrow.h"

namespace makedata {

namespace {

std::vector<uint8_t> PointerFile() { return EncodePointer(PointerArrow()); }

template <Picture (*Draw)()>
std::vector<uint8_t> PictureFile() {
  return EncodePcx(Draw(), HousePalette());
}

}  // namespace

const std::vector<DataFile>& DataSet() {
  static const std::vector<DataFile> files = {
      {"kr2.cfg", EncodeConfiguration},
      {"mouse.crs", PointerFile},
      {"valikko.dat", PictureFile<DrawMenuPicture>},
      {"tausta.dat", PictureFile<DrawFramePicture>},
      {"KIVI.PCX", PictureFile<DrawStonePicture>},
      {"VESI.PCX", PictureFile<DrawWaterPicture>},
      {"PUU.PCX", PictureFile<DrawWoodPicture>},
  };
  return files;
}

}  // namespace makedata

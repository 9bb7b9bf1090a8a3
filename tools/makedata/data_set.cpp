#include "tools/makedata/data_set.h"

#include "tools/makedata/backgrounds.h"
#include "tools/makedata/config_file.h"
#include "tools/makedata/frame_picture.h"
#include "tools/makedata/menu_picture.h"
#include "tools/makedata/pcx_writer.h"
#include "tools/makedata/pointer_arrow.h"
#include "tools/makedata/songs.h"

namespace makedata {

namespace {

DataFile PictureFile(std::string_view name, Picture (*draw)()) {
  return {name, [draw] { return EncodePcx(draw(), HousePalette()); }};
}

}  // namespace

std::vector<DataFile> DataSet() {
  std::vector<DataFile> files = {
      {"kr2.cfg", EncodeConfiguration},
      {"mouse.crs", [] { return EncodePointer(PointerArrow()); }},
      PictureFile("valikko.dat", DrawMenuPicture),
      PictureFile("tausta.dat", DrawFramePicture),
      PictureFile(PictureFileNames[0], DrawStonePicture),
      PictureFile(PictureFileNames[1], DrawWaterPicture),
      PictureFile(PictureFileNames[2], DrawWoodPicture),
  };
  for (const Composition& song : Compositions())
    files.push_back({song.FileName, [compose = song.Compose] { return EncodeMod(compose().Mod); }});
  return files;
}

}  // namespace makedata

#include "tools/makedata/data_set.h"

#include <cstdio>
#include <fstream>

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

bool WriteDataSet(const std::string& folder) {
  for (const DataFile& file : DataSet()) {
    const std::vector<uint8_t> bytes = file.Generate();
    const std::string path = folder + "/" + std::string(file.Name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "makedata: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace makedata

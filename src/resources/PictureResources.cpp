// Turns the text pixel maps of the title picture and the icon into surfaces.
#include "resources/PictureResources.h"

#include <array>

#include "resources/ResourceName.h"

// Finds a text picture by name and paints it into a surface, one character to a pixel, through a
// 256-entry colour table. An unknown name gives a default-constructed Surface.
const PixelMap* FindPixelMap(std::string_view name) {
  for (const PixelMap* map : {&TitlePicturePixels, &AppIconPixels}) {
    if (SameResourceName(map->name, name)) return map;
  }
  return nullptr;
}

Surface PictureSurface(const PixelMap& map) {
  std::array<Colour, 256> colourOf;
  // Characters without a palette entry, and pixels beyond a short row, come out LightGrey.
  colourOf.fill(LightGrey);
  for (const PaletteEntry& entry : map.palette) {
    // The cast keeps the index within 0 to 255 where char is signed.
    colourOf[static_cast<unsigned char>(entry.key)] = entry.colour;
  }
  Surface surface(map.width, map.height, LightGrey);
  for (int y = 0; y < map.height && y < static_cast<int>(map.rows.size()); ++y) {
    const std::string_view row = map.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < map.width && x < static_cast<int>(row.size()); ++x) {
      surface.Set(x, y, colourOf[static_cast<unsigned char>(row[static_cast<std::size_t>(x)])]);
    }
  }
  return surface;
}

Surface LoadPictureResource(std::string_view name) {
  const PixelMap* map = FindPixelMap(name);
  return map ? PictureSurface(*map) : Surface();
}

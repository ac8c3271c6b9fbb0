// PNG round trips of surfaces and the failures that must be reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Pixels.h"
#include "canvas/Png.h"

namespace {

// Writes surfaces to PNG files in the system's temporary folder and reads them back, expecting
// equal pixels, and checks that missing, malformed and unwritable files come back as failures.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("quintara_png_" + name)).string();
}

TEST(Png, RoundTripKeepsEveryPixel) {
  Surface s(37, 23);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      s.Set(x, y, Colour{std::uint8_t(x * 7), std::uint8_t(y * 11), std::uint8_t((x * y) % 256)});
  s.Set(0, 0, Grey);
  s.Set(1, 0, LightGrey);
  s.Set(36, 22, White);
  const std::string path = TempPath("roundtrip.png");
  ASSERT_TRUE(WritePng(s, path));
  const auto back = ReadPng(path);
  // Removed before the assertions, which would otherwise leave the file behind when they end the
  // test.
  std::remove(path.c_str());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Width(), 37);
  EXPECT_EQ(back->Height(), 23);
  EXPECT_TRUE(Changed(s, *back).empty());
}

TEST(Png, FailuresAreReported) {
  EXPECT_FALSE(ReadPng(TempPath("does_not_exist.png")).has_value());
  const std::string junk = TempPath("junk.png");
  std::ofstream(junk) << "not a picture";
  EXPECT_FALSE(ReadPng(junk).has_value());
  std::remove(junk.c_str());
  std::string why;
  // The folder is missing, so the system's own error text must reach the caller.
  EXPECT_FALSE(WritePng(Surface(2, 2), TempPath("no_such_folder/x.png"), &why));
  EXPECT_EQ(why, "No such file or directory");
  // A surface without pixels is refused; here the reason argument is left out.
  EXPECT_FALSE(WritePng(Surface(), TempPath("empty.png")));
}

}  // namespace

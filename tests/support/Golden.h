// Golden-image checks for pixel tests: a surface must equal tests/golden/NAME.png exactly.
//
// A missing golden fails. A mismatch writes NAME.actual.png into the build folder and reports
// the first differing pixel. QUINTARA_REGEN_GOLDEN=1 in the environment rewrites the goldens
// from what the tests draw (review the new images before committing them).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "canvas/Png.h"
#include "support/DescribeColour.h"

#ifndef QUINTARA_GOLDEN_DIR
#error "the test build defines QUINTARA_GOLDEN_DIR as the folder of the golden images"
#endif
#ifndef QUINTARA_BINARY_DIR
#define QUINTARA_BINARY_DIR "."
#endif

namespace golden {

inline std::string GoldenPath(const std::string& name) {
  return std::string(QUINTARA_GOLDEN_DIR) + "/" + name + ".png";
}

inline std::string ActualPath(const std::string& name) {
  return std::string(QUINTARA_BINARY_DIR) + "/" + name + ".actual.png";
}

inline bool Regenerating() {
  const char* flag = std::getenv("QUINTARA_REGEN_GOLDEN");
  return flag != nullptr && std::string(flag) == "1";
}

inline ::testing::AssertionResult MatchesGolden(const Surface& actual, const std::string& name) {
  const std::string path = GoldenPath(name);
  if (Regenerating()) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!WritePng(actual, path)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  const std::string actualPath = ActualPath(name);
  const auto expected = ReadPng(path);
  if (!expected) {
    WritePng(actual, actualPath);
    return ::testing::AssertionFailure()
           << "golden " << path << " is missing or unreadable; this run's image is " << actualPath
           << " (QUINTARA_REGEN_GOLDEN=1 writes the golden)";
  }
  if (expected->Width() != actual.Width() || expected->Height() != actual.Height()) {
    WritePng(actual, actualPath);
    return ::testing::AssertionFailure()
           << name << ": size " << actual.Width() << "x" << actual.Height() << ", golden is "
           << expected->Width() << "x" << expected->Height() << "; actual image: " << actualPath;
  }
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x)
      if (actual.At(x, y) != expected->At(x, y)) {
        WritePng(actual, actualPath);
        return ::testing::AssertionFailure()
               << name << ": first difference at (" << x << "," << y
               << "): " << pixels::Describe(actual.At(x, y)) << ", golden "
               << pixels::Describe(expected->At(x, y)) << "; actual image: " << actualPath;
      }
  std::remove(actualPath.c_str());  // a stale image from an earlier failure would mislead
  return ::testing::AssertionSuccess();
}

}  // namespace golden

#define EXPECT_GOLDEN(surface, name) EXPECT_TRUE(::golden::MatchesGolden((surface), (name)))

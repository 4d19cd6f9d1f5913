#pragma once
// Checked-in pictures: a test's result compared with a small golden TGA.
// ORLO_UPDATE_GOLDEN=1 rewrites the golden picture after a deliberate change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Paths.h"
#include "platform/video/Geometry.h"
#include "platform/video/Tga.h"

namespace testsupport {

// A checked-in file of the source tree. The root comes from the build, not
// from __FILE__, which a compiler cache may have made relative.
inline std::filesystem::path SourcePath(const std::filesystem::path& relative) {
  return std::filesystem::path(ORLO_SOURCE_ROOT) / relative;
}

// The part of a picture inside `r` (which must lie inside it).
inline platform::RgbImage CropRgb(const platform::RgbImage& shot, const platform::Rect& r) {
  platform::RgbImage out;
  out.width = r.Width();
  out.height = r.Height();
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* row = &shot.rgb[(static_cast<size_t>(y) * shot.width + r.left) * 3];
    out.rgb.insert(out.rgb.end(), row, row + static_cast<size_t>(r.Width()) * 3);
  }
  return out;
}

// Fails, naming how many pixels differ and where this run's picture was
// written, when `shot` is not the golden picture.
inline void ExpectGoldenPicture(std::filesystem::path golden, const platform::RgbImage& shot) {
  // Callers name the picture beside their source (__FILE__). A compiler cache
  // with a base folder makes that path relative to the build folder, where the
  // compiler ran: the parent of the programs' folder.
  if (golden.is_relative()) golden = (platform::ProgramDirectory().parent_path() / golden).lexically_normal();
  if (std::getenv("ORLO_UPDATE_GOLDEN")) {
    ASSERT_TRUE(platform::WriteTga(golden, shot));
  }
  platform::RgbImage expected;
  std::string error;
  ASSERT_TRUE(platform::ReadTga(golden, expected, error)) << error;
  ASSERT_EQ(expected.width, shot.width);
  ASSERT_EQ(expected.height, shot.height);
  int differing = 0;
  for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
    differing += shot.rgb[i] != expected.rgb[i] || shot.rgb[i + 1] != expected.rgb[i + 1] ||
                 shot.rgb[i + 2] != expected.rgb[i + 2];
  if (differing) {
    const auto actual =
        std::filesystem::temp_directory_path() / (golden.stem().string() + ".actual" + golden.extension().string());
    platform::WriteTga(actual, shot);
    ADD_FAILURE() << differing << " pixels differ from " << golden << "; this run's picture: " << actual;
  }
}

}  // namespace testsupport

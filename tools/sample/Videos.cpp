// Sample step: the videos of the install folder's "ZQS\" (logo, intro,
// season, victory and defeat), written through the movie writer, and the
// stills shown after the season videos, engine images in archive 0 under
// the skins' bitmap folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/File.h"
#include "tools/sample/ArtCanvas.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"
#include "tools/sample/VideoScenes.h"
#include "ui/GuiScript.h"

namespace sample {
namespace {

std::filesystem::path Under(const std::filesystem::path& root, std::string member) {
  for (char& c : member) c = c == '\\' ? '/' : c;
  return root / member;
}

bool WriteVideo(const SampleContext& ctx, const SampleVideo& row, const video::Fonts& fonts,
                video::BlockFlattener& flat) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!video::BuildVideo(row, fonts, flat, bytes, error)) {
    std::fprintf(stderr, "videos: %s: %s\n", row.file, error.c_str());
    return false;
  }
  const auto path = Under(ctx.root, row.file);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!platform::WriteWholeFile(path, bytes)) {
    std::fprintf(stderr, "videos: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool WriteStill(const SampleContext& ctx, const std::string& member, const std::string& name,
                const video::Fonts& fonts) {
  const video::Picture picture = video::Still(name, fonts);
  art::Canvas canvas(picture.Width(), picture.Height());
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const video::Colour c = picture.At(x, y);
      canvas.Put(x, y, {c.r, c.g, c.b});
    }
  return art::WriteMember(ctx.archive0.string(), member,
                          art::BuildPalettedFile({art::FramePicture{canvas, 0, 0}}, false));
}

bool WriteVideos(const SampleContext& ctx) {
  const video::Fonts fonts = video::VideoFonts();
  if (!fonts.title || !fonts.caption) {
    std::fprintf(stderr, "videos: the title fonts cannot be loaded\n");
    return false;
  }
  // The stills' folder comes from the GUI script, as the game takes it.
  ui::CGuiScript script("INTERF.CFG");
  if (script.Load(ctx.root) != 1 || !script.FindPath(0)) {
    std::fprintf(stderr, "videos: INTERF.CFG gives no bitmap folder (path 0)\n");
    return false;
  }
  int videos = 0, stills = 0;
  video::BlockFlattener flat;
  for (const SampleVideo& row : kSampleVideos) {
    if (!WriteVideo(ctx, row, fonts, flat)) return false;
    ++videos;
    if (row.still) {
      if (!WriteStill(ctx, *script.FindPath(0) + row.still, row.still, fonts)) return false;
      ++stills;
    }
  }
  std::printf("  %d videos, %d stills\n", videos, stills);
  return true;
}

const SampleStepRegistrar kVideos("videos", kOrderContent, WriteVideos);

}  // namespace
}  // namespace sample

// Sample step: the videos of the install folder's "ZQS\" (logo, intro,
// season, victory and defeat), written through the movie writer, and the
// stills shown after the season videos, engine images in archive 0 under
// the skins' bitmap folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/movie/MovieFileWriter.h"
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

bool WriteVideo(const SampleContext& ctx, const SampleVideo& row, const video::Fonts& fonts) {
  movie::CMovieFileWriter writer(kSampleVideoWidth, kSampleVideoHeight, 16, kSampleVideoFps);
  if (row.channels) {
    const PcmSound sound = video::VideoSound(row.file, row.channels, double(row.pictures) / kSampleVideoFps);
    std::string error;
    if (sound.channels != row.channels || !writer.SetSound(sound, error)) {
      std::fprintf(stderr, "videos: %s: soundtrack refused: %s\n", row.file, error.c_str());
      return false;
    }
  }
  for (int k = 0; k < row.pictures; ++k) writer.AddPicture(video::VideoPicture(row.file, k, fonts).Pixels());
  const auto path = Under(ctx.root, row.file);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!writer.Write(path.string())) {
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
  video::Fonts fonts;
  fonts.title = platform::Font::Create({"Times New Roman", -72, platform::kFontWeightBold, false});
  fonts.caption = platform::Font::Create({"Arial", -52, platform::kFontWeightBold, false});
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
  for (const SampleVideo& row : kSampleVideos) {
    if (!WriteVideo(ctx, row, fonts)) return false;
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

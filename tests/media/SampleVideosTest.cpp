// The sample set's videos and stills: every catalog row written, read to its
// end by the movie reader, described by orlo-movie, and the intro played
// whole by the stepped player.
#include <gtest/gtest.h>

#include "data/Vaultix.h"
#include "gfx/WskImage.h"
#include "tests/media/MoviePlayerFixture.h"
#include "tests/support/SampleSet.h"
#include "tests/support/Tool.h"
#include "tools/sample/SampleCatalog.h"

namespace {

// Holds the sample set's videos and stills against the rows of the catalog. Catalog names use
// backslashes, which VideoPath turns into slashes to find the file under the set's folder. Each
// video is read by the movie reader and again by the orlo-movie tool, while the stills are looked
// up and decoded from the first archive. The last test plays one row through the stepped player
// and counts what the host received.
std::filesystem::path VideoPath(const std::filesystem::path& set, std::string member) {
  for (char& c : member) c = c == '\\' ? '/' : c;
  return set / member;
}

TEST(SampleVideos, EveryVideoReadsToItsEnd) {
  const std::filesystem::path set = testsupport::SampleSet();
  ASSERT_FALSE(set.empty());
  uintmax_t total = 0;
  for (const sample::SampleVideo& row : sample::kSampleVideos) {
    SCOPED_TRACE(row.file);
    const auto path = VideoPath(set, row.file);
    total += std::filesystem::file_size(path);
    movie::CMovieReader r;
    ASSERT_EQ(r.Open(path, {}), 0);
    EXPECT_EQ(r.Header().width, sample::kSampleVideoWidth);
    EXPECT_EQ(r.Header().height, sample::kSampleVideoHeight);
    // The reader counts one frame more than the pictures it hands out: 90 pictures make 91 frames.
    EXPECT_EQ(r.FrameCount(), uint32_t(row.pictures + 1));
    // Channels() is asked only when the movie has sound; a silent movie counts as 0, as in its
    // row.
    EXPECT_EQ(r.SoundFlags() ? r.Channels() : 0, row.channels);
    const auto w = moviefixture::WalkMovie(r);
    // The end code tells a full walk from one that an error cut short.
    EXPECT_EQ(w.code, movie::kMovieEnd);
    EXPECT_EQ(w.pictures, row.pictures);

    const auto info = testsupport::RunTool("orlo-movie", {"info", path.string()});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("\"pictures\": " + std::to_string(row.pictures)), std::string::npos) << info.out;
    // With sound, the frame rate must be the last key before the closing brace; a silent row must
    // show a null sound instead.
    EXPECT_NE(info.out.find(row.channels ? "\"frame_rate\": 15}" : "\"sound\": null"), std::string::npos) << info.out;
  }
  // The limit is 8 times 1048576, or 8388608 bytes.
  EXPECT_LT(total, uintmax_t{8} << 20) << "a few megabytes in all";
}

TEST(SampleVideos, StillsAreFullScreenImagesInTheFirstArchive) {
  const std::filesystem::path set = testsupport::SampleSet();
  ASSERT_FALSE(set.empty());
  CVaultix archive(kVaultixVersion);
  ASSERT_EQ(archive.OpenArchive(set / "ORLO00.BIG"), kVaultixOk);
  int stills = 0;
  for (const sample::SampleVideo& row : sample::kSampleVideos) {
    if (!row.still) continue;
    ++stills;
    // Under the skins' folder: the one member whose name ends with the still's.
    std::string found;
    // The backslash makes the match cover a whole file name, so a longer name with the same ending
    // is not taken.
    const std::string still = std::string("\\") + row.still;
    // The size test comes first because the subtraction would wrap for a name shorter than the
    // still's. The walk goes on after a match, so the last one found is used.
    for (const VaultixEntry* e = archive.FirstMember(); e; e = e->next)
      if (e->name.size() > still.size() && e->name.compare(e->name.size() - still.size(), still.size(), still) == 0)
        found = e->name;
    ASSERT_FALSE(found.empty()) << row.still;
    int handle = -1;
    uint32_t size = 0;
    ASSERT_EQ(archive.OpenMember(found, &handle), kVaultixOk);
    ASSERT_EQ(archive.GetMemberSize(handle, &size), kVaultixOk);
    std::vector<uint8_t> bytes(size);
    ASSERT_EQ(archive.ReadMember(handle, bytes.data(), size), kVaultixOk);
    archive.CloseMember(handle);
    CWskImage image;
    ASSERT_TRUE(image.LoadFromMemory(std::move(bytes), found)) << image.LastError();
    WskFrameInfo frame;
    image.GetFrameInfo(&frame);
    EXPECT_EQ(frame.width, 640) << found;
    EXPECT_EQ(frame.height, 480) << found;
  }
  // Without this count the test would pass even if no row had a still.
  EXPECT_EQ(stills, 2);
}

class SampleVideoPlay : public moviefixture::MoviePlayerTestBase {};

TEST_F(SampleVideoPlay, IntroPlaysEveryPictureWithItsTheme) {
  const std::filesystem::path set = testsupport::SampleSet();
  ASSERT_FALSE(set.empty());
  const sample::SampleVideo& intro = sample::kSampleVideos[1];
  moviefixture::CaptureAudio audio;
  auto host = Host(&audio);
  ASSERT_EQ(player_.OpenFile(VideoPath(set, intro.file), &host), 0);
  RunToEnd();
  EXPECT_EQ(int(Pictures().size()), intro.pictures);
  EXPECT_EQ(Ends(), 1);
  // A picture lasts 1/15 second, which is 1470 frames or 5880 bytes of 16-bit stereo; 90 pictures
  // need at least 529200 bytes.
  EXPECT_EQ(audio.channels, 2);
  // Six seconds of stereo sound, then the silence that ends the last part.
  EXPECT_GE(audio.written.size(), size_t(intro.pictures) * 22050 / 15 * 4);
  player_.Close();  // before the output goes
}

}  // namespace

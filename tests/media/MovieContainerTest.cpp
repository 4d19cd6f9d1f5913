// The movie file: header checks, the stream's ring and the reader's walk
// over groups and chunks, on sound and damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "media/MovieReader.h"
#include "platform/File.h"
#include "tests/media/MovieFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using namespace movie;

// Checks the movie file from the bytes up: what the writer lays out, how the stream's ring of
// buffers is filled and freed, and how the reader steps through groups and chunks. The tests build
// a movie in memory, patch fields at known offsets with Put32, save it and open it again. A walk
// is an open, then a group size, then chunk heads and payloads until the group is used up. Damaged
// input has to end in an error code, with and without the reading thread.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}
// Overwrites four bytes in place, lowest first: 0x7FFFFFF0 is stored as F0 FF FF 7F. The vector
// must already reach at + 4, as nothing is added to it.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

class MovieContainerTest : public ::testing::Test {
 protected:
  // Without a name the same file is written over again, so a test that needs two files at once
  // must name the second. The write is checked with EXPECT because gtest's ASSERT cannot be used
  // in a function that returns a value.
  std::filesystem::path Save(const std::vector<uint8_t>& bytes, const char* name = "m.zqs") {
    const auto p = dir_ / name;
    EXPECT_TRUE(platform::WriteWholeFile(p, bytes));
    return p;
  }
  testsupport::TempDir dir_;
};

TEST_F(MovieContainerTest, WriterLaysOutHeaderGroupsAndChunks) {
  const auto bytes = moviefixture::Make(100, 48, 2);
  EXPECT_EQ(std::memcmp(bytes.data(), "ZMV6", 4), 0);
  EXPECT_EQ(bytes[6], 0x80 | 1 << 5);  // stereo, 22050 Hz
  EXPECT_EQ(U32(bytes, 12), bytes.size());
  // The field holds one more than the 100 pictures.
  EXPECT_EQ(U32(bytes, 16), 101u);
  EXPECT_NE(U32(bytes, 28), 0u);
  // First group: the whole KSA buffer lasting 32 pictures, then picture 0.
  EXPECT_EQ(U32(bytes, 68), 8u + 32 + 47040);
  // The header takes 64 bytes, the group size 4 and the chunk size 4, which puts the first tag at
  // 72. The 47040 sound bytes are 32 pictures at 15 per second: 22050 * 32 / 15 frames, one byte
  // for each stereo frame.
  EXPECT_EQ(std::memcmp(&bytes[72], "AA", 2), 0);

  CMovieReader r;
  ASSERT_EQ(r.Open(Save(bytes), {}), 0);
  EXPECT_EQ(r.Channels(), 2);
  EXPECT_EQ(r.SampleRate(), 22050u);
  const auto w = moviefixture::WalkMovie(r);
  EXPECT_EQ(w.code, kMovieEnd);
  EXPECT_EQ(w.pictures, 100);
  EXPECT_EQ(w.groups, 100);
  // One chunk covers the first 32 pictures and the other 68 pictures add one each, which makes 69.
  EXPECT_EQ(w.soundChunks, 100 - 31);                            // the soundtrack ends with the pictures
  // payloads[0] is the sound that leads the first group, so payloads[1] is picture 0.
  EXPECT_EQ(w.payloads[1].size(), 0u + U32(w.payloads[1], 20));  // a record ends where its head says
}

TEST_F(MovieContainerTest, ChunkPaddingCountsAgainstTheGroupOnly) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> payload(1001, 7);
  AppendChunk(out, "IV", payload.data(), payload.size());
  EXPECT_EQ(out.size(), 8u + 1004);
  // The chunk's size field is 8 + 1001, without the three padding bytes that were written after
  // the payload. A reader has to round up by itself to find the next chunk.
  EXPECT_EQ(U32(out, 0), 1009u);
}

TEST_F(MovieContainerTest, HeaderChecksTable) {
  struct Case {
    const char* what;
    void (*edit)(std::vector<uint8_t>&);
    int code;
  };
  // The edits touch the bit depth at byte 7, the width at 8 and the height at 10, both low byte
  // first: 800 is 0x20, 0x03. The last case spoils the stamp and the bit depth together and
  // expects the stamp's code, which fixes the order of those two checks.
  const Case cases[] = {
      {"good", [](std::vector<uint8_t>&) {}, 0},
      {"stamp 0", [](std::vector<uint8_t>& b) { Put32(b, 28, 0); }, kMovieNoStamp},
      {"width 800", [](std::vector<uint8_t>& b) { b[8] = 800 & 255, b[9] = 800 >> 8; }, kMovieBadSize},
      {"24 bits", [](std::vector<uint8_t>& b) { b[7] = 24; }, kMovieBadBits},
      {"height 0", [](std::vector<uint8_t>& b) { b[10] = b[11] = 0; }, kMovieBadSize},
      {"height 769", [](std::vector<uint8_t>& b) { b[10] = 769 & 255, b[11] = 769 >> 8; }, kMovieBadSize},
      {"height -2", [](std::vector<uint8_t>& b) { b[10] = 0xFE, b[11] = 0xFF; }, kMovieBadSize},
      {"old UBB2", [](std::vector<uint8_t>& b) { std::memcpy(b.data(), "UBB2", 4), b[7] = 8; }, kMovieNotZmv6},
      {"other magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, kMovieNotZmv6},
      {"stamp 0 beats magic check order", [](std::vector<uint8_t>& b) { Put32(b, 28, 0), b[7] = 24; }, kMovieNoStamp},
  };
  for (const Case& c : cases) {
    auto bytes = moviefixture::Make(2);
    c.edit(bytes);
    CMovieReader r;
    EXPECT_EQ(r.Open(Save(bytes), {}), c.code) << c.what;
  }
  uint8_t ubb[kMovieHeaderSize] = {'U', 'B', 'B', '2'};
  ubb[28] = 1;
  ubb[8] = 320 & 255, ubb[9] = 320 >> 8, ubb[7] = 8;
  EXPECT_EQ(Movie_CheckMagic(ubb), kFileKindUbb2);
  EXPECT_EQ(Movie_CheckHeader(ubb), 0);  // recognised, refused only by the open
  CMovieReader r;
  EXPECT_EQ(r.Open(dir_ / "missing.zqs", {}), kMovieCannotOpen);
  // Two bytes are too few for a header, and that gives the code of a wrong magic. The reader is
  // the one whose open has just failed, so a failed open must leave it usable.
  EXPECT_EQ(r.Open(Save({'Z', 'M'}, "short.zqs"), {}), kMovieNotZmv6);
}

TEST_F(MovieContainerTest, UnknownTagIsRefusedAndCleared) {
  auto bytes = moviefixture::Make(3);
  bytes[64 + 4 + 4] = 'Q';  // first chunk's tag
  CMovieReader r;
  ASSERT_EQ(r.Open(Save(bytes), {}), 0);
  // The group size comes before the first chunk head in the file, so it has to be read first.
  ASSERT_EQ(r.ReadGroupSize(), 0);
  EXPECT_EQ(r.ReadChunkHead(), kMovieBadTag);
  // After a refusal the bad tag must not stay readable, or a caller could act on it.
  EXPECT_EQ(r.ChunkTag(), 0);
}

// A group's size counts its own four bytes, so a group of size 4 is used up as soon as the size is
// read. The walk must then go on to the next group.
TEST_F(MovieContainerTest, GroupOfSizeFourHoldsNoChunk) {
  auto movie = moviefixture::Make(1);
  std::vector<uint8_t> bytes(movie.begin(), movie.begin() + 64);
  bytes.insert(bytes.end(), {4, 0, 0, 0});
  bytes.insert(bytes.end(), movie.begin() + 64, movie.end());
  // The end position in the header moves with the four inserted bytes; left alone it would fall
  // inside the last group.
  Put32(bytes, 12, uint32_t(bytes.size()));
  CMovieReader r;
  ASSERT_EQ(r.Open(Save(bytes), {}), 0);
  ASSERT_EQ(r.ReadGroupSize(), 0);
  EXPECT_TRUE(r.GroupUsedUp());
  const auto w = moviefixture::WalkMovie(r);
  EXPECT_EQ(w.code, kMovieEnd);
  EXPECT_EQ(w.pictures, 1);
}

TEST_F(MovieContainerTest, ReadAcrossBuffersFreesThemAndEndsWithMinusEleven) {
  std::vector<uint8_t> bytes(30000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
  CMovieStream s;
  ASSERT_EQ(s.Open(Save(bytes), 4, 8192, 0, false), 0);
  // 30000 bytes are three full buffers of 8192 and 5424 more. The fourth step therefore reports
  // the end, yet its buffer counts as filled.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.FillStep(), i < 3 ? CMovieStream::Fill::Filled : CMovieStream::Fill::Ended);
  EXPECT_EQ(s.FilledBuffers(), 4);
  std::vector<uint8_t> got(20000);
  ASSERT_EQ(s.Read(got.data(), 20000), 0);
  // 20000 bytes use up two buffers (16384) and 3616 bytes of the third, which stays in the ring.
  EXPECT_EQ(s.FilledBuffers(), 2);  // the first two freed
  EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin()));
  std::vector<uint8_t> rest(10000);
  EXPECT_EQ(s.Read(rest.data(), 10000), 0);
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), bytes.begin() + 20000));
  EXPECT_EQ(s.Read(rest.data(), 1), kMovieEnd);
  // Position 0 and the file's size are both refused; 12345, inside the file, is accepted even
  // after the end was reached. No FillStep follows that seek, so the stream must refill the ring
  // by itself.
  EXPECT_EQ(s.Seek(0), kMovieBadSeek);
  EXPECT_EQ(s.Seek(30000), kMovieBadSeek);
  ASSERT_EQ(s.Seek(12345), 0);
  ASSERT_EQ(s.Read(got.data(), 100), 0);
  EXPECT_TRUE(std::equal(got.begin(), got.begin() + 100, bytes.begin() + 12345));
  EXPECT_EQ(s.SetPriority(0), 0);
  EXPECT_EQ(s.SetPriority(2), kMovieBadPriority);  // raising is refused
  EXPECT_EQ(s.SetPriority(3), kMovieBadPriority);
  // The start position given to Open is refused at the file's size just as in Seek.
  EXPECT_EQ(s.Open(Save(bytes), 4, 8192, 30000, false), kMovieBadSeek);
}

TEST_F(MovieContainerTest, StreamOfTheCallerAndThreadedReaderReadTheSame) {
  const auto bytes = moviefixture::Make(40, 48, 1);
  const auto path = Save(bytes);
  CMovieReader stepped;
  ASSERT_EQ(stepped.Open(path, {}), 0);
  const auto want = moviefixture::WalkMovie(stepped);
  ASSERT_EQ(want.code, kMovieEnd);

  MovieSettings threaded;
  threaded.threaded = true;
  threaded.bufferCount = 3;  // the producer waits for the consumer
  // The first sound chunk alone holds over 23000 bytes, far more than the ring, so a single
  // payload is read across many refills.
  threaded.bufferKb = 1;
  CMovieReader t;
  ASSERT_EQ(t.Open(path, threaded), 0);
  const auto got = moviefixture::WalkMovie(t);
  EXPECT_EQ(got.code, kMovieEnd);
  EXPECT_EQ(got.payloads, want.payloads);

  std::vector<uint8_t> prefixed(100, 0xEE);
  prefixed.insert(prefixed.end(), bytes.begin(), bytes.end());
  std::FILE* f = std::fopen(Save(prefixed, "p.zqs").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The reader starts at the stream's current position, and the end given in the header counts
  // from there, not from the start of the file.
  std::fseek(f, 100, SEEK_SET);
  CMovieReader s;
  ASSERT_EQ(s.OpenStream(f, {}), 0);
  EXPECT_EQ(moviefixture::WalkMovie(s).payloads, want.payloads);
  // The FILE stays the caller's: the reader lets go of it first, then it is closed here.
  s.Close();
  std::fclose(f);
}

// Damaged files end with a code in bounded time, stepped and threaded.
TEST_F(MovieContainerTest, DamagedFilesEndWithACode) {
  const auto good = moviefixture::Make(12, 48, 2);
  std::vector<std::vector<uint8_t>> damaged;
  // Truncated inside each group, header's end kept (beyond the file).
  for (size_t at = 64; at < good.size();) {
    const uint32_t group = U32(good, at);
    // Keeps the groups before this one whole and cuts this one in half. Since a group's size
    // includes its size field, adding it to at leads to the next group.
    damaged.emplace_back(good.begin(), good.begin() + at + group / 2);
    at += group;
  }
  auto cut = good;
  Put32(cut, 64 + 4, 3);  // chunk size below its head
  damaged.push_back(cut);
  auto grown = good;
  Put32(grown, 64 + 4, 0x7FFFFFF0);  // beyond the group and the data
  damaged.push_back(grown);
  auto wrapped = good;
  Put32(wrapped, 64 + 4, 0xFFFFFFFC);  // wraps on padding
  damaged.push_back(wrapped);
  auto groupCut = good;
  Put32(groupCut, 64, 2);  // group smaller than its size field
  damaged.push_back(groupCut);
  auto endFar = good;
  Put32(endFar, 12, 0xFFFFFFFF);
  damaged.push_back(endFar);

  for (bool threaded : {false, true}) {
    for (size_t i = 0; i < damaged.size(); ++i) {
      MovieSettings s;
      s.threaded = threaded;
      s.bufferCount = 4;
      s.bufferKb = 2;
      CMovieReader r;
      // The damage must not show at the open, even where the header's end lies beyond the data; it
      // comes out during the walk.
      ASSERT_EQ(r.Open(Save(damaged[i]), s), 0) << i;
      // A walk that runs out of its 10000 steps returns kMovieStopped, which the check below
      // rejects, so an endless loop fails the test instead of hanging it.
      const auto w = moviefixture::WalkMovie(r, 10000);
      EXPECT_TRUE(w.code == kMovieEnd || w.code == kMovieBadTag) << "file " << i << " code " << w.code;
    }
  }
}

}  // namespace

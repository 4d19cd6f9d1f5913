// Damaged movies through the stepped player: each plays what it can and
// ends once, in bounded steps and memory, with no sound it cannot decode.
#include <thread>

#include "media/Adpcm.h"
#include "tests/media/MoviePlayerFixture.h"

namespace {

using namespace movie;
using moviefixture::MoviePlayerTestBase;

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

struct Chunk {
  std::string tag;
  std::vector<uint8_t> payload;
};
using Groups = std::vector<std::vector<Chunk>>;

// The groups and chunks of a well-formed movie.
Groups Split(const std::vector<uint8_t>& movie) {
  Groups groups;
  for (size_t at = 64; at < movie.size();) {
    const size_t end = at + U32(movie, at);
    groups.emplace_back();
    for (size_t c = at + 4; c < end;) {
      const uint32_t size = U32(movie, c);
      groups.back().push_back({std::string(movie.begin() + long(c) + 4, movie.begin() + long(c) + 6),
                               std::vector<uint8_t>(movie.begin() + long(c) + 8, movie.begin() + long(c) + size)});
      c += (size + 3) & ~3u;
    }
    at = end;
  }
  return groups;
}

// The header of `like` over these groups, its end position and frame count set.
std::vector<uint8_t> Join(const std::vector<uint8_t>& like, const Groups& groups, uint32_t frameCount) {
  std::vector<uint8_t> out(like.begin(), like.begin() + 64);
  for (const auto& g : groups) {
    const size_t at = out.size();
    out.resize(at + 4);
    for (const Chunk& c : g) AppendChunk(out, c.tag.c_str(), c.payload.data(), c.payload.size());
    Put32(out, at, uint32_t(out.size() - at));
  }
  Put32(out, 12, uint32_t(out.size()));
  Put32(out, 16, frameCount);
  return out;
}

class MoviePlayerFaultsTest : public MoviePlayerTestBase {
 protected:
  int Ended() {
    std::lock_guard<std::mutex> hold(lock_);
    return Ends();
  }
};

TEST_F(MoviePlayerFaultsTest, DamagedMoviesPlayWhatTheyCanAndEndOnce) {
  const auto silent = moviefixture::Make(6);
  const auto stereo = moviefixture::Make(6, 48, 2);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int pictures;
  };
  std::vector<Case> cases;
  auto frames = [&](uint32_t n) {
    auto b = silent;
    Put32(b, 16, n);
    return b;
  };
  cases.push_back({"frame count 0: no picture", frames(0), 0});
  cases.push_back({"frame count 1: no picture", frames(1), 0});
  cases.push_back({"frame count above the pictures held", frames(57), 6});
  auto far = silent;
  Put32(far, 12, 0xFFFFFF00u);
  cases.push_back({"end position beyond the file", far, 6});
  auto small = silent;
  size_t third = 64;
  for (int g = 0; g < 3; ++g) third += U32(small, third);
  Put32(small, third + 4, 3);
  cases.push_back({"chunk size below its head", small, 3});
  auto beyond = silent;
  Put32(beyond, third + 4, 0x7FFFFFF0u);
  cases.push_back({"chunk size beyond its group and the data", beyond, 3});
  {
    // A last group whose chunk head ends the data, claiming 2 GB.
    Groups g = Split(silent);
    g.push_back({{"IV", {}}});
    auto b = Join(silent, g, 9);
    Put32(b, b.size() - 8, 0x7FFFFFF0u);
    cases.push_back({"chunk head ending the data", b, 6});
  }
  auto mono = stereo;
  mono[6] &= 0x7F;  // the header says mono, the soundtrack is stereo
  cases.push_back({"first sound chunk of another format", mono, 0});
  {
    Groups g = Split(stereo);
    g[0][0].payload.resize(kKsaHeaderSize + 31);  // too short to time pictures
    cases.push_back({"first sound chunk under 32 code bytes", Join(stereo, g, 7), 0});
  }

  for (bool threaded : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << (threaded ? ", threaded" : ", stepped"));
      posts_.clear();
      // A silent movie turns the player's sound off: each case starts afresh.
      MovieSettings s;
      s.threaded = threaded;
      s.dropLate = 0;  // the threads' clock moves with the test
      player_.SetSettings(&s);
      moviefixture::CaptureAudio audio;
      auto host = Host(&audio);
      ASSERT_EQ(player_.OpenFile(Save(c.bytes), &host), 0);
      if (threaded) {
        for (int guard = 0; guard < 100000 && Ended() == 0; ++guard) {
          clock_.Advance(2);
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      } else {
        RunToEnd();
      }
      player_.Stop();  // joins the threads; the queues stay for a look
      EXPECT_EQ(int(Pictures().size()), c.pictures);
      EXPECT_EQ(Ends(), 1);
      // Nothing was sized from a size the data cannot hold.
      auto& queue = const_cast<CMovieQueue&>(player_.PictureQueue());
      ASSERT_TRUE(queue.Allocated());
      for (int i = 0; i < queue.Count(); ++i) EXPECT_LT(queue.Entry(i).data.size(), size_t{1} << 20);
      player_.Close();
      EXPECT_EQ(Ends(), 1);
      if (c.pictures == 0 && c.bytes[6]) EXPECT_TRUE(audio.written.empty());
    }
  }
}

}  // namespace

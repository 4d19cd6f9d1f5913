#pragma once
// The music over the null backend and a manual clock, with its play list and
// tracks in a temporary install folder; message boxes are collected.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DataFolders.h"
#include "media/Music.h"
#include "media/SoundDevice.h"
#include "media/SoundFiles.h"
#include "media/SoundSet.h"
#include "media/ZicTrack.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "tests/media/NullAudioContext.h"
#include "tests/support/TempDir.h"

class MusicFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ClearExitRequest();
    SetInstallFolder(dir_.path().string() + "/");
    Sound_SetFolder("SONS\\");
    Zic_SetTrackSource(FolderSamples(dir_.path()));
    ASSERT_TRUE(device_.Create(nullptr, 22050, 16, true));
    Zic_Init(nullptr, &device_);
  }
  void TearDown() override {
    Zic_Shutdown();
    Zic_SetTrackSource(nullptr);
    platform::ClearExitRequest();
  }

  static platform::ProcessContext Context(platform::Clock* clock, std::vector<std::string>* boxes) {
    platform::ProcessContext c = NullAudioContext(clock);
    c.messageBox = [boxes](const platform::MessageBoxRequest& box) {
      boxes->push_back(box.text);
      return platform::MbResult::Ok;
    };
    return c;
  }

  void WritePlayList(const std::string& text, const std::string& music = "MUSIC") {
    std::filesystem::create_directories(dir_.path() / "System");
    ASSERT_TRUE(platform::WriteWholeFile(dir_.path() / "System" / (music + ".cfg"),
                                         std::vector<uint8_t>(text.begin(), text.end())));
  }

  // Track n: a tone of its own pitch whose level rises with the position,
  // so every stretch tells which track and where.
  static PcmSound TrackSound(int n, uint32_t ms, uint16_t channels, uint32_t rate = 22050) {
    PcmSound s;
    s.channels = channels;
    s.rate = rate;
    const size_t frames = size_t(ms) * rate / 1000;
    for (size_t i = 0; i < frames; ++i) {
      const double level = 2000.0 + 3000.0 * double(i) / double(frames) + 1000.0 * n;
      for (uint16_t c = 0; c < channels; ++c)
        s.samples.push_back(int16_t(level * std::sin(double(i) * (0.02 + 0.01 * n) + c)));
    }
    return s;
  }

  // Writes track n of MUSIC and gives its decoded samples.
  std::vector<int16_t> WriteTrack(int n, uint32_t ms, uint16_t channels, uint32_t rate = 22050) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(BuildKsa(TrackSound(n, ms, channels, rate), bytes), 0);
    const std::filesystem::path path = dir_.path() / "_NSONS" / ("MUSIC0" + std::to_string(n) + ".ksa");
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(platform::WriteWholeFile(path, bytes));
    PcmSound decoded;
    EXPECT_EQ(ParseKsa(bytes, decoded), 0);
    return decoded.samples;
  }

  platform::ManualClock clock_{0};
  std::vector<std::string> boxes_;
  platform::ContextScope context_{Context(&clock_, &boxes_)};
  testsupport::TempDir dir_;
  CSoundDevice device_;
};

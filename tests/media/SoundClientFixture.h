#pragma once
// A sound manager over the null backend and a manual clock, reading samples
// of chosen lengths from a temporary folder; for the clients that name samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "media/SoundFiles.h"
#include "media/SoundManager.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "tests/media/NullAudioContext.h"
#include "tests/support/TempDir.h"

class SoundClientFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kRate = 8000;  // a low rate keeps long samples small

  void SetUp() override {
    manager_ = std::make_unique<CSoundManager>();
    manager_->SetSampleSource(FolderSamples(dir_.path()));
    ASSERT_TRUE(manager_->Open(nullptr));
    manager_->SetListener(0, 0);
    manager_->SetRadius(1000);
  }

  // A sample of `ms` milliseconds under its archive member name; a ".WAV"
  // name is written as a WAV file, anything else as KSA.
  void WriteSample(const std::string& name, uint32_t ms) {
    PcmSound s;
    s.rate = kRate;
    s.samples.assign(size_t(ms) * kRate / 1000, int16_t(1000));
    std::string rel = name;
    for (char& c : rel) c = c == '\\' ? '/' : c;
    const std::filesystem::path path = dir_.path() / rel;
    std::filesystem::create_directories(path.parent_path());
    std::vector<uint8_t> bytes;
    if (rel.size() > 4 && rel.substr(rel.size() - 4) == ".WAV")
      bytes = BuildWave(s);
    else
      ASSERT_EQ(BuildKsa(s, bytes), 0);
    ASSERT_TRUE(platform::WriteWholeFile(path, bytes));
  }

  CSoundDevice* device() { return manager_->GetDevice(); }
  // The name of the one playing channel ("" when none or several play).
  std::string PlayingName() {
    std::string found;
    int playing = 0;
    for (int ch = 0; ch < CSoundDevice::kChannels; ++ch)
      if (device()->IsPlaying(ch)) {
        found = manager_->GetName(ch);
        ++playing;
      }
    return playing == 1 ? found : std::string();
  }

  platform::ManualClock clock_{10000};
  platform::ContextScope context_{NullAudioContext(&clock_)};
  testsupport::TempDir dir_;
  std::unique_ptr<CSoundManager> manager_;
};

// The sample install registers the network settings the game reads, with
// the values it would assume without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "net/PlayLink.h"
#include "platform/Settings.h"
#include "tests/support/SampleSet.h"
#include "tests/support/TempDir.h"

namespace {

TEST(NetSampleSettings, TheSampleRegistersTheDiscoveryAddressAndBothPorts) {
  const std::filesystem::path sample = testsupport::SampleSet();
  ASSERT_FALSE(sample.empty());
  // The builder's settings lie beside the set; read from a copy.
  testsupport::ScopedConfigDir config;
  std::filesystem::path settings = sample;
  settings += "-config";
  std::filesystem::copy(settings, config.path(), std::filesystem::copy_options::recursive);
  const PlayLinkSettings defaults;
  EXPECT_EQ(platform::Registry::GetString(platform::kGameKey, "NetDiscoveryAddress"), defaults.discoveryAddress);
  EXPECT_EQ(platform::Registry::GetString(platform::kGameKey, "NetDiscoveryPort"),
            std::to_string(defaults.discoveryPort));
  EXPECT_EQ(platform::Registry::GetString(platform::kGameKey, "NetGamePort"), std::to_string(defaults.gamePort));
}

}  // namespace

#pragma once
// The sample data set, built once per test run by the ctest fixture
// "sample_set" and shared by the tests that read it: they never write to it.
// Run through ctest (`ctest -R SampleSkins` builds the set first); the
// folder is named by $ORLO_SAMPLE_DIR.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace testsupport {

// The set's folder; a test failure and an empty path when it was not built.
inline std::filesystem::path SampleSet() {
  const char* dir = std::getenv("ORLO_SAMPLE_DIR");
  if (!dir || !*dir) {
    ADD_FAILURE() << "ORLO_SAMPLE_DIR is not set: run this test through ctest, which builds the sample set";
    return {};
  }
  if (!std::filesystem::exists(std::filesystem::path(dir) / "ORLO00.BIG")) {
    ADD_FAILURE() << "the sample set in " << dir << " was not built";
    return {};
  }
  return dir;
}

}  // namespace testsupport

#pragma once
// Helpers of the game tests: the sample map started through the front end.
#include <gtest/gtest.h>

#include <string>

#include "tests/shell/ShellHarness.h"

namespace shelltest {

// Start-up, then pump passes until the front end's map runs; the boxes
// shown on the way name what went wrong.
inline ::testing::AssertionResult StartOnMap(ShellHarness& h, int maxPasses = 20) {
  const bool started = h.Start() && h.PumpUntil([&] { return h.World() != nullptr; }, maxPasses);
  if (started) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << "no map runs (exit " << h.ExitCode() << ")";
  for (const ShownBox& box : h.Boxes()) failure << "; box " << box.caption << ": " << box.text;
  return failure;
}

}  // namespace shelltest

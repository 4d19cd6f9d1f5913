#pragma once
// The sample data builder is a list of steps; each module's file adds its own
// step with a static SampleStepRegistrar, so no shared list needs editing.
// Steps run in order of `order`, then name.

#include <filesystem>
#include <functional>
#include <string>

namespace sample {

struct SampleContext {
  std::filesystem::path root;      // the install folder being written
  std::filesystem::path archive0;  // staging folder packed into ORLO00.BIG (member names relative, '\' separated)
  std::filesystem::path archive1;  // staging folder packed into ORLO01.BIG (sprites of zoom level 0)
};

// Returns false after printing what went wrong.
using SampleStepFn = std::function<bool(const SampleContext&)>;

// Orders of the well-known steps.
inline constexpr int kOrderFolders = 0;    // folders and registration
inline constexpr int kOrderTexts = 100;    // System\ text files
inline constexpr int kOrderContent = 200;  // art, sounds, music, videos, maps (staged or written)
inline constexpr int kOrderPack = 900;     // packing the staged archives

struct SampleStepRegistrar {
  SampleStepRegistrar(std::string name, int order, SampleStepFn fn);
};

}  // namespace sample

#pragma once
// Slow fixture bytes (packed art under the sanitizers) made once per test
// program build and shared by its processes: ctest runs every test in a
// process of its own.

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The bytes stored under `name` for this build of the running program, made
// by `make` and kept when missing. Without ORLO_BIN_DIR nothing is kept on
// disk. A rebuilt program never reads another build's bytes.
std::vector<uint8_t> CachedBytes(const std::string& name, const std::function<std::vector<uint8_t>()>& make);

}  // namespace testsupport

#pragma once
// Fixtures of the skinned toolkit's tests: engine images made by our writer
// and served from memory as archive members, the external strings, and a
// headless screen.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ExternalStrings.h"
#include "gfx/WskImage.h"
#include "tests/platform/HeadlessScreen.h"

namespace skintest {

struct Colour {
  uint8_t r = 0, g = 0, b = 0;
};

// A w x h picture: `fill` inside a one-pixel `border`; with `hole`, the
// centre square of that size is clear (not drawn).
std::vector<uint8_t> BoxImage(int w, int h, Colour fill, Colour border, int hole = 0);

// Engine images served as archive 0 members while it lives; names compare
// without regard to case. Also sets the bitmap prefix to "Skins\".
class MemoryArchive {
 public:
  MemoryArchive();
  ~MemoryArchive();
  // `baseName` without prefix or extension.
  void Add(const std::string& baseName, std::vector<uint8_t> bytes);
  int Reads() const { return reads_; }
  const std::string& LastName() const { return lastName_; }

 private:
  static bool Read(int archive, std::string_view name, std::vector<uint8_t>& out);
  std::map<std::string, std::vector<uint8_t>> members_;
  WskMemberReader previous_;
  int reads_ = 0;
  std::string lastName_;
};

// Installs external strings for a test and removes them afterwards.
class ScopedStrings {
 public:
  explicit ScopedStrings(const std::vector<std::pair<int, std::string>>& texts);
  ~ScopedStrings();
};

}  // namespace skintest

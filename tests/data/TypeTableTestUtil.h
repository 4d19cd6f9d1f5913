/*
 * Builds a type table from configuration text held in a test and keeps what the test needs to
 * check it. LoadCfg writes the text into a fresh temporary folder, constructs the table on that
 * file and, unless told not to, parses it. The warning capture is in place before the table
 * exists, so warnings logged during construction are kept too.
 */
#pragma once
// Loads Creature.cfg text written by a test into a type table, collecting the
// warnings the reader logs.

#include <memory>
#include <string>
#include <vector>

#include "data/TypeTable.h"
#include "platform/File.h"
#include "platform/Log.h"
#include "tests/support/TempDir.h"

namespace typetest {

class CapturedLog {
 public:
  CapturedLog() {
    // The sink holds this object's address, so the object must not move while installed; LoadCfg
    // hands Loaded out by pointer, which keeps it in place.
    previous_ = platform::SetLogSink([this](platform::LogLevel level, std::string_view text) {
      if (level == platform::LogLevel::Warning) warnings.emplace_back(text);
    });
  }
  ~CapturedLog() { platform::SetLogSink(previous_); }
  bool Has(std::string_view part) const {
    for (const auto& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> warnings;

 private:
  platform::LogSink previous_;
};

struct Loaded {
  testsupport::TempDir dir;
  std::unique_ptr<CTypeTable> table;
  CapturedLog log;
  std::string path;
  CTypeTable* operator->() { return table.get(); }
  const CTypeTable& operator*() const { return *table; }
};

inline std::unique_ptr<Loaded> LoadCfg(const std::string& text, bool parse = true) {
  auto l = std::make_unique<Loaded>();
  const auto path = l->dir / "Creature.cfg";
  l->path = path.string();
  platform::WriteWholeFile(path, text);
  l->table = std::make_unique<CTypeTable>(path);
  if (parse) l->table->Parse();
  return l;
}

// A file with one creature entry first, then `body`.
inline std::string Cfg(const std::string& body) {
  return "CREATION_DES_CREATURES\nTYPE: CREATURE_001 NOM: First RACINE: FI\n" + body + "\n";
}

}  // namespace typetest

#pragma once
// The type database reads the ambient sound block of its file; the sound
// module owns the ambience set and installs a sink here to receive it.

#include <string_view>

namespace typedb {

class IAmbientSoundSink {
 public:
  virtual ~IAmbientSoundSink() = default;
  // The sound folder prefix for the ambience, voices and music.
  virtual void SetFolder(std::string_view folder) = 0;
  // Rows the set has (volume factors are written only for these).
  virtual int RowCount() const = 0;
  // Appends a sample name to a row (the set ignores a full or missing row).
  virtual void AddName(int row, std::string_view name) = 0;
  virtual void SetRowGain(int row, float gain) = 0;
};

// Installed by the sound module at start-up; null runs without ambience.
void SetAmbientSoundSink(IAmbientSoundSink* sink);
IAmbientSoundSink* GetAmbientSoundSink();

// Position of an order-sound name among NULL_ORDRE, MOVE_TO, ARRET,
// CONSTRUIR, TUER, WORK, REPARER, COMMERCE, DECHARGER, GARDER (any case);
// 0 when absent.
int OrderSoundIndex(std::string_view name);
const char* OrderSoundName(int index);  // null outside 0-9

}  // namespace typedb

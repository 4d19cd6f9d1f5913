#pragma once
// Rows of alternative sample names; a request picks one name of a row at
// random and plays it through the sound manager. Also the process-wide sound
// folder prefix that the type database reads ("REP:") and hands on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CSoundManager;
class CAmbientSound;
class CVoicePlayer;

// Picks for decoration only (which ambience sample, which voice): a local
// xorshift, never the world's synchronised generator, so sound never steers
// the simulation. The shell seeds it per map; tests seed it to repeat a run.
class CSoundRandom {
 public:
  void Seed(uint32_t seed) { state_ = seed ? seed : 0x9E3779B9u; }
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ & 0x7FFFFFFFu;
  }
  // 0..span-1; a span of 0 or less has no random part and gives 0.
  int Below(int span) { return span > 0 ? int(Next() % uint32_t(span)) : 0; }

 private:
  uint32_t state_ = 0x9E3779B9u;
};

class CSoundSet {
 public:
  static constexpr int kMaxRows = 10;
  static constexpr int kNamesPerRow = 8;
  static constexpr int kPriority = 5;

  // The manager is observed (may be null: every request then gives -1).
  CSoundSet(CSoundManager* manager, int rows);
  CSoundSet(const CSoundSet&) = delete;
  CSoundSet& operator=(const CSoundSet&) = delete;

  int RowCount() const { return int(rows_.size()); }
  // Ignored for a row out of range, a full row or an empty name.
  void AddName(int row, std::string_view name);
  // Null when out of range or empty.
  const char* GetName(int row, int column) const;
  int NameCount(int row) const { return row >= 0 && row < RowCount() ? int(rows_[size_t(row)].size()) : 0; }
  void SetFolder(std::string_view prefix) { folder_ = prefix; }
  const std::string& GetFolder() const { return folder_; }
  int GetPriority() const { return priority_; }

  // Each gives the channel used, or -1.
  int PlayRandomAt(int volume, int x, int y, int row);
  int PlayAt(int volume, int x, int y, int row, int column);
  int PlayRandom(int volume, int row);
  int Play(int volume, int row, int column);

  // "_N" + folder + name, with "." + extension added when the name has none.
  std::string BuildName(std::string_view name, std::string_view extension) const;

  void Seed(uint32_t seed) { random_.Seed(seed); }
  CSoundManager* GetManager() const { return manager_; }

 protected:
  CSoundManager* manager_;
  std::vector<std::vector<std::string>> rows_;
  std::string folder_;
  int priority_ = kPriority;
  CSoundRandom random_;
};

// The shell registers its one ambience set and voice player (either may be
// null; null, null unregisters) so that the folder the type database reads
// reaches them. Sound_SetFolder copies the prefix into each registered object
// and into the music folder string (Sound_GetFolder), which always exists.
void Sound_Register(CAmbientSound* ambience, CVoicePlayer* voices);
void Sound_SetFolder(std::string_view prefix);
const std::string& Sound_GetFolder();

// Position of an order name among the order-sound lists (0 when absent);
// the same answer the type database files voice lists by.
int Sound_OrderIndex(std::string_view name);

/*
 * Keeps sample names in rows and turns a play request into a file name for the sound manager. A
 * random request draws a column below the row's count and goes on to the fixed-column call, which
 * looks up the name and adds folder and extension. The second half holds one process-wide record
 * of the registered objects and the music folder.
 */
#include "media/SoundSet.h"

#include <algorithm>

#include "data/TypeTableSound.h"
#include "media/AmbientSound.h"
#include "media/SoundManager.h"
#include "media/VoicePlayer.h"

// Clamped before the cast, so a negative count gives no rows instead of a huge size; 12 gives 10.
CSoundSet::CSoundSet(CSoundManager* manager, int rows)
    : manager_(manager), rows_(size_t(std::clamp(rows, 0, kMaxRows))) {}

void CSoundSet::AddName(int row, std::string_view name) {
  if (row < 0 || row >= RowCount() || name.empty()) return;
  auto& names = rows_[size_t(row)];
  if (names.size() < size_t(kNamesPerRow)) names.emplace_back(name);
}

const char* CSoundSet::GetName(int row, int column) const {
  // NameCount is 0 for a bad row, so this one test covers row and column. The pointer leads into
  // the row's own string: adding a name to that row may move it.
  if (column < 0 || column >= NameCount(row)) return nullptr;
  return rows_[size_t(row)][size_t(column)].c_str();
}

std::string CSoundSet::BuildName(std::string_view name, std::string_view extension) const {
  std::string out = "_N" + folder_;
  out += name;
  if (name.find('.') == std::string_view::npos) {
    out += '.';
    out += extension;
  }
  return out;
}

int CSoundSet::PlayRandomAt(int volume, int x, int y, int row) {
  const int count = NameCount(row);
  if (count == 0) return -1;
  return PlayAt(volume, x, y, row, random_.Below(count));
}

int CSoundSet::PlayAt(int volume, int x, int y, int row, int column) {
  const char* name = GetName(row, column);
  if (!name || !manager_) return -1;
  return manager_->PlayAt(BuildName(name, "KSA"), priority_, volume, x, y, false);
}

int CSoundSet::PlayRandom(int volume, int row) {
  const int count = NameCount(row);
  if (count == 0) return -1;
  return Play(volume, row, random_.Below(count));
}

int CSoundSet::Play(int volume, int row, int column) {
  const char* name = GetName(row, column);
  if (!name || !manager_) return -1;
  return manager_->Play(BuildName(name, "KSA"), priority_, volume, 0, false);
}

namespace {

struct Registered {
  CAmbientSound* ambience = nullptr;
  CVoicePlayer* voices = nullptr;
  std::string musicFolder;
};

Registered& Sound() {
  static Registered r;
  return r;
}

}  // namespace

// Hands on no earlier prefix: objects registered after Sound_SetFolder keep their own folder until
// it is called again.
void Sound_Register(CAmbientSound* ambience, CVoicePlayer* voices) {
  Sound().ambience = ambience;
  Sound().voices = voices;
}

void Sound_SetFolder(std::string_view prefix) {
  Registered& r = Sound();
  if (r.ambience) r.ambience->SetFolder(prefix);
  if (r.voices) r.voices->SetFolder(prefix);
  r.musicFolder = prefix;
}

const std::string& Sound_GetFolder() { return Sound().musicFolder; }

int Sound_OrderIndex(std::string_view name) { return typedb::OrderSoundIndex(name); }

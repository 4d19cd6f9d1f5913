// The scenario's saved-game record and its part of the state walk.
#include "world/ScenarioSave.h"

#include "world/GameMap.h"

namespace mapfile {
namespace {
constexpr size_t kMaxName = 255, kMaxMessage = 1024;

bool ReadText(platform::ByteReader& r, size_t limit, std::string* out) {
  const size_t length = r.U16();
  if (!r.Ok() || length > limit || length > r.Remaining()) return false;
  const auto bytes = r.Bytes(length);
  out->assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return out->find('\0') == std::string::npos;
}

void WriteText(platform::ByteWriter& w, const std::string& text, size_t limit) {
  const size_t length = std::min(text.size(), limit);
  w.U16(uint32_t(length));
  w.Bytes(text.data(), length);
}
}  // namespace

bool ReadScenarioSection(platform::ByteReader& r, MapSaveExtension& e) {
  MapSaveExtension::ScenarioRecord s;
  if (!ReadText(r, kMaxName, &s.nextMap) || !ReadText(r, kMaxMessage, &s.message)) return false;
  s.remaining = r.I32();
  if (!r.Ok() || r.Remaining() != 0 || s.remaining < 0 || s.remaining > 3600) return false;
  e.scenario = std::move(s);
  return true;
}

void WriteScenarioSection(platform::ByteWriter& w, const MapSaveExtension& e) {
  if (!e.scenario) return;
  WriteText(w, e.scenario->nextMap, kMaxName);
  WriteText(w, e.scenario->message, kMaxMessage);
  w.I32(e.scenario->remaining);
}

void FillScenarioSection(const CGameMap& world, MapSaveExtension* e) {
  if (world.NextMapName().empty() && !world.IsScenarioMessageShown()) return;
  MapSaveExtension::ScenarioRecord s;
  s.nextMap = world.NextMapName();
  if (world.IsScenarioMessageShown()) {
    s.message = world.ScenarioMessageText();
    s.remaining = world.ScenarioMessageRemaining();
  }
  e->scenario = std::move(s);
}

void ApplyScenarioSection(CGameMap& world, const MapSaveExtension& e) {
  if (!e.scenario) return;
  // Taken like a trigger's: only a bare file name becomes the next map.
  world.SetScenarioText(0, e.scenario->nextMap);
  if (!e.scenario->message.empty() && e.scenario->remaining > 0)
    world.RestoreScenarioMessage(e.scenario->message, e.scenario->remaining);
}

}  // namespace mapfile

void CGameMap::WalkScenario(IStateVisitor& v) const {
  // The triggers as they run; the timed message is presentation and stays
  // out. Worlds without a scenario walk as before.
  if (!scenario_.IsBound() && nextMap_.empty()) return;
  v.BeginGroup("scenario");
  v.Bytes("block", scenario_.Block());
  v.Text("nextMap", nextMap_);
  v.EndGroup();
}

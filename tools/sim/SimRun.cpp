// The headless runner's frame loop.
#include "tools/sim/SimRun.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>

#include "data/DataFolders.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "tools/sim/FakeSession.h"
#include "tools/sim/OrderScript.h"
#include "tools/sim/SimContext.h"
#include "tools/sim/SimInstall.h"
#include "tools/sim/SimNet.h"
#include "tools/sim/SimPackets.h"
#include "tools/sim/SimShot.h"
#include "world/GameMap.h"
#include "world/MapFile.h"
#include "world/ObjectList.h"
#include "world/OrderNode.h"
#include "world/TypeBands.h"

namespace sim {

namespace {

constexpr int kPlayerRouting = 0x8000;
constexpr int kMove = 1;
constexpr int64_t kLastFrame = std::numeric_limits<int32_t>::max() - CGameMap::kFirstFrame;

std::string HashLine(const char* lead, int64_t frame, uint32_t hash) {
  char text[64];
  std::snprintf(text, sizeof text, "%sframe %lld hash %08x\n", lead, static_cast<long long>(frame), hash);
  return text;
}

// Gives one order of the file as a player's right click; a warning when the
// world cannot take it.
void GiveScriptOrder(CGameMap& world, const ScriptOrder& o, const std::string& file, bool packets, FrameGate* gate,
                     std::ostream& err) {
  const std::string where = "orlo-sim: " + file + ":" + std::to_string(o.line) + ": frame " + std::to_string(o.frame);
  CGameObject* object = world.GetObjectById(o.object);
  if (!object) {
    err << where << ": no object " << o.object << ", order skipped\n";
    return;
  }
  // A player gives orders to its own clan only.
  if (gate && !gate->Plays(object->clan)) {
    err << where << ": clan " << int(object->clan) << " is not played here, order " << o.code << " refused\n";
    return;
  }
  const bool group = IsGroupCode(o.code);
  CGameObject* target = o.target < 0 ? nullptr : world.GetObjectById(o.target);
  if (o.target >= 0 && !target) {
    err << where << ": no " << (group ? "source " : "target ") << o.target << ", order skipped\n";
    return;
  }
  int given = 0;
  if (group) {
    CGameObject* destination = o.x < 0 ? nullptr : world.GetObjectById(o.x);
    if (o.x >= 0 && !destination) {
      err << where << ": no destination " << o.x << ", order skipped\n";
      return;
    }
    const int item = o.y < 0 ? 0xFFFF : o.y;
    if (packets)
      given = ExecuteAsPacket(world, o.code, object, target, destination, -1, -1, item, where, err);
    else
      given = world.GiveGroupOrder(o.code, object, target, destination, item, 0, 0, kPlayerRouting);
  } else if (o.code == kMove && IsBoatType(object->type)) {
    // A boat sent to a point goes through the click's own path: the click
    // finds the shore point it lands at and the water it rows to.
    CObjectList one;
    one.PushFront(object);
    one.count = 1;
    given = world.OrderSelection(o.code, &one, target, nullptr, o.x, o.y, 0);
  } else if (packets) {
    given = ExecuteAsPacket(world, o.code, object, target, nullptr, o.x, o.y, 0xFFFF, where, err);
  } else {
    given = world.GiveOrder(o.code, object, target, o.x, o.y, 0, kPlayerRouting);
  }
  if (!given) err << where << ": object " << o.object << " refused order " << o.code << "\n";
}

// What the game does to a loaded world when its map starts and its
// interface is made: every clan's sight, then the local player's view of
// its start area. The local player's fog decides which objects it marks as
// seen, so every run makes this start, drawn or not.
void StartMap(CGameMap& world) {
  // As the game starts a map: season lengths the map left unset, and the
  // crossing table of the install.
  world.SetSeasonDefaults(14400, 14400);
  if (const auto genetic = platform::ResolvePath(GetInstallFolder(), "System\\OrloGenetic.gen");
      genetic && platform::FileExists(*genetic))
    world.LoadGeneticTable(genetic->string().c_str());
  world.UpdateAllClansSight();
  if (const int clan = world.LocalPlayerClan(); clan >= 0) world.RevealForClan(clan);
}

bool WriteDump(const CGameMap& world, const std::filesystem::path& path, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) world.DumpState(out);
  if (out.flush()) return true;
  *error = path.string() + ": cannot write the state dump";
  return false;
}

bool Fail(std::ostream& err, const std::string& line) {
  err << "orlo-sim: " << line << "\n";
  return false;
}

}  // namespace

int Run(const Options& options, std::ostream& out, std::ostream& err) {
  // Callers in-process fill the options by hand: the command line's limits.
  if (options.frames < 0 || options.hashEvery < 1) {
    err << "orlo-sim: the frame count must not be negative and the hash interval must be positive\n";
    return kExitUsage;
  }
  SimContext context(err);
  std::vector<ScriptOrder> orders;
  std::string error;
  if (!options.orders.empty() && !ReadOrderScript(options.orders, &orders, &error)) {
    Fail(err, error);
    return kExitFailed;
  }
  SimInstall install;
  if (!install.Load(options.install, &error)) {
    Fail(err, error);
    return kExitFailed;
  }
  // The whole file is checked before a world is made of it.
  const std::string mapName = options.map.string();
  MapFileData data;
  if (ReadMapFile(options.map, &data, &error) != kMapFileOk) {
    Fail(err, error);
    return kExitFailed;
  }
  const bool savedGame = data.extension.has_value();
  data = MapFileData();

  FakeSession session;
  IWorldSession* worldSession = options.gate ? options.gate->Session() : options.fakeNetwork ? &session : nullptr;
  auto world = std::make_unique<CGameMap>(mapName.c_str(), 0, nullptr, worldSession);
  if (!world->CanStart()) {
    Fail(err, world->LoadError().empty() ? world->TileTypesError() : world->LoadError());
    return kExitFailed;
  }
  world->SetSpellTable(install.Spells());
  context.LoadDone();
  StartMap(*world);
  if (!options.shots.empty() || options.preparePictures) PrepareWorldPictures(*world);

  if (!savedGame) {
    world->Random().Seed(options.seed);
  } else if (options.seedGiven) {
    err << "orlo-sim: " << mapName << " is a saved game: it keeps its own generator, --seed is not used\n";
  }
  session.SeedHost(world->Random().State());
  // A network game starts when every player is ready, from the host's seed.
  if (options.gate)
    if (const int code = options.gate->Begin(*world)) return code;

  const int64_t first = int64_t(world->FrameCounter()) - CGameMap::kFirstFrame;
  if (options.frames > kLastFrame - first) {
    Fail(err, mapName + ": starts at frame " + std::to_string(first) + ", " + std::to_string(options.frames) +
                  " more frames run past the last one");
    return kExitFailed;
  }
  const int64_t last = first + options.frames;
  for (const auto* list : {&options.saves, &options.shots, &options.dumps})
    for (const FrameFile& f : *list)
      if (f.frame < first || f.frame > last)
        err << "orlo-sim: " << f.path.string() << ": frame " << f.frame << " is not run (frames " << first << " to "
            << last << "), nothing written\n";

  size_t nextOrder = 0;
  // A loaded game skips the orders of frames it has passed.
  while (nextOrder < orders.size() && orders[nextOrder].frame < first) ++nextOrder;
  const std::string ordersName = options.orders.string();
  for (int64_t frame = first;; ++frame) {
    if (frame % options.hashEvery == 0) {
      uint32_t hash = 0;
      if (!options.gate || !options.gate->StateHash(&hash)) hash = world->ComputeStateHash();
      out << HashLine("", frame, hash);
    }
    for (const FrameFile& f : options.saves) {
      if (f.frame != frame) continue;
      // The world logs why it could not save: that goes into the one line.
      context.Hold();
      const int code = world->SaveMap(f.path.string().c_str());
      const std::vector<std::string> said = context.Release();
      if (code != kMapFileOk) {
        Fail(err, f.path.string() + ": cannot write the saved game (error " + std::to_string(code) + ")" +
                      (said.empty() ? std::string() : ": " + said.back()));
        return kExitFailed;
      }
      context.Show(said);
    }
    for (const FrameFile& f : options.shots)
      if (f.frame == frame && !WriteShot(*world, f.path, &error)) {
        Fail(err, error);
        return kExitFailed;
      }
    for (const FrameFile& f : options.dumps)
      if (f.frame == frame && !WriteDump(*world, f.path, &error)) {
        Fail(err, error);
        return kExitFailed;
      }
    if (options.onFrame) options.onFrame(*world, frame);
    if (frame == last) break;
    if (options.gate)
      if (const int code = options.gate->Before(*world, frame)) return code;
    // The host's frame boundary; the world takes the batch at its frame's start.
    if (options.fakeNetwork) session.CollectFrame();
    for (; nextOrder < orders.size() && orders[nextOrder].frame == frame; ++nextOrder)
      GiveScriptOrder(*world, orders[nextOrder], ordersName, options.netPackets, options.gate, err);
    world->RunFrame();
    context.Clock().Advance(1);
    if (options.gate) options.gate->After(*world, frame);
    // A fatal error in the world (a box shown and the end asked for) ends the run.
    if (context.ExitRequested()) {
      Fail(err, mapName + ": the world asked to end during frame " + std::to_string(frame));
      return kExitFailed;
    }
  }
  out << HashLine("final ", last, world->ComputeStateHash());
  return kExitOk;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArguments p = ParseArguments(args);
  switch (p.kind) {
    case ParsedArguments::Kind::Help:
      out << HelpText();
      return kExitOk;
    case ParsedArguments::Kind::Usage:
      err << "orlo-sim: " << p.error << "\n" << UsageText();
      return kExitUsage;
    case ParsedArguments::Kind::Run:
      break;
  }
  if (p.options.net.role != NetOptions::Role::None) return RunNetwork(p.options, out, err);
  return Run(p.options, out, err);
}

}  // namespace sim

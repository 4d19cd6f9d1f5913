/*
 * Loads an install into process-wide state, makes a world from a map file and copies one drawn
 * frame into an RGB picture. A CRenderInstall that has loaded must stay alive while worlds are
 * made and drawn, because its destructor puts the earlier type table and install folder back.
 * RenderMapPicture settles zoom, fog and view in that order, then hands the drawing to
 * RenderWorldPicture, which also serves a world that is already running.
 */
#include "tools/map/MapRender.h"

#include <algorithm>
#include <system_error>

#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "gfx/PixelFormat.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "world/ClanColours.h"
#include "world/GameMap.h"
#include "world/MapFile.h"
#include "world/ViewPicture.h"

namespace maprender {

namespace {
std::string Quoted(const std::filesystem::path& p) { return p.string(); }
}  // namespace

CRenderInstall::CRenderInstall() = default;

// A failed Load leaves loaded_ false and has changed no global, so there is nothing to undo. The
// member types_ is freed after this body, so the earlier table is the current one again before
// ours goes away.
CRenderInstall::~CRenderInstall() {
  if (!loaded_) return;
  ArchiveSet_Destroy();
  SetInstallFolder(previousFolder_);
  Footprint_Free();
  Pose_FreeFrameTable();
  TypeTable_SetInstance(previousTypes_);
}

bool CRenderInstall::Load(const std::filesystem::path& folder, std::string* error) {
  std::filesystem::path root = folder;
  if (root.empty()) {
    const std::optional<std::string> registered = platform::Registry::GetString(platform::kAppPathKey, "Path");
    if (!registered || registered->empty()) {
      *error = "no install folder given and none registered (run orlo-sample first)";
      return false;
    }
    root = *registered;
  }
  // The error_code overloads report a failed lookup as false instead of throwing, so an unreadable
  // path ends in the one-line error.
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    *error = Quoted(root) + ": not an install folder";
    return false;
  }
  const std::filesystem::path creatures = root / "System" / "Creature.cfg";
  const std::filesystem::path tiles = root / "System" / "IndexTable.bin";
  for (const auto& needed : {creatures, tiles})
    if (!std::filesystem::is_regular_file(needed, ec)) {
      *error = Quoted(root) + ": missing " + Quoted(needed.filename());
      return false;
    }
  // Every check that can fail is above this point; from here on globals change. The footprint and
  // pose tables are built from types_, so it is parsed first.
  types_ = std::make_unique<CTypeTable>(creatures);
  types_->Parse();
  previousTypes_ = TypeTable_Instance();
  TypeTable_SetInstance(types_.get());
  Footprint_Init(types_.get());
  Pose_BuildFrameTable(types_.get());
  previousFolder_ = GetInstallFolder();
  SetInstallFolder(root.string() + "/");
  ArchiveSet_Create();
  loaded_ = true;
  folder_ = root;
  // Without the palette file the clan colours stay the built-in ones.
  std::string ignored;
  LoadClanColours(root.string() + "/", &ignored);
  return true;
}

// A clan of 0 is a real clan; a negative one draws without fog and leaves the world's local clan
// as it was.
void RenderWorldPicture(CGameMap& world, int clan, int width, int height, platform::RgbImage* picture) {
  if (world.Display().width != width || world.Display().height != height) world.CreateSurfaces(width, height);
  world.SetClipRect(0, 0, width, height);
  // The fog grid is the local player's: another clan's fog is its own.
  if (clan >= 0) world.SetLocalPlayerClan(clan);
  world.DrawViewFrame(clan >= 0);
  *picture = View_DisplayPicture(world);
}

int RenderMapPicture(const std::filesystem::path& map, const RenderOptions& options, platform::RgbImage* picture,
                     std::string* error) {
  // The whole file is checked before a world is made from it.
  MapFileData data;
  if (ReadMapFile(map, &data, error) != kMapFileOk) return 1;
  PixelFormat_SetDepth(options.format == 555 ? 15 : 16);
  SpriteLib_Start();
  // The world reports its own load failures; here they become one line.
  const platform::LogSink previousSink = platform::SetLogSink([](platform::LogLevel, std::string_view) {});
  CGameMap world(map.string().c_str(), 0, nullptr, nullptr);
  // The sink is restored before the error checks, so the early returns below leave logging as they
  // found it.
  platform::SetLogSink(previousSink);
  if (!world.TileTypesError().empty()) {
    *error = world.TileTypesError();
    return 1;
  }
  if (!world.LoadError().empty()) {
    *error = world.LoadError();
    return 1;
  }
  // An explicit zoom is clamped too: asking for 2 where the world's maximum is 1 draws at 1.
  const int zoom =
      std::clamp(options.zoom >= 0 ? options.zoom : data.header.zoom, world.GetZoomMin(), world.GetZoomMax());
  world.zoomLevel = zoom;
  world.ReloadOverlays(zoom);
  world.LoadBorderSprites(zoom);
  world.LoadFogSprite();
  world.CreateSurfaces(options.width, options.height);
  world.SetClipRect(0, 0, options.width, options.height);
  const int clan = options.clan >= 0 ? options.clan : world.LocalPlayerClan();
  // A clan the map does not have is no error: the whole map is revealed instead.
  if (clan >= 0 && world.GetClan(clan)) {
    world.SetLocalPlayerClan(clan);
    world.RevealForClan(clan);
  } else {
    world.RevealWholeMap();
  }
  // The view: the given point, else the stored view origin, else the
  // middle of the map.
  const auto& view = data.header.view;
  if (options.centred) {
    world.CentreViewOn(options.centreX, options.centreY);
  } else if (view[2] != 0 || view[3] != 0) {
    world.SetScrollPos(view[2], view[3]);
  } else {
    world.CentreViewOn(world.GetMapWidth() / 2, world.GetMapHeight() / 2);
  }
  // A revealed map passes -1, which turns the fog off whatever clan was asked for.
  RenderWorldPicture(world, world.IsWholeMapRevealed() ? -1 : clan, options.width, options.height, picture);
  return 0;
}

}  // namespace maprender

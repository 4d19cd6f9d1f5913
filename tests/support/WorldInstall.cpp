/*
 * Builds a temporary install and makes it the process's own for the object's lifetime. The
 * constructor writes the type file and parses it, and only then draws the pictures, because AddArt
 * asks the parsed table for sprite names. Two archives and the tile tables follow, and last the
 * install folder is switched and the archive set created. The table and folder in force before are
 * remembered, and the destructor puts them back, so installs that overlap must end in the reverse
 * order of their making.
 */
#include "tests/support/WorldInstall.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "data/ArchiveSet.h"
#include "data/CreatureCfgWriter.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "data/VaultixWriter.h"
#include "gfx/WskFormat.h"
#include "gfx/WskWriter.h"
#include "tests/support/BuildCache.h"
#include "tests/support/TerrainArt.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypeTable.h"

using namespace typedb;

namespace testsupport {

namespace {
// `kind` goes above the two low bits of kindFlags, which stay 0. Size and speed are cut to a byte,
// so 255 is the largest speed that can be given.
CreatureTypeDef Creature(const char* name, const char* root, int size, int speed, int kind = kComplexe) {
  CreatureTypeDef c;
  c.name = name;
  c.root = root;
  c.actions.assign(kActionSlots, ActionAnimSlot{});
  c.actions[1] = {"CREA\\", "ST"};  // stand
  c.actions[2] = {"CREA\\", "MV"};  // walk
  c.size = static_cast<uint8_t>(size);
  c.speed = static_cast<uint8_t>(speed);
  c.kindFlags = static_cast<uint8_t>(kind << 2);
  c.sounds = {1, 2, 0, 0, 0, 0, 0, 0};
  return c;
}

// The single step is the one AddArt draws as pose 153. Stock entries are item codes shifted by
// kItemIdBase, not bare codes.
ObjectTypeDef Building() {
  ObjectTypeDef o;
  o.name = "BATIS\\ATELIER.WSK";
  o.root = "AT";
  o.size = 2;
  CycleStep step;
  step.frame = 1;
  o.steps = {step};
  o.stepCount = 1;
  o.stock.emplace();
  o.stock->stock = {int16_t(kItemIdBase + 61), int16_t(kItemIdBase + 78)};
  return o;
}

// Also one step, drawn as pose 153. The delay stays -1 unless the caller wants a timed tree.
ObjectTypeDef Tree(const char* name = "ARBRES\\CHENE.WSK", const char* root = "CH", int delay = -1) {
  ObjectTypeDef o;
  o.name = name;
  o.root = root;
  o.size = 1;
  CycleStep step;
  step.frame = 1;
  step.delay = delay;
  o.steps = {step};
  o.stepCount = 1;
  return o;
}
// A small picture: a filled square in palette colour `colour`, with an
// optional footprint block.
std::vector<uint8_t> Picture(int colour, const std::optional<WskFootprint>& footprint = std::nullopt, int w = 8,
                             int h = 8) {
  WskFileData f;
  f.palette.assign(768, 0);
  // Distinct bright colours, so each kind of object shows in a picture.
  for (int i = 0; i < 256; ++i) {
    // The remainder is 0 to 199, so each byte lies in 55 to 254: it fits and is never dark. Entry
    // 40 gets 2120 % 200 + 55 = 175, then 135 and 95.
    f.palette[size_t(3 * i)] = uint8_t(i * 53 % 200 + 55);
    f.palette[size_t(3 * i + 1)] = uint8_t(i * 97 % 200 + 55);
    f.palette[size_t(3 * i + 2)] = uint8_t(i * 31 % 200 + 55);
  }
  std::vector<uint8_t> pixels(size_t(w * h), uint8_t(colour)), opacity(size_t(w * h), 31);
  // The offset puts the anchor at the middle of the bottom edge, so the picture stands on its
  // point: 96 x 64 gives (-48, -64).
  f.frames.push_back(Wsk_MakeFrame8(w, h, pixels, opacity, -w / 2, -h, false));
  f.footprint = footprint;
  return Wsk_Write(f);
}

// The building-site marker: three frames of a small diamond, frame 1 (a
// blocked map unit) red and frame 3 (a free one) green.
std::vector<uint8_t> SiteMarkerPicture() {
  const int w = 16, h = 8;
  const uint8_t colours[3] = {33, 188, 72};  // red, orange, green
  WskFileData marker;
  marker.palette.assign(768, 0);
  // The same formula as in Picture, so a colour index means the same in both.
  for (int i = 0; i < 256; ++i) {
    marker.palette[size_t(3 * i)] = uint8_t(i * 53 % 200 + 55);
    marker.palette[size_t(3 * i + 1)] = uint8_t(i * 97 % 200 + 55);
    marker.palette[size_t(3 * i + 2)] = uint8_t(i * 31 % 200 + 55);
  }
  for (uint8_t colour : colours) {
    std::vector<uint8_t> pixels(size_t(w * h), colour), opacity(size_t(w * h), 0);
    // Distances are taken from pixel centres in half pixels, which keeps the diamond symmetric.
    // Row 0 gives 2 * 7 = 14 and leaves 2 for x, so only columns 7 and 8 are opaque; row 3 gives 2
    // and leaves 14, so columns 1 to 14 are.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (2 * std::abs(2 * y + 1 - h) + std::abs(2 * x + 1 - w) <= w) opacity[size_t(y * w + x)] = 31;
    // Centred on the anchor, unlike Picture, which stands on it.
    marker.frames.push_back(Wsk_MakeFrame8(w, h, pixels, opacity, -w / 2, -h / 2, false));
  }
  return Wsk_Write(marker);
}

// `types` must be parsed already. Names start with the zoom digit, then N or a season letter. The
// object pictures keep their pixel size at each zoom; only the terrain art is scaled.
void AddArt(CVaultixWriter& archive, int zoom, const CTypeTable& types) {
  const std::string z = std::to_string(zoom);
  for (const char* name : {"Sel11.wsk", "Sel22.wsk", "Drapeau1.wsk", "Drapcap1.wsk"})
    archive.AddBytes(z + "N" + name, Picture(10 + zoom));
  archive.AddBytes(z + "NMEdBat.wsk", SiteMarkerPicture());
  // Creatures: stand and walk in eight directions.
  for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
    for (int pose = 1; pose <= 16; ++pose) {
      // The type table completes this prefix; a pose it has no name for gets no picture.
      std::string name = z + "N";
      if (!types.BuildSpriteName(type, pose, name, 0)) continue;
      std::vector<uint8_t> bytes = Picture(20 + type);
      if (type == WorldInstall::kSmallCreature) {
        // Its first sound record: the sample played on the frame.
        bytes[wsk::kHdrSound] = uint8_t(WorldInstall::kFrameSound);
        // Patched into the finished file, one byte at a time, so the sound and frame numbers must
        // stay below 256.
        bytes[wsk::kHdrSound + 1] = 0;
        bytes[wsk::kHdrSound + 2] = uint8_t(WorldInstall::kFrameSoundFrame);
      }
      archive.AddBytes(name, bytes);
    }
  // The building with its footprint block, the tree; both seasons.
  WskFootprint fp;
  fp.width = fp.height = WorldInstall::kBuildingFootprintSize;
  // Every cell of the square is 1, so the footprint has no gap or door.
  fp.cells.assign(size_t(fp.width * fp.height), 1);
  for (const char* season : {"E", "H"}) {
    for (int type : {WorldInstall::kBuilding, WorldInstall::kTree, WorldInstall::kTimedTree}) {
      std::string name = z + season;
      int sprite = 0;
      types.BuildStepSpriteName(type, 153, name, sprite, 0);
      archive.AddBytes(name, type == WorldInstall::kBuilding ? Picture(40, fp, 96, 64) : Picture(44));
    }
  }
  // Emblem markers of both kinds, plain and for a clan's special member.
  for (int i = 0; i < 4; ++i)
    archive.AddBytes(z + "N" + WorldInstall::kEmblems[i], Picture(60 + i, std::nullopt, 6, 3));
  AddTerrainArt(archive, zoom);
  std::string goods = z + "N";
  if (types.BuildSpriteName(WorldInstall::kGoods, 0, goods, 0)) archive.AddBytes(goods, Picture(50));
}
// The file is opened at its end so that tellg gives the size. A failed open gives -1, which is
// clamped to 0 and yields an empty vector.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes(size_t(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  return bytes;
}

void WriteAll(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

WorldInstall::WorldInstall() {
  std::filesystem::create_directories(dir_.path() / "System");
  CCreatureCfgWriter w;
  w.Line("CREATION_DES_CREATURES");
  CreatureTypeDef peasant = Creature("Peasant", "PA", 1, 1);
  peasant.emblem = 1;
  w.Creature("CREATURE_001", peasant);
  // Entries 001 to 011 are the types 1 to 11 that AddArt loops over; a creature added here needs
  // its number there too.
  w.Creature("CREATURE_002", Creature("Scout", "EC", 1, 2));
  w.Creature("CREATURE_003", Creature("Runner", "CO", 1, 3));
  w.Creature("CREATURE_004", Creature("Bear", "OU", 2, 3));
  w.Creature("CREATURE_005", Creature("Cow", "VA", 1, 0, kDomestique));
  w.Creature("CREATURE_006", Creature("Giant", "GE", 2, 0));
  w.Creature("CREATURE_007", Creature("Ogre", "OG", 2, 1));
  w.Creature("CREATURE_008", Creature("Troll", "TR", 2, 2));
  w.Creature("CREATURE_009", Creature("Elder", "AN", 1, 0));
  w.Creature("CREATURE_010", Creature("Sprite", "LU", 1, 12));
  w.Creature("CREATURE_011", Creature("Ghost", "FA", 1, 255));
  w.Object("VATELIER", Building());
  w.Object("CHENE", Tree());
  w.Object("PALMIER", Tree("ARBRES\\PALMIER.WSK", "PL", WorldInstall::kTimedTreeDelay));
  GoodsTypeDef g;
  g.name = "Wood";
  g.root = "MARCH\\BOIS.WSK";  // goods name their engine image in full
  w.Goods("MARCHANDISE_00", g);
  w.Emblems(kEmblems);
  const auto path = dir_.path() / "System" / "Creature.cfg";
  w.Save(path);
  types_ = std::make_unique<CTypeTable>(path);
  types_->Parse();
  // Read before the next line replaces it, or the destructor would have nothing to restore.
  previous_ = TypeTable_Instance();
  TypeTable_SetInstance(types_.get());
  Footprint_Init(types_.get());
  Pose_BuildFrameTable(types_.get());

  // The archives are the same for every install of a program: packing the
  // art is slow under the sanitizers, so it is made once and copied after.
  const auto archive = [&](const char* file, std::initializer_list<int> zooms) {
    // The "world-" prefix keeps these apart from TerrainInstall's cached archives, which have the
    // same file names. The key says nothing of the types, so AddArt must give the same bytes for
    // every install. On a miss the file is written, read back and written again; on a hit it is
    // only copied.
    WriteAll(dir_.path() / file, CachedBytes(std::string("world-") + file, [&] {
               CVaultixWriter writer;
               for (int zoom : zooms) AddArt(writer, zoom, *types_);
               writer.Write(dir_.path() / file);
               return ReadAll(dir_.path() / file);
             }));
  };
  archive("ORLO00.BIG", {1, 2});
  archive("ORLO01.BIG", {0});
  TileTypeTable_Write((dir_.path() / "System" / "IndexTable.bin").string(), TileFrame_StandardTable(0),
                      TileFrame_StandardTable(1));
  previousFolder_ = GetInstallFolder();
  SetInstallFolder(dir_.path().string() + "/");
  ArchiveSet_Create();
}

WorldInstall::~WorldInstall() {
  // The archive set goes while its files still exist: the temporary folder and the type table are
  // members, destroyed after this body has run. By then the process no longer points at either.
  ArchiveSet_Destroy();
  SetInstallFolder(previousFolder_);
  Footprint_Free();
  Pose_FreeFrameTable();
  TypeTable_SetInstance(previous_);
}

}  // namespace testsupport

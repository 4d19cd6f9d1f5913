// Writes starting corpora for the reader fuzzers, each file made by our own
// writers: reader_fuzz_seeds <folder> makes <folder>/<target>/ for every target.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ai/AiStream.h"
#include "ai/PlayerCtrl.h"
#include "ai/ScenarioPool.h"
#include "data/AnimalCfg.h"
#include "data/CreatureCfgWriter.h"
#include "data/GeneticTable.h"
#include "data/GeneticTableWriter.h"
#include "data/GuiScriptWriter.h"
#include "data/KeyValueWriter.h"
#include "data/MsgTableWriter.h"
#include "data/VaultixWriter.h"
#include "gfx/Image.h"
#include "gfx/WskFormat.h"
#include "gfx/WskWriter.h"
#include "media/SoundFiles.h"
#include "platform/File.h"
#include "tests/world/MapFileSample.h"
#include "tools/movie/MovieFileWriter.h"
#include "world/MapFile.h"

namespace fs = std::filesystem;
using namespace typedb;

namespace {

// Set by main before the first generator runs; Save and Archives build their paths from it.
fs::path g_root;
// Goes from true to false and never back. A failure doesn't stop the run: the other seeds are
// still written and main reports it at the end through the exit code.
bool g_ok = true;

// Writes one seed to <root>/<target>/<name>. A selector of 0 or more goes in front as a single
// byte, for targets whose first input byte picks a mode; the default -1 adds nothing. A second
// seed with the same target and name replaces the first.
void Save(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes, int selector = -1) {
  const fs::path dir = g_root / target;
  fs::create_directories(dir);
  std::vector<uint8_t> input;
  if (selector >= 0) input.push_back(static_cast<uint8_t>(selector));
  input.insert(input.end(), bytes.begin(), bytes.end());
  // Tests the writer's bytes and not the input, which the selector byte would keep from being
  // empty. Generators can therefore pass on a failed writer's empty result without a check of
  // their own.
  if (bytes.empty()) g_ok = false;
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), long(input.size()));
}

// Copies char by char without any conversion, so an accented letter written as \xE9 stays one
// byte.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Makes noise that is the same on every run, so the seeds can be reproduced: sample 0 is 0 and
// sample 1 is 2654435761 >> 17 = 20251. Frames are multiplied by channels, so 200 stereo frames
// give 400 samples.
std::vector<uint8_t> Tone(uint16_t channels, size_t frames) {
  PcmSound s;
  s.channels = channels;
  for (size_t i = 0; i < frames * channels; ++i) s.samples.push_back(int16_t((i * 2654435761u) >> 17));
  return BuildWave(s);
}

// Builds one engine image, with frames 5, 6, 7... pixels wide and 4 high. On failure it prints the
// writer's error and returns no bytes, which Save then counts as a failure.
std::vector<uint8_t> Engine(bool filePalette, uint8_t storageType, int frames, bool deep, bool lz, bool footprint) {
  WskFileData f;
  f.filePalette = filePalette;
  f.storageType = storageType;
  std::vector<uint8_t> palette(768);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 7);
  if (filePalette) f.palette = palette;
  f.clanFirst = 16, f.clanCount = 8, f.samples = {3, 0, 9, 0}, f.triggerFrames = {0, 0, 1, 0};
  for (int n = 0; n < frames; ++n) {
    const int w = 5 + n, h = 4;
    std::vector<uint8_t> op(size_t(w) * h);
    // Every third pixel is 0 and the others 31. The first frame has 20 pixels, 7 of them 0, and as
    // its width of 5 isn't a multiple of 3 the pattern shifts from row to row.
    for (size_t i = 0; i < op.size(); ++i) op[i] = uint8_t(i % 3 == 0 ? 0 : 31);
    WskFrameData fr;
    if (deep) {
      std::vector<uint16_t> px(size_t(w) * h);
      for (size_t i = 0; i < px.size(); ++i) px[i] = uint16_t(i * 1237);
      fr = Wsk_MakeFrame16(w, h, px, op, n, -n, lz);
    } else {
      std::vector<uint8_t> px(size_t(w) * h);
      for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 5 + n);
      fr = Wsk_MakeFrame8(w, h, px, op, n, -n, lz);
    }
    // 8-bit pixels are palette indices, so a frame needs its own palette when the file has none. A
    // 16-bit frame gets none.
    if (!filePalette && !deep) fr.palette = palette;
    // Clears the planes after the frame is made, so its other fields stay as Wsk_MakeFrame8 or
    // Wsk_MakeFrame16 set them.
    if (wsk::IsLibraryForm(storageType)) fr.planes[0] = fr.planes[1] = fr.planes[2] = {};
    // Has to come last, as it throws away all that was built for a later frame and keeps just the
    // hot point: frame 2 is left with (2, -2) and nothing else.
    if (n > 0 && wsk::SharesFirstFrameData(storageType)) {
      fr = WskFrameData{};
      fr.hotX = n, fr.hotY = -n;
    }
    f.frames.push_back(fr);
  }
  // Six cells for a footprint of 3 by 2; the cell list has to be as long as the product of the two
  // sizes.
  if (footprint) f.footprint = WskFootprint{3, 2, 1, 1, {1, 0, 1, 1, 1, 0}};
  std::string error;
  std::vector<uint8_t> bytes = Wsk_Write(f, &error);
  if (bytes.empty()) std::fprintf(stderr, "reader_fuzz_seeds: engine image: %s\n", error.c_str());
  return bytes;
}

// The archive writer works on a path, so each archive is written to a temporary file and read
// back. That file lies in the root, outside the target folders, and one removal at the end is
// enough because each archive reuses the name.
void Archives() {
  const fs::path tmp = g_root / "archive.tmp";
  auto make = [&](const std::string& name, const std::vector<std::pair<std::string, size_t>>& members) {
    CVaultixWriter w;
    for (size_t i = 0; i < members.size(); ++i) {
      std::vector<uint8_t> bytes(members[i].second);
      // The bytes wrap at 256 and start at a different value for each member: the third starts at
      // 62 and passes from 255 to 0 after 194 bytes.
      for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = uint8_t(i * 31 + k);
      g_ok &= w.AddBytes(members[i].first, std::move(bytes));
    }
    std::vector<uint8_t> file;
    // Reads back just what was written: if Write fails, the file stays empty and Save marks the
    // failure too. The archive without members must still come out as some bytes.
    g_ok &= w.Write(tmp) && platform::ReadWholeFile(tmp, file);
    Save("vaultix", name, file);
  };
  make("empty", {});
  make("one", {{"a.txt", 5}});
  // The sizes include an empty member and one long enough for several uneven reads.
  // FuzzVaultix.cpp asks for 1, 4, 13, 40 and 121 bytes, 179 in all, so its sixth request, for
  // 364, reaches past the end of 300.
  make("several", {{"System\\INTERF.CFG", 40}, {"Sprites\\X.WSK", 0}, {"snd\\boom.ksa", 300}, {"Z", 1}});
  fs::remove(tmp);
}

void Images() {
  Save("wsk", "file-palette", Engine(true, 0, 3, false, false, false));
  Save("wsk", "frame-palettes-lz", Engine(false, 0, 2, false, true, true));
  Save("wsk", "deep", Engine(true, 0, 2, true, true, false));
  Save("wsk", "shared", Engine(true, 1, 3, false, false, true));
  Save("wsk", "library", Engine(true, 3, 2, false, false, false));

  for (int bits : {8, 16, 24}) {
    CImage picture(7, 5, bits, nullptr);
    uint8_t* px = picture.GetPixels();
    // Counts 35, 70 or 105 bytes, taking the rows as packed without padding.
    const size_t bytes = size_t(7) * 5 * (bits == 24 ? 3 : bits / 8);
    for (size_t i = 0; px && i < bytes; ++i) px[i] = uint8_t(i * 13);
    Save("tga", "picture-" + std::to_string(bits), picture.EncodeTga(), 0);
    // FuzzTga.cpp takes the shift from the low two bits and premultiplying from the next, so
    // selector 5 (binary 101) means shift 1 with premultiplying on. The 0 above means neither.
    Save("tga", "picture-" + std::to_string(bits) + "-shift", picture.EncodeTga(), 5);
  }
}

void TypeDatabase() {
  CreatureTypeDef c;
  c.name = "Grey Wolf", c.root = "GW";
  // The list has to get its length before slots 1 and 9 are written; the same goes for orderSounds
  // and the object's steps below.
  c.actions.assign(kActionSlots, {});
  c.actions[1] = {"ANIM\\", "ST"}, c.actions[9] = {"DEAD\\", "MOR"};
  c.size = 2, c.speed = 7, c.parry = 3, c.armour = 8, c.stunDelay = 33, c.stockSize = 4, c.resourceType = 321;
  c.sounds = {3, 4, 0, 0, 0, 0, 0, 0};
  c.orderSounds.assign(10, {});
  c.orderSounds[5] = {9, 8, 0, 0, 0, 0, 0, 0};
  c.projectiles = {701, 702, 0, 0, 0};
  c.ai = 6, c.price = 250, c.inventory[2] = 2, c.inventoryValue[2] = 5;

  ObjectTypeDef o;
  o.name = "BATIS\\FORGE.WSK", o.root = "FO";
  o.size = 3, o.stockSize = 9, o.globalOrder = 10, o.winterStep = 2, o.summerStep = 1, o.housing = 3;
  o.steps.assign(4, CycleStep{});
  // Kept equal to the length of steps, which is set separately.
  o.stepCount = 4;
  // Item 61 is also a raw input of the first stage below, and it is one of the items Sweep in
  // FuzzTypeTable.cpp asks about, as is item 2, which gets its text and type further down.
  o.steps[2].nextIfCivil = 1, o.steps[2].nextOnTimer = 3, o.steps[2].frame = 45, o.steps[2].item = 61;
  o.steps[2].creature = kRandomCreature, o.steps[2].delay = 40, o.steps[2].flags = kStepProduction | kStepPerson;
  o.steps[3].creature = 2, o.steps[3].life = -255;
  // Creates the stock part, which must exist before the lines below write through it.
  o.stock.emplace();
  o.stock->stock = {455, int16_t(kItemIdBase + 2)};
  FabricationStage a;
  a.rawInputs = {{61, 2}, {62, 3}};
  a.product = int16_t(kItemIdBase + 78), a.nextStage = 1, a.workValue = 5;
  // Two stages, so that nextStage 1 in the first has an entry to lead to.
  o.stock->stages = {a, FabricationStage{}};
  o.stock->actorLists = {ActorList{{1, 2}}};

  BoatTypeDef b;
  b.name = "Knorr", b.root = "KN";
  b.leftOars = 72, b.rightOars = 82, b.sail = 93, b.rowers = 6, b.building = 114, b.cargoTypes = {531, 532};
  b.wreckTypes = {533};

  ItemKindDef sword;
  sword.category = kArmeEscrime, sword.price = 30, sword.upgradeCategory = 2, sword.upgradeProgressionIndex = 1;
  AmbientSoundData snd;
  snd.folder = "SND\\";
  snd.rows[2] = {"A", "B"};
  const std::string emblems[4] = {"E1", "", "E3", "E4"};

  CCreatureCfgWriter w;
  w.Creature("CREATURE_007", c);
  w.Object("VFORGE", o);
  w.Boat("BATO_KNORD", b);
  w.BoatPart("RAME_G", BoatPartTypeDef{std::string("Oar"), "OR"});
  w.Goods("MARCHANDISE_04", GoodsTypeDef{std::string("Fish"), "MARCH\\POISSON.WSK", "PECHEUR", 1, 90});
  w.Generic("FREE_03", GenericTypeDef{std::string("Smoke"), "GEN\\S.WSK", "X", 1, 455, 7, 3});
  w.ItemTexts({{2, "Epee"}});
  w.ItemShortNames({{2, "EP"}});
  w.ItemTypes({{2, sword}});
  w.DataArrays({{1, {1, 2, 3}}, {7, {-5, 40}}});
  w.FogRanks({{0, 1, 2, 3}, {50, 4, 5, 6}});
  w.GenericSpriteNames({{3, "GEN\\FUMEE.WSK"}});
  w.SoundSets(snd);
  w.Emblems(emblems);
  Save("typetable", "full", Bytes(w.Text()));
  // A new writer, because the first one still holds all the records of the full text.
  CCreatureCfgWriter one;
  one.Creature("CREATURE_001", c);
  Save("typetable", "one-creature", Bytes(one.Text()));
}

// Four formats share the target "config", so each seed carries its own selector, 0 to 3. Changing
// one of these numbers would send a seed to the wrong reader.
void ConfigTexts() {
  data::CGuiScriptWriter gui;
  data::CGuiScriptWriter::ButtonSet set;
  set.name = "ORDRES", set.max = 3, set.y = {10, 20, 30}, set.points = {{5, 6}, {7, 8}, {9, 10}};
  data::CGuiScriptWriter::ButtonEntry stop;
  // A hex escape takes in every hex digit that follows. It ends properly here because t is not
  // one; before a letter from a to f the literal would have to be split.
  stop.section = "STOP", stop.pos = 2, stop.icon = "IcoStop", stop.tooltip = "Arr\xEAter";
  stop.button = {{"BtStopU", "BtStopD"}}, stop.cursor = {{"CurStop", "CurStop2"}};
  set.entries = {stop};
  data::CGuiScriptWriter::StyledText text;
  text.colours = {{255, 0, 0}, {0, 128, 255}}, text.fontStyle = "BOLD ITALIC", text.bodyLines = {"<1>Hello", "world"};
  // The chain stops at the first part that fails, so later parts are then left out and LastError
  // tells about the one that failed.
  g_ok &= gui.AddButtonSet(set) && gui.AddStyledTexts(0, {text}) && gui.AddStrings({{1, "One|two"}, {2, "Three"}}) &&
          gui.AddPaths({{0, "Data\\Maps\\"}}) && gui.AddReferences({{0, false, "MAP.CAR", 0}, {1, true, "", 42}});
  if (!gui.LastError().empty()) std::fprintf(stderr, "reader_fuzz_seeds: gui script: %s\n", gui.LastError().c_str());
  Save("config", "gui-script", Bytes(gui.Text()), 0);

  data::CMsgTableWriter msg;
  msg.Section("AUCUNE_SELECTION");
  // An entry goes into the section opened last, so the order of the calls shapes the text.
  g_ok &= msg.Entry("DEFAUT", "CurNormal", "Aucune s\xE9lection");
  msg.Section("ORDRE_DEFAUT");
  g_ok &= msg.Entry("STOP", "CurStop", "Arr\xEAter");
  msg.Section("ORDRE_INTERFACE");
  g_ok &= msg.Entry("STOP(1)", "CurStop CurStop2", "Arr\xEAter");
  msg.Section("CONSTRUIRE");
  g_ok &= msg.Entry("PAYSAN(EP)", "", "Former");
  msg.Section("GENERAL");
  g_ok &= msg.Entry("3", "12", "%s a gagn\xE9");
  Save("config", "messages", Bytes(msg.Text()), 1);

  data::CKeyValueWriter ini;
  g_ok &=
      ini.Section("OPTIONS") && ini.Key("SON", 1) && ini.Key("NOM", "Joueur") && ini.Section("X") && ini.Key("Y", -3);
  Save("config", "options", Bytes(ini.Text()), 2);

  data::CGeneticTable table;
  table.Resize(3, 2);
  // Rows count from 1 and cells from 0. Row 3 gets {3, 5} and {4, 1}.
  for (int r = 1; r <= 3; ++r) table.Row(r)[0] = {uint16_t(r), 5}, table.Row(r)[1] = {uint16_t(r + 1), 1};
  Save("config", "crossings", data::Genetic_Encode(table), 3);
}

void AnimalTuning() {
  std::vector<animalcfg::Row> rows;
  for (int t = 0; t < 3; ++t) rows.push_back(animalcfg::DefaultRow(t));
  // Changes fields in the second and third rows; the first keeps its defaults. The terrain value
  // joins two bits, 32 and 64, into 96.
  rows[1][animalcfg::kTerrain] = 32 | 64, rows[1][animalcfg::kAttackKind] = 1, rows[2][animalcfg::kGrouping] = 1;
  Save("animalcfg", "three", Bytes(animalcfg::Write(rows, [](int t) { return "Beast " + std::to_string(t); })));
}

void Sounds() {
  for (uint16_t channels : {uint16_t(1), uint16_t(2)}) {
    const std::string c = std::to_string(channels);
    PcmSound s;
    std::string error;
    const std::vector<uint8_t> wave = Tone(channels, 200);
    // Tone returns wave bytes, so they are parsed back into samples for BuildKsa, which reports
    // success as 0.
    g_ok &= ParseWave(wave, s, error);
    std::vector<uint8_t> ksa;
    g_ok &= BuildKsa(s, ksa) == 0;
    Save("sound", "ksa-" + c, ksa, 0);
    // The same bytes as above under another selector, so both ways of reading them start from a
    // valid file.
    Save("sound", "ksa-stream-" + c, ksa, 1);
    Save("sound", "wave-" + c, wave, 2);
  }
}

void MapFiles() {
  MapFileData full = mapfiletest::SampleMap();
  std::vector<uint8_t> bytes;
  std::string error;
  if (!BuildMapFileBytes(full, &bytes, &error)) g_ok = false;
  // Saved before the parts below are cleared, as both seeds come from the same structure.
  Save("mapfile", "full.ter", bytes);
  // A map as the editor writes it: no objects, no market, no saved-game block.
  full.objects.clear();
  full.states.clear();
  full.market.reset();
  full.extension.reset();
  full.controllers = {};
  if (!BuildMapFileBytes(full, &bytes, &error)) g_ok = false;
  Save("mapfile", "bare.ter", bytes);
}

// Sections as our controllers write them: a plain one and a computer
// player's with its own record, both without a world.
void ControllerSections() {
  CPlayerCtrl plain(nullptr, nullptr, 2);
  CComputerPlayer computer(nullptr, nullptr, 3);
  computer.Params().SetBuildingQuota(20, 4, 3, 5);
  computer.Params().SetRatio(2, 70);
  // The casts give both pointers one type, which the braced list needs. WriteToFile still has to
  // act on the real class for the computer player's record to be written.
  for (CPlayerCtrl* c : {static_cast<CPlayerCtrl*>(&plain), static_cast<CPlayerCtrl*>(&computer)}) {
    std::vector<uint8_t> bytes;
    platform::ByteWriter out(bytes);
    c->WriteToFile(out);
    // The two names must differ, or the second section would replace the first.
    Save("controller_section", c->IsComputer() ? "computer" : "plain", bytes);
  }
  AiStream_FreeAll();
}

}  // namespace

// Scenario blocks from the writer's text forms: every command type, zones,
// variables of both kinds of group, several clans.
void Scenarios() {
  // The fifth field of the T lines covers 1 to 28 only across the three texts together:
  // "every-type" lacks 1, 2 and 6, for example, which "level" holds. Cutting lines from one text
  // can therefore lose a type altogether.
  const std::pair<const char*, const char*> forms[] = {
      {"briefing", "T,0,1,0,1\nT,0,1,1,12,Hold the ford\n"},
      {"level",
       "T,0,1,0,1\nT,0,1,1,12,Bring wood\nT,0,2,0,3,2\nT,0,2,0,6,0,1,1\nT,0,2,1,2,0,26,0,500\n"
       "T,0,2,1,13,Ships\nT,0,3,0,2,0,26,0,1000\nT,0,3,1,11\nT,0,3,1,14,Level2.ter\nT,0,4,0,3,5\n"
       "T,0,4,1,7,2\nT,0,5,0,17,240\nT,0,5,1,17,3,1\nT,0,6,0,17,3\nT,0,6,1,21,1\n\nZ,1,10,10,20,20\n"},
      {"every-type",
       "T,1,7,0,4,0,5\nT,1,7,0,5,1,-5\nT,1,7,0,7,1\nT,1,7,0,8,2\nT,1,7,0,9,3,4\nT,1,7,1,10\n"
       "T,1,7,1,15,1\nT,1,7,1,16,2\nT,1,7,1,18,12,40,3\nT,1,7,1,19,2\nT,1,7,1,20,3,75\n"
       "T,1,7,1,22,1\nT,1,7,1,23,0\nT,1,7,1,24,2\nT,1,7,1,25,2\nT,1,7,1,26,1\nT,1,7,1,27,255\n"
       "T,1,7,1,28,255,60,1\nT,2,8,0,3,0\nT,2,8,1,3,0\n\nZ,1,0,0,3,3\nZ,2,-1,-1,-1,-1\n"},
  };
  for (const auto& [name, text] : forms) {
    // A fresh pool for each text, so no block carries commands from the one before. LoadText
    // returns something empty on success.
    scenario::CScenarioPool pool;
    if (!pool.LoadText(text).empty()) g_ok = false;
    Save("scenario", name, pool.BuildBlock());
  }
}

// Short movies: silent, mono and stereo, and one whose first chunk is cut.
void Movies() {
  for (int channels : {0, 1, 2}) {
    movie::CMovieFileWriter w(640, 16);
    if (channels) {
      PcmSound s;
      s.channels = uint16_t(channels);
      // Mono gets 7350 samples and stereo 14700, so both last equally long. The values climb by 37
      // from -4500 and wrap before 4500: sample 243 is 4491 and sample 244 is -4472.
      for (int i = 0; i < 22050 * channels / 3; ++i) s.samples.push_back(int16_t((i * 37) % 9000 - 4500));
      std::string error;
      if (!w.SetSound(s, error)) g_ok = false;
    }
    for (int k = 0; k < 5; ++k) {
      std::vector<uint16_t> p(640 * 16, uint16_t(0x0841 * k));
      // Draws 48 bright pixels in the top row, 64 further right in each picture, so that each
      // differs from the last. The fifth ends at 303, well inside the 640 of a row.
      for (int x = k * 64; x < k * 64 + 48; ++x) p[size_t(x)] = 0xFFFF;
      w.AddPicture(p);
    }
    auto bytes = w.Finish();
    Save("movie", "movie-" + std::to_string(channels), bytes);
    // The whole movie is already saved, so the buffer can be cut to its first third, giving each
    // of the three movies a truncated copy.
    bytes.resize(bytes.size() / 3);
    Save("movie", "movie-cut-" + std::to_string(channels), bytes);
  }
}

// Returns 2 for a wrong command line, 1 if a writer failed and 0 otherwise. Seeds already written
// stay in place after a failure.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: reader_fuzz_seeds <corpus folder>\n", stderr);
    return 2;
  }
  g_root = argv[1];
  // Needed before Archives, which writes its temporary file straight into this folder before any
  // call of Save has made one.
  fs::create_directories(g_root);
  Archives();
  Images();
  TypeDatabase();
  ConfigTexts();
  AnimalTuning();
  Sounds();
  Movies();
  MapFiles();
  Scenarios();
  ControllerSections();
  if (!g_ok) std::fputs("reader_fuzz_seeds: a writer failed\n", stderr);
  return g_ok ? 0 : 1;
}

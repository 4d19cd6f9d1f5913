/*
 * Builds map-file records in memory for tests to write, parse or apply. OneZoneTables makes the
 * packed zone tables, Order makes one order record, and SampleMap calls both while it fills a
 * MapFileData. Object ids tie the records together: common records define ids that states, clans
 * and the saved-game block refer to. Tests pick states by position, so a record inserted early in
 * SampleMap shifts the indexes they use.
 */
#pragma once
// Map-file records for the tests: zone tables that cover a map with one
// land zone, and a full sample with every block and record kind.
#include <cstdint>
#include <vector>

#include "world/MapFileData.h"

namespace mapfiletest {

// One run of zone 1 per row, one zone without neighbours.
inline MapZoneTables OneZoneTables(int width, int height) {
  MapZoneTables t;
  // Values are stored low byte first; put32 builds on this by writing the low half before the high
  // half.
  auto put16 = [](std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
  };
  auto put32 = [&](std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
  };
  // The row offsets come first and count from the start of the table. With height 64 they take 256
  // bytes, so row 0 points at 256 and row 1 at 260, because each row has one 4-byte run.
  for (int y = 0; y < height; ++y) put32(t.runs, uint32_t(4 * height + 4 * y));
  for (int y = 0; y < height; ++y) put16(t.runs, 1), put16(t.runs, uint32_t(width));
  put16(t.adjacency, 1);
  put16(t.adjacency, 1);
  // The offset 8 is the first byte after these two counts and the offset itself (2 + 2 + 4).
  put32(t.adjacency, 8);
  put16(t.adjacency, 0);
  put16(t.adjacency, 0);
  put16(t.adjacency, 0);
  return t;
}

inline MapStateRecord Order(uint8_t code, uint16_t target) {
  MapStateRecord r;
  r.kind = kMapOrder;
  r.order.code = code;
  r.order.firstId = target;
  r.order.values = {1, 2, 3, 4};
  r.order.parameter = 77;
  return r;
}

// A 64 x 64-unit map with a creature (two orders), a boat with crew and
// passengers, a building with its store, a tree and a spell object; two
// clans, both seasons' zones, a market, names, triggers, a controller
// section and the saved-game block.
inline MapFileData SampleMap() {
  MapFileData d;
  MapHeaderData& h = d.header;
  h.width = 64;
  h.height = 64;
  h.occupancySize = 16 * 16 * 158;
  h.pictureWidth = 16;
  h.pictureHeight = 16;
  h.zoom = 1;
  h.view = {1, 2, 3, 4, 5, 6};
  h.viewCentreX = 32;
  h.viewCentreY = 30;
  h.season = 1;
  h.seasonLength = {3000, 4000};
  h.seasonCountdown = 1234;
  h.nextMapFolderFlag = 1;
  h.mapListFlag = 2;
  h.seasonsBegun = {3, 2};
  for (size_t i = 0; i < d.palette.size(); ++i) d.palette[i] = uint8_t(i * 7);
  // The (count, value) pairs must cover the picture: 255 pixels of 6 and 1 pixel of 2 make 16 x 16
  // = 256.
  d.picture = {255, 6, 1, 2};
  // Four units make a tile, so the map has 16 x 16 tiles. The magic layer has four words for each
  // block of 4 x 4 tiles, which gives 16 blocks.
  for (int i = 0; i < 16 * 4; ++i) d.magic.push_back(uint16_t(i));
  for (int i = 0; i < 256; ++i) d.corners.push_back(uint16_t(i * 3));
  for (int i = 0; i < 256; ++i) d.tiles.push_back(0x8000u | uint32_t(i % 400));

  auto common = [&](uint16_t id, int16_t type, int16_t x, int16_t y, uint8_t clan) {
    MapCommonRecord o;
    o.id = id;
    o.type = type;
    o.pose = 153;
    o.x = x;
    o.y = y;
    // The fine position counts sixteenths of a unit: x = 10 gives 160.
    o.fineX = uint16_t(x * 16);
    o.fineY = uint16_t(y * 16);
    o.flags = 0x10;
    o.clan = clan;
    o.age = 50;
    d.objects.push_back(o);
  };
  common(0, 3, 10, 12, 0);       // creature
  common(1, 60, 40, 40, 0);      // boat
  common(2, 3, 40, 41, 0);       // crew
  common(3, 3, 41, 41, 0);       // passenger
  common(4, 106, 20, 20, 1);     // building
  common(5, 320, 30, 5, 90);     // tree
  common(0xF000, 701, 8, 8, 0);  // spell

  MapStateRecord creature;
  creature.kind = kMapCreature;
  creature.state = {0, 20, 5, 100, 1, 10, 3, 1};
  creature.creature.destX = 12;
  creature.creature.destY = 14;
  creature.creature.linkedId = 4;
  creature.creature.gearCode = 2;
  creature.creature.bytes = {1, 2, 3, 4, 5, 6};
  d.states.push_back(creature);
  // Orders belong to the state record before them and are stored from the one that runs last.
  // Order 12, aimed at tree 5, is therefore the current one, and order 3 follows it.
  d.states.push_back(Order(3, 4));
  d.states.push_back(Order(12, 5));
  for (uint16_t id : {2, 3}) {
    MapStateRecord c = creature;
    c.state.id = id;
    c.creature.containerId = 1;
    d.states.push_back(c);
  }
  MapStateRecord boat;
  boat.kind = kMapBoat;
  boat.state.id = 1;
  boat.boat.direction = 3;
  boat.boat.oarPairs = 2;
  boat.boat.boatDestX = 100;
  boat.boat.crew = {2};
  // Creature 0 comes after 3, so a list sorted by id would not match.
  boat.boat.passengers = {3, 0};
  d.states.push_back(boat);
  d.states.push_back(Order(1, kMapNoId));
  MapStateRecord store;
  store.kind = kMapStore;
  store.store.creatures[3] = 1;
  d.states.push_back(store);
  MapStateRecord building;
  building.kind = kMapObjectState;
  building.state.id = 4;
  building.state.hitPoints = 200;
  d.states.push_back(building);
  // The same variable is reused, so this second store still holds the creature count set for the
  // boat's store.
  store.store.hasSlots = true;
  store.store.slotIds.fill(kMapNoId);
  store.store.slotIds[0] = 0;
  store.store.level = 1;
  store.store.resources1[11] = 9;
  d.states.push_back(store);
  MapStateRecord tree;
  tree.kind = kMapObjectState;
  tree.state.id = 5;
  d.states.push_back(tree);
  MapStateRecord spell;
  spell.kind = kMapSpell;
  spell.spell.id = 0xF000;
  spell.spell.casterId = 0;
  d.states.push_back(spell);
  MapStateRecord ignored;
  ignored.kind = 7;
  d.states.push_back(ignored);
  // This sum, 786, does not follow d.states; a test that clears the states has to reset it as
  // well.
  h.stateEstimate = 112 * 3 + 44 * 3 + 8 + 120 + 6 + 68 + 48 + 68;

  d.clanCount = 2;
  for (int i = 0; i < 2; ++i) {
    MapClanRecord k;
    k.kind = i == 0 ? 0 : 3;
    k.statusBytes[0] = 9;
    k.renownBits = 0x42C80000;  // 100.0f
    k.relations1[0] = {uint8_t(0x80 | i), 7};
    k.relations1[1] = {2, -1};
    k.relations2[1] = {5, 11};
    k.counter = 4;
    k.counters = {1, 2, 3, 4, 5, 6};
    k.relationCounters = {7, 8, 9};
    k.specialId = 0xFFFF;
    // Building 4 belongs to clan 1, so it can be that clan's capital.
    k.capitalId = i == 1 ? 4 : 0xFFFF;
    k.gold = 1000 + i;
    k.firstByte = 1;
    k.thirdByte = 3;
    k.word = -5;
    d.clans.push_back(k);
  }
  d.zones[0] = OneZoneTables(64, 64);
  d.zones[1] = OneZoneTables(64, 64);
  d.scenarioName = "Deux iles";
  d.scenarioFolder = "Iles";
  auto& market = d.market.emplace();
  for (int i = 0; i < kMapMarketEntries; ++i) market[size_t(i)] = {100 + i, uint16_t(200 + i)};
  d.triggers = std::vector<uint8_t>{1, 2, 3, 4, 5};
  d.hasClanNames = true;
  d.clanNames = {"Rouges", "Bleus"};
  // A section of a version no controller reads: sound, and skipped.
  d.controllers[1] = std::vector<uint8_t>{9, 8, 7, 0, 0, 0, 0, 0};
  MapSaveExtension& e = d.extension.emplace();
  e.frameCounter = 72500;
  e.generator = 0x12345678;
  e.marketTotal = 812345;
  e.clanWords = {{0, 90, 17}, {1, 100, 4}};
  e.memberOrder = {{1, {2}, {3, 0}}};
  // Clan 90, the owner of the tree, lies beyond clanCount and has no clan record here, so its kind
  // is kept in this list.
  e.highClanKinds = {{2, 4}, {90, 4}};
  e.storeTails = {{4, {1, 2, 3, 4}, {0, 0, 0, 5}}};
  e.unstampedIds = {5};
  e.containers = {{0, 4}};  // the creature inside the building
  return d;
}

}  // namespace mapfiletest

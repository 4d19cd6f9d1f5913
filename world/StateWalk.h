#pragma once
// The canonical walk of the world's state. The state hash and the JSON dump
// are two visitors of the same walk, so what is hashed is what is dumped.
//
// Rules of the walk (peers must walk alike):
//  - values are given with their width in bytes and hashed little-endian;
//  - clans by index, objects by id, list members in list order, cells by
//    depth; never hash-map or pointer order;
//  - references to objects are written as ids (0xFFFF none);
//  - machine-local state (selection, view, sound guards, caches) is left out.
// Each part of the world adds its own state through the same visitor:
// CGameMap::WalkState walks the world's own members and calls
// CTerrainMap::WalkTerrainState(IStateVisitor&) for the terrain's grids.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

class IStateVisitor {
 public:
  virtual ~IStateVisitor() = default;
  // A named group of fields ({...} in JSON); inside a list the name is "".
  virtual void BeginGroup(std::string_view name) = 0;
  virtual void EndGroup() = 0;
  // A named sequence ([...] in JSON) of values or groups.
  virtual void BeginList(std::string_view name) = 0;
  virtual void EndList() = 0;
  // A number hashed as `bytes` little-endian bytes (1, 2, 4 or 8).
  virtual void Value(std::string_view name, int64_t value, int bytes) = 0;
  // Raw bytes (a grid row, a path).
  virtual void Bytes(std::string_view name, std::span<const uint8_t> bytes) = 0;
  virtual void Text(std::string_view name, std::string_view text) = 0;

  void U8(std::string_view n, uint32_t v) { Value(n, static_cast<uint8_t>(v), 1); }
  void I16(std::string_view n, int32_t v) { Value(n, static_cast<int16_t>(v), 2); }
  void U16(std::string_view n, uint32_t v) { Value(n, static_cast<uint16_t>(v), 2); }
  void I32(std::string_view n, int64_t v) { Value(n, static_cast<int32_t>(v), 4); }
  void U32(std::string_view n, uint64_t v) { Value(n, static_cast<uint32_t>(v), 4); }
  // Floats by their bit pattern, so peers compare exactly.
  void F32(std::string_view n, float v);
};

// CRC-32 (the zip polynomial) of the walk.
class CStateHasher : public IStateVisitor {
 public:
  void BeginGroup(std::string_view) override;
  void EndGroup() override;
  void BeginList(std::string_view) override;
  void EndList() override;
  void Value(std::string_view, int64_t value, int bytes) override;
  void Bytes(std::string_view, std::span<const uint8_t> bytes) override;
  void Text(std::string_view, std::string_view text) override;
  uint32_t Result() const { return ~crc_; }
  void Add(const void* data, size_t size);

 private:
  uint32_t crc_ = 0xFFFFFFFFu;
  void Element();
  // Element counts of the open lists, hashed when a list ends so that
  // moving a value between lists changes the hash.
  struct Level {
    bool list = false;
    uint32_t count = 0;
  };
  Level levels_[64] = {};
  int depth_ = 0;
};

// The walk as indented JSON, for diffing two worlds that disagree.
class CStateJsonWriter : public IStateVisitor {
 public:
  explicit CStateJsonWriter(std::ostream& out) : out_(out) {}
  void BeginGroup(std::string_view name) override;
  void EndGroup() override;
  void BeginList(std::string_view name) override;
  void EndList() override;
  void Value(std::string_view name, int64_t value, int bytes) override;
  void Bytes(std::string_view name, std::span<const uint8_t> bytes) override;
  void Text(std::string_view name, std::string_view text) override;

 private:
  void Key(std::string_view name);
  void Open(std::string_view name, char bracket);
  void Close(char bracket);
  std::ostream& out_;
  bool first_[64] = {true};
  bool inList_[64] = {};
  int depth_ = 0;
};

// Agent trees: each agent's own fields, then its members in list order.
class CAgent;
class CAgentNode;
void WalkAgentTree(IStateVisitor& v, const CAgent& agent);
// A mailbox reference: its object's id, -2 for an agent's own mailbox, -1
// for none.
void WalkMailbox(IStateVisitor& v, std::string_view name, const CAgentNode* node);

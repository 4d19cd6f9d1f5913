/*
 * Turns one walk of the world's state into either a checksum or readable JSON, depending on the
 * visitor passed in. The hasher ignores names and feeds the values into a running CRC-32; the JSON
 * writer keeps names and indents by depth. Both track nesting in a small stack of levels, so each
 * Begin call needs its matching End. The agent and mailbox walkers at the end know only the
 * visitor interface and serve both.
 */
#include "world/StateWalk.h"

#include <array>
#include <bit>
#include <cstring>
#include <ostream>

#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "world/GameObject.h"

// 1.0f is passed on as 0x3F800000, so the JSON shows 1065353216, and 0.0 and -0.0 count as
// different.
void IStateVisitor::F32(std::string_view n, float v) { U32(n, std::bit_cast<uint32_t>(v)); }

namespace {
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Eight steps of the bit-reversed CRC, one per bit of the index. Index 128 shifts down to 1 in
    // seven steps, and the eighth makes its entry 0xEDB88320 itself.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
const std::array<uint32_t, 256> kCrcTable = MakeCrcTable();
}  // namespace

// The running value carries over between calls, so adding data in pieces gives the same result as
// adding it in one go.
void CStateHasher::Add(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint32_t c = crc_;
  for (size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  crc_ = c;
}

void CStateHasher::Element() {
  if (depth_ > 0 && levels_[depth_ - 1].list) ++levels_[depth_ - 1].count;
}

void CStateHasher::BeginGroup(std::string_view) {
  // Counted before the level is pushed, so the group is one element of the list around it. The
  // group adds no bytes of its own.
  Element();
  if (depth_ < 64) levels_[depth_] = {false, 0};
  ++depth_;
}

void CStateHasher::EndGroup() {
  if (depth_ > 0) --depth_;
}

void CStateHasher::BeginList(std::string_view) {
  Element();
  if (depth_ < 64) levels_[depth_] = {true, 0};
  ++depth_;
}

void CStateHasher::EndList() {
  if (depth_ <= 0) return;
  // Popped before Value runs, so the count is credited to the enclosing list and not to the one
  // being closed. A list inside a list therefore adds two elements to its parent: for [[7, 8]]
  // both the inner and the outer count are 2.
  --depth_;
  const uint32_t n = depth_ < 64 ? levels_[depth_].count : 0;
  Value("", n, 4);
}

void CStateHasher::Value(std::string_view, int64_t value, int bytes) {
  Element();
  // Little-endian whatever the machine.
  uint8_t b[8];
  const auto u = static_cast<uint64_t>(value);
  for (int i = 0; i < bytes && i < 8; ++i) b[i] = static_cast<uint8_t>(u >> (8 * i));
  Add(b, static_cast<size_t>(bytes < 8 ? bytes : 8));
}

void CStateHasher::Bytes(std::string_view, std::span<const uint8_t> bytes) {
  Element();
  const auto n = static_cast<uint32_t>(bytes.size());
  uint8_t b[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                  static_cast<uint8_t>(n >> 24)};
  // The length goes first so that "ab" then "c" hashes differently from "a" then "bc".
  Add(b, 4);
  Add(bytes.data(), bytes.size());
}

void CStateHasher::Text(std::string_view name, std::string_view text) {
  Bytes(name, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void CStateJsonWriter::Key(std::string_view name) {
  if (!first_[depth_]) out_ << ',';
  first_[depth_] = false;
  out_ << '\n' << std::string(static_cast<size_t>(depth_) * 2, ' ');
  if (!inList_[depth_]) {
    out_ << '"' << name << "\": ";
  }
}

void CStateJsonWriter::Open(std::string_view name, char bracket) {
  Key(name);
  out_ << bracket;
  if (depth_ < 63) {
    ++depth_;
    first_[depth_] = true;
    inList_[depth_] = bracket == '[';
  }
}

void CStateJsonWriter::Close(char bracket) {
  // Read before the depth drops, since the flag belongs to the closing level. An empty container
  // closes on the same line, as {} or [].
  const bool empty = first_[depth_];
  if (depth_ > 0) --depth_;
  if (!empty) out_ << '\n' << std::string(static_cast<size_t>(depth_) * 2, ' ');
  out_ << bracket;
  if (depth_ == 0) out_ << '\n';
}

void CStateJsonWriter::BeginGroup(std::string_view name) {
  // The outermost group has no key, so its name is dropped and Key is bypassed. Clearing first_[0]
  // keeps later groups from taking this path.
  if (depth_ == 0 && first_[0]) {
    // The whole walk is one object.
    out_ << '{';
    depth_ = 1;
    first_[1] = true;
    inList_[1] = false;
    first_[0] = false;
    return;
  }
  Open(name, '{');
}
void CStateJsonWriter::EndGroup() { Close('}'); }
void CStateJsonWriter::BeginList(std::string_view name) { Open(name, '['); }
void CStateJsonWriter::EndList() { Close(']'); }

void CStateJsonWriter::Value(std::string_view name, int64_t value, int) {
  Key(name);
  out_ << value;
}

void CStateJsonWriter::Bytes(std::string_view name, std::span<const uint8_t> bytes) {
  // Hex, two digits a byte: short and diffable.
  static const char* kHex = "0123456789abcdef";
  Key(name);
  out_ << '"';
  for (uint8_t b : bytes) out_ << kHex[b >> 4] << kHex[b & 15];
  out_ << '"';
}

void CStateJsonWriter::Text(std::string_view name, std::string_view text) {
  Key(name);
  out_ << '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out_ << '\\' << c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char* kHex = "0123456789abcdef";
      out_ << "\\u00" << kHex[(c >> 4) & 15] << kHex[c & 15];
    } else {
      out_ << c;
    }
  }
  out_ << '"';
}

// Recurses depth first and dereferences each member, so the lists must hold no null pointers.
void WalkAgentTree(IStateVisitor& v, const CAgent& agent) {
  v.BeginGroup("");
  agent.WalkState(v);
  v.BeginList("members");
  for (const CAgent* m : agent.Members()) WalkAgentTree(v, *m);
  v.EndList();
  v.EndGroup();
}

// Written 32 bits wide to keep the two negative codes apart from object ids; in 16 bits, -1 would
// equal 0xFFFF.
void WalkMailbox(IStateVisitor& v, std::string_view name, const CAgentNode* node) {
  if (!node)
    v.I32(name, -1);
  else if (node->Owner())
    v.I32(name, node->Owner()->id);
  else
    v.I32(name, -2);
}

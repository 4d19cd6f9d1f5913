/*
 * Turns structured messages into bytes and back, with writer and reader walking the fields in the
 * same order. A check looks at the raw bytes and returns null when they hold, otherwise the reason
 * as text. The readers do no such judging, so received bytes have to pass their check first. The
 * checks use fixed offsets that follow from the writers' field order, so a changed field means
 * changing writer, reader and check together.
 */
#include "net/NetPayloads.h"

#include <cstring>

#include "net/NetMessages.h"
#include "platform/ByteSpan.h"

using platform::ByteReader;
using platform::ByteWriter;

namespace {

// A text field of `size` bytes holds its text and at least one zero.
bool Terminated(std::span<const uint8_t> field) { return std::memchr(field.data(), 0, field.size()) != nullptr; }

// Cuts by bytes; callers pass one less than the field size so that a closing zero still fits.
std::string_view Cut(std::string_view s, size_t max) { return s.substr(0, max); }

}  // namespace

// The sizes add up to 4 + 16 + 16 + 512 + 4 * 4 = 564, the only length CheckGameDesc accepts. The
// first word is written as zero and skipped by the reader.
std::vector<uint8_t> WriteGameDesc(const GameDesc& d) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U32(0);
  w.String(Cut(d.gameName, 15), 16);
  w.String(Cut(d.hostName, 15), 16);
  w.String(Cut(d.text, 511), 512);
  w.I32(d.senderIndex);
  w.I32(d.rows);
  w.I32(d.setting1);
  w.I32(d.setting2);
  return out;
}

GameDesc ReadGameDesc(std::span<const uint8_t> p) {
  ByteReader r(p);
  GameDesc d;
  r.Skip(4);
  d.gameName = r.String(16);
  d.hostName = r.String(16);
  d.text = r.String(512);
  d.senderIndex = r.I32();
  d.rows = r.I32();
  d.setting1 = r.I32();
  d.setting2 = r.I32();
  return d;
}

// The size test has to come first, because the fixed offsets below are only valid within a
// full-size payload.
const char* CheckGameDesc(std::span<const uint8_t> p) {
  if (p.size() != kGameDescSize) return "game description is not 564 bytes";
  if (!Terminated(p.subspan(4, 16)) || !Terminated(p.subspan(20, 16)) || !Terminated(p.subspan(36, 512)))
    return "a name of the game description is not terminated in its field";
  // The rows follow the sender index: 4 + 16 + 16 + 512 + 4 = 552.
  const int32_t rows = static_cast<int32_t>(platform::LoadLe32(p.data() + 552));
  return rows >= 1 && rows <= kMaxLobbyRows ? nullptr : "lobby rows out of range";
}

std::vector<uint8_t> WriteLobbyRow(const LobbyRowMessage& m) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.I16(m.row);
  w.U32(m.word);
  const std::string_view name = Cut(m.name, kRowNameField - 1);
  w.Text(name);
  w.U8(0);
  // An empty name still takes two bytes.
  if (name.empty()) w.U8(0);
  return out;
}

LobbyRowMessage ReadLobbyRow(std::span<const uint8_t> p) {
  ByteReader r(p);
  LobbyRowMessage m;
  m.row = r.I16();
  m.word = r.U32();
  m.name = r.String(r.Remaining());
  return m;
}

// Seven bytes cover the row, the word and one name byte, so the loads and the search below stay
// inside the payload.
const char* CheckLobbyRow(std::span<const uint8_t> p) {
  if (p.size() < 7) return "lobby row shorter than its fields";
  const int16_t row = static_cast<int16_t>(platform::LoadLe16(p.data()));
  if (row < 0 || row >= kMaxLobbyRows) return "lobby row out of range";
  const auto name = p.subspan(6);
  const void* end = std::memchr(name.data(), 0, name.size());
  if (!end) return "lobby row name not terminated";
  const size_t length = static_cast<const uint8_t*>(end) - name.data();
  if (length >= kRowNameField) return "lobby row name too long";
  // The name must end exactly where the payload does. "Bob" gives 6 + 3 + 1 = 10 bytes, which is
  // length + 7; an empty name gives 6 + 2 = 8 because of its extra zero.
  if (p.size() != (length == 0 ? 8 : length + 7)) return "lobby row length does not match its name";
  return nullptr;
}

// Accepts one of the two folder prefixes, matched case-sensitively, followed by a name of 1 to 255
// bytes. With no matching prefix the name stays empty and is refused.
bool IsLaunchPath(std::string_view path) {
  std::string_view name;
  for (std::string_view folder : {std::string_view("Custom\\"), std::string_view("Games\\")})
    if (path.size() > folder.size() && path.substr(0, folder.size()) == folder) name = path.substr(folder.size());
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  // Refusing separators and colons keeps the name a single component directly in its folder. The
  // unsigned type matters: bytes from 0x80 up would compare as negative where char is signed, and
  // be refused as control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':') return false;
  return true;
}

std::vector<uint8_t> WriteLaunchPath(std::string_view path) {
  std::vector<uint8_t> out(path.begin(), path.end());
  out.push_back(0);
  return out;
}

// Drops the last byte without looking at it; CheckLaunchPath has established that it is the
// closing zero.
std::string ReadLaunchPath(std::span<const uint8_t> p) {
  return p.empty() ? std::string() : std::string(p.begin(), p.end() - 1);
}

const char* CheckLaunchPath(std::span<const uint8_t> p) {
  if (p.empty() || p.back() != 0) return "launch path not terminated";
  const std::string path(p.begin(), p.end() - 1);
  // A zero inside would make C string functions see a shorter path than the one tested here.
  if (path.find('\0') != std::string::npos) return "launch path holds a zero";
  return IsLaunchPath(path) ? nullptr : "launch path is not a map of Custom\\ or Games\\";
}

std::vector<uint8_t> WriteFrameHead(const FrameHead& h) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U32(h.frame);
  w.U16(h.parts);
  w.U16(h.count);
  w.U32(h.seed);
  return out;
}

FrameHead ReadFrameHead(std::span<const uint8_t> p) {
  ByteReader r(p);
  FrameHead h;
  h.frame = r.U32();
  h.parts = r.U16();
  h.count = r.U16();
  h.seed = r.U32();
  return h;
}

// Order i starts at 8 + i * kSize, after the frame and the index. The caller does the splitting
// into parts; no upper limit is applied here.
std::vector<uint8_t> WriteOrdersPart(uint32_t frame, uint32_t index, std::span<const COrderPacket> orders) {
  std::vector<uint8_t> out(8 + orders.size() * COrderPacket::kSize);
  platform::StoreLe32(out.data(), frame);
  platform::StoreLe32(out.data() + 4, index);
  for (size_t i = 0; i < orders.size(); i++) orders[i].Write(out.data() + 8 + i * COrderPacket::kSize);
  return out;
}

// The number of orders follows from the length alone. A remainder smaller than one order is
// ignored, and a payload without a complete order gives an empty list.
std::vector<COrderPacket> ReadOrdersPart(std::span<const uint8_t> p) {
  std::vector<COrderPacket> orders;
  for (size_t at = 8; at + COrderPacket::kSize <= p.size(); at += COrderPacket::kSize)
    orders.push_back(COrderPacket::Read(p.data() + at));
  return orders;
}

namespace {
// Leaves room for at least one zero after the steps and rounds that up to a multiple of four: 3
// steps take 4 bytes, 4 steps take 8.
size_t PathBlockSize(size_t steps) { return ((steps + 4) & ~size_t{3}) + kPathHeadSize; }
}  // namespace

std::vector<uint8_t> WritePathBlock(const PathBlock& b) {
  // The step count travels in 16 bits, so a longer path is cut to 65535 steps.
  const size_t n = b.steps.size() > 0xFFFF ? 0xFFFF : b.steps.size();
  std::vector<uint8_t> out(PathBlockSize(n), 0);
  ByteWriter w(out.data(), out.size());
  w.U16(1);
  w.U16(static_cast<uint32_t>(n));
  w.U32(b.object & 0xFFFF);
  w.U32(PackPoint(b.desX, b.desY));
  w.U32(PackPoint(b.x, b.y));
  w.Bytes(b.steps.data(), n);
  // The closing byte and the padding stay zero.
  return out;
}

PathBlock ReadPathBlock(std::span<const uint8_t> p) {
  ByteReader r(p);
  PathBlock b;
  r.Skip(2);
  const size_t n = r.U16();
  b.object = r.U32() & 0xFFFF;
  const uint32_t des = r.U32(), at = r.U32();
  // Each point is one word with x in the low half and y in the high half. The int16_t cast
  // restores the sign: 0xFFFF becomes -1.
  b.desX = static_cast<int16_t>(des & 0xFFFF);
  b.desY = static_cast<int16_t>(des >> 16);
  b.x = static_cast<int16_t>(at & 0xFFFF);
  b.y = static_cast<int16_t>(at >> 16);
  auto steps = r.Bytes(n);
  b.steps.assign(steps.begin(), steps.end());
  return b;
}

const char* CheckPathBlock(std::span<const uint8_t> p) {
  if (p.size() < kPathHeadSize) return "shorter than a path block";
  if (platform::LoadLe16(p.data()) != 1) return "path block kind is not 1";
  // The count is the sender's claim; requiring the exact padded size ensures the reader finds that
  // many steps.
  const size_t n = platform::LoadLe16(p.data() + 2);
  return p.size() == PathBlockSize(n) ? nullptr : "path block size does not match its steps";
}

std::vector<uint8_t> WritePathsBlock(uint32_t frame, uint32_t index, const PathBlock& b) {
  std::vector<uint8_t> out(8);
  platform::StoreLe32(out.data(), frame);
  platform::StoreLe32(out.data() + 4, index);
  const std::vector<uint8_t> block = WritePathBlock(b);
  out.insert(out.end(), block.begin(), block.end());
  return out;
}

// An index of -1 travels as 0xFFFFFFFF.
std::vector<uint8_t> WriteAsk(uint32_t frame, int32_t index) {
  std::vector<uint8_t> out(8);
  platform::StoreLe32(out.data(), frame);
  platform::StoreLe32(out.data() + 4, static_cast<uint32_t>(index));
  return out;
}

/*
 * Checks the payload rules that decide whether a received message may be read at all, and which
 * sender may send which type. Small helpers build payloads with the real writers, then the case
 * table bends one detail at a time, so that a refusal points at a single rule. CheckPayload
 * answers null for a good payload and a reason otherwise. A second test sends values through
 * writer and reader, and a third pins the sender rules. Limits are tested on both sides of their
 * edge.
 */
#include <gtest/gtest.h>

#include "net/NetMessages.h"
#include "net/NetPayloads.h"

namespace {

std::vector<uint8_t> Bytes(size_t n, uint8_t fill = 0) { return std::vector<uint8_t>(n, fill); }

// Serves order heads and path heads alike, since both types use this layout; the last field stays
// at a fixed 77 because no case depends on it.
std::vector<uint8_t> Head(uint32_t frame, uint16_t parts, uint16_t count) {
  return WriteFrameHead(FrameHead{frame, parts, count, 77});
}

// The orders are default packets; only their number matters here, as a part is 8 + 16 n bytes.
std::vector<uint8_t> Part(uint32_t index, size_t orders) {
  std::vector<COrderPacket> list(orders);
  return WriteOrdersPart(5, index, list);
}

// Without termination, the 16-byte text field at bytes 20 to 35 is filled completely, so no zero
// is left in it while the payload keeps its right size.
std::vector<uint8_t> Desc(int rows, bool terminated = true) {
  GameDesc d{"Game", "Anna", "text", 0, rows, 1, 2};
  std::vector<uint8_t> p = WriteGameDesc(d);
  if (!terminated) std::fill(p.begin() + 20, p.begin() + 36, 'x');
  return p;
}

// Adds no closing zero, which is what the unterminated launch path needs.
std::vector<uint8_t> Text(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(NetPayloads, EachTypeTakesOnlyItsShape) {
  struct Case {
    const char* what;
    int type;
    std::vector<uint8_t> payload;
    bool good;
  };
  // Three steps and a closing zero take 4 bytes after the 16 of the block's head, so this block is
  // 20 bytes.
  PathBlock path{0x321, 10, 11, 12, 13, {1, 2, 3}};
  std::vector<uint8_t> block = WritePathBlock(path);
  std::vector<uint8_t> badKind = block;
  badKind[0] = 2;
  // Parts must be the count divided by 16, rounded up: 17 orders need 2, and 16384 need 1024, the
  // most allowed. Part indexes therefore end at 1023. In a path head the second field must be 0.
  // An ask takes -1 for the head or an index from 0 to 1023 for one part. Launch paths must name a
  // file under Custom or Games, without climbing out.
  const Case cases[] = {
      {"description", 1, Desc(4), true},
      {"description one byte short", 1, Bytes(563), false},
      {"description one byte long", 1, Bytes(565), false},
      {"description name unterminated", 1, Desc(4, false), false},
      {"description with 9 rows", 1, Desc(9), false},
      {"description with no rows", 1, Desc(0), false},
      {"join request", 4, {}, true},
      {"join request with bytes", 4, Bytes(4), false},
      {"start", 7, Bytes(4), true},
      {"start short", 7, Bytes(3), false},
      {"order", 14, Bytes(16), true},
      {"order short", 14, Bytes(15), false},
      {"order long", 14, Bytes(17), false},
      {"frame begin", 23, Bytes(4), true},
      {"frame end with hash", 24, Bytes(8), true},
      {"frame end without hash", 24, Bytes(4), false},
      {"empty frame head", 27, Head(1, 0, 0), true},
      {"frame head 17 orders", 27, Head(1, 2, 17), true},
      {"frame head parts do not match", 27, Head(1, 1, 17), false},
      {"frame head 16384 orders", 27, Head(1, 1024, 16384), true},
      {"frame head 16385 orders", 27, Head(1, 1025, 16385), false},
      {"frame head 11 bytes", 27, Bytes(11), false},
      {"part of 1 order", 27, Part(0, 1), true},
      {"part of 16 orders", 27, Part(1023, 16), true},
      {"part of 17 orders", 27, Part(0, 17), false},
      {"part index 1024", 27, Part(1024, 1), false},
      {"part not whole orders", 27, Bytes(8 + 20), false},
      {"path head", 28, Head(1, 0, 3), true},
      {"path head second field", 28, Head(1, 1, 3), false},
      {"path block", 28, WritePathsBlock(1, 2, path), true},
      {"path block index 1024", 28, WritePathsBlock(1, 1024, path), false},
      {"client path", 16, block, true},
      {"client path kind 2", 16, badKind, false},
      {"client path cut", 16, std::vector<uint8_t>(block.begin(), block.end() - 4), false},
      {"client path grown", 16,
       [&] {
         // Growing, like cutting above, changes the size by four, so the block stays a multiple of
         // four and the size must be checked against the steps.
         auto b = block;
         b.insert(b.end(), 4, 0);
         return b;
       }(),
       false},
      {"ask head", 29, WriteAsk(3, -1), true},
      {"ask part 1023", 29, WriteAsk(3, 1023), true},
      {"ask part -2", 29, WriteAsk(3, -2), false},
      {"ask paths 1024", 30, WriteAsk(3, 1024), false},
      {"launch custom", 12, WriteLaunchPath("Custom\\Coast.ter"), true},
      {"launch games", 12, WriteLaunchPath("Games\\Isles.ter"), true},
      {"launch elsewhere", 12, WriteLaunchPath("System\\Creature.cfg"), false},
      {"launch climbing out", 12, WriteLaunchPath("Custom\\..\\..\\etc"), false},
      {"launch absolute", 12, WriteLaunchPath("/etc/passwd"), false},
      {"launch folder only", 12, WriteLaunchPath("Custom\\"), false},
      {"launch unterminated", 12, Text("Custom\\A.ter"), false},
      {"launch zero inside", 12, Text(std::string_view("Custom\\A\0b\0", 11)), false},
      {"row 7", 10, WriteLobbyRow({7, 0, "Bo"}), true},
      {"row 8", 10, WriteLobbyRow({8, 0, "Bo"}), false},
      {"row -1", 10, WriteLobbyRow({-1, 0, "Bo"}), false},
      {"row name unterminated", 10,
       [] {
         auto p = WriteLobbyRow({1, 0, "Bo"});
         p.pop_back();
         return p;
       }(),
       false},
      {"row name length mismatch", 10,
       [] {
         // The extra zero leaves a terminated name, but the payload is one byte longer than the
         // name accounts for.
         auto p = WriteLobbyRow({1, 0, "Bo"});
         p.push_back(0);
         return p;
       }(),
       false},
      {"row name too long", 10,
       [] {
         // The empty name makes 8 bytes; 64 letters more and one closing zero less leave 71, which
         // is 64 + 7. Size and ending are thus right, and only the limit of 63 letters is broken.
         auto p = WriteLobbyRow({1, 0, ""});
         p.insert(p.begin() + 6, 64, 'x');
         p.pop_back();
         return p;
       }(),
       false},
      {"alliance value", 35, Bytes(4), true},
      {"unknown type", 2, {}, false},
      {"unknown type 37", 37, {}, false},
  };
  for (const Case& c : cases) {
    // The reason is printed with the case, so an unexpected refusal names the rule that caused it.
    const char* why = CheckPayload(c.type, c.payload);
    EXPECT_EQ(why == nullptr, c.good) << c.what << (why ? std::string(": ") + why : std::string());
  }
}

// A round trip alone would miss a writer and reader that are wrong in the same way, so sizes and
// the closing byte are also checked directly.
TEST(NetPayloads, WritersAndReadersAgree) {
  GameDesc d{"Coast", "Anna", "Two islands", 3, 4, 11, 22};
  const std::vector<uint8_t> p = WriteGameDesc(d);
  ASSERT_EQ(p.size(), kGameDescSize);
  const GameDesc back = ReadGameDesc(p);
  EXPECT_EQ(back.gameName, "Coast");
  EXPECT_EQ(back.hostName, "Anna");
  EXPECT_EQ(back.text, "Two islands");
  EXPECT_EQ(back.senderIndex, 3);
  EXPECT_EQ(back.rows, 4);
  EXPECT_EQ(back.setting2, 22);
  // Over-long names are cut so they stay terminated in their fields.
  EXPECT_EQ(
      CheckGameDesc(WriteGameDesc(GameDesc{std::string(40, 'g'), std::string(40, 'h'), std::string(900, 't'), 0, 2})),
      nullptr);

  // These lengths lie around the multiples of four. At least one zero follows the steps: 3 steps
  // fill 3 + 1 bytes and make 20 in all, while 4 steps need 8 and make 24.
  for (size_t n : {0u, 1u, 3u, 4u, 7u, 300u}) {
    PathBlock b{0x4321, -1, 7, 300, 400, std::vector<uint8_t>(n, 5)};
    const std::vector<uint8_t> w = WritePathBlock(b);
    EXPECT_EQ(w.size(), ((n + 4) & ~size_t{3}) + 16) << n;
    EXPECT_EQ(w[16 + n], 0) << "closing byte";
    ASSERT_EQ(CheckPathBlock(w), nullptr) << n;
    const PathBlock r = ReadPathBlock(w);
    EXPECT_EQ(r.object, 0x4321u);
    EXPECT_EQ(r.desX, -1);
    EXPECT_EQ(r.y, 400);
    EXPECT_EQ(r.steps, b.steps);
  }

  std::vector<COrderPacket> orders(3);
  // Distinct first words make a swapped or repeated order show up in the comparison.
  for (size_t i = 0; i < orders.size(); i++) orders[i].words[0] = static_cast<uint32_t>(i + 1);
  EXPECT_EQ(ReadOrdersPart(WriteOrdersPart(9, 0, orders)), orders);
}

// When a message type is added or its sender changes, these lists must follow.
TEST(NetPayloads, SenderRulesCoverEveryType) {
  // Host-only types.
  for (int t : {1, 7, 10, 12, 19, 20, 25, 26, 27, 28}) {
    ASSERT_NE(FindMessageRule(t), nullptr) << t;
    EXPECT_EQ(FindMessageRule(t)->sender, NetSender::Host) << t;
  }
  for (int t : {13, 14, 16, 22, 23, 24, 29, 30}) EXPECT_EQ(FindMessageRule(t)->sender, NetSender::ClientWithRow) << t;
  for (int t : {34, 35, 36}) EXPECT_EQ(FindMessageRule(t)->sender, NetSender::PlayerWithRow) << t;
  // Runs over each value a type byte can hold; types without a rule give null and count as outside
  // the frame protocol, which is exactly 23 to 30.
  for (int t = 0; t < 256; t++) {
    const NetMessageRule* r = FindMessageRule(t);
    EXPECT_EQ(r != nullptr && r->frameProtocol, t >= 23 && t <= 30) << t;
  }
}

}  // namespace

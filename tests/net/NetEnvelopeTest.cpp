/*
 * Checks the byte layouts of the network messages by building values, comparing them with literal
 * sizes and words, and reading them back. An envelope is a four-byte head (type, check byte,
 * 16-bit little-endian payload length), then the payload, then zeros up to a multiple of four. The
 * order packet and lobby row tests pin the layouts of two things carried as payloads. The tests
 * share no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "net/NetEnvelope.h"
#include "net/NetMessages.h"
#include "net/NetPayloads.h"
#include "world/OrderPacket.h"

namespace {

// Adds in unsigned and keeps the low byte, so the result is the sum modulo 256, as the check byte
// needs.
uint8_t SumOf(const std::vector<uint8_t>& bytes) {
  return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

TEST(NetEnvelope, SizesPaddingAndCheckByte) {
  struct Case {
    int type;
    std::vector<uint8_t> payload;
    size_t size;
  };
  // Sizes are 4 plus the payload rounded up to four: 5 bytes give 4 + 8 = 12. The check byte there
  // is 14 + 5 + 15 = 34, from type, length and payload.
  const Case cases[] = {
      {14, {1, 2, 3, 4, 5}, 12},
      {13, {}, 4},
      {7, {9, 9, 9, 9}, 8},
      {1, std::vector<uint8_t>(564, 0x41), 568},
      {27, std::vector<uint8_t>(kMaxPayload, 0xFF), 4 + 65536},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> e = BuildEnvelope(c.type, c.payload.data(), c.payload.size());
    ASSERT_EQ(e.size(), c.size) << c.payload.size();
    EXPECT_EQ(e[0], c.type);
    EXPECT_EQ(e[2] | e[3] << 8, static_cast<int>(c.payload.size()));
    for (size_t i = 4 + c.payload.size(); i < e.size(); i++) EXPECT_EQ(e[i], 0) << "padding";
    // The check byte is the sum of everything else.
    EXPECT_EQ(static_cast<uint8_t>(SumOf(e) - e[1]), e[1]);
    // With no payload the length bytes are zero too, so the type is all there is to sum.
    if (c.payload.empty()) {
      EXPECT_EQ(e[1], c.type);
    }
    const OpenedEnvelope o = OpenEnvelope(e);
    ASSERT_EQ(o.error, nullptr);
    EXPECT_EQ(o.type, c.type);
    EXPECT_EQ(std::vector<uint8_t>(o.payload.begin(), o.payload.end()), c.payload);
  }
  // One byte above the limit yields an empty vector instead of a message with a wrong length.
  EXPECT_TRUE(BuildEnvelope(27, nullptr, kMaxPayload + 1).empty());
}

TEST(NetEnvelope, EveryDamageIsDropped) {
  const std::vector<uint8_t> payload{1, 2, 3, 4, 5};
  const std::vector<uint8_t> good = BuildEnvelope(14, payload.data(), payload.size());
  // Every single-byte change anywhere, padding included.
  for (size_t i = 0; i < good.size(); i++) {
    // None of these deltas is 0 modulo 256, so each one really changes the byte and shifts the
    // sum.
    for (int delta : {1, 0x80, 0xFF}) {
      std::vector<uint8_t> bad = good;
      bad[i] = static_cast<uint8_t>(bad[i] + delta);
      EXPECT_NE(OpenEnvelope(bad).error, nullptr) << "byte " << i << " + " << delta;
    }
  }
  // Cut short, grown, or shorter than a head.
  std::vector<uint8_t> longer = good;
  // Four more zeros leave the sum as it was, so only comparing the size with the length field can
  // catch this one.
  longer.insert(longer.end(), 4, 0);
  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>(good.begin(), good.end() - 4), longer,
                                          std::vector<uint8_t>{14, 14, 0}, std::vector<uint8_t>{}})
    EXPECT_NE(OpenEnvelope(bad).error, nullptr) << bad.size();
}

TEST(NetOrderPacket, PackingPutsEachFieldInItsWord) {
  struct Case {
    const char* what;
    OrderArgs args;
    uint32_t words[4];
  };
  // Word 0 holds the type in its low half, a bit for each kind of field given in bits 16 to 23,
  // and the tag on top. Thus 0x07 means point (1), first object (2) and second object (4). A point
  // is y << 16 | x, and words 2 and 3 are 0xFFFFFFFF when unused. Word 1 holds obj1 below, then
  // one byte that varies with the item, then nbr.
  const Case cases[] = {
      // Target and point: the target in word 2, the point in word 3.
      {"target and point",
       {.type = 5, .obj1 = 0x1234, .obj2 = 0x0777, .x = 100, .y = 200, .tag = 3},
       {0x03070005, 0x000F1234, 0x0777, 200u << 16 | 100}},
      {"point alone", {.type = 2, .obj1 = 9, .x = 7, .y = 8}, {0x00030002, 0x000F0009, 8u << 16 | 7, 0xFFFFFFFF}},
      {"two points",
       {.type = 3, .x = 1, .y = 2, .x2 = 3, .y2 = 4},
       {0x00110003, 0x000F0000, 2u << 16 | 1, 4u << 16 | 3}},
      {"three objects", {.type = 6, .obj1 = 1, .obj2 = 2, .obj3 = 3}, {0x000E0006, 0x000F0001, 2, 3}},
      {"transaction", {.type = 8, .obj1 = 4, .nbr = 6, .transac = 0x55}, {0x00420008, 0x060F0004, 0x55, 0xFFFFFFFF}},
      {"raw item",
       {.type = 9, .obj1 = 4, .prod = 31, .prodSlot = 2, .nbr = 5},
       {0x00220009, 0x05020004, 0xFFFFFFFF, 0xFFFFFFFF}},
      {"no raw item",
       {.type = 9, .obj1 = 4, .prod = 31, .prodSlot = -1},
       {0x00020009, 0x00000004, 0xFFFFFFFF, 0xFFFFFFFF}},
      {"code 48 keeps Prod",
       {.type = 48, .obj1 = 4, .prod = 0x1A7, .prodSlot = 1},
       {0x00220030, 0x00A70004, 0xFFFFFFFF, 0xFFFFFFFF}},
  };
  for (const Case& c : cases) {
    const COrderPacket p = PackOrder(c.args);
    for (int w = 0; w < 4; w++) EXPECT_EQ(p.words[w], c.words[w]) << c.what << " word " << w;
    uint8_t bytes[16];
    p.Write(bytes);
    EXPECT_EQ(COrderPacket::Read(bytes), p) << c.what;
    EXPECT_EQ(bytes[0], p.words[0] & 0xFF) << "little-endian";
    // An ordinary order must not have a word 1 that reads as a request or an answer.
    EXPECT_FALSE(p.IsRequest() || p.IsAnswer()) << c.what;
  }
}

TEST(NetOrderPacket, RequestsAndAnswersAreToldByWordOne) {
  // A request has 0x8000 in the high half of word 1; a refusal turns it into 0x9000 and an
  // acceptance into 0x9001. The low half, here 3, survives the answer. The accepted value 0x0456
  // goes above the code 43 (0x2B) in word 0.
  COrderPacket site = MakeSiteRequest(3, 40, 50, 12, 2);
  EXPECT_TRUE(site.IsRequest());
  EXPECT_FALSE(site.IsAnswer());
  EXPECT_EQ(site.RequestCode(), 43);
  EXPECT_EQ(site.words[1], 0x80000003u);
  EXPECT_EQ(site.words[2], 50u << 16 | 40);
  EXPECT_EQ(site.words[3], 12u << 16 | 2);
  site.Answer(true, 0x0456);
  EXPECT_FALSE(site.IsRequest());
  EXPECT_TRUE(site.IsAnswer());
  EXPECT_TRUE(site.Accepted());
  EXPECT_EQ(site.words[1], 0x90010003u);
  EXPECT_EQ(site.words[0], 0x0456002Bu);
  COrderPacket stock = MakeStockRequest(77, 5, 10, 1);
  stock.Answer(false);
  EXPECT_TRUE(stock.IsAnswer());
  EXPECT_FALSE(stock.Accepted());
  EXPECT_EQ(stock.words[1], 0x9000004Du);
  // Only the exact high halves count.
  COrderPacket other;
  for (uint32_t high : {0x8001u, 0x9002u, 0x0000u, 0xFFFFu}) {
    other.words[1] = high << 16;
    EXPECT_FALSE(other.IsRequest() || other.IsAnswer()) << std::hex << high;
  }
  EXPECT_TRUE(MakeTransactionRequest(1, 2, 3, 4).IsRequest());
}

TEST(NetLobbyRow, NameSetsTheLength) {
  struct Case {
    std::string name;
    size_t size;
  };
  // The name starts at byte 6 and ends in a zero, so the size is the name plus 7, but at least 8:
  // "Anna" gives 11, and both "" and "A" give 8.
  for (const Case& c : {Case{"", 8}, Case{"A", 8}, Case{"Anna", 11}, Case{std::string(63, 'x'), 70}}) {
    const std::vector<uint8_t> p = WriteLobbyRow(LobbyRowMessage{2, kRowTaken | 3, c.name});
    EXPECT_EQ(p.size(), c.size) << c.name;
    EXPECT_EQ(CheckPayload(WSKNETMSG_LOBBYROW, p), nullptr) << c.name;
    const LobbyRowMessage m = ReadLobbyRow(p);
    EXPECT_EQ(m.row, 2);
    EXPECT_EQ(m.word, kRowTaken | 3);
    EXPECT_EQ(m.name, c.name);
  }
}

}  // namespace

/*
 * Builds a frame record from four streams that grow separately and are joined only at the end.
 * Callers may interleave their appends freely, since each stream keeps just its own order.
 * WriteComponent and WriteFlatBlock turn values into 4-bit symbols and touch no other stream, so
 * the caller writes a block's tree code itself. Finish packs the streams into bytes behind the
 * head and clears nothing, so a new record needs a new writer.
 */
#include "tools/vx6/FrameRecordWriter.h"

#include <stdexcept>

#include "platform/ByteSpan.h"

namespace vx6 {

void CFrameRecordWriter::Flags(uint32_t bits, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (flagBits_ % 32 == 0) flagWords_.push_back(0);
    // The first bit lands in the top bit of a word: "110" on an empty writer gives 0xC0000000, and
    // bit 33 of the stream opens the second word.
    if ((bits >> i) & 1) flagWords_.back() |= 1u << (31 - flagBits_ % 32);
    ++flagBits_;
  }
}

void CFrameRecordWriter::Code(const char* bits) {
  for (const char* p = bits; *p; ++p) {
    if (*p == '0' || *p == '1') {
      Flags(*p == '1', 1);
    } else if (*p != ' ') {
      // Digits before the bad character have already been appended by then.
      throw std::invalid_argument("tree codes are written with 0, 1 and spaces");
    }
  }
}

void CFrameRecordWriter::Vector(uint16_t word) { vectors_.push_back(word); }

// Finish packs two indexes into three bytes, so higher bits would spill into the neighbour.
void CFrameRecordWriter::Spiral(uint16_t index) { spiral_.push_back(index & 0x0FFF); }

void CFrameRecordWriter::Symbol(int nibble) { symbols_.push_back(static_cast<uint8_t>(nibble & 0x0F)); }

void CFrameRecordWriter::Symbols(std::initializer_list<int> nibbles) {
  for (int n : nibbles) Symbol(n);
}

std::vector<uint8_t> CFrameRecordWriter::Finish(int32_t quality) const {
  std::vector<uint8_t> flags, vectors, spiral, coeffs;
  platform::ByteWriter flagOut(flags), vectorOut(vectors);
  for (uint32_t w : flagWords_) flagOut.U32(w);
  for (uint16_t v : vectors_) vectorOut.U16(v);
  // Two indexes to three bytes; an odd count leaves the last group half used.
  for (size_t i = 0; i < spiral_.size(); i += 2) {
    // For example 0xABC and 0x123 become the bytes BC 3A 12.
    const uint16_t a = spiral_[i], b = i + 1 < spiral_.size() ? spiral_[i + 1] : 0;
    spiral.push_back(static_cast<uint8_t>(a));
    spiral.push_back(static_cast<uint8_t>((a >> 8) | (b & 0x0F) << 4));
    spiral.push_back(static_cast<uint8_t>(b >> 4));
  }
  // Low nibble first.
  for (size_t i = 0; i < symbols_.size(); i += 2) {
    const uint8_t hi = i + 1 < symbols_.size() ? symbols_[i + 1] : 0;
    coeffs.push_back(static_cast<uint8_t>(symbols_[i] | hi << 4));
  }
  std::vector<uint8_t> out;
  // The head is six 4-byte fields; the offsets count from the start of the record.
  const uint32_t flagAt = 24;
  const uint32_t vectorAt = flagAt + static_cast<uint32_t>(flags.size());
  const uint32_t spiralAt = vectorAt + static_cast<uint32_t>(vectors.size());
  const uint32_t coeffAt = spiralAt + static_cast<uint32_t>(spiral.size());
  const uint32_t end = coeffAt + static_cast<uint32_t>(coeffs.size());
  platform::ByteWriter head(out);
  head.I32(quality);
  head.U32(flagAt);
  head.U32(vectorAt);
  head.U32(spiralAt);
  head.U32(coeffAt);
  head.U32(end);
  for (const auto* part : {&flags, &vectors, &spiral, &coeffs}) out.insert(out.end(), part->begin(), part->end());
  return out;
}

namespace {

bool FourBitValue(int v) { return v >= -8 && v <= 8 && v != 0; }
// Maps 1..8 to 0..7 and -8..-1 to 8..15; zero has no code, which is why FourBitValue refuses it.
int FourBitCode(int v) { return v > 0 ? v - 1 : v + 16; }

// High nibble first, in two's complement: -3 is 0xFD and gives 15, 13.
void WriteLiteral(CFrameRecordWriter& w, int v) {
  const int byte = v & 0xFF;
  w.Symbol(byte >> 4);
  w.Symbol(byte & 0x0F);
}

}  // namespace

void WriteComponent(CFrameRecordWriter& w, const int (&values)[64]) {
  WriteLiteral(w, values[0]);
  // Stays 0 when all values after the DC are zero; then only the DC and the end symbol are
  // written.
  int last = 0;
  for (int i = 63; i > 0; --i) {
    if (values[i] != 0) {
      last = i;
      break;
    }
  }
  int zeros = 0;
  for (int p = 1; p <= last; ++p) {
    const int v = values[p];
    if (v == 0) {
      ++zeros;
      continue;
    }
    // Seven zeros before a 1 give symbol 1 for five of them, then symbol 4 for the other two with
    // the value; before a -1 the second symbol is 5.
    for (; zeros >= 5; zeros -= 5) w.Symbol(1);
    if (zeros >= 1 && zeros <= 3 && (v == 1 || v == -1)) {
      w.Symbol(2 * zeros + (v < 0 ? 1 : 0));
    } else if (zeros >= 1 && FourBitValue(v)) {
      // One to four zeros are left here, so the middle nibble is 0, 4, 8 or 12.
      w.Symbols({9, (zeros - 1) << 2, FourBitCode(v)});
    } else {
      // Values too large for four bits spell out their zeros one by one: 20 after two zeros gives
      // 14, 14, 15, 1, 4.
      for (; zeros > 0; --zeros) w.Symbol(14);
      if (FourBitValue(v)) {
        w.Symbols({11, FourBitCode(v)});
      } else {
        w.Symbol(15);
        WriteLiteral(w, v);
      }
    }
    zeros = 0;
  }
  // A value on the last position ends the component by itself.
  if (last < 63) w.Symbol(0);
}

// Gives the same symbols as WriteComponent on three components with nothing after the DC: nine in
// all.
void WriteFlatBlock(CFrameRecordWriter& w, int dcY, int dcCb, int dcCr) {
  for (int dc : {dcY, dcCb, dcCr}) {
    WriteLiteral(w, dc);
    w.Symbol(0);
  }
}

}  // namespace vx6

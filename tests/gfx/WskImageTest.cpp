// Engine image files: a file made byte by byte from the layout, our writer's
// output against it, stepping, colour tables, footprints and damaged files.
#include <gtest/gtest.h>

#include <vector>

#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/PixelFormat.h"
#include "data/VaultixWriter.h"
#include "gfx/Packing.h"
#include "gfx/Rle116.h"
#include "gfx/WskFormat.h"
#include "gfx/WskImage.h"
#include "gfx/WskWriter.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds engine images in memory, loads them through CWskImage and checks what the object answers.
// HandMade() lays out the bytes by hand and HandMadeAsData() describes the same image for
// Wsk_Write, so reader and writer are both held against bytes that neither produced. Frames()
// makes variants with other storage types, frame counts and palettes. The damage tests patch a few
// bytes of such an image and look for a refusal or a corrected value. Many patches use literal
// offsets, so moving a block in HandMade() means changing them too. The member reader and the
// archive set are process-wide, so tests that set them up undo that before they end.
void P16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
// Low byte first on any host; a negative number cast to uint32_t lands as two's complement, so -2
// becomes FE FF FF FF.
void P32(Bytes& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}

// Channel c counts in file order, blue, green, red: entry 10 is 10, 245, 5. Three different ramps
// make a swapped channel show up.
uint8_t PalByte(int k, int c) { return c == 0 ? uint8_t(k) : c == 1 ? uint8_t(255 - k) : uint8_t(k / 2); }

// Two 4 x 2 frames of 8-bit pixels with a file palette, planes 0 and 1, and a
// file footprint, laid out exactly as the format describes.
Bytes HandMade() {
  // The blocks follow without gaps: header 0, block list 84, palette 96, frame 1 at 864 with data
  // at 960, frame 2 at 976 with data at 1072, end marker 1088, footprint 1184. Bytes not written
  // below stay 0, and the comparison with the writer covers them too.
  Bytes b(1196, 0);
  b[0] = 'K', b[1] = 'S', b[2] = 'U', b[3] = 'W';
  b[4] = 200;
  P32(b, 8, 1196);
  b[12] = 1;
  P16(b, 14, 2);
  P32(b, 16, 864);
  b[20] = 1;
  P32(b, 24, 84);
  b[28] = 16;
  b[29] = 8;
  P32(b, 32, 1184);
  b[36] = 0;
  b[38] = 1;
  P16(b, 42, 7);
  b[44] = 2;
  // Palette block.
  P32(b, 84, 96);
  // The entry counts colours, not bytes: 256 colours of 24 bits take 768 bytes, so frame 1 starts
  // at 96 + 768 = 864.
  P32(b, 88, 256);
  b[92] = 24;
  for (int k = 0; k < 256; ++k)
    for (int c = 0; c < 3; ++c) b[96 + 3 * k + c] = PalByte(k, c);
  // Pairs of run length and level. The lengths in plane 0 add up to 4 + 2 + 2 = 8, one for each
  // pixel of a 4 x 2 frame; BadOffsetsAndChains expects sums of 7 and 9 to be refused.
  const uint8_t plane0[] = {4, 31, 2, 0, 2, 31};
  const uint8_t plane1[] = {2, 31};
  // Writes a 96-byte header and 16 bytes of data: 8 pixels, then 6 bytes of plane 0 and 2 of plane
  // 1. The header holds one data offset, so the planes are found by adding up the sizes in front
  // of them.
  auto frame = [&](size_t at, int number, int hx, int hy, size_t data, size_t next, size_t prev, uint8_t first) {
    P32(b, at + 0, 6);
    P32(b, at + 4, 2);
    P32(b, at + 8, 0);
    b[at + 12] = 8;
    P16(b, at + 14, uint32_t(number));
    P32(b, at + 16, 8);
    P32(b, at + 20, 4);
    P32(b, at + 24, 2);
    P32(b, at + 28, uint32_t(hx));
    P32(b, at + 32, uint32_t(hy));
    P32(b, at + 40, uint32_t(data));
    P32(b, at + 44, uint32_t(next));
    P32(b, at + 48, uint32_t(prev));
    for (int k = 0; k < 8; ++k) b[data + k] = uint8_t(first + k);
    std::copy(plane0, plane0 + 6, b.begin() + long(data + 8));
    std::copy(plane1, plane1 + 2, b.begin() + long(data + 14));
  };
  frame(864, 1, -2, -5, 960, 976, 0, 1);
  frame(976, 2, 3, 4, 1072, 1088, 864, 9);
  // A full 96-byte header, zero but for its link back to frame 2; its zero next link ends the
  // chain.
  P32(b, 1088 + 48, 976);  // end marker
  P16(b, 1184, 2);
  P16(b, 1186, 1);
  P16(b, 1190, 1);
  P16(b, 1192, uint16_t(-1));
  b[1194] = 5;
  b[1195] = 6;
  return b;
}

// Holds no offsets or links, which the writer has to work out. A change here needs the same change
// in HandMade(), since the results are compared byte for byte.
WskFileData HandMadeAsData() {
  WskFileData f;
  f.filePalette = true;
  f.palette.resize(768);
  for (int k = 0; k < 256; ++k)
    for (int c = 0; c < 3; ++c) f.palette[3 * k + c] = PalByte(k, c);
  f.clanFirst = 16;
  f.clanCount = 8;
  f.pingPong = true;
  f.samples = {7, 0, 0, 0};
  f.triggerFrames = {2, 0, 0, 0};
  f.footprint = WskFootprint{2, 1, 1, -1, {5, 6}};
  for (int n = 0; n < 2; ++n) {
    WskFrameData fr;
    fr.width = 4;
    fr.height = 2;
    fr.bits = 8;
    fr.hotX = n ? 3 : -2;
    fr.hotY = n ? 4 : -5;
    // Frame 1 gets 1 to 8 and frame 2 gets 9 to 16, so the first pixel tells which frame is
    // current.
    for (int k = 0; k < 8; ++k) fr.picture.push_back(uint8_t(1 + 8 * n + k));
    fr.planes[0] = {4, 31, 2, 0, 2, 31};
    fr.planes[1] = {2, 31};
    f.frames.push_back(fr);
  }
  return f;
}

TEST(WskFile, HandMadeFileReads) {
  CWskImage img;
  ASSERT_TRUE(img.LoadFromMemory(HandMade())) << img.LastError();
  EXPECT_EQ(img.GetFrameCount(), 2);
  EXPECT_EQ(img.GetPingPong(), 1);
  EXPECT_EQ(img.GetSoundSample(0), 7);
  EXPECT_EQ(img.GetSoundFrame(0), 2);
  WskFrameInfo info;
  img.GetFrameInfo(&info);
  EXPECT_EQ(info.width, 4);
  EXPECT_EQ(info.height, 2);
  EXPECT_EQ(info.bits, 8);
  EXPECT_EQ(info.planeSize[0], 6);
  EXPECT_EQ(info.planeSize[1], 2);
  EXPECT_EQ(info.planeSize[2], 0);
  EXPECT_EQ(info.hotX, -2);
  EXPECT_EQ(info.hotY, -5);
  EXPECT_EQ(info.spriteKind, 0);
  EXPECT_EQ(img.GetPicture()[0], 1);
  EXPECT_EQ(img.GetPlane(0)[0], 4);
  EXPECT_EQ(img.GetPlane(1)[1], 31);
  // A plane of size 0 answers with a null pointer.
  EXPECT_EQ(img.GetPlane(2), nullptr);
  EXPECT_EQ(img.GetPalette()[3 * 10 + 1], 245);
  ASSERT_NE(img.GetColourTable(), nullptr);
  // Color_MakePixel16 takes red first, while the palette bytes of entry 10 are blue 10, green 245,
  // red 5.
  EXPECT_EQ(img.GetColourTable()[10], Color_MakePixel16(5, 245, 10));
  int w, h, ax, ay;
  const uint8_t* cells;
  EXPECT_EQ(img.GetFootprint(&w, &h, &ax, &ay, &cells), 1);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(ax, 1);
  EXPECT_EQ(ay, -1);
  EXPECT_EQ(cells[1], 6);
  // The 12 footprint bytes are left out: 1196 - 12 = 1184.
  EXPECT_EQ(img.GetSizeWithoutFootprint(), 1184u);
  EXPECT_EQ(img.GetCompactSize(), 1184u);
  img.NextFrame();
  img.GetFrameInfo(&info);
  EXPECT_EQ(info.hotX, 3);
  EXPECT_EQ(img.GetPicture()[0], 9);
}

TEST(WskFile, WriterMatchesTheHandMadeBytes) {
  std::string why;
  const Bytes written = Wsk_Write(HandMadeAsData(), &why);
  EXPECT_EQ(written, HandMade()) << why;
}

// Frame n, counted from 0, has hot point (n * 10, -n), and where it has its own picture that is 6
// x 4 pixels of value 10 * (n + 1), so both tell which frame answers. Plain frames with odd n are
// packed, which mixes raw and packed data in one chain.
Bytes Frames(int storageType, int count, bool filePalette = true) {
  WskFileData f;
  f.storageType = uint8_t(storageType);
  f.filePalette = filePalette;
  f.palette.assign(768, 0);
  for (int k = 0; k < 768; ++k) f.palette[k] = uint8_t(k * 7);
  for (int n = 0; n < count; ++n) {
    // In the types that share frame 1's data, later frames bring a hot point but no picture.
    const bool data = !(wsk::SharesFirstFrameData(storageType) && n > 0);
    WskFrameData fr;
    if (data || n == 0) {
      std::vector<uint8_t> px(6 * 4, uint8_t(10 * (n + 1))), op(6 * 4, 31);
      fr = Wsk_MakeFrame8(6, 4, px, op, n * 10, -n, n % 2 == 1);
      if (wsk::IsLibraryForm(storageType)) {
        // The picture in the blitter's own form, as the loader checks it.
        fr.planes[0] = fr.planes[1] = fr.planes[2] = {};
        fr.picture = Rle116_Encode(px.data(), op.data(), 6, 4, f.palette.data(), 6, 4);
        fr.packing = 0;
      }
    }
    if (!data) fr = WskFrameData{};
    // Hot point and palette are set after the reset to a blank frame, which would wipe them.
    fr.hotX = n * 10;
    fr.hotY = -n;
    if (!filePalette) fr.palette = f.palette;
    f.frames.push_back(fr);
  }
  std::string why;
  Bytes b = Wsk_Write(f, &why);
  EXPECT_FALSE(b.empty()) << why;
  return b;
}

// Steps first and records afterwards, so the frame shown before the call is not in the list.
std::vector<int> Steps(CWskImage& img, int n) {
  std::vector<int> seen;
  for (int k = 0; k < n; ++k) {
    img.NextFrame();
    seen.push_back(img.GetCurrentFrameNumber());
  }
  return seen;
}

TEST(WskFile, FrameStepping) {
  CWskImage three;
  ASSERT_TRUE(three.LoadFromMemory(Frames(0, 3)));
  // The step taken on frame 3 turns round and shows it again, while the turn at frame 1 goes
  // straight on to 2. So 3 appears twice in a row and 1 once.
  EXPECT_EQ(Steps(three, 6), (std::vector<int>{2, 3, 3, 2, 1, 2}));
  // Numbers outside 1 to 3 land on the nearest end, and the jump leaves the play direction at 0.
  three.GoToFrame(0);
  EXPECT_EQ(three.GetCurrentFrameNumber(), 1);
  EXPECT_EQ(three.GetPlayDirection(), 0);
  three.GoToFrame(99);
  EXPECT_EQ(three.GetCurrentFrameNumber(), 3);
  three.Rewind();
  EXPECT_EQ(three.GetCurrentFrameNumber(), 1);

  CWskImage one;
  ASSERT_TRUE(one.LoadFromMemory(Frames(0, 1)));
  EXPECT_EQ(Steps(one, 3), (std::vector<int>{1, 1, 1}));
  one.PrevFrame();
  one.GoToFrame(5);
  EXPECT_EQ(one.GetCurrentFrameNumber(), 1);
}

TEST(WskFile, SharedTypesShowFrameOneData) {
  for (int type : {1, 2, 6}) {
    CWskImage img;
    ASSERT_TRUE(img.LoadFromMemory(Frames(type, 3))) << type << img.LastError();
    const uint8_t* first = img.GetPicture();
    img.GoToFrame(3);
    WskFrameInfo info;
    img.GetFrameInfo(&info);
    // The same pointer is expected, not just equal bytes: frame 3 reads frame 1's block, yet keeps
    // its own hot point, 2 * 10 = 20.
    EXPECT_EQ(img.GetPicture(), first) << type;
    EXPECT_EQ(info.hotX, 20);
    EXPECT_EQ(info.width, 6);
    EXPECT_EQ(info.spriteKind, type == 1 ? 0 : type == 2 ? 628 : 116);
  }
  for (int type : {3, 4}) {
    CWskImage img;
    ASSERT_TRUE(img.LoadFromMemory(Frames(type, 2))) << type << img.LastError();
    WskFrameInfo info;
    img.GetFrameInfo(&info);
    EXPECT_EQ(info.spriteKind, type == 3 ? 628 : 116);
    // The blitter's form carries the opacity inside the picture, so there is no separate plane.
    EXPECT_EQ(img.GetPlane(0), nullptr);
  }
}

TEST(WskFile, PerFramePalettes) {
  CWskImage img;
  ASSERT_TRUE(img.LoadFromMemory(Frames(0, 2, false))) << img.LastError();
  ASSERT_NE(img.GetPalette(), nullptr);
  EXPECT_EQ(img.GetPalette()[1], 7);
  // A file palette flag without a block list: no palette, no colour table.
  Bytes b = Frames(0, 1);
  // Zero at byte 24 means there is no list, not a list at the start of the file, so the load still
  // succeeds.
  P32(b, 24, 0);
  CWskImage none;
  ASSERT_TRUE(none.LoadFromMemory(b));
  EXPECT_EQ(none.GetPalette(), nullptr);
  EXPECT_EQ(none.GetColourTable(), nullptr);
}

TEST(WskFile, ClanColours) {
  Bytes b = HandMade();
  CWskImage img;
  ASSERT_TRUE(img.LoadFromMemory(b));
  const std::vector<uint16_t> base(img.GetColourTable(), img.GetColourTable() + 256);
  // The first argument picks the colour, the second the slot that keeps the finished table.
  img.ApplyClanColour(2, 3);
  const std::vector<uint16_t> clan2(img.GetColourTable(), img.GetColourTable() + 256);
  EXPECT_EQ(clan2[15], base[15]);
  EXPECT_EQ(clan2[24], base[24]);
  // Range 16..23: red bytes k/2 scaled by the largest (23/2 = 11).
  const uint8_t* c = &g_ClanColours[2 * 3];
  // Entry 20 has red 20 / 2 = 10, so each channel of the clan colour is scaled by 10 / 11.
  EXPECT_EQ(clan2[20],
            Color_MakePixel16(int(c[2] * 10.0f / 11.0f), int(c[1] * 10.0f / 11.0f), int(c[0] * 10.0f / 11.0f)));
  img.ApplyClanColour(5, 3);  // the slot answers with its first colours
  EXPECT_EQ(std::vector<uint16_t>(img.GetColourTable(), img.GetColourTable() + 256), clan2);
  // Colour 40 brings back the plain table even though slot 3 is filled.
  img.ApplyClanColour(40, 3);
  EXPECT_EQ(std::vector<uint16_t>(img.GetColourTable(), img.GetColourTable() + 256), base);

  b[29] = 0;  // the whole palette
  CWskImage all;
  ASSERT_TRUE(all.LoadFromMemory(b));
  all.ApplyClanColour(1, 0);
  // Entry 0 has red 0, so it scales to black whatever the clan colour is.
  EXPECT_EQ(all.GetColourTable()[0], Color_MakePixel16(0, 0, 0));
  EXPECT_NE(all.GetColourTable()[255], base[255]);

  // The largest red is the divisor in the scaling; here it is 0, and the entries must come out as
  // 0.
  for (int k = 16; k < 24; ++k) b[96 + 3 * k + 2] = 0;  // no red in the range
  b[29] = 8;
  CWskImage dark;
  ASSERT_TRUE(dark.LoadFromMemory(b));
  dark.ApplyClanColour(1, 1);
  EXPECT_EQ(dark.GetColourTable()[20], 0);

  b = HandMade();
  // With the count still 8 the range would run from 250 to 257.
  b[28] = 250;  // a range past entry 255 stops at 255
  CWskImage past;
  ASSERT_TRUE(past.LoadFromMemory(b));
  past.ApplyClanColour(1, 2);
  EXPECT_EQ(past.GetColourTable()[249], base[249]);
  EXPECT_NE(past.GetColourTable()[255], base[255]);

  CWskImage inv;
  ASSERT_TRUE(inv.LoadFromMemory(HandMade()));
  // Entry 255 is left as it was and does not count towards the largest values, hence blue 254. For
  // entry 1, green gives 255 * (255 - 254) / 255 = 1 and blue 255 * (254 - 1) / 254 = 253.
  inv.BuildInverseColourTable(300);
  const uint16_t keep = base[255];
  EXPECT_EQ(inv.GetColourTable()[255], keep);
  // Entry 1: blue 1 of largest 254, green 254 of 255, red 0.
  EXPECT_EQ(inv.GetColourTable()[1], Color_MakePixel16(0, 255 * 1 / 255, 255 * 253 / 254));
  const uint16_t zeros[256] = {};
  inv.PushColourTable(nullptr);
  EXPECT_NE(inv.GetColourTable(), zeros);
  // The pushed table is used in place, not copied, so it has to live until it is popped.
  inv.PushColourTable(zeros);
  EXPECT_EQ(inv.GetColourTable(), zeros);
  inv.PopColourTable();
  EXPECT_NE(inv.GetColourTable(), zeros);
}

TEST(WskFile, FootprintsAndVersion) {
  Bytes b = HandMade();
  // One version below the hand-made file's 200, the footprint is still found, but its stored
  // anchor (1, -1) reads as (0, 0).
  b[4] = 199;
  CWskImage old;
  ASSERT_TRUE(old.LoadFromMemory(b));
  int w, h, ax, ay;
  const uint8_t* cells;
  // The result tells the source: 1 for the file's footprint, 0 for the current frame's own, -1 for
  // none.
  EXPECT_EQ(old.GetFootprint(&w, &h, &ax, &ay, &cells), 1);
  EXPECT_EQ(ax, 0);
  EXPECT_EQ(ay, 0);
  // A footprint offset past the end reads as none.
  P32(b, 32, 5000);
  CWskImage far;
  ASSERT_TRUE(far.LoadFromMemory(b));
  EXPECT_EQ(far.GetFootprint(&w, &h, &ax, &ay, &cells), -1);

  CWskImage img;
  ASSERT_TRUE(img.LoadFromMemory(Frames(0, 2)));
  EXPECT_EQ(img.GetFootprint(&w, &h, &ax, &ay, &cells), -1);
  const uint8_t grid[6] = {1, 2, 3, 4, 5, 6};
  img.NextFrame();
  // Adding the block must not move the image off frame 2.
  ASSERT_TRUE(img.SetFootprint(3, 2, -1, 2, grid));
  EXPECT_EQ(img.GetCurrentFrameNumber(), 2);
  EXPECT_EQ(img.GetFootprint(&w, &h, &ax, &ay, &cells), 1);
  EXPECT_EQ(w * h, 6);
  EXPECT_EQ(ax, -1);
  EXPECT_EQ(cells[5], 6);
  ASSERT_TRUE(img.SetFrameFootprint(1, 1, 0, 0, grid));
  EXPECT_EQ(img.GetFootprint(&w, &h, &ax, &ay, &cells), 0);
  img.Rewind();
  // Frame 1 has no footprint of its own, and the file's no longer answers once a frame footprint
  // has been set.
  EXPECT_EQ(img.GetFootprint(&w, &h, &ax, &ay, &cells), -1);
}

TEST(WskFile, ExtractFrame) {
  CWskImage img;
  ASSERT_TRUE(img.LoadFromMemory(Frames(0, 3)));
  // The argument is a frame number from 1 and need not be the current frame, which is 1 here.
  // Frame 3 has pixels of 10 * 3 = 30.
  ASSERT_TRUE(img.ExtractCurrentFrame(3)) << img.LastError();
  EXPECT_EQ(img.GetFrameCount(), 1);
  EXPECT_EQ(img.GetPicture()[0], 30);
  WskFrameInfo info;
  img.GetFrameInfo(&info);
  EXPECT_EQ(info.hotX, 20);
  EXPECT_EQ(img.GetPalette()[1], 7);
}

TEST(WskFile, NonEngineNameKeepsTheImage) {
  const WskMemberReader original = CWskImage::GetMemberReader();
  CWskImage img;
  ASSERT_TRUE(img.LoadFromMemory(HandMade()));
  // The name is checked before the old image is released, so a wrong extension leaves it loaded.
  EXPECT_FALSE(img.Load("picture.tga", 0));
  EXPECT_TRUE(img.IsLoaded());
  CWskImage::SetMemberReader(nullptr);
  // The extension matches in mixed case, so this call gets past the name check and drops the old
  // image before it fails for want of a reader.
  EXPECT_FALSE(img.Load("Sprites\\Thing.WsK", 0));
  EXPECT_FALSE(img.IsLoaded());
  CWskImage::SetMemberReader([](int archive, std::string_view name, std::vector<uint8_t>& out) {
    if (archive != 1 || name != "a.wsk") return false;
    out = HandMade();
    return true;
  });
  EXPECT_TRUE(img.LoadFile(1, "a.wsk", 0));
  EXPECT_FALSE(img.LoadFile(0, "a.wsk", 0));
  CWskImage::SetMemberReader(original);
}

TEST(WskFile, LoadsFromTheMountedArchives) {
  testsupport::ScopedConfigDir config;
  testsupport::TempDir dir;
  SetInstallFolder(dir.path().string() + "/");
  const Bytes good = HandMade();
  // The names are crossed: archive 0 holds 1NSprite.wsk and archive 1 holds 0NSprite.wsk. A load
  // that ignored the archive number would find the file that has to be missing below.
  for (int number : {0, 1}) {
    CVaultixWriter w;
    ASSERT_TRUE(w.AddBytes(number ? "0NSprite.wsk" : "1NSprite.wsk", HandMade()));
    // 900 bytes end inside frame 1's header, which runs from 864 to 960.
    ASSERT_TRUE(w.AddBytes("Broken.wsk", Bytes(good.begin(), good.begin() + 900)));
    ASSERT_TRUE(w.Write(dir / (number ? "ORLO01.BIG" : "ORLO00.BIG")));
  }
  ASSERT_EQ(ArchiveSet_Create(), 1);
  CWskImage img(GetGraphicsArchive(0, 0), "0NSprite.wsk", 0);
  EXPECT_TRUE(img.IsLoaded()) << img.LastError();
  EXPECT_EQ(img.GetFrameCount(), 2);
  CWskImage other(GetGraphicsArchive(1, 0), "1nsprite.WSK", 0);
  EXPECT_TRUE(other.IsLoaded()) << other.LastError();
  CWskImage missing(0, "0NSprite.wsk", 0);
  EXPECT_FALSE(missing.IsLoaded());
  CWskImage broken(0, "Broken.wsk", 0);
  EXPECT_FALSE(broken.IsLoaded());
  EXPECT_FALSE(broken.LastError().empty());
  ArchiveSet_Destroy();
}

// ---- damaged files ----

TEST(WskDamage, EveryTruncationIsRefused) {
  const Bytes good = HandMade();
  for (size_t n = 0; n < good.size(); ++n) {
    CWskImage img;
    // An exactly sized copy, so a read past the cut also leaves the vector instead of finding the
    // rest of the good file.
    Bytes cut(good.begin(), good.begin() + long(n));
    const bool ok = img.LoadFromMemory(cut);
    // Only the footprint block at the end may go without breaking the frames.
    if (n < 1184) {
      EXPECT_FALSE(ok) << n;
    }
  }
}

TEST(WskDamage, BadOffsetsAndChains) {
  struct Case {
    const char* what;
    void (*damage)(Bytes&);
  };
  // Each entry breaks a file that otherwise loads. An offset counts together with the size of what
  // it names: a 12-byte block entry at 1190 would end at 1202, past 1196. The huge pixel size and
  // width are values whose sums or products can wrap in 32 bits.
  const Case cases[] = {
      {"first frame past the end", [](Bytes& b) { P32(b, 16, 100000); }},
      {"first frame inside the header", [](Bytes& b) { P32(b, 16, 10); }},
      {"block list past the end", [](Bytes& b) { P32(b, 24, 1190); }},
      {"many block entries", [](Bytes& b) { b[20] = 255; }},
      {"palette offset past the end", [](Bytes& b) { P32(b, 84, 1100); }},
      {"data past the end", [](Bytes& b) { P32(b, 864 + 40, 1190); }},
      {"huge pixel size", [](Bytes& b) { P32(b, 864 + 16, 0xFFFFFFF0u); }},
      {"plane runs too short", [](Bytes& b) { b[960 + 8] = 3; }},
      {"plane runs too long", [](Bytes& b) { b[960 + 8] = 9; }},
      {"chain loops back", [](Bytes& b) { P32(b, 976 + 44, 864); }},
      {"chain points to itself", [](Bytes& b) { P32(b, 864 + 44, 864); }},
      {"previous link broken", [](Bytes& b) { P32(b, 976 + 48, 0); }},
      {"end marker missing", [](Bytes& b) { P32(b, 1088 + 44, 864); }},
      {"frame count too large", [](Bytes& b) { P16(b, 14, 3); }},
      {"frame count too small", [](Bytes& b) { P16(b, 14, 1); }},
      {"frame count zero", [](Bytes& b) { P16(b, 14, 0); }},
      {"frame numbers out of order", [](Bytes& b) { P16(b, 976 + 14, 1); }},
      {"unknown storage type", [](Bytes& b) { b[36] = 5; }},
      {"unknown packing", [](Bytes& b) { P32(b, 864 + 36, 1); }},
      {"bad depth", [](Bytes& b) { b[864 + 12] = 12; }},
      {"pixels too short", [](Bytes& b) { P32(b, 864 + 20, 40); }},
      {"huge width", [](Bytes& b) { P32(b, 864 + 20, 0x7FFFFFFF); }},
      {"frame block list past the end",
       [](Bytes& b) {
         // HandMade() leaves the frame's own block count and list offset at 0; the count is raised
         // as well so that there is an entry to look for.
         b[976 + 52] = 1;
         P32(b, 976 + 56, 5000);
       }},
  };
  for (const Case& c : cases) {
    Bytes b = HandMade();
    c.damage(b);
    CWskImage img;
    EXPECT_FALSE(img.LoadFromMemory(b)) << c.what;
    EXPECT_FALSE(img.IsLoaded()) << c.what;
    EXPECT_FALSE(img.LastError().empty()) << c.what;
    // An empty object answers zeros and does nothing.
    WskFrameInfo info;
    // info has not been filled yet, so the call has to write the zeros even without an image.
    img.GetFrameInfo(&info);
    EXPECT_EQ(info.width, 0);
    img.NextFrame();
    img.GoToFrame(2);
    img.ApplyClanColour(1, 1);
  }
}

TEST(WskDamage, PackedPixelsAreChecked) {
  WskFileData f;
  f.filePalette = true;
  f.palette.assign(768, 1);
  std::vector<uint8_t> px(64, 3), op(64, 31);
  f.frames.push_back(Wsk_MakeFrame8(8, 8, px, op, 0, 0, true));
  Bytes b = Wsk_Write(f);
  CWskImage img;
  ASSERT_TRUE(img.LoadFromMemory(b));
  // Corrupt the LZ stream's first control word so a reference reaches before the start.
  const size_t data = wsk::Get32(&b[84 + 780 + 40]);
  b[data + 3] = 0x00;
  b[data + 4] = 0x00;
  EXPECT_FALSE(img.LoadFromMemory(b));
}

TEST(WskDamage, FramesSharingOneBlockAreRefusedQuickly) {
  // Many frames whose data offsets all name the same large LZ block.
  const int frames = 2000;
  WskFileData f;
  f.filePalette = true;
  f.palette.assign(768, 0);
  std::vector<uint8_t> px(64 * 64, 5), op;
  f.frames.push_back(Wsk_MakeFrame8(64, 64, px, op, 0, 0, false));
  for (int n = 1; n < frames; ++n) f.frames.push_back(Wsk_MakeFrame8(1, 1, {7}, op, 0, 0, false));
  Bytes b = Wsk_Write(f);
  CWskImage ok;
  ASSERT_TRUE(ok.LoadFromMemory(b));
  const uint32_t first = wsk::Get32(&b[16]);
  const uint32_t data = wsk::Get32(&b[first + 40]);
  uint32_t at = first;
  // Each header now claims 4096 bytes at the same offset. A single claim fits inside the file, so
  // a bounds check alone would pass it, but 2000 of them ask for 8192000 bytes of reading.
  for (int n = 0; n < frames; ++n) {
    P32(b, at + 16, 64 * 64);
    P32(b, at + 20, 64);
    P32(b, at + 24, 64);
    P32(b, at + 40, data);
    at = wsk::Get32(&b[at + 44]);
  }
  CWskImage img;
  EXPECT_FALSE(img.LoadFromMemory(b));
  // The reason is checked too, since a refusal for something else would not show that the sharing
  // was noticed.
  EXPECT_NE(img.LastError().find("share"), std::string::npos) << img.LastError();
}

TEST(WskDamage, StoredTotalSizeIsKeptInsideTheFile) {
  Bytes b = HandMade();
  P32(b, 8, 999999);
  CWskImage img;
  ASSERT_TRUE(img.LoadFromMemory(b));
  // The false total does not fail the load; it is cut to the 1196 bytes present.
  EXPECT_EQ(img.TotalSize(), b.size());
}

TEST(WskDamage, SharedFramesMustDescribeFrameOnesData) {
  // Frames 2..n of the shared types read frame 1's data by their own sizes:
  // a later frame claiming a larger picture or plane would read past it.
  const size_t fields[] = {wsk::kFrPlane0Size, wsk::kFrPixelSize, wsk::kFrWidth, wsk::kFrHeight, wsk::kFrPacking};
  for (int type : {1, 2, 6}) {
    for (size_t field : fields) {
      Bytes b = Frames(type, 3);
      // Byte 16 of the header leads to frame 1, whose next link leads to frame 2.
      const size_t second = wsk::Get32(&b[wsk::Get32(&b[16]) + wsk::kFrNext]);
      P32(b, second + field, wsk::Get32(&b[second + field]) + 40);
      CWskImage img;
      EXPECT_FALSE(img.LoadFromMemory(b)) << type << " " << field;
      EXPECT_NE(img.LastError().find("frame 2: description differs"), std::string::npos) << img.LastError();
    }
    Bytes b = Frames(type, 3);
    b[wsk::Get32(&b[wsk::Get32(&b[16]) + wsk::kFrNext]) + wsk::kFrBits] = 24;
    CWskImage img;
    EXPECT_FALSE(img.LoadFromMemory(b)) << type;
  }
}

TEST(WskDamage, PlainFramesOfLibraryTypesAreChecked) {
  // Frames are read by their kind: a library storage type whose frame kind
  // says plain pixels has its pixels read as such, so they are checked.
  for (int type : {2, 3, 4, 6}) {
    Bytes b = Frames(type, 2);
    const size_t first = wsk::Get32(&b[16]);
    b[first + wsk::kFrKind] = 0;
    // Read as plain 8-bit pixels, 517 x 4 needs 2068 bytes, more than the encoded picture has.
    P32(b, first + wsk::kFrWidth, 517);
    CWskImage img;
    EXPECT_FALSE(img.LoadFromMemory(b)) << type;
    EXPECT_NE(img.LastError().find("frame 1: pixel data too short"), std::string::npos) << img.LastError();
  }
  // The later frames of a shared type keep frame 1's kind.
  Bytes b = Frames(2, 2);
  b[wsk::Get32(&b[wsk::Get32(&b[16]) + wsk::kFrNext]) + wsk::kFrKind] = 0;
  CWskImage img;
  EXPECT_FALSE(img.LoadFromMemory(b));
}

TEST(WskDamage, LibraryKindFramesOfPlainTypesAreChecked) {
  // The drawing code takes a frame of a library kind as the blitter's form
  // whatever the storage type, so plain storage types are checked by kind too.
  for (int type : {0, 1}) {
    for (uint8_t kind : {2, 4}) {
      Bytes b = Frames(type, 1);
      const size_t first = wsk::Get32(&b[16]);
      // The picture stays 24 plain pixel bytes, which must fail when checked as the blitter's
      // form.
      b[first + wsk::kFrKind] = kind;
      CWskImage img;
      EXPECT_FALSE(img.LoadFromMemory(b)) << type << " " << int(kind);
    }
  }
}

TEST(WskDamage, FootprintIsNotSetWhenTheSizesCutIntoTheFrames) {
  // A stored total size that ends inside the header, and a file footprint
  // offset naming the end marker: the image without its footprint would lose
  // frames, so setting a footprint is refused and the image stays whole.
  const uint8_t grid[6] = {1, 2, 3, 4, 5, 6};
  // A total of 100 stops short of frame 1 at 864. In the second round the last 96 bytes are the
  // end marker, because Frames() writes no footprint.
  for (int damage = 0; damage < 2; ++damage) {
    Bytes b = Frames(0, 2);
    if (damage == 0)
      P32(b, 8, 100);
    else
      P32(b, 32, uint32_t(b.size() - 96));
    CWskImage img;
    ASSERT_TRUE(img.LoadFromMemory(b));
    // Standing on frame 2 also shows up a refused call that rewinds the image.
    img.NextFrame();
    EXPECT_FALSE(img.SetFrameFootprint(3, 2, 0, 0, grid));
    EXPECT_FALSE(img.SetFootprint(3, 2, 0, 0, grid));
    ASSERT_TRUE(img.IsLoaded());
    EXPECT_EQ(img.GetFrameCount(), 2);
    EXPECT_EQ(img.GetCurrentFrameNumber(), 2);
  }
}

}  // namespace

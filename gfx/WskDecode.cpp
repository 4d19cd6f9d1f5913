/*
 * Turns the current frame into colour and opacity arrays in three steps: the picture is unpacked
 * into raw bytes, each pixel is converted to three colour bytes, and plane 0, if there is one,
 * replaces the default opacity. A damaged plane is noticed only after the colours are written, so
 * the output counts only when the result is true.
 */
#include "gfx/WskDecode.h"

#include "data/PixelFormat.h"
#include "gfx/Packing.h"
#include "gfx/WskFormat.h"

bool Wsk_DecodeCurrentFrame(const CWskImage& image, DecodedFrame* out, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  WskFrameInfo info;
  image.GetFrameInfo(&info);
  if (!image.IsLoaded() || !image.GetPicture()) return fail("no frame loaded");
  if (info.spriteKind != 0) return fail("frame is in the sprite-library form");
  const int bytes = info.bits == 8 ? 1 : info.bits == 16 ? 2 : info.bits == 24 ? 3 : 0;
  if (bytes == 0) return fail("unsupported pixel depth");
  const size_t cells = size_t(info.width) * info.height;
  std::vector<uint8_t> raw(cells * bytes);
  const uint8_t* pic = image.GetPicture();
  if (info.packing == int32_t(wsk::kPackLz)) {
    if (Gfx_UnpackLzChecked(pic, size_t(info.pixelSize), raw.data(), raw.size()) != int64_t(raw.size()))
      return fail("damaged packed pixels");
  } else if (info.packing == int32_t(wsk::kPackPairs)) {
    // The runs are checked first because Gfx_UnpackRle is not told where its input ends.
    if (!Gfx_CheckRle(pic, size_t(info.pixelSize), raw.size())) return fail("damaged pixel runs");
    Gfx_UnpackRle(pic, raw.data(), int(raw.size()));
  } else {
    // Copies the full unpacked size, relying on the picture block being at least that long;
    // wsk::Validate rejects shorter ones.
    raw.assign(pic, pic + raw.size());
  }
  out->width = info.width;
  out->height = info.height;
  out->bgr.assign(cells * 3, 0);
  out->opacity.assign(cells, 31);
  const uint8_t* pal = image.GetPalette();
  for (size_t k = 0; k < cells; ++k) {
    uint8_t* c = &out->bgr[3 * k];
    if (bytes == 1) {
      if (pal) {
        // Palette entries are three bytes in output order, so pixel value 10 takes bytes 30 to 32.
        c[0] = pal[3 * raw[k]];
        c[1] = pal[3 * raw[k] + 1];
        c[2] = pal[3 * raw[k] + 2];
      } else {
        c[0] = c[1] = c[2] = raw[k];
      }
    } else if (bytes == 2) {
      const uint16_t p = wsk::Get16(raw.data() + 2 * k);
      c[0] = uint8_t(Color_GetBlue(p));
      c[1] = uint8_t(Color_GetGreen(p));
      c[2] = uint8_t(Color_GetRed(p));
    } else {
      c[0] = raw[3 * k];
      c[1] = raw[3 * k + 1];
      c[2] = raw[3 * k + 2];
    }
  }
  if (const uint8_t* plane = image.GetPlane(0)) {
    if (!Gfx_CheckRle(plane, size_t(info.planeSize[0]), cells)) return fail("damaged opacity plane");
    Gfx_UnpackRle(plane, out->opacity.data(), int(cells));
  }
  return true;
}

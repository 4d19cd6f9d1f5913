// Engine images built from a list of pictures.
#include "gfx/Image.h"
#include "gfx/WskFormat.h"
#include "gfx/WskImage.h"
#include "gfx/WskWriter.h"
#include "platform/ProcessContext.h"

// The converter goes into the platform hooks, not into this image, so it has to be installed
// before a build that converts pictures.
void CWskImage::SetSpriteConverter(SpriteConverter converter) { platform::EditHooks().spriteConverter = converter; }

bool CWskImage::BuildFromImages(const std::vector<const CImage*>& pictures, bool filePalette, int storageType,
                                const std::array<uint16_t, 4>& samples, const std::array<uint8_t, 4>& triggers) {
  return Build(pictures, filePalette, storageType, samples, triggers, false);
}

// Differs from BuildFromImages only in which storage types get converted; whether frames share
// data is decided by the storage type in both.
bool CWskImage::BuildFromImagesShared(const std::vector<const CImage*>& pictures, bool filePalette, int storageType,
                                      const std::array<uint16_t, 4>& samples, const std::array<uint8_t, 4>& triggers) {
  return Build(pictures, filePalette, storageType, samples, triggers, true);
}

bool CWskImage::Build(const std::vector<const CImage*>& pictures, bool filePalette, int storageType,
                      const std::array<uint16_t, 4>& samples, const std::array<uint8_t, 4>& triggers, bool shared) {
  if (pictures.empty() || !pictures[0]) return Fail("build", "no pictures");
  const CImage& first = *pictures[0];
  // The first picture stands for the whole file: at 8 bits or less its palette becomes the file
  // palette, so it must have one.
  if ((!first.GetPalette() && first.GetBits() <= 8) || !first.HasPixels()) return Fail("build", "no picture data");
  WskFileData file;
  file.storageType = uint8_t(storageType);
  file.filePalette = filePalette;
  file.samples = samples;
  file.triggerFrames = triggers;
  if (first.GetBits() <= 8) file.palette.assign(first.GetPalette(), first.GetPalette() + wsk::kPaletteBytes);
  const bool sharedData = wsk::SharesFirstFrameData(storageType);
  for (size_t k = 0; k < pictures.size(); ++k) {
    const CImage* p = pictures[k];
    if (!p) return Fail("build", "missing picture");
    WskFrameData f;
    const WskFrameInfo& info = p->GetFrameInfo();
    f.width = info.width;
    f.height = info.height;
    f.bits = uint8_t(p->GetBits());
    f.hotX = info.hotX;
    f.hotY = info.hotY;
    f.packing = uint32_t(info.packing);
    if (p->GetBits() <= 8 && p->GetPalette()) f.palette.assign(p->GetPalette(), p->GetPalette() + wsk::kPaletteBytes);
    // For storage types 1, 2 and 6, pictures after the first add only a frame description, with no
    // pixels or planes.
    const bool carriesData = !(sharedData && k > 0);
    if (carriesData) {
      // Type 2 or 6 with shared set converts picture 0 alone; type 3 or 4 without it converts each
      // picture. In the other combinations the pixels are copied as they are.
      const bool convert =
          shared ? (k == 0 && (storageType == 2 || storageType == 6)) : (storageType == 3 || storageType == 4);
      if (convert) {
        const auto converter = platform::Hooks().spriteConverter;
        if (!converter) return Fail("build", "no converter to the sprite-library form is installed");
        if (!converter(*p, f.picture)) return Fail("build", "picture could not be converted");
        // The converter's output replaces the source pixels, so the source's packing flags no
        // longer describe the data.
        f.packing = 0;
      } else {
        size_t size = size_t(info.pixelSize);
        const int bytes = p->GetBits() <= 8 ? 1 : p->GetBits() <= 16 ? 2 : 3;
        // Unpacked pictures are sized from their dimensions, not from pixelSize: 40 x 30 at 16
        // bits gives 2400 bytes.
        if (size == 0 || info.packing == 0) size = size_t(info.width) * info.height * bytes;
        const uint8_t* px = p->GetPixels();
        f.picture.assign(px, px + size);
        if (!wsk::IsLibraryForm(storageType)) {
          for (int s = 0; s < 3; ++s) {
            const uint8_t* plane = p->GetPlane(s);
            if (plane && p->IsPlanePacked(s)) f.planes[s].assign(plane, plane + info.planeSize[s]);
          }
          // An unpacked plane 0 holds one byte per pixel, while the file wants packed runs, so
          // f.planes is built from it here.
          if (p->GetPlane(0) && !p->IsPlanePacked(0)) {
            std::vector<uint8_t> raw(p->GetPlane(0), p->GetPlane(0) + size_t(info.width) * info.height);
            Wsk_BuildPlanes(info.width, info.height, raw, f.planes);
          }
        }
      }
    } else {
      f.picture.clear();
    }
    file.frames.push_back(std::move(f));
  }
  std::string why;
  // An empty result means the writer failed, with its reason in why. The current image is not
  // reloaded until the new bytes are complete.
  std::vector<uint8_t> bytes = Wsk_Write(file, &why);
  if (bytes.empty()) return Fail("build", why);
  return LoadFromMemory(std::move(bytes), "built engine image");
}

/*
 * Loads the movie's picture codec from a plug-in library chosen by width and keeps one instance
 * bound for the whole process. Binding reads the size from the movie header, gets a codec from the
 * installed loader or the plug-in loader, optionally initialises it, and only then publishes it.
 * The binding and the loader share one mutex. Decoding goes through the pointer handed out by
 * Movie_BoundCodec, outside that mutex.
 */
#include "media/MovieCodec.h"

#include <mutex>
#include <string>

#include "codec/Vx6Plugin.h"
#include "media/MovieFile.h"
#include "platform/Plugin.h"

namespace movie {
namespace {

class CPluginCodec final : public IMovieCodec {
 public:
  CPluginCodec(platform::Plugin lib, ZmvpiInitFn init, ZmvpiDecodeFrameFn decode, ZmvpiCleanupFn cleanup)
      : lib_(std::move(lib)), init_(init), decode_(decode), cleanup_(cleanup) {}
  int Init(int format, int height, int width, const void* header) override {
    return init_(format, height, width, header);
  }
  int Decode(const void* frame, const void* previous, void* target) override {
    return decode_(frame, previous, target);
  }
  int Cleanup() override { return cleanup_(); }

 private:
  // Owns the library the three function pointers lead into, so it must live as long as they are
  // called.
  platform::Plugin lib_;
  ZmvpiInitFn init_;
  ZmvpiDecodeFrameFn decode_;
  ZmvpiCleanupFn cleanup_;
};

struct Binding {
  std::mutex lock;
  MovieCodecLoader loader;
  std::unique_ptr<IMovieCodec> codec;
  int pixelFormat = 0;
};

Binding& Bound() {
  static Binding b;
  return b;
}

}  // namespace

std::unique_ptr<IMovieCodec> Movie_LoadPluginCodec(int width, int* error) {
  platform::Plugin lib;
  if (!lib.Load("VX6_" + std::to_string(width) + "x16")) {
    *error = kMovieNoCodecLibrary;
    return nullptr;
  }
  auto* init = lib.FindFunction<int32_t(int32_t, int32_t, int32_t, const void*)>("ZMVPI_Init");
  auto* decode = lib.FindFunction<int32_t(const void*, const void*, void*)>("ZMVPI_DecodeFrame");
  auto* cleanup = lib.FindFunction<int32_t()>("ZMVPI_Cleanup");
  if (!init || !decode || !cleanup) {
    // A library lacking one of the other entry points still gets its cleanup call before it is
    // unloaded.
    if (cleanup) cleanup();
    *error = kMovieCodecExport;
    return nullptr;
  }
  return std::make_unique<CPluginCodec>(std::move(lib), init, decode, cleanup);
}

MovieCodecLoader Movie_SetCodecLoader(MovieCodecLoader loader) {
  std::lock_guard<std::mutex> hold(Bound().lock);
  // After the swap the parameter holds the old loader. A codec already bound stays bound.
  std::swap(Bound().loader, loader);
  return loader;
}

int Movie_BindCodec(const uint8_t* header, int pixelFormat, bool init) {
  Binding& b = Bound();
  std::lock_guard<std::mutex> hold(b.lock);
  if (b.codec) {
    if (b.pixelFormat == pixelFormat) return kMovieCodecBound;
    // The old codec goes before the new one is tried, so a failure further down leaves nothing
    // bound.
    b.codec->Cleanup();
    b.codec.reset();
  }
  // Sizes are little-endian 16-bit values: bytes 0x80, 0x02 give 0x0280, which is 640.
  const int width = int16_t(uint16_t(header[8] | header[9] << 8));
  const int height = int16_t(uint16_t(header[10] | header[11] << 8));
  if (width != 512 && width != 640 && width != 800 && width != 1024) return kMovieBadSize;
  int error = kMovieNoCodecLibrary;
  auto codec = b.loader ? b.loader(width, &error) : Movie_LoadPluginCodec(width, &error);
  if (!codec) return error;
  b.pixelFormat = pixelFormat;
  if (init && codec->Init(pixelFormat, height, width, header) == 0) return kMovieCodecRefused;
  b.codec = std::move(codec);
  return kMovieOk;
}

int Movie_UnbindCodec() {
  Binding& b = Bound();
  std::lock_guard<std::mutex> hold(b.lock);
  if (!b.codec) return kMovieNoCodec;
  b.codec->Cleanup();
  b.codec.reset();
  return kMovieOk;
}

IMovieCodec* Movie_BoundCodec() {
  // The lock covers only fetching the pointer, so decoding must have ended before anyone unbinds
  // or rebinds.
  std::lock_guard<std::mutex> hold(Bound().lock);
  return Bound().codec.get();
}

}  // namespace movie

#pragma once
// The picture codec behind a small interface. One codec is bound at a time
// for the whole process; by default it is the plug-in library named for the
// movie's width ("VX6_640x16"), and tests may wrap or replace the loader.

#include <cstdint>
#include <functional>
#include <memory>

namespace movie {

class IMovieCodec {
 public:
  virtual ~IMovieCodec() = default;
  // 1 when the movie is accepted.
  virtual int Init(int pixelFormat, int height, int width, const void* header) = 0;
  virtual int Decode(const void* frame, const void* previous, void* target) = 0;
  virtual int Cleanup() = 0;
};

// Gives the codec for a width, or nullptr with *error set (-19, -21).
using MovieCodecLoader = std::function<std::unique_ptr<IMovieCodec>(int width, int* error)>;

std::unique_ptr<IMovieCodec> Movie_LoadPluginCodec(int width, int* error);
// Replaces the loader (empty: the plug-in loader again); returns the old one.
MovieCodecLoader Movie_SetCodecLoader(MovieCodecLoader loader);

// 0 bound; -20 already bound for this pixel format; -14 width; -19, -21
// from the loader; -46 refused by the codec.
int Movie_BindCodec(const uint8_t* header, int pixelFormat, bool init);
int Movie_UnbindCodec();
// The bound codec (nullptr when none); valid until unbound.
IMovieCodec* Movie_BoundCodec();

}  // namespace movie

#pragma once
// The still after a season video: an engine image's first frame with its top
// left corner at the screen's, drawn through a view surface of its own (the
// map's view keeps its clip and drawing state) and shown in `window`.

#include <string>

namespace platform {
class Window;
}

// False when the image cannot be read (nothing is drawn then).
bool Video_ShowStill(platform::Window& window, const std::string& image);

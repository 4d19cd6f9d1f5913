#pragma once
// Message boxes on the SDL screen: a program that shows its own window
// installs this backend (SetMessageBoxBackend). Where SDL cannot show a box
// (no display, the dummy driver) the box is logged and takes its first button.

#include "platform/MessageBox.h"

namespace platform {

MessageBoxBackend CreateSdlMessageBoxBackend();

}  // namespace platform

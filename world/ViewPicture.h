#pragma once
// The display buffer of a drawing surface as a true-colour picture, in the
// surface's pixel format (5-6-5 or 5-5-5): screenshots and golden pictures.
#include "gfx/Affiche.h"
#include "platform/video/Tga.h"

platform::RgbImage View_DisplayPicture(const CAffiche& surface);

#include "ai/ControllerSection.h"

bool ControllerSection_Check(const uint8_t*, size_t, std::string*) { return true; }

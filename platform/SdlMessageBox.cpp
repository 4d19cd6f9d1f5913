// SDL message boxes.
#include "platform/SdlMessageBox.h"

#include <SDL.h>

#include <vector>

#include "platform/Log.h"
#include "platform/text/Cp1252.h"

namespace platform {

namespace {

// Pairs a result with its caption; the captions are string literals, so the pointers outlive the
// list that ButtonsOf returns.
struct ButtonSpec {
  MbResult result;
  const char* label;
};

// The order matters: ShowSdlBox gives the Return key to the first entry.
std::vector<ButtonSpec> ButtonsOf(MbButtons buttons) {
  switch (buttons) {
    case MbButtons::Ok:
      return {{MbResult::Ok, "OK"}};
    case MbButtons::OkCancel:
      return {{MbResult::Ok, "OK"}, {MbResult::Cancel, "Cancel"}};
    case MbButtons::YesNo:
      return {{MbResult::Yes, "Yes"}, {MbResult::No, "No"}};
    case MbButtons::YesNoCancel:
      return {{MbResult::Yes, "Yes"}, {MbResult::No, "No"}, {MbResult::Cancel, "Cancel"}};
    case MbButtons::RetryCancel:
      return {{MbResult::Retry, "Retry"}, {MbResult::Cancel, "Cancel"}};
    case MbButtons::AbortRetryIgnore:
      return {{MbResult::Abort, "Abort"}, {MbResult::Retry, "Retry"}, {MbResult::Ignore, "Ignore"}};
  }
  // Reached only by a value outside the cases above; the box still needs a button to close it.
  return {{MbResult::Ok, "OK"}};
}

Uint32 FlagsOf(MbIcon icon) {
  switch (icon) {
    case MbIcon::Error:
      return SDL_MESSAGEBOX_ERROR;
    case MbIcon::Warning:
    case MbIcon::Question:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

// The button that Escape chooses: Cancel or No when the box has one.
MbResult EscapeResult(MbButtons buttons) {
  switch (buttons) {
    case MbButtons::OkCancel:
    case MbButtons::YesNoCancel:
    case MbButtons::RetryCancel:
      return MbResult::Cancel;
    case MbButtons::YesNo:
      return MbResult::No;
    default:
      // Ok and AbortRetryIgnore have neither Cancel nor No, so Escape takes the same button as a
      // box that cannot be shown.
      return FirstButton(buttons);
  }
}

// Each button's SDL id is its MbResult value, so the id that SDL hands back converts straight into
// the result without a lookup.
MbResult ShowSdlBox(const MessageBoxRequest& request) {
  const std::vector<ButtonSpec> specs = ButtonsOf(request.buttons);
  std::vector<SDL_MessageBoxButtonData> buttons;
  const MbResult escape = EscapeResult(request.buttons);
  for (size_t i = 0; i < specs.size(); ++i) {
    Uint32 flags = 0;
    if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // One button can carry both keys: in an OK-only box, Return and Escape may both land on OK.
    if (specs[i].result == escape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.push_back({flags, static_cast<int>(specs[i].result), specs[i].label});
  }
  // SDL expects UTF-8. The converted strings are named locals because SDL_MessageBoxData keeps
  // bare pointers, which must stay valid until the box closes.
  const std::string text = Cp1252ToUtf8(request.text);
  const std::string caption = Cp1252ToUtf8(request.caption);
  SDL_MessageBoxData data{};
  data.flags = FlagsOf(request.icon);
  data.window = nullptr;  // the game window may be full screen; the box stands alone
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();
  int chosen = -1;
  // SDL reports -1 when the box was closed without a button, so that case and a failed call both
  // end in the first button.
  if (SDL_ShowMessageBox(&data, &chosen) != 0 || chosen < 0) {
    Log(LogLevel::Warning,
        "message box [" + request.caption + "] " + request.text + " (not shown: " + std::string(SDL_GetError()) + ")");
    return FirstButton(request.buttons);
  }
  return static_cast<MbResult>(chosen);
}

}  // namespace

MessageBoxBackend CreateSdlMessageBoxBackend() { return ShowSdlBox; }

}  // namespace platform

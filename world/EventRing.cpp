// The event message ring: the last five messages the player should notice,
// shown one after another on the event line, each for about three seconds.
// Program-wide and display only: it never steers the world.
#include "world/EventRing.h"

#include <array>
#include <memory>
#include <string>

#include "data/InterfaceMsgTable.h"
#include "gfx/TimedTextLine.h"
#include "platform/Clock.h"
#include "world/GameMap.h"

namespace {

constexpr int kRingSize = kEventRingSize;
constexpr uint32_t kShowMs = 3000;
constexpr size_t kFormatBuffer = 1024;

struct Entry {
  int32_t kind = -1;
  int32_t voice = 0;
  std::unique_ptr<std::string> text;
  int32_t x = -1, y = -1;
  uint32_t start = 0;
};

struct Ring {
  int read = 0, write = 0;
  std::array<Entry, kRingSize> entries;
  IMessageVoice* voice = nullptr;
};

Ring& TheRing() {
  static Ring ring;
  return ring;
}

void Store(Entry& e, const char* text, int voice, int kind, int x, int y) {
  e.text.reset(text ? new std::string(text) : nullptr);
  e.voice = voice;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.start = 0;
}

void Retire(Ring& r) {
  Entry& e = r.entries[size_t(r.read)];
  e.text.reset();
  e.kind = -1;
  e.voice = 0;
  e.start = 0;
  e.x = e.y = -1;
  r.read = (r.read + 1) % kRingSize;
}

}  // namespace

IMessageVoice* EventRing_SetVoice(IMessageVoice* voice) {
  IMessageVoice* old = TheRing().voice;
  TheRing().voice = voice;
  return old;
}

EventRingEntry EventRing_Entry(int index) {
  const Entry& e = TheRing().entries[size_t(((index % kRingSize) + kRingSize) % kRingSize)];
  return {e.kind, e.voice, e.text ? e.text->c_str() : nullptr, e.x, e.y, e.start};
}
int EventRing_ReadIndex() { return TheRing().read; }
int EventRing_WriteIndex() { return TheRing().write; }

void CGameMap::ResetMessages() {
  Ring& r = TheRing();
  for (Entry& e : r.entries) e = Entry{};
  r.read = r.write = 0;
}

void CGameMap::PostMessage(const char* text, int voice, int kind, int x, int y, int replace) {
  Ring& r = TheRing();
  if (replace) {
    Store(r.entries[size_t(r.read)], text, voice, kind, x, y);
    return;
  }
  int w = r.write;
  // A full ring overwrites its oldest entry. The one being shown stays (the
  // next oldest goes); one not shown yet gives way, and reading goes on
  // from the next oldest, so the five newest remain in order.
  if (w == r.read && r.entries[size_t(w)].kind != -1) {
    if (r.entries[size_t(w)].start != 0)
      w = (w + 1) % kRingSize;
    else
      r.read = (w + 1) % kRingSize;
  }
  Store(r.entries[size_t(w)], text, voice, kind, x, y);
  r.write = (w + 1) % kRingSize;
}

void CGameMap::PostExternalMessage(int index) {
  const std::string text(data::InterfaceMsgTable().GetGeneralText(index));
  PostMessage(text.empty() ? nullptr : text.c_str(), data::InterfaceMsgTable().GetGeneralValue(index), 1, -1, -1, 0);
}

void CGameMap::PostExternalMessageF(int index, std::initializer_list<data::TextArg> args) {
  const std::string_view format = data::InterfaceMsgTable().GetGeneralText(index);
  if (format.empty()) return;
  const std::string text = data::FormatTextCut(kFormatBuffer, format, args);
  PostMessage(text.c_str(), data::InterfaceMsgTable().GetGeneralValue(index), 1, -1, -1, 0);
}

void CGameMap::ExpireMessages() {
  Ring& r = TheRing();
  Entry& e = r.entries[size_t(r.read)];
  if (e.kind == -1) return;
  const uint32_t now = platform::TickCount();
  if (e.kind == 0) {
    int sx = 0, sy = 0;
    CellToScreen(e.x, e.y, &sx, &sy, 0, 0, 0);
    const platform::Rect clip = ClipRect();
    if (sx >= clip.left && sx <= clip.right && sy >= clip.top && sy <= clip.bottom) {
      Retire(r);
      return;
    }
  }
  if (e.text) Gfx_EventLine().SetText(*e.text, 0);
  if (e.voice && e.start == 0 && r.voice) r.voice->Play(e.voice, 100, 7);
  // 0 means "not shown yet": a clock standing at 0 still counts as shown.
  if (e.start == 0) e.start = now ? now : 1;
  if (now - e.start > kShowMs) Retire(r);
}

void CGameMap::GoToLastMessage() {
  const Entry& e = TheRing().entries[size_t(TheRing().read)];
  if (e.kind == 0) CentreViewOn(e.x, e.y);
}

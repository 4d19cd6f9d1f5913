#pragma once
// Who plays the voice of an event message: program-wide, like the ring. The
// shell installs its voice player's adapter; tests install a fake.

class IMessageVoice {
 public:
  virtual ~IMessageVoice() = default;
  virtual void Play(int voice, int volume, int priority) = 0;
};

// Returns the previous one; null: no voices.
IMessageVoice* EventRing_SetVoice(IMessageVoice* voice);

// The ring keeps the last five messages.
inline constexpr int kEventRingSize = 5;

// What the ring holds, for tests and the interface: the entry at the read
// index (kind -1 when empty).
struct EventRingEntry {
  int kind = -1;
  int voice = 0;
  const char* text = nullptr;
  int x = -1, y = -1;
  unsigned start = 0;
};
EventRingEntry EventRing_Entry(int index);
int EventRing_ReadIndex();
int EventRing_WriteIndex();

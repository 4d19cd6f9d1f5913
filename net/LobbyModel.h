#pragma once
// The lobby's rows without drawing: who holds which row, which rows are
// closed or played by the computer, the row messages that keep the joined
// lobbies equal, the counts the session name carries, and the player table
// the game starts with. The host lobby, the joining lobby and the headless
// runner use it alike.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/NetPayloads.h"
#include "net/PlayerRow.h"

struct LobbyRow {
  uint32_t state = 0;  // id in bits 0-7, kRowComputer, kRowTaken, kRowReady
  std::string text;    // the player's name, the computer's label, or empty
  int Id() const { return static_cast<int>(state & 0xFF); }
  bool Taken() const { return (state & kRowTaken) != 0; }
  bool Computer() const { return (state & kRowComputer) != 0; }
};

class CLobbyModel {
 public:
  // `rows`: the map's players; more than eight cannot play over the network.
  bool SetRowCount(int rows);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const LobbyRow& Row(int row) const { return rows_[row]; }

  // Host side. The first taken row without the computer whose text is `name`; -1 when none.
  int FindRowByName(const std::string& name) const;
  int FirstFreeRow() const;
  // A player takes the first free row; -1 (refused) when none is free or
  // the name already holds a row.
  int AddPlayer(const std::string& name, int id);
  // Frees a row (never row 0, the host's): its id goes with its player.
  bool ClearRow(int row);
  bool RemovePlayer(const std::string& name) { return ClearRow(FindRowByName(name)); }
  bool CloseRow(int row, bool closed);
  bool SetComputer(int row, bool computer, const std::string& label);
  // Humans in rows, and rows nobody took (the session name's counts).
  int Players() const;
  int FreeSlots() const;
  LobbyRowMessage RowMessage(int row) const;

  // Joining side: a row as the host sent it. Ids stay the players' real
  // indexes, the own row 0; the host's row (id 0 at the host) becomes the
  // host's index. False for a row outside the rows.
  bool ApplyRowMessage(const LobbyRowMessage& m, int ownIndex, int hostIndex);

  // The player table: flag 0 for computer rows, flag 2 for rows nobody plays.
  std::vector<CPlayerRow> BuildPlayerTable() const;

 private:
  std::vector<LobbyRow> rows_;
};

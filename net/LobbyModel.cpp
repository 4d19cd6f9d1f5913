/*
 * Keeps each lobby row as a state word and a text, and turns rows into messages and into the
 * player table. The host side changes rows through the add, clear, close and computer calls and
 * reads them out with RowMessage, while a joining side takes them in through ApplyRowMessage. A
 * human, a closed row and a computer row differ only by two state bits and by whether the text is
 * empty, so state and text have to change together.
 */
#include "net/LobbyModel.h"

#include "net/NetMessages.h"

bool CLobbyModel::SetRowCount(int rows) {
  if (rows < 1 || rows > kMaxLobbyRows) return false;
  rows_.assign(static_cast<size_t>(rows), LobbyRow{});
  return true;
}

int CLobbyModel::FindRowByName(const std::string& name) const {
  for (size_t r = 0; r < rows_.size(); r++)
    if (rows_[r].Taken() && !rows_[r].Computer() && rows_[r].text == name) return static_cast<int>(r);
  return -1;
}

int CLobbyModel::FirstFreeRow() const {
  for (size_t r = 0; r < rows_.size(); r++)
    if (!(rows_[r].state & (kRowComputer | kRowTaken))) return static_cast<int>(r);
  return -1;
}

int CLobbyModel::AddPlayer(const std::string& name, int id) {
  if (name.empty() || FindRowByName(name) >= 0 || id < 0 || id > 0xFF) return -1;
  const int row = FirstFreeRow();
  if (row < 0) return -1;
  // The id is set, not combined with an earlier player's.
  LobbyRow& r = rows_[row];
  // Clearing the low byte first matters: id 3 merged into a leftover 5 would read as 7.
  r.state = (r.state & ~(0xFFu | kRowComputer)) | kRowTaken | static_cast<uint32_t>(id);
  r.text = name.substr(0, kRowNameField - 1);
  return row;
}

bool CLobbyModel::ClearRow(int row) {
  // Row 0 stays with the host. An unknown name reaches this as -1 through RemovePlayer and is
  // refused here too.
  if (row <= 0 || row >= RowCount()) return false;
  rows_[row].state &= ~(0xFFu | kRowTaken | kRowReady);
  rows_[row].text.clear();
  return true;
}

bool CLobbyModel::CloseRow(int row, bool closed) {
  if (row <= 0 || row >= RowCount()) return false;
  LobbyRow& r = rows_[row];
  if (!r.text.empty()) return false;  // a player's or the computer's row is not closed under them
  // A closed row is taken but has no text, so neither Players nor FreeSlots counts it.
  r.state = closed ? (r.state | kRowTaken) : (r.state & ~kRowTaken);
  return true;
}

bool CLobbyModel::SetComputer(int row, bool computer, const std::string& label) {
  if (row <= 0 || row >= RowCount()) return false;
  LobbyRow& r = rows_[row];
  // A closed row has no text and passes, so it can be given to the computer directly.
  if (r.Taken() && !r.Computer() && !r.text.empty()) return false;  // a human holds it
  if (computer) {
    r.state = (r.state & ~0xFFu) | kRowComputer | kRowTaken;
    r.text = label.substr(0, kRowNameField - 1);
  } else {
    r.state &= ~(0xFFu | kRowComputer | kRowTaken);
    r.text.clear();
  }
  return true;
}

int CLobbyModel::Players() const {
  int n = 0;
  for (const LobbyRow& r : rows_) n += r.Taken() && !r.Computer() && !r.text.empty();
  return n;
}

int CLobbyModel::FreeSlots() const {
  int n = 0;
  for (const LobbyRow& r : rows_) n += !r.Taken();
  return n;
}

LobbyRowMessage CLobbyModel::RowMessage(int row) const {
  return LobbyRowMessage{static_cast<int16_t>(row), rows_[row].state, rows_[row].text};
}

bool CLobbyModel::ApplyRowMessage(const LobbyRowMessage& m, int ownIndex, int hostIndex) {
  if (m.row < 0 || m.row >= RowCount()) return false;
  LobbyRow& r = rows_[m.row];
  // Rewrites the host's ids to this machine's view. With ownIndex 3 and hostIndex 1, id 3 becomes
  // 0, id 0 becomes 1 and id 2 stays. A closed row gets the host's index as well, but its empty
  // text makes BuildPlayerTable treat it as a row without a human.
  uint32_t id = m.word & 0xFF;
  if ((m.word & kRowTaken) && !(m.word & kRowComputer)) {
    if (static_cast<int>(id) == ownIndex)
      id = 0;
    else if (id == 0)
      id = static_cast<uint32_t>(hostIndex);
  }
  r.state = (m.word & ~0xFFu) | id;
  r.text = m.name.substr(0, kRowNameField - 1);
  return true;
}

std::vector<CPlayerRow> CLobbyModel::BuildPlayerTable() const {
  std::vector<CPlayerRow> table;
  for (const LobbyRow& r : rows_) {
    CPlayerRow p;
    p.id = r.Id();
    if (r.Computer()) p.flags |= CPlayerRow::kComputer;
    if (!r.Taken() || r.text.empty()) p.flags |= CPlayerRow::kNoHuman;
    // A row without a player names nobody: no sender or own row matches it.
    if (p.ComputerPlayed()) p.id = -1;
    p.name = r.text.substr(0, kRowNameField - 1);
    table.push_back(p);
  }
  return table;
}

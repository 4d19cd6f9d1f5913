// The token reader of the type files: the file in memory, tokens, and the
// scan of entry headers.

#include "data/CfgTokenReader.h"

#include <string>

#include "data/CfgStream.h"
#include "data/TypeTableText.h"
#include "platform/File.h"
#include "platform/Log.h"

using namespace typedb;

CCfgTokenReader::CCfgTokenReader(const std::filesystem::path& path) : path_(path.string()) {}

CCfgTokenReader::~CCfgTokenReader() = default;

bool CCfgTokenReader::OpenStream(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(path, bytes)) return false;
  stream_ = std::make_unique<CfgStream>();
  stream_->bytes = std::move(bytes);
  return true;
}

// Without a valid header the names stay empty and the entry position is 0. Otherwise both scans
// start just after the first TYPE: word.
void CCfgTokenReader::ReadFirstHeader() {
  std::string typeName, name, root;
  int32_t offset = ReadEntryHeader(typeName, name, root, 0);
  currentTypeName_ = typeName;
  currentName_ = name;
  currentRoot_ = root;
  entryPosition_ = offset;
  currentIndex_ = FindTypeName(currentTypeName_);
  actionSlot_ = 0;
  actionScanPosition_ = entryPosition_;
}

bool CCfgTokenReader::HasStream() const { return stream_ != nullptr; }

// Turns true as soon as the last word is taken, because ReadWord also skips the blanks behind it;
// that last word is still a valid token.
bool CCfgTokenReader::AtEnd() const { return !stream_ || stream_->eof; }

int32_t CCfgTokenReader::Tell() const { return stream_ ? int32_t(stream_->pos) : 0; }

void CCfgTokenReader::Seek(int32_t offset) {
  if (stream_) stream_->Seek(offset);
}

void CCfgTokenReader::CloseStream() { stream_.reset(); }

void CCfgTokenReader::Warn(std::string_view keyword, std::string_view what) {
  ++warnings_;
  std::string msg = path_;
  msg += ": ";
  msg += keyword;
  msg += ": ";
  msg += what;
  platform::LogWarning(msg);
}

// The buffer gets the upper-case form, which the keyword tests compare, while rawToken_ keeps the
// spelling of the file for names.
bool CCfgTokenReader::ReadToken(std::string& buffer) {
  if (!stream_) {
    buffer.clear();
    return false;
  }
  bool cut = false;
  bool got = stream_->ReadWord(buffer, cut);
  if (cut) Warn("token", "word longer than 299 characters cut at offset " + std::to_string(Tell()));
  rawToken_ = buffer;
  UpperInPlace(buffer);
  return got;
}

// Passes each returned offset back in to find the following header. This moves the reading
// position but not the current entry.
int32_t CCfgTokenReader::CountEntries() {
  int32_t count = 0;
  std::string t, n, r;
  int32_t offset = ReadEntryHeader(t, n, r, 0);
  while (offset != 0) {
    ++count;
    int32_t next = ReadEntryHeader(t, n, r, offset);
    if (next <= offset) break;  // a header never lies before the one it follows
    offset = next;
  }
  return count;
}

// Returns the offset just after TYPE:, or 0 when there is no further header; 0 can't be a real
// result, as a word has been read by then. Passing the result back makes the type name the first
// word read, so the search goes on to the following TYPE:. The root is not cleared here: without a
// RACINE: word the caller's value stays.
int32_t CCfgTokenReader::ReadEntryHeader(std::string& typeName, std::string& name, std::string& root, int32_t offset) {
  if (!stream_) return 0;
  typeName.clear();
  name.clear();
  Seek(offset);
  std::string tok;
  if (!ReadToken(tok)) {
    if (offset == 0) {
      CloseStream();
      currentIndex_ = 0;
    }
    return 0;
  }
  if (tok == "DEF_EDITEUR_ICON:") {
    if (!ReadToken(tok)) return 0;
    OnDefaultEditorIcon(tok);
    // The header test is for the word after the icon.
    if (offset == 0 && !ReadToken(tok)) {
      CloseStream();
      currentIndex_ = 0;
      return 0;
    }
  }
  // A file that doesn't open with this word is dropped altogether, so HasStream reports it as if
  // nothing had been loaded.
  if (offset == 0 && tok != "CREATION_DES_CREATURES") {
    CloseStream();
    currentIndex_ = 0;
    return 0;
  }
  // 1. up to TYPE:
  for (;;) {
    if (!ReadToken(tok)) return 0;
    if (tok == "DEF_EDITEUR_ICON:") {
      if (!ReadToken(tok)) return 0;
      OnDefaultEditorIcon(tok);
      continue;
    }
    if (tok == "TYPE:") break;
  }
  const int32_t result = Tell();
  // 2. the type name
  if (!ReadToken(typeName)) return 0;
  // 3. NOM: and the words of the name, case kept, a blank after each
  bool got = true;
  while ((got = ReadToken(tok)) && tok != "NOM:") {
  }
  // From here on a file that ends early still counts as an entry, with the parts read so far.
  if (!got) return result;
  for (;;) {
    if (!ReadToken(tok)) return result;
    if (IsKeyword(tok)) break;
    // The limit includes the blank after the word: with 290 characters held, a word of 8 fits
    // (299) and one of 9 is dropped (300). Shorter words after it may still be added.
    if (name.size() + rawToken_.size() + 1 > kMaxTokenLength) {
      Warn("NOM:", "name longer than 299 characters cut");
      continue;
    }
    name += rawToken_;
    name += ' ';
  }
  // 4. RACINE: (the keyword that ended the name counts) and the root
  while (tok != "RACINE:") {
    if (!ReadToken(tok)) return result;
  }
  std::string r;
  if (ReadToken(r)) root = r;
  return result;
}

// The current entry changes only on success, so after the last entry it stays the current one.
bool CCfgTokenReader::NextEntry() {
  std::string t, n, r;
  int32_t offset = ReadEntryHeader(t, n, r, entryPosition_);
  if (offset == 0) return false;
  currentTypeName_ = t;
  currentName_ = n;
  currentRoot_ = r;
  entryPosition_ = offset;
  currentIndex_ = FindTypeName(currentTypeName_);
  return true;
}

// Looks ahead without disturbing the caller: position, end flag and raw token are saved and put
// back. The action word must be in upper case, as ReadToken delivers tokens that way.
std::optional<std::array<std::string, 8>> CCfgTokenReader::ReadAnimationBlock(std::string_view actionWord) {
  if (!stream_) return std::nullopt;
  const size_t savedPos = stream_->pos;
  const bool savedEof = stream_->eof;
  const std::string savedRaw = rawToken_;
  std::optional<std::array<std::string, 8>> result;
  Seek(entryPosition_);
  std::string tok;
  bool found = false;
  while (!found && ReadToken(tok)) found = tok == "ANIMATION:";
  if (found) {
    found = false;
    while (!found && ReadToken(tok)) found = tok == actionWord;
  }
  if (found) {
    std::array<std::string, 8> words;
    int n = 0;
    while (n < 8 && ReadToken(tok) && !IsKeyword(tok)) words[n++] = tok;
    if (n == 8) result = std::move(words);
  }
  // Set directly, since Seek would clear the end flag.
  stream_->pos = savedPos;
  stream_->eof = savedEof;
  rawToken_ = savedRaw;
  return result;
}

// Returns the offset just after the keyword found, ready to be passed in again for the next one.
// When none is left it returns 0 and does not touch the slot.
int32_t CCfgTokenReader::FindActionKeyword(int32_t& slot, int32_t offset) {
  if (!stream_) return 0;
  // A scan of its own: the reading position of the caller stays as it was.
  const size_t savedPos = stream_->pos;
  const bool savedEof = stream_->eof;
  const std::string savedRaw = rawToken_;
  Seek(offset);
  int32_t result = 0;
  std::string tok;
  while (ReadToken(tok)) {
    if (IsActionKeyword(tok)) {
      slot = GetActionIndex(tok);
      result = Tell();
      break;
    }
  }
  stream_->pos = savedPos;
  stream_->eof = savedEof;
  rawToken_ = savedRaw;
  return result;
}

// After the last keyword the scan position becomes 0, and a further call would start again at the
// beginning of the file.
void CCfgTokenReader::NextActionKeyword() { actionScanPosition_ = FindActionKeyword(actionSlot_, actionScanPosition_); }

/*
 * Tests the 128-byte header at the start of a data file and shows a French error box naming the
 * file when a test fails. Both public checks share one routine that stops at the first failure, so
 * a bad file raises a single box. They differ in whether the type byte is tested and whether the
 * header is handed back.
 */
#include "data/FileChecks.h"

#include <string>

#include "data/MessageBoxes.h"
#include "platform/ByteSpan.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace {

const char* ReasonText(int reason) {
  switch (reason) {
    case kFileErrOpen:
      return " : Ouverture impossible";
    case kFileErrSave:
      return " : Sauvegarde impossible";
    case kFileErrVersion:
      return " : Mauvaise version";
    case kFileErrType:
      return " : Mauvais type";
    case kFileErrCorrupted:
      return " : Fichier corrompu";
    default:
      return nullptr;
  }
}

int Fail(int reason, std::string_view path) {
  File_ShowError(reason, path);
  return kFileCheckFailed;
}

int Check(std::string_view path, bool checkType, FileHeader128* out) {
  platform::File f;
  if (!f.Open(platform::ResolveAnyPath(path), platform::FileMode::Read)) return Fail(kFileErrOpen, path);
  int64_t length = f.Length();
  if (length == 0) return 0;
  FileHeader128 h{};
  // A file shorter than its header is corrupted: nothing past what was read is looked at.
  if (length < 0 || f.Read(h.data(), h.size()) != static_cast<int64_t>(h.size())) return Fail(kFileErrCorrupted, path);
  // Copied before the field tests, so the caller may hold header bytes even when the result is 6.
  if (out) *out = h;
  platform::ByteReader in(h.data(), h.size());
  if (in.U16At(12) == 0 || in.U16At(14) == 0) return Fail(kFileErrOpen, path);
  // Widened to 64 bits so the sum cannot wrap; a size field of 1000 needs a file of 1128 bytes.
  if (static_cast<uint64_t>(length) != static_cast<uint64_t>(in.U32At(8)) + 128) return Fail(kFileErrCorrupted, path);
  if (in.U8At(4) != 4 || in.U32At(0) != 0) return Fail(kFileErrVersion, path);
  if (checkType && in.U8At(5) != 3) return Fail(kFileErrType, path);
  return 0;
}

}  // namespace

int File_ShowError(int reason, std::string_view fileName) {
  const char* why = ReasonText(reason);
  std::string text;
  if (!why) {
    text = "Erreur sur fichier";
  } else {
    std::string_view reasonText(why);
    // " : Mauvais type" takes 15 characters, which leaves 236 for the name.
    size_t room = kFileErrorTextLimit - reasonText.size();
    text = std::string(fileName.substr(0, room));
    text += reasonText;
  }
  return Msg_ShowText(kMbOk | kMbIconWarning, "Erreur", text);
}

int File_CheckHeader(std::string_view path) { return Check(path, true, nullptr); }

int File_ReadHeader(std::string_view path, FileHeader128* header) {
  // Cleared first because a failed open or an empty file returns before the copy.
  if (header) header->fill(0);
  return Check(path, false, header);
}

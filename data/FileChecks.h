#pragma once
// The file-error box with its reasons, and the check of the 128-byte header
// that some data files start with.

#include <array>
#include <cstdint>
#include <string_view>

// Reasons of File_ShowError.
inline constexpr int kFileErrOpen = 1;       // " : Ouverture impossible"
inline constexpr int kFileErrSave = 2;       // " : Sauvegarde impossible"
inline constexpr int kFileErrVersion = 3;    // " : Mauvaise version"
inline constexpr int kFileErrType = 4;       // " : Mauvais type"
inline constexpr int kFileErrCorrupted = 5;  // " : Fichier corrompu"

// Text of the box: at most this many characters (the name is cut first).
inline constexpr size_t kFileErrorTextLimit = 251;

// Shows the file name followed by the reason, caption "Erreur", warning icon;
// any other reason shows "Erreur sur fichier" alone. Returns the button.
int File_ShowError(int reason, std::string_view fileName);

using FileHeader128 = std::array<uint8_t, 128>;

// Result of the checks: 0 valid, 6 after an error box.
inline constexpr int kFileCheckFailed = 6;

// Checks the header of the file at `path` (a path as the game builds it):
// version 4, type 3, zero first field, nonzero words at 12 and 14, and a
// length of 128 + the size field. An empty file passes without a box.
int File_CheckHeader(std::string_view path);
// The same checks without the type, the header copied to `header`.
int File_ReadHeader(std::string_view path, FileHeader128* header);

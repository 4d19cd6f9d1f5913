#include "screens/LoadGameDlg.h"

namespace screens {

void CLoadGameDlg::Confirm() {
  // Only a file row can be chosen: a folder row is entered, never loaded.
  std::string folder, file;
  if (!games.GetFolder(folder) || !games.GetSelectedFile(file) || folder.empty() || file.empty()) return;
  Choose(folder, file, savedgames::kLoadResult);
}

}  // namespace screens

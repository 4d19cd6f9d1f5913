// Empty bodies of main-window handlers that other shell files build; each
// owner deletes its lines here when it adds the real one. Sorted by owner.
#include "shell/GameWnd.h"

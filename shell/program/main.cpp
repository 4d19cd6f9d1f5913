// The game program (the command line comes next).
#include "shell/GameApp.h"

int main() { return 0; }

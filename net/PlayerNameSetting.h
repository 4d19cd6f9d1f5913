#pragma once
// The player name of network games: the one used last (kept in the
// settings), else the login name made fit (1-15 characters, no '|', no
// control characters), else "Player".

#include <string>

std::string DefaultPlayerName();
// Keeps a valid name for next time; false for a name the game does not take.
bool RememberPlayerName(const std::string& name);

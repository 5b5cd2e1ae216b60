// The registry inside the platform layer, for tools and tests: several changes as one
// transaction, and where the database is.
#pragma once
#include <functional>
#include <string>

#include "../windef.h"

namespace inkw::registry {

// Runs `body`, which calls Reg... functions, as one transaction: its changes land together when
// it answers ERROR_SUCCESS and not at all otherwise. Other threads of the process wait meanwhile.
DWORD batch(const std::function<DWORD()>& body);

// Runs `body` in one read transaction: every Reg... call in it sees the same state.
DWORD snapshot(const std::function<DWORD()>& body);

// The host path of the current machine's registry database.
std::string currentDatabasePath();

}  // namespace inkw::registry

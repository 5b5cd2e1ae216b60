// Where the world is kept and how a process changes it: one registry transaction per change,
// effects run up to the present first, and every window or event registered for an item whose
// record changed is told once the change has landed. A ticker thread runs effects on time for a
// process that follows printers.
#pragma once
#include <cstdint>
#include <functional>

#include <windows.h>

#include "world.h"

namespace stathub {

// Milliseconds on the simulation's clock: the process clock, counted from a base all processes
// share, so that a manual clock in a test drives every effect deterministically.
uint64_t simNow();

// Runs body on the world in one transaction; answers body's code, or kErrMachine when the
// machine's data could not be read or written.
LONG transact(const std::function<LONG(World&)>& body);

// Runs body on the world as it is stored, in one read transaction: no effect is run and nothing
// is written, so looking does not move the registry's write count that others may wait on.
LONG look(const std::function<LONG(const World&)>& body);

// Events of this process that registrations and requests name by number.
DWORD rememberEvent(HANDLE event);
void forgetEvent(DWORD id);

// The ticker runs while this process has connections.
void tickerAcquire();
void tickerRelease();

// True while process pid runs.
bool processAlive(DWORD pid);

}  // namespace stathub

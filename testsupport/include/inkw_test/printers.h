// Printers in the machine's spooler, added the way an installation adds them, for tests.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace inkw_test {

// A printer on a port with its driver and print processor (RAW data); attributes 0 leaves the
// spooler's default. The driver and processor must be installed already.
::testing::AssertionResult addPrinter(const std::string& name, const std::string& driver,
                                      const std::string& port, const std::string& processor = "winprint",
                                      DWORD attributes = 0);

}  // namespace inkw_test

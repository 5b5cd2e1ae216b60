// Element classes for the folder tests: small folders registered under CLSIDs of their own.
#pragma once
#include <objbase.h>

constexpr GUID testElementGuid(uint8_t last) {
    return GUID{0x5E1E0000, 0x1234, 0x4321, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, last}};
}

// Folders with one subfolder each.
inline constexpr CLSID CLSID_TestElementA = testElementGuid(0xA1);
inline constexpr CLSID CLSID_TestElementB = testElementGuid(0xB2);
inline constexpr CLSID CLSID_TestElementC = testElementGuid(0xC3);
inline constexpr CLSID CLSID_TestElementD = testElementGuid(0xD4);
// A folder with nothing inside.
inline constexpr CLSID CLSID_TestEmptyElement = testElementGuid(0xE5);
// A folder whose Initialize fails with E_ACCESSDENIED.
inline constexpr CLSID CLSID_TestRefusingElement = testElementGuid(0xF6);
// Registered, but the server does not make it.
inline constexpr CLSID CLSID_TestMissingElement = testElementGuid(0x07);

// How many element objects are alive, and what the last Initialize received (its size).
typedef LONG(STDAPICALLTYPE* TestElementsAliveFn)();
typedef UINT(STDAPICALLTYPE* TestElementsLastInitializeSizeFn)();

// The interface and classes of the test server library.
#pragma once
#include <objbase.h>

// {6F1B2C10-0A4E-4C9B-9D1E-1A2B3C4D5E01}
inline const CLSID CLSID_TestAdder = {
    0x6F1B2C10, 0x0A4E, 0x4C9B, {0x9D, 0x1E, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x01}};
// {6F1B2C10-0A4E-4C9B-9D1E-1A2B3C4D5E02}
inline const CLSID CLSID_TestDoubler = {
    0x6F1B2C10, 0x0A4E, 0x4C9B, {0x9D, 0x1E, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x02}};
// {6F1B2C10-0A4E-4C9B-9D1E-1A2B3C4D5E03}: registered by the script, served by no class
inline const CLSID CLSID_TestMissing = {
    0x6F1B2C10, 0x0A4E, 0x4C9B, {0x9D, 0x1E, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x03}};
// {6F1B2C10-0A4E-4C9B-9D1E-1A2B3C4D5EAA}
inline const IID IID_ITestCalc = {
    0x6F1B2C10, 0x0A4E, 0x4C9B, {0x9D, 0x1E, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0xAA}};

interface ITestCalc : public IUnknown {
    STDMETHOD(Apply)(LONG in, LONG* out) PURE;
};

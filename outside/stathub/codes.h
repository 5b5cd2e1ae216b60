// The codes the hub answers. 0 is success; the callers treat every other value as a failure and
// look only at -36 (read it the ordinary way) and at -1 (what they answer for a missing export).
#pragma once
#include <windows.h>

namespace stathub {

inline constexpr LONG kOk = 0;
inline constexpr LONG kErrBadHandle = -2;
inline constexpr LONG kErrBadArgument = -3;
inline constexpr LONG kErrUnknownPrinter = -4;
inline constexpr LONG kErrUnknownItem = -5;
inline constexpr LONG kErrBufferTooSmall = -6;  // *needed holds the size
inline constexpr LONG kErrNotWritable = -7;
inline constexpr LONG kErrBadRecord = -8;
inline constexpr LONG kErrNoRequest = -9;
inline constexpr LONG kErrPending = -10;  // the request has not ended yet
inline constexpr LONG kErrMachine = -11;  // the machine's data could not be read or written
inline constexpr LONG kErrNoDocument = -12;
inline constexpr LONG kErrNotSupported = -13;    // the printer cannot do this (a printer read over IPP)
inline constexpr LONG kErrPrinterRefused = -14;  // the printer answered the command with a refusal
inline constexpr LONG kErrNoAnswer = -15;        // the printer did not answer within the timeout
inline constexpr LONG kErrInjected = -20;        // the default code of an injected fault
inline constexpr LONG kErrUseOrdinaryRead = -36;

}  // namespace stathub

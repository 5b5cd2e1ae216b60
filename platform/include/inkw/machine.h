// The machine: a root folder (INKWARDEN_ROOT, else $XDG_DATA_HOME/inkwarden/machine) holding the
// registry database, the drive folders (drive_c/...) and a run-time folder for objects shared
// between processes. Created on first use.
#pragma once
#pragma GCC visibility push(default)
#include <string>
#include <string_view>
#include <vector>

namespace inkw::machine {

// The host path of the root folder, made on first use.
const std::string& root();
// The host path the root folder would have, absolute and normalised, without making anything:
// what a program checks before it touches the machine.
std::string configuredRoot();
// The run-time folder for cross-process objects (inside the root).
const std::string& runtimeDir();
// A DOS path ("C:\WINDOWS\SYSTEM\X.DLL") or an absolute host path to a host path. Components of
// a DOS path are matched against what exists without regard to case; missing components keep
// their lower-case form. Empty for a path that names no drive and is not absolute.
std::string hostPathFromDos(std::string_view path);
// The host path of a file as Win32 code names it: a DOS path or an absolute host path as above,
// or a path relative to the process's current folder ("t.ico", "res\\a.bmp"), its components
// matched the same way. Empty for "C:NAME" (relative to a drive's own folder, not kept here).
std::string hostPathOf(std::string_view path);
// A host path inside the root back to its DOS form ("C:\WINDOWS\..."); a path outside the root
// keeps its host form.
std::string dosPathFromHost(std::string_view hostPath);
// The components of a path, split at '\' and '/' and stepping over double-byte characters whose
// trail byte is 0x5C; empty components are dropped.
std::vector<std::string> splitPath(std::string_view path);

// The systems a machine can claim to be (a setting kept in its registry, see
// inkw/machine_settings.h).
enum class WindowsVersion { Windows95, Windows98, WindowsNT351, WindowsNT40 };
// Windows 95 and 98 share the rules of the Windows platform; NT 3.51 and 4.0 those of NT.
inline bool isWindowsNT(WindowsVersion v) {
    return v == WindowsVersion::WindowsNT351 || v == WindowsVersion::WindowsNT40;
}

}  // namespace inkw::machine
#pragma GCC visibility pop

// A machine for the tool launcher: the folder extension and the launcher registered, printers of
// the suite's model and of another maker in the spooler, the model's key with its remote panel,
// and a recording program in the places of LAMPHOST and of the remote panel. Message boxes are
// answered with OK and recorded.
#pragma once
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

namespace launcher_test {

// Where the installation puts the remote panel: a path with a blank.
inline constexpr const char* kPanelPath = "C:\\Program Files\\ZOK\\Inkwarden\\SETDESK.EXE";
inline constexpr const char* kModelKey = "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450";

// What one started program recorded.
struct Started {
    std::string commandLine;
    std::string channel;    // "channel:<password>" or "no channel"
    std::string arguments;  // its argument list as the system shows it, blanks between
};

struct ShownBox {
    std::string caption, text;  // CP932
    UINT icon = 0;              // the sound the box made as it opened (MB_ICON...)
};

// Registers the launcher (the folder extension must be registered too), puts the recording
// program in the places of LAMPHOST and of the remote panel, and gives the model "Quillmark 450"
// its key with "RP" and "RPLevel" 1. For any test machine.
void installLauncher();
// Puts the recording program at a DOS path of the machine.
void placeStartedProgram(const char* dosPath);
// The model key's values; a level of nullopt removes "RPLevel", a path of nullptr "RP".
void setRemotePanel(const char* path, std::optional<DWORD> level);
// Windows 95 or NT 4.0, with the spooler and the drivers of that system.
void setVersion(bool windows95);
// The spooler's drivers the tests use: "ZOK Quillmark 450", "Quillmark 450",
// "ZOK Quillmark 450 ZPDL2", "Acme LaserWriter 9".
void addDrivers();
// The programs started so far in the machine at root, waiting up to a few seconds for `count`
// of them; sorted by command line.
std::vector<Started> startedPrograms(const std::string& root, size_t count = 0);

// Answers every message box with OK while it lives, and keeps what each showed.
class BoxAnswerer {
public:
    BoxAnswerer();
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;
    std::vector<ShownBox> boxes;

private:
    int handler_ = 0;
};

class LauncherMachine : public inkw_test::FreshMachine {
protected:
    void SetUp() override;
    void TearDown() override;

    // A printer on LPT1: with one of the installed drivers ("ZOK Quillmark 450", "Quillmark 450",
    // "ZOK Quillmark 450 ZPDL2", "Acme LaserWriter 9").
    static void addPrinter(const std::string& name, const std::string& driver);
    static void setRemotePanel(const char* path, std::optional<DWORD> level) {
        launcher_test::setRemotePanel(path, level);
    }
    static void setVersion(bool windows95) { launcher_test::setVersion(windows95); }
    // The system printer folder's identifier of a printer (freed at the end of the test).
    LPCITEMIDLIST item(const std::string& printer);
    // The launcher's context menu for these printers, straight from its element folder.
    IContextMenu* menuFor(const std::vector<std::string>& printers, HWND owner = nullptr);
    // Invokes a verb with a window, as the folder's views do.
    static HRESULT invoke(IContextMenu* menu, UINT verb, HWND window);

    // The programs started so far, waiting up to a few seconds for `count` of them.
    std::vector<Started> started(size_t count = 0) const { return startedPrograms(root(), count); }
    // The boxes shown so far.
    BoxAnswerer answerer_;
    std::vector<ShownBox>& boxes = answerer_.boxes;
    // A window the commands can be given (a plain top-level window of the test).
    HWND window = nullptr;

private:
    std::vector<LPITEMIDLIST> items_;
    std::vector<IUnknown*> objects_;
    IShellFolder* printers_ = nullptr;
};

}  // namespace launcher_test

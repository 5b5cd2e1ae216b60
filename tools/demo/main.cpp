// inkw-demo: the status window of a simulated printer through a working day, headless. The
// plug-in is loaded and called as its host does; the printer is driven through the status hub
// stand-in. Each step prints what the window shows (title, information pane, message frame advice,
// status bar) and the sounds it asked for, and writes a PNG snapshot of the window.
#include <windows.h>
#include <commctrl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <hub/group_records.h>
#include <hub/records.h>
#include <inkw/automation.h>
#include <inkw/cli.h>
#include <inkw/codepage.h>
#include <inkw/display.h>
#include <inkw/effects.h>
#include <inkw/machine.h>

#include "plugin_choice.h"
#include "printed_watch.h"
#include "remote_panel.h"
#include "tour.h"
#include "sim.h"

extern char** environ;

namespace {

using InitializeProc = int(WINAPI*)(LPSTR, DWORD, HWND, HWND*, HWND*, HACCEL*);
using DisplayProc = int(WINAPI*)(HWND, int);
using DestroyProc = int(WINAPI*)(HWND);
using InitializeGroupProc = int(WINAPI*)(LPSTR, DWORD, HWND, HWND*);
using PrintedProc = int(WINAPI*)(HWND, LPVOID);

const char kUsage[] =
    "usage: inkw-demo SNAPSHOT_FOLDER [--printer NAME] [--remote-panel | --browser admin|list|local | "
    "--tour]\n"
    "\n"
    "Opens the status window of a simulated printer of the machine named by INKWARDEN_ROOT (made by\n"
    "\"inkw-install demo\"; default printer \"Quillmark 450\") and walks it through ready, printing,\n"
    "paper out on hopper 2, cover open and ready again. For each step it prints the window's title,\n"
    "the information pane's text, the message frame's advice, the status bar's two texts, the job\n"
    "area's documents (printing, its owner and pages done, sending) and the sounds asked for, and\n"
    "writes a PNG snapshot of the window into SNAPSHOT_FOLDER (made when missing).\n"
    "\n"
    "  --printer NAME   the simulated printer whose window is opened\n"
    "  --remote-panel   opens the printer's remote panel instead: it reads the settings, shows its\n"
    "                   tree and one pane of each kind, changes three settings and writes them,\n"
    "                   then lists the bytes of the printer's stored record that changed\n"
    "                   (a machine with an administrator password needs it in INKWARDEN_PASSWORD)\n"
    "  --browser MODE   instead, the printer browser in administrator (admin) or list mode: prints its\n"
    "                   tree and the items of each view it opens, with a snapshot of each (the machine\n"
    "                   needs the printer folder: inkw-install demo --foldext); local: the local printers\n"
    "                   with their pictures and columns, a printer's context menu and the group printer\n"
    "                   wizard from its \"新規作成\" popup to a new group printer (needs --grouper too)\n"
    "  --tour           every walk in turn (the browser's three, the status window, the group status\n"
    "                   window, the remote panel), each in a process of its own, then a page\n"
    "                   SNAPSHOT_FOLDER/index.html showing every snapshot in order with its step's texts\n"
    "\n"
    "Exit status: 0 when every step ran, 1 when the window could not be opened, a step was refused or\n"
    "a snapshot could not be written, 2 on a usage error.\n";

std::string u8(const std::string& cp932) { return inkw::cp932::toUtf8(cp932); }

// What the host's loop does for the window between the steps.
struct Host {
    HWND main = nullptr;
    HWND jobArea = nullptr;
    HACCEL accelerators = nullptr;
    bool quit = false;

    void pumpOnce() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                quit = true;
                continue;
            }
            if (jobArea && IsDialogMessageA(jobArea, &m)) continue;
            if (accelerators && main && TranslateAcceleratorA(main, accelerators, &m)) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    // Runs the loop until the condition holds or ms of real time have passed; true when it held.
    bool pumpUntil(const std::function<bool()>& condition, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            pumpOnce();
            if (condition()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void pumpAwhile(int ms) {
        pumpUntil([] { return false; }, ms);
    }
    // Runs the loop until what the probe reads has not changed for quietMs, or at most ms.
    void settle(const std::function<std::string()>& probe, int quietMs, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::string last = probe();
        auto since = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < end) {
            pumpOnce();
            std::string now = probe();
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(quietMs)) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

// The texts a paint drew into a window, in drawing order; line breaks become " / ".
std::string drawnText(HWND window) {
    std::string out;
    if (!window) return out;
    for (const inkw::display::Op& op : inkw::display::displayList(window)) {
        if (op.kind != inkw::display::OpKind::Text || op.text.empty()) continue;
        if (!out.empty()) out += ' ';
        out += op.text;
    }
    std::string flat;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\r') continue;
        if (out[i] == '\n') {
            flat += " / ";
            continue;
        }
        flat += out[i];
    }
    return flat;
}

// The bitmap numbers the visual pane drew at its last paint and since, in drawing order.
std::string drawnPictures(HWND main) {
    inkw::automation::Query q;
    q.text = "Bitmap";
    HWND pane = inkw::automation::findDescendant(main, q);
    if (!pane || !IsWindowVisible(pane)) return "(pane not shown)";
    std::string out;
    for (const inkw::display::Op& op : inkw::display::displayList(pane)) {
        if (op.kind != inkw::display::OpKind::Bitmap || op.resource < 0) continue;
        if (!out.empty()) out += ' ';
        out += std::to_string(op.resource);
    }
    return out.empty() ? "(none)" : out;
}

// What the window shows now.
struct Shown {
    std::string title, information, advice;
    bool infoShown = false, frameShown = false, statusBarShown = false, jobAreaShown = false;
    std::vector<std::string> statusBar;
    // The job area: the document being printed, its owner and pages done; the one being sent.
    std::string printing, printingOwner, pagesDone, sending, sendingOwner;
};

std::string dialogText(HWND dialog, int id) {
    char text[300] = {};
    if (dialog) GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

HWND child(HWND main, const char* text) {
    inkw::automation::Query q;
    q.text = text;
    return inkw::automation::findDescendant(main, q);
}

// The information pane's icon blinks while the printer needs attention; a snapshot is taken on
// the first picture of the blink, where the alarm mark is at its fullest.
bool iconOnFirstPicture(HWND main) {
    HWND info = child(main, "Information");
    if (!info) return true;
    for (const inkw::display::Op& op : inkw::display::displayList(info))
        if (op.kind == inkw::display::OpKind::Icon)
            return op.resource == 4031 || op.resource == 4041 || op.resource == 4051;
    return true;
}

Shown look(HWND main, HWND jobArea) {
    Shown s;
    s.jobAreaShown = jobArea && IsWindowVisible(jobArea);
    if (s.jobAreaShown) {
        s.printing = dialogText(jobArea, 603);
        s.printingOwner = dialogText(jobArea, 605);
        s.pagesDone = dialogText(jobArea, 607);
        s.sending = dialogText(jobArea, 612);
        s.sendingOwner = dialogText(jobArea, 614);
    }
    s.title = inkw::automation::windowText(main);
    HWND info = child(main, "Information");
    s.infoShown = info && IsWindowVisible(info);
    if (s.infoShown) s.information = drawnText(info);
    HWND frame = child(main, "MsgFrame");
    s.frameShown = frame && IsWindowVisible(frame);
    if (s.frameShown) s.advice = drawnText(frame);
    inkw::automation::Query bar;
    bar.id = 201;
    HWND statusBar = inkw::automation::findDescendant(main, bar);
    s.statusBarShown = statusBar && IsWindowVisible(statusBar);
    if (s.statusBarShown) {
        LRESULT parts = SendMessageA(statusBar, SB_GETPARTS, 0, 0);
        for (LRESULT i = 0; i < parts && i < 8; ++i) {
            DWORD length = LOWORD(SendMessageA(statusBar, SB_GETTEXTLENGTHA, WPARAM(i), 0));
            std::string text(length + 1, '\0');
            SendMessageA(statusBar, SB_GETTEXTA, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
            text.resize(std::strlen(text.c_str()));
            s.statusBar.push_back(text);
        }
    }
    return s;
}

std::optional<hub::CurrentStatusRecord> simulatedStatus(const std::string& printer) {
    auto bytes = stathub::sim::readItem(printer, "CurrentStatus");
    if (!bytes) return std::nullopt;
    return hub::decodeCurrentStatus(hub::RecordView(bytes->data(), bytes->size()));
}

std::size_t queued(const std::string& printer) {
    std::size_t n = 0;
    for (const char* item : {"SpoolerQueue", "PrinterQueue"})
        if (auto bytes = stathub::sim::readItem(printer, item))
            n += hub::decodeDocumentQueue(hub::RecordView(bytes->data(), bytes->size())).entries.size();
    return n;
}

bool simPrinting(const std::string& printer) {
    auto s = simulatedStatus(printer);
    return s && s->bit(2, 3);
}

bool simReady(const std::string& printer) {
    auto s = simulatedStatus(printer);
    return s && s->bit(2, 0) && queued(printer) == 0;
}

struct Step {
    const char* file;
    const char* what;
    std::function<LONG()> act;              // drives the printer
    std::function<bool()> printerGotThere;  // the simulated printer is in the step's state
    int printerMs;                          // how long it may take the printer
};

[[noreturn]] int fail(const std::string& text) { throw inkw::cli::Failure{text}; }

// The texts of the member list's rows, one line per member.
std::vector<std::string> memberRows(HWND main) {
    std::vector<std::string> rows;
    inkw::automation::Query q;
    q.id = 10;
    HWND list = inkw::automation::findDescendant(main, q);
    if (!list) return rows;
    int n = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::string row;
        for (int sub = 0; sub < 4; ++sub) {
            char text[300] = {};
            LVITEMA it{};
            it.iSubItem = sub;
            it.pszText = text;
            it.cchTextMax = sizeof text;
            SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(i), reinterpret_cast<LPARAM>(&it));
            row += (sub ? " | " : "") + u8(text);
        }
        rows.push_back(row);
    }
    return rows;
}

std::string groupInformation(HWND main) {
    for (HWND c : inkw::automation::children(main))
        if (inkw::automation::className(c) == "DSWInfoWndClass") return u8(drawnText(c));
    return {};
}

bool snapshot(HWND window, const std::string& folder, const char* file) {
    std::string path = (std::filesystem::path(folder) / file).string();
    bool ok = inkw::display::writeSnapshot(window, path);
    std::printf("  snapshot:     %s\n", ok ? path.c_str() : "cannot be written");
    return ok;
}

// The group status window: the members ready, then three members in three states while taro's
// document prints at the first, then the notice that it has finished.
int runGroup(const std::string& folder, const std::string& printer, HMODULE library) {
    auto initialize =
        reinterpret_cast<InitializeGroupProc>(GetProcAddress(library, "InitializeStatusWindow"));
    auto display = reinterpret_cast<DisplayProc>(GetProcAddress(library, "DisplayStatusWindow"));
    auto destroy = reinterpret_cast<DestroyProc>(GetProcAddress(library, "DestroyStatusWindow"));
    auto printed = reinterpret_cast<PrintedProc>(GetProcAddress(library, "DisplayPrintedDialog"));
    if (!initialize || !display || !destroy || !printed)
        return fail("the group status window library lacks its entry points");
    auto bytes = stathub::sim::readItem(printer, "GrpPrinterName");
    hub::EntryList<std::string> members;
    if (bytes) members = hub::decodeStringList(hub::RecordView(bytes->data(), bytes->size()));
    if (members.entries.size() < 3) return fail(u8(printer) + " is not a simulated group of three members");
    const std::string& first = members.entries[0];
    stathub::Delays delays;
    delays.sendMs = 300;
    delays.pageMs = 1500;
    for (const std::string& name : {printer, first}) stathub::sim::setDelays(name, delays);

    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "InkwDemoHost";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, wc.lpszClassName, "inkw-demo", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    Host host;
    std::string name = printer;
    int code = initialize(name.data(), 0, parent, &host.main);
    if (code != 0) return fail("InitializeStatusWindow answered " + std::to_string(code));
    if ((code = display(host.main, 1)) != 0)
        return fail("DisplayStatusWindow answered " + std::to_string(code));
    lamphost::PrintedWatch watch;
    bool watching = watch.start(printer, parent, WM_APP + 2);

    int result = 0;
    auto report = [&](const char* what, const char* file) {
        host.settle(
            [&] {
                std::string all = groupInformation(host.main);
                for (const std::string& r : memberRows(host.main)) all += r;
                return all;
            },
            400, 4000);
        UpdateWindow(host.main);
        std::printf("\n%s\n", what);
        std::printf("  title:        %s\n", u8(inkw::automation::windowText(host.main)).c_str());
        std::printf("  information:  %s\n", groupInformation(host.main).c_str());
        for (const std::string& r : memberRows(host.main)) std::printf("  member:       %s\n", r.c_str());
        if (!snapshot(host.main, folder, file)) result = 1;
        std::fflush(stdout);
    };
    host.pumpAwhile(300);
    report("Step 1 of 3: the group and its members are ready", "group-1-ready.png");

    using stathub::sim::ConditionDetail;
    ConditionDetail jam;
    jam.jam = 1;
    stathub::sim::printDocument(printer, inkw::cp932::fromUtf8("見積書.doc"), "taro", 2);
    host.pumpUntil(
        [&] {
            auto q = stathub::sim::readItem(printer, "GrpPrinterQueue");
            return q && !hub::decodeGroupPrinterQueue(hub::RecordView(q->data(), q->size())).entries.empty();
        },
        3000);
    stathub::sim::setCondition(members.entries[1], "paper-jam", jam);
    stathub::sim::setCondition(members.entries[2], "toner-low");
    report(
        "Step 2 of 3: taro's document prints at the first member, the second has a paper jam, the third runs "
        "low "
        "on toner",
        "group-2-members.png");

    std::printf("\nStep 3 of 3: the document finishes, and taro is told\n");
    bool noticed = false;
    int handler = inkw::automation::onModal([&](inkw::automation::ModalKind, HWND dialog) {
        if (noticed) return false;
        noticed = true;
        std::printf("  notice:       %s\n", u8(inkw::automation::windowText(dialog)).c_str());
        for (int id : {1802, 1803, 1804})
            std::printf("  field %d:   %s\n", id,
                        u8(inkw::automation::windowText(GetDlgItem(dialog, id))).c_str());
        if (!snapshot(dialog, folder, "group-3-printed.png")) result = 1;
        EndDialog(dialog, IDOK);
        return true;
    });
    host.pumpUntil(
        [&] {
            if (watching)
                watch.changed([&](const BYTE* record) { printed(host.main, const_cast<BYTE*>(record)); });
            return noticed;
        },
        15000);
    inkw::automation::removeModalHandler(handler);
    if (!noticed) {
        std::printf("  (no notice was shown)\n");
        result = 1;
    }
    watch.stop();
    destroy(host.main);
    host.pumpUntil([&] { return host.quit; }, 1000);
    DestroyWindow(parent);
    return result;
}

int run(const std::string& folder, const std::string& printer) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot make the snapshot folder " + inkw::cli::quoted(folder) + ": " + ec.message());

    lamphost::PluginChoice choice;
    std::string reason;
    if (!lamphost::choosePlugin(printer, choice, reason)) return fail(u8(printer) + ": " + reason);
    HMODULE library = LoadLibraryA(choice.library.c_str());
    if (!library)
        return fail("cannot load the status window library " + inkw::cli::quoted(u8(choice.library)) + ": " +
                    inkw::cli::systemMessage(GetLastError()));
    if (choice.kind == lamphost::PluginKind::Group) {
        int rc = runGroup(folder, printer, library);
        FreeLibrary(library);
        return rc;
    }
    auto initialize = reinterpret_cast<InitializeProc>(GetProcAddress(library, "InitializeStatusWindow"));
    auto display = reinterpret_cast<DisplayProc>(GetProcAddress(library, "DisplayStatusWindow"));
    auto destroy = reinterpret_cast<DestroyProc>(GetProcAddress(library, "DestroyStatusWindow"));
    if (!initialize || !display || !destroy) return fail("the status window library lacks its entry points");

    // Quick pages and sends, so that a document prints while one watches.
    stathub::Delays delays;
    delays.sendMs = 500;
    delays.pageMs = 1500;
    if (stathub::sim::setDelays(printer, delays) != 0)
        return fail(inkw::cli::quoted(u8(printer)) +
                    " is not a simulated printer (printer-sim list shows them)");

    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "InkwDemoHost";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, wc.lpszClassName, "inkw-demo", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    Host host;
    std::string name = printer;
    int code = initialize(name.data(), 0, parent, &host.main, &host.jobArea, &host.accelerators);
    if (code != 0) return fail("InitializeStatusWindow answered " + std::to_string(code));
    code = display(host.main, 1);
    if (code != 0) return fail("DisplayStatusWindow answered " + std::to_string(code));

    using stathub::sim::ConditionDetail;
    ConditionDetail hopper2;
    hopper2.source = 2;
    hopper2.paper = 9;  // A4
    ConditionDetail bodyCover;
    bodyCover.covers = 1;
    ConditionDetail bodyJam;
    bodyJam.jam = 1;
    const std::string document = inkw::cp932::fromUtf8("見積書.doc");
    const std::vector<Step> steps = {
        {"1-ready.png", "ready", [] { return LONG(0); }, [&] { return simReady(printer); }, 1000},
        // Long enough to stay in the printer's queue through the paper and cover errors.
        {"2-printing.png", "taro prints a four-page document, and hanako a two-page one after it",
         [&] {
             LONG rc = stathub::sim::printDocument(printer, document, "taro", 4);
             return rc ? rc
                       : stathub::sim::printDocument(printer, inkw::cp932::fromUtf8("予算案.xls"), "hanako",
                                                     2);
         },
         [&] { return simPrinting(printer); }, 3000},
        {"3-paper-out.png", "hopper 2 runs out of A4 paper",
         [&] { return stathub::sim::setCondition(printer, "no-paper", hopper2); }, [] { return true; }, 0},
        {"4-cover-open.png", "hopper 2 is refilled, and the printer's cover is opened",
         [&] {
             LONG rc = stathub::sim::clearCondition(printer, "no-paper");
             return rc ? rc : stathub::sim::setCondition(printer, "cover-open", bodyCover);
         },
         [] { return true; }, 0},
        {"5-ready-again.png",
         "the cover is closed, both documents print to their end and the printer is ready",
         [&] { return stathub::sim::clearCondition(printer, "cover-open"); },
         [&] { return simReady(printer); }, 20000},
        {"6-paper-jam.png", "the paper jams in the printer's body",
         [&] { return stathub::sim::setCondition(printer, "paper-jam", bodyJam); }, [] { return true; }, 0},
        {"7-toner-low.png", "the jam is cleared; the toner runs low, and printing goes on",
         [&] {
             LONG rc = stathub::sim::clearCondition(printer, "paper-jam");
             return rc ? rc : stathub::sim::setCondition(printer, "toner-low");
         },
         [] { return true; }, 0},
    };

    int result = 0;
    // Sounds are asked of the machine; each step reports the ones asked for since the last.
    std::size_t soundsBefore = inkw::effects::read("sndPlaySoundA").size();
    host.pumpAwhile(500);
    std::string before = look(host.main, host.jobArea).information;
    // The steps of the printer, then the reprint dialog.
    const std::size_t total = steps.size() + 1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        std::printf("\nStep %zu of %zu: %s\n", i + 1, total, step.what);
        if (LONG rc = step.act(); rc != 0) {
            std::printf("  the simulated printer refused this step: %s\n",
                        stathub::sim::describeCode(rc).c_str());
            result = 1;
            continue;
        }
        if (!host.pumpUntil(step.printerGotThere, step.printerMs))
            std::printf("  (the simulated printer did not get there within %d ms)\n", step.printerMs);
        // The window follows the printer's change messages: wait for its information to change,
        // then for it to hold still, as it passes through states on its way (printing, then ready).
        if (i > 0) host.pumpUntil([&] { return look(host.main, host.jobArea).information != before; }, 5000);
        host.settle([&] { return look(host.main, host.jobArea).information; }, 500, 5000);
        host.pumpUntil([&] { return iconOnFirstPicture(host.main); }, 1000);
        UpdateWindow(host.main);
        Shown shown = look(host.main, host.jobArea);
        before = shown.information;
        std::printf("  title:        %s\n", u8(shown.title).c_str());
        std::printf("  information:  %s\n",
                    shown.infoShown ? u8(shown.information).c_str() : "(pane not shown)");
        std::printf("  advice:       %s\n",
                    shown.frameShown ? u8(shown.advice).c_str() : "(no message frame)");
        std::printf("  pictures:     %s\n", drawnPictures(host.main).c_str());
        if (!shown.statusBarShown) std::printf("  status bar:   (not shown)\n");
        for (std::size_t p = 0; p < shown.statusBar.size(); ++p)
            std::printf("  status bar %zu: %s\n", p + 1, u8(shown.statusBar[p]).c_str());
        if (!shown.jobAreaShown) {
            std::printf("  job area:     (not shown)\n");
        } else {
            auto orNone = [](const std::string& t) { return t.empty() ? std::string("(none)") : u8(t); };
            std::printf("  printing:     %s\n", orNone(shown.printing).c_str());
            std::printf("  owner:        %s\n", orNone(shown.printingOwner).c_str());
            std::printf("  pages done:   %s\n", orNone(shown.pagesDone).c_str());
            std::printf("  sending:      %s\n",
                        shown.sending.empty()
                            ? "(none)"
                            : (u8(shown.sending) + " (" + u8(shown.sendingOwner) + ")").c_str());
        }
        std::vector<inkw::effects::Effect> sounds = inkw::effects::read("sndPlaySoundA");
        std::string heard;
        for (std::size_t k = soundsBefore; k < sounds.size(); ++k) {
            if (!heard.empty()) heard += ", ";
            heard += u8(sounds[k].target) + " (" + sounds[k].outcome + ")";
        }
        soundsBefore = sounds.size();
        std::printf("  sounds:       %s\n", heard.empty() ? "(none asked for)" : heard.c_str());
        std::string file = (std::filesystem::path(folder) / step.file).string();
        if (inkw::display::writeSnapshot(host.main, file)) {
            std::printf("  snapshot:     %s\n", file.c_str());
        } else {
            std::printf("  snapshot:     cannot be written: %s\n",
                        inkw::cli::systemMessage(GetLastError()).c_str());
            result = 1;
        }
        std::fflush(stdout);
    }

    std::printf(
        "\nStep %zu of %zu: the reprint dialog lists the documents kept in the printer's private spool\n",
        total, total);
    bool listed = false;
    int handler = inkw::automation::onModal([&](inkw::automation::ModalKind kind, HWND dialog) {
        if (kind != inkw::automation::ModalKind::Dialog || listed) return false;
        listed = true;
        std::printf("  dialog:       %s\n", u8(inkw::automation::windowText(dialog)).c_str());
        HWND list = GetDlgItem(dialog, 523);
        HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
        int columns = header ? int(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
        int rows = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < rows; ++r) {
            std::string row;
            for (int c = 0; c < columns; ++c) {
                char text[300] = {};
                LVITEMA cell{};
                cell.iSubItem = c;
                cell.pszText = text;
                cell.cchTextMax = sizeof text;
                SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(r), reinterpret_cast<LPARAM>(&cell));
                row += (c ? " | " : "") + u8(text);
            }
            std::printf("  kept:         %s\n", row.c_str());
        }
        UpdateWindow(dialog);
        if (!snapshot(dialog, folder, "6-reprint.png")) result = 1;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    constexpr UINT kReprintCommand = 114;
    bool chosen = inkw::automation::chooseMenuCommand(host.main, kReprintCommand);
    inkw::automation::removeModalHandler(handler);
    if (!chosen || !listed) {
        std::printf("  (the reprint dialog did not open)\n");
        result = 1;
    }
    std::fflush(stdout);

    destroy(host.main);
    host.pumpUntil([&] { return host.quit; }, 1000);
    DestroyWindow(parent);
    FreeLibrary(library);
    return result;
}

// The printer browser's part runs as inkw-demo-browser, the program beside this one.
int runBrowser(const std::string& folder, const std::string& mode) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return fail("cannot find the program inkw-demo-browser beside inkw-demo: " + ec.message());
    std::string helper = (self.parent_path() / "inkw-demo-browser").string();
    std::fflush(stdout);
    std::vector<char*> argv{helper.data(), const_cast<char*>(folder.c_str()), const_cast<char*>(mode.c_str()),
                            nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return fail("cannot start " + helper);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return fail(helper + " did not end normally");
    return WEXITSTATUS(status);
}

int demo(std::span<char* const> args) {
    inkw::cli::Arguments a = inkw::cli::parse(args, {{"printer", inkw::cli::Takes::Value},
                                                     {"remote-panel", inkw::cli::Takes::Nothing},
                                                     {"browser", inkw::cli::Takes::Value},
                                                     {"tour", inkw::cli::Takes::Nothing}});
    a.atMostWords(1);
    const std::string folder = a.word(0, "SNAPSHOT_FOLDER");
    const std::string printer = inkw::cp932::fromUtf8(a.get("printer", "Quillmark 450"));
    std::string browser = a.get("browser", "");
    if (a.has("browser") && browser != "admin" && browser != "list" && browser != "local")
        throw inkw::cli::UsageError{"--browser takes admin, list or local, not " +
                                    inkw::cli::quoted(browser)};
    if (a.has("tour") && (a.has("browser") || a.has("printer") || a.has("remote-panel")))
        throw inkw::cli::UsageError{"--tour runs every walk; it goes alone"};
    if (a.has("browser") && (a.has("printer") || a.has("remote-panel")))
        throw inkw::cli::UsageError{"--browser goes without --printer and --remote-panel"};
    inkw::cli::requireMachine(inkw::cli::MachineUse::Existing);
    int result = 0;
    if (a.has("tour")) {
        std::error_code found;
        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", found);
        if (found) return fail("cannot find this program's own file: " + found.message());
        return inkw_demo::runTour(self.string(), folder);
    }
    if (a.has("browser")) {
        result = runBrowser(folder, browser);
    } else if (a.has("remote-panel")) {
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        if (made)
            return fail("cannot make the snapshot folder " + inkw::cli::quoted(folder) + ": " +
                        made.message());
        result = runRemotePanel(folder, printer);
    } else {
        result = run(folder, printer);
    }
    // Where the pictures went, as a path one can open from anywhere.
    std::error_code ec;
    std::string where = std::filesystem::absolute(folder, ec).lexically_normal().string();
    std::printf("\nSnapshots: %s\nMachine:   %s\n", (ec ? folder : where).c_str(),
                inkw::machine::root().c_str());
    return result;
}

}  // namespace

int main(int argc, char** argv) { return inkw::cli::run({"inkw-demo", kUsage}, argc, argv, demo); }

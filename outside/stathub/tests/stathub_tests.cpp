// The library's exports against simulated printers: connections, records byte for byte, the
// size rules, notifications and asynchronous requests by message and by event, every injected
// fault, and a change made by printer-sim in another process.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <chrono>
#include <string>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <hub/group_records.h>
#include <hub/records.h>

#include "hub_fixture.h"

extern char** environ;

using namespace stathub_test;
namespace sim = stathub::sim;

namespace {

sim::PrinterSpec model(const std::string& name) {
    sim::PrinterSpec s;
    s.name = name;
    s.port = "LPT1:";
    s.location = "2F";
    s.memory = 8192;
    s.authority = 0x1F;
    s.bins = {{1, 1, 9, 100}, {2, 2, 12, 50}, {2001, 0, 9, 254}};
    s.options = {{1, 1}, {4001, 0}};
    return s;
}

// Delays long enough that nothing moves on by itself while a test looks.
void hold(const std::string& printer) {
    stathub::Delays d;
    d.sendMs = d.pageMs = d.deleteMs = d.reprintMs = 600000;
    ASSERT_EQ(sim::setDelays(printer, d), 0);
}

using HubExports = HubTest;

TEST(HubVariants, EachVariantLacksExactlyItsExport) {
    struct Case {
        const char* file;
        const char* missing;
    };
    for (Case c : {Case{STATHUB_WITHOUT_UPDATE_LIBRARY, "UpdatePrinterStatusA"},
                   Case{STATHUB_WITHOUT_DIRECT_LIBRARY, "GetPrinterStatusDirectA"}}) {
        HMODULE m = LoadLibraryA(c.file);
        ASSERT_TRUE(m) << c.file;
        for (std::size_t i = 0; i < hub::kHubExportCount; ++i) {
            const char* name = hub::hubExportName(static_cast<hub::HubExport>(i));
            EXPECT_EQ(GetProcAddress(m, name) == nullptr, std::strcmp(name, c.missing) == 0)
                << c.file << " " << name;
        }
        FreeLibrary(m);
    }
}

TEST_F(HubExports, OpenManagerConnectsOnlyToAKnownPrinter) {
    ASSERT_EQ(sim::addPrinter(model("Office 450")), 0);
    hub::HMANAGER m = reinterpret_cast<hub::HMANAGER>(1);
    EXPECT_EQ(h.OpenManagerExA("Nowhere", 0, 3, &m), stathub::kErrUnknownPrinter);
    EXPECT_EQ(m, nullptr);
    EXPECT_NE(h.OpenManagerExA(nullptr, 0, 3, &m), 0);
    EXPECT_NE(h.OpenManagerExA("Office 450", 0, 3, nullptr), 0);

    for (DWORD mode : {3u, 11u}) {
        ASSERT_EQ(h.OpenManagerExA("Office 450", 0, mode, &m), 0);
        ASSERT_TRUE(m);
        EXPECT_EQ(h.CloseManager(m), 0);
        EXPECT_EQ(h.CloseManager(m), stathub::kErrBadHandle) << "a closed connection is gone";
    }
    ASSERT_EQ(h.OpenManagerA("Office 450", &m), 0);
    EXPECT_EQ(h.CloseManager(m), 0);

    stathub::Faults f;
    f.openFails = -77;
    ASSERT_EQ(sim::setFaults("Office 450", f), 0);
    EXPECT_EQ(h.OpenManagerExA("Office 450", 0, 3, &m), -77);
    EXPECT_EQ(m, nullptr);
}

TEST_F(HubExports, RecordsAreServedByteForByte) {
    sim::PrinterSpec s = model("Office 450");
    s.port = "\\\\SRV\\Q450";
    s.computer = "SRV";
    s.portBits = 8;
    hub::HMANAGER m = open(s);
    hold("Office 450");
    ASSERT_EQ(sim::setCondition("Office 450", "no-paper",
                                [] {
                                    sim::ConditionDetail d;
                                    d.source = 2;
                                    d.paper = 12;
                                    return d;
                                }()),
              0);
    ASSERT_EQ(sim::setCondition("Office 450", "toner-low"), 0);
    DWORD job = 0;
    ASSERT_EQ(sim::printDocument("Office 450", "Report", "alice", 2, &job), 0);

    const Bytes document = Bytes().text("Report", 256).text("alice", 32).u32(job);
    struct Case {
        const char* item;
        std::vector<BYTE> expected;
    } cases[] = {
        {"Port", Bytes().u32(8).text("\\\\SRV\\Q450", 128).text("SRV", 128).b},
        {"PrinterExtStatus", Bytes().u32(3).b},
        {"ErrNoPaper", Bytes().u16(2).u16(12).b},
        {"PrinterModel", Bytes().text("Quillmark 450", 64).b},
        {"PrinterName", Bytes().text("Office 450", 260).b},
        // No paper stops printing: not ready, not printing; toner low stays.
        {"CurrentStatus", Bytes().u32(0).u32(0).u32(1u << 23 | 1u << 1).u32(0).u32(0).u32(0).b},
        {"PrinterStatus", Bytes().u32(0).u32(0).u32(1u << 23 | 1u << 1).b},
        {"SpoolerQueue", Bytes().u32(1).b},
        {"SendingJobInfo", document.b},
        {"JobStatus", Bytes().u32(1).b},
        {"PrintingJobInfo", Bytes().zeros(296).b},
        {"PrinterQueue", Bytes().u32(0).b},
        {"PrinterBinConfig", Bytes()
                                 .u32(3)
                                 .u16(1)
                                 .u16(1)
                                 .u16(9)
                                 .u8(100)
                                 .zeros(5)
                                 .u16(2)
                                 .u16(2)
                                 .u16(12)
                                 .u8(50)
                                 .zeros(5)
                                 .u16(2001)
                                 .u16(0)
                                 .u16(9)
                                 .u8(254)
                                 .zeros(5)
                                 .b},
        {"PrinterOptConfig", Bytes().u32(2).u16(1).u16(1).zeros(4).u16(4001).u16(0).zeros(4).b},
        {"PrinterMemory", Bytes().u32(8192).b},
        {"UserAuthority", Bytes().u32(0x1F).b},
        {"ServerOS", Bytes().u32(2).u32(4).u32(0).b},
        {"PrintingStatus", Bytes().u32(0).u32(0).b},
        {"RunningPSS", Bytes().u32(1).b},
        {"PrivateSpoolInfo", Bytes().u32(0).b},
        {"CopyDocQueue", Bytes().u32(0).b},
        {"WarmupRemains", Bytes().u32(0).b},
        {"PowerSaveEnd", Bytes().u32(1).b},
        {"ErrCoverOpen", Bytes().u32(0).b},
        {"ErrPaperJam", Bytes().u32(0).b},
        {"ErrFormRegistError", Bytes().u32(0xFFFFFFFF).b},
        {"ErrNSMError", Bytes().u32(0).b},
        {"CurrentFeeder", Bytes().u32(1).b},
        {"RWResult", Bytes().u32(0).b},
        {"EmulationInfo", Bytes().u32(3).u32(0).u32(1).u32(2).b},
        {"ReceivePort", Bytes().u32(1).b},
        {"PageCount", Bytes().u32(0).b},
        {"GrpPrinterName", Bytes().u32(0).b},
    };
    cases[7].expected.insert(cases[7].expected.end(), document.b.begin(), document.b.end());
    for (const Case& c : cases) EXPECT_EQ(read(m, c.item), c.expected) << c.item;

    // The panel record is the printer's factory record: it passes for a valid one.
    std::vector<BYTE> panel = read(m, "RPVariables");
    ASSERT_EQ(panel.size(), 160u);
    EXPECT_EQ(hub::RecordView(panel.data(), 160).u32(12), 9u);
    EXPECT_EQ(hub::RecordView(panel.data(), 160).u32(44), 1978u);
    EXPECT_EQ(panel[145], 0xFF);
}

TEST_F(HubExports, SizeQueryShortBufferAndUnknownItem) {
    hub::HMANAGER m = open(model("Office 450"));
    hold("Office 450");
    ASSERT_EQ(sim::printDocument("Office 450", "A", "bob", 1), 0);
    DWORD needed = 0;
    EXPECT_EQ(h.GetPrinterStatusA(m, "SpoolerQueue", nullptr, 0, &needed), 0);
    EXPECT_EQ(needed, 4u + 292u);

    std::vector<BYTE> small(100, 0xEE);
    needed = 0;
    EXPECT_EQ(h.GetPrinterStatusA(m, "SpoolerQueue", small.data(), DWORD(small.size()), &needed),
              stathub::kErrBufferTooSmall);
    EXPECT_EQ(needed, 296u) << "a short buffer is told the size it needs";
    EXPECT_EQ(small[0], 0xEE) << "and is left alone";

    // A larger buffer takes the record; the size tells how much of it.
    std::vector<BYTE> big(400, 0xEE);
    EXPECT_EQ(h.GetPrinterStatusA(m, "SpoolerQueue", big.data(), DWORD(big.size()), &needed), 0);
    EXPECT_EQ(needed, 296u);
    EXPECT_EQ(big[0], 1);

    for (const char* item : {"NoSuchItem", "SetJob", "currentstatus", ""}) {
        EXPECT_EQ(h.GetPrinterStatusA(m, item, big.data(), 400, &needed), stathub::kErrUnknownItem) << item;
        EXPECT_EQ(h.GetPrinterStatusDirectA(m, item, big.data(), 400, &needed), stathub::kErrUnknownItem)
            << item;
    }
    EXPECT_EQ(h.GetPrinterStatusA(nullptr, "CurrentStatus", big.data(), 400, &needed),
              stathub::kErrBadHandle);
    EXPECT_EQ(h.GetPrinterStatusDirectA(m, "CurrentStatus", big.data(), 400, &needed), 0);
    EXPECT_EQ(needed, 24u);
    EXPECT_EQ(h.GetPrinterStatusInfoA(m, "PrinterMemory", big.data(), 400, &needed), 0);
    EXPECT_EQ(needed, 4u);
}

TEST_F(HubExports, NotificationsReachTheWindowAsItemMessages) {
    hub::HMANAGER m = open(model("Office 450"));
    hold("Office 450");
    hub::HNOTIFY one = 0, group = 0;
    ASSERT_EQ(h.SetNotificationMsgA(m, "ErrNoPaper", window, WM_USER + 3, &one), 0);
    const UINT messages[] = {WM_USER + 6, WM_USER + 10, WM_USER + 23, WM_USER + 24};
    ASSERT_EQ(h.SetNotificationMsgExA(m, 4, "SpoolerQueue;PrinterQueue;PrinterName;CurrentStatus", window,
                                      messages, &group),
              0);
    EXPECT_NE(one, group);

    ASSERT_EQ(sim::setCondition("Office 450", "no-paper",
                                [] {
                                    sim::ConditionDetail d;
                                    d.source = 1;
                                    d.paper = 9;
                                    return d;
                                }()),
              0);
    EXPECT_EQ(pumpFor(WM_USER + 24), 1);
    EXPECT_EQ(pumpFor(WM_USER + 3), 1);
    for (const Posted& p : g_posted) EXPECT_EQ(p.wParam, 0u);
    EXPECT_EQ(seen(WM_USER + 6), 0) << "only the items that changed";

    ASSERT_EQ(sim::printDocument("Office 450", "A", "bob", 1), 0);
    EXPECT_EQ(pumpFor(WM_USER + 6), 1);

    // Ended registrations are told nothing more.
    ASSERT_EQ(h.KillNotificationMsg(m, group), 0);
    EXPECT_EQ(h.KillNotificationMsg(m, group), stathub::kErrNoRequest);
    ASSERT_EQ(sim::clearCondition("Office 450", "no-paper"), 0);
    EXPECT_EQ(pumpFor(WM_USER + 3, 2), 2);
    EXPECT_EQ(seen(WM_USER + 24), 1);

    // A list that does not match its count, has an empty or unknown name, is refused.
    hub::HNOTIFY n = 0;
    for (const char* names :
         {"SpoolerQueue", "SpoolerQueue;", ";PrinterName", "SpoolerQueue;;PrinterName", "SpoolerQueue;Bogus"})
        EXPECT_NE(h.SetNotificationMsgExA(m, 2, names, window, messages, &n), 0) << names;
    EXPECT_NE(h.SetNotificationMsgExA(m, 3, "SpoolerQueue;PrinterQueue", window, messages, &n), 0);
    EXPECT_EQ(h.SetNotificationMsgA(m, "Bogus", window, WM_USER, &n), stathub::kErrUnknownItem);
}

// Waits up to a second of real time for an event: the simulator in this test program is a copy
// of its own, so the library hears of changes it makes as it would of another process's.
bool signalled(HANDLE event) {
    for (int i = 0; i < 500; ++i) {
        if (WaitForSingleObject(event, 0) == WAIT_OBJECT_0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST_F(HubExports, EventFormsSignalTheirEvents) {
    hub::HMANAGER m = open(model("Office 450"));
    HANDLE changed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE answered = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    hub::HNOTIFY n = 0;
    ASSERT_EQ(h.SetNotificationEventA(m, "CurrentStatus", changed, &n), 0);
    EXPECT_EQ(h.KillNotificationMsg(m, n), stathub::kErrNoRequest) << "an event registration ends as one";
    ASSERT_EQ(sim::setCondition("Office 450", "offline"), 0);
    EXPECT_TRUE(signalled(changed));

    // The answer comes after the printer's delay.
    ASSERT_EQ(h.GetReqPrinterStatusEventA(m, "PageCount", answered), 0);
    EXPECT_TRUE(signalled(answered));

    ASSERT_EQ(h.KillNotificationEvent(m, n), 0);
    ASSERT_EQ(sim::clearCondition("Office 450", "offline"), 0);
    EXPECT_FALSE(signalled(changed));

    HANDLE events[] = {changed, answered};
    ASSERT_EQ(h.SetNotificationEventExA(m, 2, "CurrentStatus;PageCount", events, &n), 0);
    ASSERT_EQ(sim::setNumber("Office 450", sim::Setting::PageCount, 5), 0);
    EXPECT_TRUE(signalled(answered));
    EXPECT_FALSE(signalled(changed));
    CloseHandle(changed);
    CloseHandle(answered);
}

TEST_F(HubExports, AsynchronousReadAndWriteOfThePanelRecord) {
    hub::HMANAGER m = open(model("Office 450"));
    stathub::Delays d;
    d.answerMs = 30;
    ASSERT_EQ(sim::setDelays("Office 450", d), 0);

    ASSERT_EQ(h.GetReqPrinterStatusMsgA(m, "RPVariables", window, WM_USER + 1), 0);
    EXPECT_EQ(seen(WM_USER + 1), 0) << "the answer takes its time";
    EXPECT_EQ(pumpFor(WM_USER + 1), 1);
    EXPECT_EQ(readDword(m, "RWResult"), 0u);
    EXPECT_EQ(h.GetReqPrinterStatusMsgA(m, "Bogus", window, WM_USER + 1), stathub::kErrUnknownItem);

    std::vector<BYTE> panel = read(m, "RPVariables");
    panel[8] = 7;       // copies
    panel[144] = 0x10;  // DC1/DC3 off ...
    panel[145] = 0x10;  // ... and only that bit applied
    panel[146] = 0xFF;  // a flag byte whose mark is clear stays as it was
    panel[147] = 0x00;
    hub::HREQUEST request = 0;
    ASSERT_EQ(h.SetReqPrinterStatusMsgA(m, "RPVariables", panel.data(), 160, window, WM_USER + 2, &request),
              0);
    EXPECT_NE(request, 0u);
    LONG result = 99;
    EXPECT_EQ(h.ResSetPrinterStatus(m, request, &result), stathub::kErrPending);
    EXPECT_EQ(pumpFor(WM_USER + 2), 1);
    ASSERT_EQ(h.ResSetPrinterStatus(m, request, &result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(h.ResSetPrinterStatus(m, request, &result), stathub::kErrNoRequest)
        << "a result is collected once";
    std::vector<BYTE> stored = read(m, "RPVariables");
    EXPECT_EQ(stored[8], 7);
    EXPECT_EQ(stored[144], 0x10);
    EXPECT_EQ(stored[146], 0x00);

    // A record of the wrong size fails its write; a failing write changes nothing.
    ASSERT_EQ(h.SetReqPrinterStatusMsgA(m, "RPVariables", panel.data(), 100, window, WM_USER + 2, &request),
              0);
    EXPECT_EQ(pumpFor(WM_USER + 2, 2), 2);
    ASSERT_EQ(h.ResSetPrinterStatus(m, request, &result), 0);
    EXPECT_EQ(result, stathub::kErrBadRecord);

    stathub::Faults f;
    f.writeFails = -5000;
    ASSERT_EQ(sim::setFaults("Office 450", f), 0);
    panel[8] = 9;
    ASSERT_EQ(h.SetReqPrinterStatusMsgA(m, "RPVariables", panel.data(), 160, window, WM_USER + 2, &request),
              0);
    EXPECT_EQ(pumpFor(WM_USER + 2, 3), 3);
    ASSERT_EQ(h.ResSetPrinterStatus(m, request, &result), 0);
    EXPECT_EQ(result, -5000);
    EXPECT_EQ(read(m, "RPVariables")[8], 7);
    EXPECT_EQ(LONG(readDword(m, "RWResult")), -5000);

    EXPECT_EQ(h.SetReqPrinterStatusMsgA(m, "CurrentStatus", panel.data(), 24, window, WM_USER + 2, &request),
              stathub::kErrNotWritable);
}

// A write goes on to its end when the window and the connection that asked for it are gone.
TEST_F(HubExports, AWriteCompletesAfterItsAskerHasGone) {
    ASSERT_EQ(sim::addPrinter(model("Office 450")), 0);
    hub::HMANAGER m = nullptr;
    ASSERT_EQ(h.OpenManagerExA("Office 450", 0, 11, &m), 0);
    std::vector<BYTE> panel = *sim::readItem("Office 450", "RPVariables");
    panel[8] = 42;
    HWND asker =
        CreateWindowExA(0, "StathubTestWindow", "asker", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    hub::HREQUEST request = 0;
    ASSERT_EQ(h.SetReqPrinterStatusMsgA(m, "RPVariables", panel.data(), 160, asker, WM_USER + 2, &request),
              0);
    DestroyWindow(asker);
    ASSERT_EQ(h.CloseManager(m), 0);
    bool written = false;
    for (int i = 0; i < 500 && !written; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(sim::tick(), 0);
        written = (*sim::readItem("Office 450", "RPVariables"))[8] == 42;
    }
    EXPECT_TRUE(written);
}

TEST_F(HubExports, ReadFaultsAndTheDirectRefusal) {
    hub::HMANAGER m = open(model("Office 450"));
    stathub::Faults f;
    f.readFails["PrinterBinConfig"] = -1234;
    f.directRefused = true;
    ASSERT_EQ(sim::setFaults("Office 450", f), 0);
    DWORD needed = 0;
    std::vector<BYTE> b(1024);
    EXPECT_EQ(h.GetPrinterStatusA(m, "PrinterBinConfig", nullptr, 0, &needed), -1234);
    EXPECT_EQ(h.GetPrinterStatusA(m, "PrinterBinConfig", b.data(), 1024, &needed), -1234);
    EXPECT_EQ(h.GetPrinterStatusA(m, "PrinterOptConfig", b.data(), 1024, &needed), 0) << "other items read";
    EXPECT_EQ(h.GetPrinterStatusDirectA(m, "GrpSpoolerLog", b.data(), 1024, &needed),
              hub::kHubUseOrdinaryRead);
    EXPECT_EQ(h.GetPrinterStatusA(m, "GrpSpoolerLog", b.data(), 1024, &needed), 0);
}

TEST_F(HubExports, AVariableItemGrowsBetweenTheSizeQueryAndTheRead) {
    hub::HMANAGER m = open(model("Office 450"));
    stathub::Faults f;
    f.growItem = "PrinterQueue";
    f.growTimes = 1;
    ASSERT_EQ(sim::setFaults("Office 450", f), 0);
    DWORD needed = 0;
    ASSERT_EQ(h.GetPrinterStatusA(m, "PrinterQueue", nullptr, 0, &needed), 0);
    EXPECT_EQ(needed, 4u);
    std::vector<BYTE> b(needed);
    EXPECT_EQ(h.GetPrinterStatusA(m, "PrinterQueue", b.data(), DWORD(b.size()), &needed),
              stathub::kErrBufferTooSmall);
    EXPECT_EQ(needed, 4u + 292u);
    // The second round finds the item at its new size.
    ASSERT_EQ(h.GetPrinterStatusA(m, "PrinterQueue", nullptr, 0, &needed), 0);
    b.assign(needed, 0);
    ASSERT_EQ(h.GetPrinterStatusA(m, "PrinterQueue", b.data(), DWORD(b.size()), &needed), 0);
    EXPECT_EQ(hub::decodeDocumentQueue(hub::RecordView(b.data(), b.size())).entries.size(), 1u);
}

TEST_F(HubExports, DirectWritesControlDocumentsAndBadWritesAreRefused) {
    hub::HMANAGER m = open(model("Office 450"));
    hold("Office 450");
    DWORD job = 0;
    ASSERT_EQ(sim::printDocument("Office 450", "A", "bob", 1, &job), 0);
    DWORD pause = 1, resume = 2;
    ASSERT_EQ(h.SetPrinterStatusDirectA(m, "SetJob", &pause, 4), 0);
    EXPECT_EQ(readDword(m, "JobStatus"), hub::kJobPaused);
    EXPECT_EQ(statusWord(m, 5) & 2u, 2u);
    ASSERT_EQ(h.SetPrinterStatusDirectA(m, "SetJob", &resume, 4), 0);
    EXPECT_EQ(readDword(m, "JobStatus"), hub::kJobRunning);
    ASSERT_EQ(h.SetPrinterStatusDirectA(m, "DeleteJobId", &job, 4), 0);
    EXPECT_EQ(readDword(m, "JobStatus"), hub::kJobDeleting);
    EXPECT_EQ(statusWord(m, 5) & 4u, 4u);

    DWORD nobody = 999;
    EXPECT_EQ(h.SetPrinterStatusDirectA(m, "DeleteJobId", &nobody, 4), stathub::kErrNoDocument);
    EXPECT_EQ(h.SetPrinterStatusDirectA(m, "SetJob", &pause, 2), stathub::kErrBadRecord);
    EXPECT_EQ(h.SetPrinterStatusDirectA(m, "CurrentStatus", &pause, 4), stathub::kErrNotWritable);
    BYTE request[64] = {};
    EXPECT_EQ(h.SetPrinterStatusDirectA(m, "PSSRequest", request, 64), stathub::kErrNotWritable)
        << "requests go through UpdatePrinterStatusA";
    EXPECT_EQ(h.UpdatePrinterStatusA(m, "SetJob", &pause, 4), stathub::kErrNotWritable);
    EXPECT_EQ(h.UpdatePrinterStatusA(m, "PSSRequest", request, 10), stathub::kErrBadRecord);
}

TEST_F(HubExports, GroupListsHoldOffsetsInsideTheRecord) {
    sim::PrinterSpec a = model("Member A"), b = model("Member B"), g = model("Group");
    a.location = "1F";
    b.location = "3F";
    b.model = "Quillmark 460";
    b.memory = 4096;
    b.bins = {{1, 1, 8, 100}};
    g.members = {"Member A", "Member B"};
    ASSERT_EQ(sim::addPrinter(a), 0);
    ASSERT_EQ(sim::addPrinter(b), 0);
    hub::HMANAGER m = open(g);

    std::vector<BYTE> names = read(m, "GrpPrinterName");
    // count, two offsets, then the two strings.
    Bytes expected;
    expected.u32(2).u32(12).u32(12 + 9).text("Member A", 9).text("Member B", 9);
    EXPECT_EQ(names, expected.b);
    auto list = [&](const char* item) {
        return hub::decodeStringList(hub::RecordView(read(m, item))).entries;
    };
    EXPECT_EQ(list("GrpPrinterLocation"), (std::vector<std::string>{"1F", "3F"}));
    EXPECT_EQ(list("GrpPrinterModel"), (std::vector<std::string>{"Quillmark 450", "Quillmark 460"}));
    EXPECT_EQ(readDword(m, "PrinterExtStatus") & hub::kExtGroupPrinter, hub::kExtGroupPrinter);
    EXPECT_EQ(readDword(m, "PrinterMemory"), 4096u) << "the smallest memory of the group";
    std::vector<BYTE> sizes = read(m, "GrpSupportPaperSize");
    EXPECT_EQ(sizes, Bytes().u32(3).u32(9).u32(12).u32(8).b);
    std::vector<BYTE> status = read(m, "GrpCurrentStatus");
    EXPECT_EQ(status.size(), 4u + 2 * 24u);

    // The members stay readable by name.
    hub::HMANAGER member = connect("Member B");
    EXPECT_EQ(read(member, "PrinterModel"), Bytes().text("Quillmark 460", 64).b);
}

// A condition set by printer-sim in another process arrives here as the item's message.
TEST_F(HubExports, APrinterSimChangeInAnotherProcessArrivesAsAMessage) {
    hub::HMANAGER m = open(model("Office 450"));
    hub::HNOTIFY n = 0;
    ASSERT_EQ(h.SetNotificationMsgA(m, "CurrentStatus", window, WM_USER + 24, &n), 0);
    ASSERT_EQ(h.SetNotificationMsgA(m, "ErrPaperJam", window, WM_USER + 1, &n), 0);

    const char* argv[] = {PRINTER_SIM, "set", "Office 450", "paper-jam", "--where", "feed,duplex", nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, PRINTER_SIM, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(pumpFor(WM_USER + 24), 1);
    EXPECT_EQ(pumpFor(WM_USER + 1), 1);
    EXPECT_EQ(readDword(m, "ErrPaperJam"), hub::kJamFeed | hub::kJamDuplex);
    EXPECT_EQ(statusWord(m, 2), 1u << 16);
}

// Runs printer-sim with a shell command line; its output, and its exit status in *status.
std::string printerSim(const std::string& arguments, int* status = nullptr) {
    std::string command = std::string(PRINTER_SIM) + " " + arguments + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[512];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

using PrinterSimMachine = inkw_test::FreshMachine;

TEST_F(PrinterSimMachine, AddsPrintersAndShowsTheirItems) {
    int status = -1;
    printerSim(
        "add 'Office 450' --tray hopper1:standard:A4:50 --tray 2001:0:12 --option 1=1 --memory 16384 "
        "--location 2F",
        &status);
    ASSERT_EQ(status, 0);
    printerSim("add 'Group 1' --member 'Office 450'", &status);
    ASSERT_EQ(status, 0);
    printerSim("add 'Office 450'", &status);
    EXPECT_EQ(status, 1) << "a name is added once";
    EXPECT_EQ(printerSim("list"), "Office 450\nGroup 1\n");

    EXPECT_EQ(printerSim("show 'Office 450' PrinterBinConfig"),
              "PrinterBinConfig (28 bytes)\n  source 1 (hopper1) kind 1 (standard) paper 9 (A4) level 50\n"
              "  source 2001 (tray) kind 0 paper 12 (B4) level 100\n");
    printerSim("set 'Office 450' no-paper --source tray --paper 12", &status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(printerSim("show 'Office 450' CurrentStatus").find("no-paper"), std::string::npos);
    EXPECT_EQ(printerSim("show 'Office 450' ErrNoPaper --hex"),
              "ErrNoPaper (4 bytes)\n  source 2001 (tray) paper 12 (B4)\n  0000  d1 07 0c 00\n");
    EXPECT_NE(printerSim("show 'Group 1' GrpPrinterLocation").find("\"2F\""), std::string::npos);
    printerSim("set 'Office 450' no-such-condition", &status);
    EXPECT_EQ(status, 2) << "a usage error";
    printerSim("remove 'Office 450'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(printerSim("list"), "Group 1\n");
}

// The details a status window reads for the paper conditions, "ServerOS" and the places a printer
// cannot tell, set by name or number; show says when it reads past an injected fault.
TEST_F(PrinterSimMachine, SetsEveryDetailTheStatusWindowReads) {
    int status = -1;
    printerSim("add P", &status);
    ASSERT_EQ(status, 0);
    struct Case {
        const char* command;
        const char* item;
        const char* shown;
    } cases[] = {
        {"set P other-paper-size --source hopper3 --paper B5", "ErrNoPaper",
         "  source 3 (hopper3) paper 13 (B5)\n"},
        {"set P wrong-size-page --source 2 --paper postcard", "ErrNoPaper",
         "  source 2 (hopper2) paper 43 (postcard)\n"},
        {"set P paper-jam --where unknown", "ErrPaperJam", "  -1 (unknown)\n"},
        {"set P paper-jam --where body,duplex", "ErrPaperJam", "  5\n"},
        {"set P cover-open --covers unknown", "ErrCoverOpen", "  -1 (unknown)\n"},
        {"value P server-platform 1", "ServerOS", "  platform 1 version 4\n"},
        {"value P server-major 3", "ServerOS", "  platform 1 version 3\n"},
    };
    for (const Case& c : cases) {
        printerSim(c.command, &status);
        EXPECT_EQ(status, 0) << c.command;
        EXPECT_EQ(printerSim(std::string("show P ") + c.item),
                  std::string(c.item) + " (" + (std::string(c.item) == "ServerOS" ? "12" : "4") +
                      " bytes)\n" + c.shown)
            << c.command;
    }
    // The source and size stay while one of the three paper conditions still names them.
    printerSim("clear P other-paper-size", &status);
    EXPECT_EQ(printerSim("show P ErrNoPaper"),
              "ErrNoPaper (4 bytes)\n  source 2 (hopper2) paper 43 (postcard)\n");
    printerSim("clear P wrong-size-page", &status);
    EXPECT_EQ(printerSim("show P ErrNoPaper"), "ErrNoPaper (4 bytes)\n  source 0 paper 0\n");

    printerSim("fault P read ErrNoPaper -20", &status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(printerSim("show P ErrNoPaper")
                  .find("note: STATHUB.DLL answers reads of ErrNoPaper with the injected code -20"),
              std::string::npos);

    struct Refusal {
        const char* command;
        const char* says;
    } refusals[] = {
        {"set P no-paper --paper C5", "unknown paper size \"C5\" (one of: A3, A4,"},
        {"set P no-paper --source drawer",
         "unknown paper source \"drawer\" (one of: hopper1, hopper2, hopper3, tray"},
        {"set P ready --source 1",
         "--source goes with no-paper, other-paper-size, wrong-size-page, not ready"},
        {"set P paper-jam --where roof",
         "unknown jam place \"roof\" (one of: body, feed, duplex, or unknown)"},
        {"print P doc --pages 0", "--pages must be a whole number from 1 to 32767, not \"0\""},
        {"print P doc --pages -2", "--pages must be a whole number from 1 to 32767, not \"-2\""},
        {"value P server-platform 3", "server-platform must be a whole number from 1 to 2, not \"3\""},
        {"show P Nothing", "unknown item \"Nothing\" (one of: Port, PrinterExtStatus,"},
        {"follow P CurrentStatus Nothing", "unknown item \"Nothing\""},
        {"fault P grow CurrentStatus 2", "\"CurrentStatus\" is not a list item"},
    };
    for (const Refusal& r : refusals) {
        std::string out = printerSim(r.command, &status);
        EXPECT_EQ(status, 2) << r.command;
        EXPECT_EQ(out.rfind("printer-sim: " + std::string(r.says), 0), 0u) << out;
    }
    EXPECT_EQ(printerSim("set NOPE ready", &status),
              "printer-sim: no printer named \"NOPE\" (printer-sim list shows them)\n");
    EXPECT_EQ(status, 1);
}

// A process that dies while it follows a printer leaves nothing behind that the next change trips on.
TEST_F(PrinterSimMachine, TheRegistrationsOfADeadProcessAreDropped) {
    sim::PrinterSpec s;
    s.name = "Office 450";
    ASSERT_EQ(sim::addPrinter(s), 0);
    const char* argv[] = {PRINTER_SIM, "follow", "Office 450", "CurrentStatus", nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, PRINTER_SIM, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    for (int i = 0; i < 1000 && sim::registrations("Office 450") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(sim::registrations("Office 450"), 1u);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(sim::setCondition("Office 450", "offline"), 0);
    EXPECT_EQ(sim::registrations("Office 450"), 0u);
}

TEST(PrinterSimCommand, HelpListsEveryCondition) {
    int status = -1;
    std::string out = printerSim("--help", &status);
    EXPECT_EQ(status, 0);
    for (const sim::ConditionInfo& c : sim::conditions())
        EXPECT_NE(out.find(c.name), std::string::npos) << c.name;
    EXPECT_EQ(sim::conditions().size(), 50u) << "every condition of the model's and the group's status words";
}

}  // namespace

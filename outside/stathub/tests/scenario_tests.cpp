// The printers over time, on the manual clock: a document printed page by page, paused and
// resumed; a deletion; a warm-up that ends power save; a reprint that finishes; a group whose
// member goes into error while the group prints.
#include <gtest/gtest.h>
#include <windows.h>

#include <inkw/clock.h>
#include <inkw/registry.h>

#include <map>

#include <spawn.h>
#include <sys/wait.h>

#include <hub/group_records.h>
#include <hub/records.h>

#include "hub_fixture.h"
#include "store.h"

extern char** environ;

using namespace stathub_test;
namespace sim = stathub::sim;

namespace {

class Scenario : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        inkw::clock::useManual();
    }
    // Moves the clock on and lets the effects that fell due run.
    void after(uint64_t ms) {
        inkw::clock::advance(ms);
        ASSERT_EQ(sim::tick(), 0);
    }
    static stathub::Delays delays() {
        stathub::Delays d;
        d.sendMs = 500;
        d.pageMs = 1000;
        d.deleteMs = 300;
        d.reprintMs = 2000;
        d.answerMs = 100;
        d.warmupSeconds = 3;
        return d;
    }
    hub::HMANAGER printer(const std::string& name) {
        sim::PrinterSpec s;
        s.name = name;
        EXPECT_EQ(sim::addPrinter(s), 0);
        EXPECT_EQ(sim::setDelays(name, delays()), 0);
        return connect(name);
    }
    hub::PrintingJobRecord printing(hub::HMANAGER m) {
        std::vector<BYTE> b = read(m, "PrintingJobInfo");
        return hub::decodePrintingJobInfo(hub::RecordView(b.data(), b.size()))
            .value_or(hub::PrintingJobRecord{});
    }
    DWORD count(hub::HMANAGER m, const char* item) { return hub::RecordView(read(m, item)).u32(0); }
};

TEST_F(Scenario, ADocumentPrintsPageByPageAndPausesWhileBeingSent) {
    hub::HMANAGER m = printer("Office 450");
    hub::HNOTIFY n = 0;
    const UINT messages[] = {WM_USER + 6, WM_USER + 7, WM_USER + 8, WM_USER + 9, WM_USER + 10};
    ASSERT_EQ(
        h.SetNotificationMsgExA(m, 5, "SpoolerQueue;JobStatus;SendingJobInfo;PrintingJobInfo;PrinterQueue",
                                window, messages, &n),
        0);
    DWORD job = 0;
    ASSERT_EQ(sim::printDocument("Office 450", "Minutes", "alice", 3, &job), 0);
    EXPECT_EQ(pumpFor(WM_USER + 8), 1);
    EXPECT_EQ(readDword(m, "JobStatus"), hub::kJobRunning);

    DWORD pause = hub::kSetJobPause, resume = hub::kSetJobResume;
    ASSERT_EQ(h.SetPrinterStatusDirectA(m, "SetJob", &pause, 4), 0);
    after(2000);
    EXPECT_EQ(count(m, "SpoolerQueue"), 1u) << "a paused document is not sent";
    EXPECT_EQ(readDword(m, "JobStatus"), hub::kJobPaused);
    EXPECT_EQ(statusWord(m, 5), 1u << 1);
    ASSERT_EQ(h.SetPrinterStatusDirectA(m, "SetJob", &resume, 4), 0);
    after(499);
    EXPECT_EQ(count(m, "SpoolerQueue"), 1u);
    after(1);
    EXPECT_EQ(count(m, "SpoolerQueue"), 0u);
    EXPECT_EQ(count(m, "PrinterQueue"), 1u);
    EXPECT_EQ(readDword(m, "JobStatus"), 0u);
    EXPECT_EQ(printing(m).document.jobId, job);
    EXPECT_EQ(printing(m).pagesPrinted, 0u);
    EXPECT_EQ(statusWord(m, 2), 1u << 3) << "printing";

    int before = pumpFor(WM_USER + 9, 99, 50);
    for (DWORD page = 1; page <= 2; ++page) {
        after(1000);
        EXPECT_EQ(printing(m).pagesPrinted, page);
        EXPECT_EQ(readDword(m, "PageCount"), page);
    }
    EXPECT_GE(pumpFor(WM_USER + 9, before + 2), before + 2) << "each page is announced";
    after(1000);
    EXPECT_EQ(count(m, "PrinterQueue"), 0u);
    EXPECT_EQ(printing(m).document.jobId, 0u);
    EXPECT_EQ(readDword(m, "PageCount"), 3u);
    EXPECT_EQ(statusWord(m, 2), 1u) << "ready again";
    // The printed document is kept for reprinting.
    std::vector<BYTE> spool = read(m, "PrivateSpoolInfo");
    auto files = hub::decodePrivateSpoolInfo(hub::RecordView(spool.data(), spool.size()));
    ASSERT_EQ(files.entries.size(), 1u);
    EXPECT_EQ(files.entries[0].documentName, "Minutes");
    EXPECT_EQ(files.entries[0].pageCount, 3);
    EXPECT_TRUE(files.entries[0].reprintable());
}

TEST_F(Scenario, ADeletedDocumentLeavesAfterItsDelay) {
    hub::HMANAGER m = printer("Office 450");
    DWORD first = 0, second = 0;
    ASSERT_EQ(sim::printDocument("Office 450", "One", "bob", 1, &first), 0);
    ASSERT_EQ(sim::printDocument("Office 450", "Two", "bob", 1, &second), 0);
    ASSERT_EQ(h.SetPrinterStatusDirectA(m, "DeleteJobId", &first, 4), 0);
    EXPECT_EQ(readDword(m, "JobStatus"), hub::kJobDeleting);
    EXPECT_EQ(statusWord(m, 5), 1u << 2);
    after(300);
    EXPECT_EQ(count(m, "SpoolerQueue"), 1u);
    EXPECT_EQ(statusWord(m, 5), 0u);
    std::vector<BYTE> sending = read(m, "SendingJobInfo");
    EXPECT_EQ(hub::decodeSendingJobInfo(hub::RecordView(sending.data(), sending.size()))->jobId, second);
}

TEST_F(Scenario, AWarmUpEndsPowerSave) {
    hub::HMANAGER m = printer("Office 450");
    ASSERT_EQ(sim::setCondition("Office 450", "power-save"), 0);
    EXPECT_EQ(statusWord(m, 2), 1u << 6);
    EXPECT_EQ(readDword(m, "PowerSaveEnd"), 0u);
    hub::HNOTIFY n = 0;
    ASSERT_EQ(h.SetNotificationMsgA(m, "WarmupRemains", window, WM_USER + 14, &n), 0);
    ASSERT_EQ(h.SetNotificationMsgA(m, "PowerSaveEnd", window, WM_USER + 16, &n), 0);

    DWORD leave = hub::kLeavePowerSave;
    hub::HREQUEST request = 0;
    ASSERT_EQ(h.SetReqPrinterStatusMsgA(m, "OppPowerSaveMode", &leave, 4, window, WM_USER + 103, &request),
              0);
    after(100);
    EXPECT_EQ(pumpFor(WM_USER + 103), 1);
    LONG result = -1;
    ASSERT_EQ(h.ResSetPrinterStatus(m, request, &result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(statusWord(m, 2), 1u << 4) << "warming up";
    EXPECT_EQ(readDword(m, "WarmupRemains"), 3u);
    after(1000);
    EXPECT_EQ(readDword(m, "WarmupRemains"), 2u);
    after(1000);
    EXPECT_EQ(readDword(m, "WarmupRemains"), 1u);
    EXPECT_NE(readDword(m, "PowerSaveEnd"), 0u) << "power save has ended; the printer warms up";
    after(1000);
    EXPECT_EQ(readDword(m, "WarmupRemains"), 0u);
    EXPECT_NE(readDword(m, "PowerSaveEnd"), 0u);
    EXPECT_EQ(statusWord(m, 2), 1u) << "ready";
    EXPECT_GE(pumpFor(WM_USER + 14, 3), 3) << "the countdown is announced";
    EXPECT_EQ(pumpFor(WM_USER + 16), 1);
}

TEST_F(Scenario, AReprintMovesThroughTheCopyQueue) {
    hub::HMANAGER m = printer("Office 450");
    DWORD file = 0;
    ASSERT_EQ(sim::addSpoolFile("Office 450", "Plan", "alice", 4, true, &file), 0);
    hub::PssRequestRecord r;
    r.fileId = file;
    r.stamp = 123456;
    r.computerName = "DESK1";
    r.request = hub::kPssReprint;
    r.firstPage = 1;
    r.lastPage = 4;
    r.copies = 2;
    auto bytes = hub::encodePssRequest(r);
    ASSERT_EQ(h.UpdatePrinterStatusA(m, "PSSRequest", bytes.data(), 64), 0);
    auto queue = [&] {
        std::vector<BYTE> b = read(m, "CopyDocQueue");
        return hub::decodeCopyDocQueue(hub::RecordView(b.data(), b.size())).entries;
    };
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue()[0].request & (hub::kCopyFinished | hub::kCopyFailed), 0u);
    EXPECT_EQ(queue()[0].stamp, 123456u);
    after(1999);
    EXPECT_EQ(queue()[0].request & hub::kCopyFinished, 0u);
    after(1);
    EXPECT_EQ(queue()[0].request & hub::kCopyFinished, hub::kCopyFinished);
    // The document is printed again: two copies of its four pages.
    std::vector<BYTE> printing = read(m, "PrinterQueue");
    auto documents = hub::decodeDocumentQueue(hub::RecordView(printing.data(), printing.size())).entries;
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].documentName, "Plan");
    EXPECT_EQ(documents[0].owner, "alice");
    std::vector<BYTE> job = read(m, "PrintingJobInfo");
    EXPECT_EQ(hub::decodePrintingJobInfo(hub::RecordView(job.data(), job.size()))->document.jobId,
              documents[0].jobId);

    // Deleting the file; a request for a file that is not there fails at once.
    r.request = hub::kPssDelete;
    r.stamp = 2;
    bytes = hub::encodePssRequest(r);
    ASSERT_EQ(h.UpdatePrinterStatusA(m, "PSSRequest", bytes.data(), 64), 0);
    after(2000);
    EXPECT_EQ(count(m, "PrivateSpoolInfo"), 0u);
    r.stamp = 3;
    r.request = hub::kPssReprint;
    bytes = hub::encodePssRequest(r);
    ASSERT_EQ(h.UpdatePrinterStatusA(m, "PSSRequest", bytes.data(), 64), 0);
    EXPECT_EQ(queue().back().request & hub::kCopyFailed, hub::kCopyFailed);
    // The requester closing its window takes its ended entries away.
    r.request = hub::kPssProgressClosed;
    bytes = hub::encodePssRequest(r);
    ASSERT_EQ(h.UpdatePrinterStatusA(m, "PSSRequest", bytes.data(), 64), 0);
    EXPECT_EQ(queue().size(), 2u);
}

// A requester that stops following its reprint before it is ready: the reprint goes on, reaches
// the printer and then leaves the copy queue; the reprinted document leaves no second spool file.
TEST_F(Scenario, AReprintWhoseRequesterLeftGoesOnAndThenLeavesTheQueue) {
    hub::HMANAGER m = printer("Office 450");
    DWORD file = 0;
    ASSERT_EQ(sim::addSpoolFile("Office 450", "Plan", "alice", 10, true, &file), 0);
    hub::PssRequestRecord r;
    r.fileId = file;
    r.stamp = 77;
    r.computerName = "DESK1";
    r.request = hub::kPssReprint;
    r.firstPage = 3;
    r.lastPage = 4;
    r.copies = 2;
    auto bytes = hub::encodePssRequest(r);
    ASSERT_EQ(h.UpdatePrinterStatusA(m, "PSSRequest", bytes.data(), 64), 0);
    r.request = hub::kPssProgressClosed;
    bytes = hub::encodePssRequest(r);
    ASSERT_EQ(h.UpdatePrinterStatusA(m, "PSSRequest", bytes.data(), 64), 0);
    EXPECT_EQ(count(m, "CopyDocQueue"), 1u) << "still being prepared";
    after(2000);
    EXPECT_EQ(count(m, "CopyDocQueue"), 0u);
    ASSERT_EQ(count(m, "PrinterQueue"), 1u);
    after(2000 * 4);
    EXPECT_EQ(count(m, "PrinterQueue"), 0u) << "2 pages, 2 copies";
    EXPECT_EQ(count(m, "PrivateSpoolInfo"), 1u);
}

TEST_F(Scenario, AGroupHandsDocumentsToAReadyMemberAndFollowsItsErrors) {
    printer("Member A");
    printer("Member B");
    sim::PrinterSpec g;
    g.name = "Group";
    g.members = {"Member A", "Member B"};
    ASSERT_EQ(sim::addPrinter(g), 0);
    ASSERT_EQ(sim::setDelays("Group", delays()), 0);
    hub::HMANAGER m = connect("Group");
    hub::HNOTIFY n = 0;
    const UINT messages[] = {WM_USER + 4, WM_USER + 8};
    ASSERT_EQ(h.SetNotificationMsgExA(m, 2, "GrpCurrentStatus;GrpPrinterQueue", window, messages, &n), 0);

    ASSERT_EQ(sim::setCondition("Member A", "paper-jam",
                                [] {
                                    sim::ConditionDetail d;
                                    d.jam = 1;
                                    return d;
                                }()),
              0);
    EXPECT_EQ(pumpFor(WM_USER + 4), 1);
    std::vector<BYTE> s = read(m, "GrpCurrentStatus");
    auto members = hub::decodeGroupCurrentStatus(hub::RecordView(s.data(), s.size())).entries;
    ASSERT_EQ(members.size(), 2u);
    EXPECT_TRUE(members[0].bit(2, 16)) << "member A is jammed";
    EXPECT_TRUE(members[1].bit(2, 0)) << "member B is ready";

    ASSERT_EQ(sim::printDocument("Group", "Budget", "carol", 1), 0);
    after(500);
    std::vector<BYTE> q = read(m, "GrpPrinterQueue");
    auto docs = hub::decodeGroupPrinterQueue(hub::RecordView(q.data(), q.size())).entries;
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].printerName, "Member B") << "the jammed member is passed over";
    EXPECT_EQ(docs[0].documentName, "Budget");
    EXPECT_EQ(docs[0].owner, "carol");
    EXPECT_EQ(pumpFor(WM_USER + 8), 1);

    after(1000);
    EXPECT_EQ(count(m, "GrpPrinterQueue"), 0u);
    std::vector<BYTE> log = read(m, "GrpSpoolerLog");
    auto printed = hub::decodeGroupSpoolerLog(hub::RecordView(log.data(), log.size())).entries;
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].printerName, "Member B");
    EXPECT_EQ(printed[0].documentName, "Budget");
    EXPECT_NE(printed[0].endTime.wYear, 0);
}

}  // namespace

// Where the world is kept: a header and one value per printer. What is stored is compared value
// by value, so a read that rewrites anything, or a change that rewrites more than its printer,
// shows.
namespace storage {

constexpr const char* kSimKey = "SOFTWARE\\Inkwarden Platform\\Printer Simulator";

std::map<std::string, std::string> storedValues() {
    std::map<std::string, std::string> out;
    for (std::string path : {std::string(kSimKey), std::string(kSimKey) + "\\Printers"}) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
        std::vector<inkw::registry::Value> values;
        EXPECT_EQ(inkw::registry::readValues(key, &values), 0u);
        for (auto& v : values) out[path + "\\" + v.name] = v.data;
        RegCloseKey(key);
    }
    return out;
}

std::vector<std::string> changed(const std::map<std::string, std::string>& a,
                                 const std::map<std::string, std::string>& b) {
    std::vector<std::string> names;
    for (const auto& [name, data] : b)
        if (!a.count(name) || a.at(name) != data) names.push_back(name);
    for (const auto& [name, data] : a)
        if (!b.count(name)) names.push_back(name);
    return names;
}

// The name of the stored value that holds a printer's name, as storedValues() names it.
std::string valueNaming(const std::string& printer) {
    for (const auto& [name, data] : storedValues())
        if (name.find("\\Printers\\") != std::string::npos && data.find(printer) != std::string::npos)
            return name;
    return {};
}

// Writes a printer's value by hand, leaving the header as it is.
void overwrite(const std::string& value, const std::string& data) {
    std::string path = value.substr(0, value.rfind('\\'));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key), 0);
    EXPECT_EQ(RegSetValueExA(key, value.substr(path.size() + 1).c_str(), 0, REG_BINARY,
                             reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size())),
              0);
    RegCloseKey(key);
}

}  // namespace storage

TEST_F(Scenario, AReadWritesNothingAndAChangeRewritesOnlyItsPrinter) {
    hub::HMANAGER a = printer("Office A");
    hub::HMANAGER b = printer("Office B");
    after(100);
    auto before = storage::storedValues();
    ASSERT_EQ(before.size(), 3u);  // the header and two printers

    // Time passing with nothing running, reads through the library and the simulator, a tick.
    inkw::clock::advance(5000);
    read(a, "CurrentStatus");
    read(b, "PrinterQueue");
    ASSERT_TRUE(sim::readItem("Office B", "CurrentStatus"));
    ASSERT_EQ(sim::tick(), 0);
    EXPECT_EQ(storage::changed(before, storage::storedValues()), std::vector<std::string>{});

    // A change of one printer's condition rewrites that printer's value only (and the header,
    // which names the new value's stamp).
    ASSERT_EQ(sim::setCondition("Office A", "paper-jam"), 0);
    auto later = storage::storedValues();
    std::vector<std::string> names = storage::changed(before, later);
    std::erase(names, std::string(storage::kSimKey) + "\\State");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(later[names[0]].find("Office A"), std::string::npos);
    EXPECT_EQ(later[names[0]].find("Office B"), std::string::npos);

    // A document keeps its printer's value changing while it prints, and no other's.
    ASSERT_EQ(sim::printDocument("Office B", "Memo", "taro", 2), 0);
    before = storage::storedValues();
    inkw::clock::advance(700);
    ASSERT_EQ(sim::tick(), 0);
    for (const std::string& name : storage::changed(before, storage::storedValues()))
        EXPECT_EQ(before[name].find("Office A"), std::string::npos) << name;
}

// A process reads again only the printers changed since it last looked: a value damaged behind
// the header's back is not read by changes of other printers (a read would drop the printer), in
// either copy of the stand-in, until a change of that printer writes it anew.
TEST_F(Scenario, AChangeReadsNoPrinterChangedByNobodySinceThisProcessLooked) {
    hub::HMANAGER a = printer("Office A");
    hub::HMANAGER b = printer("Office B");
    ASSERT_EQ(sim::setCondition("Office B", "paper-jam"), 0);
    ASSERT_EQ(statusWord(b, 2) & (1u << 16), 1u << 16);  // the library has read B's new value
    const std::string valueOfB = storage::valueNaming("Office B");
    ASSERT_FALSE(valueOfB.empty());
    storage::overwrite(valueOfB, "damaged");

    ASSERT_EQ(sim::setCondition("Office A", "cover-open"), 0);
    EXPECT_EQ(statusWord(a, 2) & (1u << 15), 1u << 15);
    EXPECT_EQ(sim::printerNames(), (std::vector<std::string>{"Office A", "Office B"}));
    EXPECT_EQ(statusWord(b, 2) & (1u << 16), 1u << 16);
    EXPECT_EQ(storage::storedValues()[valueOfB], "damaged");

    ASSERT_EQ(sim::printDocument("Office B", "Memo", "taro", 1), 0);
    EXPECT_EQ(count(b, "SpoolerQueue"), 1u);
    EXPECT_EQ(statusWord(b, 2) & (1u << 16), 1u << 16);
    EXPECT_NE(storage::storedValues()[valueOfB], "damaged");
}

// Processes that change printers at once, each keeping what it read: every transaction of each
// finds every printer as stored, no change is lost, and this process, which kept them all before,
// reads the others' changes.
TEST_F(Scenario, ProcessesChangingPrintersAtOnceEachFindEveryPrinterAsStored) {
    constexpr int kPrinters = 40, kPeers = 4, kRounds = 100;
    sim::PrinterSpec spec;
    spec.name = "Shared 0";
    ASSERT_EQ(sim::addPrinter(spec), 0);
    ASSERT_EQ(stathub::transact([](stathub::World& w) -> LONG {
                  stathub::Printer like = w.printers.at(0);
                  for (int i = 1; i < kPrinters; ++i) {
                      like.name = "Shared " + std::to_string(i);
                      like.slot = 0;
                      w.printers.push_back(like);
                  }
                  return 0;
              }),
              0);
    std::vector<pid_t> peers;
    for (int k = 0; k < kPeers; ++k) {
        std::string rounds = std::to_string(kRounds), share = std::to_string(k),
                    shares = std::to_string(kPeers);
        const char* argv[] = {STORE_PEER, rounds.c_str(), share.c_str(), shares.c_str(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, STORE_PEER, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        peers.push_back(pid);
    }
    for (pid_t pid : peers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "printers found not as stored (101: a failed transaction)";
    }
    DWORD pages = 0;
    std::vector<std::string> locations;
    ASSERT_EQ(stathub::transact([&](stathub::World& w) -> LONG {
                  for (const stathub::Printer& p : w.printers) {
                      pages += p.pageCount;
                      locations.push_back(p.location);
                  }
                  return 0;
              }),
              0);
    EXPECT_EQ(pages, DWORD(kPeers * kRounds / 5));
    ASSERT_EQ(locations.size(), std::size_t(kPrinters));
    for (const std::string& l : locations) EXPECT_EQ(l, "round " + std::to_string(kRounds - 1));
}

// What a process keeps of a machine's printers does not stand for another machine's, though
// both keep their first printer in the same place.
// (No connection to the printer: its ticker thread would use the registry while the machine is
// switched.)
TEST_F(Scenario, WhatAProcessKeptOfOneMachineDoesNotStandForAnother) {
    sim::PrinterSpec a;
    a.name = "Office A";
    ASSERT_EQ(sim::addPrinter(a), 0);
    ASSERT_EQ(sim::setCondition("Office A", "paper-jam"), 0);
    const std::string other = inkw_test::makeTempRoot();
    ::setenv("INKWARDEN_ROOT", other.c_str(), 1);
    sim::PrinterSpec z;
    z.name = "Office Z";
    EXPECT_EQ(sim::addPrinter(z), 0);
    EXPECT_EQ(sim::printerNames(), std::vector<std::string>{"Office Z"});
    auto status = sim::readItem("Office Z", "CurrentStatus");
    ASSERT_TRUE(status);
    EXPECT_EQ(hub::RecordView(*status).u32(8) & (1u << 16), 0u);
    ::setenv("INKWARDEN_ROOT", root().c_str(), 1);
    EXPECT_EQ(sim::printerNames(), std::vector<std::string>{"Office A"});
    status = sim::readItem("Office A", "CurrentStatus");
    ASSERT_TRUE(status);
    EXPECT_EQ(hub::RecordView(*status).u32(8) & (1u << 16), 1u << 16);
    inkw_test::removeTree(other);
}

TEST_F(Scenario, AWorldStoredAsOneValueIsMovedToAValuePerPrinter) {
    stathub::World old;
    stathub::Printer p;
    p.name = "Legacy 450";
    p.model = "Quillmark 450";
    p.conditions[1] = 1;
    old.printers.push_back(p);
    old.nextJob = 7;
    std::vector<BYTE> bytes = stathub::serialize(old);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, storage::kSimKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              0);
    ASSERT_EQ(RegSetValueExA(key, "World", 0, REG_BINARY, bytes.data(), DWORD(bytes.size())), 0);
    RegCloseKey(key);

    EXPECT_EQ(sim::printerNames(), std::vector<std::string>{"Legacy 450"});
    auto stored = storage::storedValues();
    EXPECT_FALSE(stored.count(std::string(storage::kSimKey) + "\\World"));
    EXPECT_TRUE(stored.count(std::string(storage::kSimKey) + "\\State"));
    auto record = sim::readItem("Legacy 450", "CurrentStatus");
    ASSERT_TRUE(record);
    EXPECT_EQ(hub::RecordView(*record).u32(4), 1u);  // the second status word kept its condition
    DWORD job = 0;
    ASSERT_EQ(sim::printDocument("Legacy 450", "Memo", "taro", 1, &job), 0);
    EXPECT_EQ(job, 7u);  // the counters came along
}

// A process that follows printers waits while nothing is due: it does not look at the world now
// and then (it would drop the registration of a window that has gone, a change to the stored
// state). When an effect falls due, the clock's move wakes it and it runs the effect unasked.
TEST_F(Scenario, AnIdleFollowerLooksAtNothingAndRunsTheNextEffectWhenItFallsDue) {
    hub::HMANAGER m = printer("Office 450");
    hub::HNOTIFY n = 0;
    ASSERT_EQ(h.SetNotificationMsgA(m, "PrintingJobInfo", window, WM_USER + 5, &n), 0);
    HWND gone =
        CreateWindowExA(0, "StathubTestWindow", "gone", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(h.SetNotificationMsgA(m, "CurrentStatus", gone, WM_USER + 6, &n), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the follower's first look
    DestroyWindow(gone);
    auto before = storage::storedValues();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(storage::changed(before, storage::storedValues()), std::vector<std::string>{});

    ASSERT_EQ(sim::printDocument("Office 450", "Memo", "taro", 1), 0);
    g_posted.clear();
    inkw::clock::advance(delays().sendMs);  // the document reaches the printer; nobody ticks
    EXPECT_EQ(pumpFor(WM_USER + 5, 1, 3000), 1);
    EXPECT_EQ(printing(m).document.documentName, "Memo");
}

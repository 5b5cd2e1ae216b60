// Printers read over IPP. The mapping of what a printer says onto the items, as a table; then a
// real printer (ippeveprinter on loopback) followed by the status window through the stand-in,
// the hub's answers for what such a printer refuses or cannot do, and a printer of the test's own
// that sends event notifications. These tests run in real time: they wait for what they expect
// with generous deadlines; the one fixed span is the window in which the event printer must not
// be asked anything.
#include <gtest/gtest.h>
#include <windows.h>

#include <inkw/automation.h>
#include <inkw/clock.h>
#include <inkw/codepage.h>
#include <inkw/display.h>
#include <inkw_test/text.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <hub/records.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "codes.h"
#include "hub_fixture.h"
#include "ipp_printer.h"
#include "ipp_status.h"
#include "ipp_watch.h"
#include "plugin_fixture.h"

namespace {

namespace sim = stathub::sim;
namespace ipp = stathub::ipp;
using stathub_test::IppEvePrinter;

DWORD bit(unsigned n) { return 1u << n; }

ipp::Observation answering(std::vector<std::string> reasons, ipp::State state = ipp::State::Idle) {
    ipp::Observation o;
    o.presence = ipp::Presence::Answering;
    o.state = state;
    o.reasons = std::move(reasons);
    return o;
}

// ---------------------------------------------------------------------------------------------
// What the printer said, as "CurrentStatus" words.

struct WordsCase {
    const char* what;
    ipp::Observation o;
    std::array<DWORD, 6> words;
};

TEST(IppStatus, ReasonsStateAndPresenceBecomeTheStatusWords) {
    ipp::Observation gone;  // nothing answered
    ipp::Observation refusing;
    refusing.presence = ipp::Presence::Refusing;
    ipp::Observation notAccepting = answering({});
    notAccepting.accepting = false;
    const WordsCase cases[] = {
        {"idle", answering({}), {0, 0, bit(0), 0, 0, 0}},
        {"not answering", gone, {0, bit(8), 0, 0, 0, 0}},
        {"answering with refusals", refusing, {0, bit(10), 0, 0, 0, 0}},
        {"media-empty", answering({"media-empty"}), {0, 0, bit(23), 0, 0, 0}},
        {"media-needed-error", answering({"media-needed-error"}), {0, 0, bit(23), 0, 0, 0}},
        {"media-jam", answering({"media-jam-error"}), {0, 0, bit(16), 0, 0, 0}},
        {"cover and door", answering({"cover-open", "door-open-warning"}), {0, 0, bit(15), 0, 0, 0}},
        {"toner low goes on", answering({"toner-low-report"}), {0, 0, bit(1) | bit(0), 0, 0, 0}},
        {"marker supply low", answering({"marker-supply-low-warning"}), {0, 0, bit(1) | bit(0), 0, 0, 0}},
        {"toner empty stops", answering({"toner-empty-error"}), {0, 0, bit(17), 0, 0, 0}},
        {"marker supply empty", answering({"marker-supply-empty"}), {0, 0, bit(17), 0, 0, 0}},
        {"offline", answering({"offline-report"}), {0, 0, bit(12), 0, 0, 0}},
        {"paused", answering({"paused"}, ipp::State::Stopped), {0, 0, 0, bit(0), 0, 0}},
        {"moving to paused", answering({"moving-to-paused"}), {0, 0, 0, bit(0), 0, 0}},
        {"stopped for no reason it names", answering({}, ipp::State::Stopped), {0, 0, bit(12), 0, 0, 0}},
        {"not accepting jobs", notAccepting, {0, 0, bit(12), 0, 0, 0}},
        {"other error", answering({"other-error"}), {0, bit(7), 0, 0, 0, 0}},
        {"other, only reported", answering({"other-report"}), {0, 0, bit(0), 0, 0, 0}},
        {"unknown reasons say nothing",
         answering({"spool-area-full", "x-vendor-thing"}),
         {0, 0, bit(0), 0, 0, 0}},
        {"processing without a job is not printing",
         answering({}, ipp::State::Processing),
         {0, 0, bit(0), 0, 0, 0}},
    };
    for (const WordsCase& c : cases) {
        stathub::Printer p;
        p.ipp.uri = "ipp://printer/ipp/print";
        stathub::applyObservation(p, c.o);
        EXPECT_EQ(p.conditions, c.words) << c.what;
        EXPECT_EQ(stathub::statusWords(p), c.words) << c.what << ": served as the printer said";
    }
}

TEST(IppStatus, TraysMediaMarkersAndJobsBecomeBinsOptionsAndTheQueue) {
    ipp::Observation o = answering({"media-empty", "toner-low"}, ipp::State::Processing);
    o.trays = {{"auto", "sheetFeedAutoRemovableTray", -2, -2},
               {"main", "sheetFeedAutoRemovableTray", 100, 250},
               {"tray-2", "sheetFeedAutoRemovableTray", 0, 500},
               {"manual", "sheetFeedManual", -2, 1},
               {"by-pass-tray", "sheetFeedAutoNonRemovableTray", -3, 25}};
    o.ready = {{"main", "iso_a4_210x297mm"}, {"tray-2", "jis_b5_182x257mm"}, {"manual", "x_unknown_1x1mm"}};
    o.markers = {{"Black Toner", "toner", 20}, {"Drum", "opc", 80}};
    o.twoSided = true;
    o.jobs = {{7, "Minutes", "taro", ipp::JobState::Processing, 3, 1, false},
              {8, "\xe5\xa0\xb1\xe5\x91\x8a", "hanako", ipp::JobState::Held, 0, 0, false},
              {9, "Old", "taro", ipp::JobState::Completed, 1, 1, false}};
    stathub::Printer p;
    p.ipp.uri = "ipp://printer/ipp/print";
    stathub::applyObservation(p, o);

    // "auto" is no tray; the first manual one is the tray, a second a further source.
    ASSERT_EQ(p.bins.size(), 4u);
    auto bin = [&](std::size_t i) {
        const stathub::Bin& b = p.bins[i];
        return std::to_string(b.source) + ":" + std::to_string(b.kind) + ":" + std::to_string(b.paper) + ":" +
               std::to_string(b.level);
    };
    EXPECT_EQ(bin(0), "1:1:9:50") << "100 of 250 sheets of A4";
    EXPECT_EQ(bin(1), "2:4:13:0") << "empty B5";
    EXPECT_EQ(bin(2), "2001:2001:0:255") << "a size without a DMPAPER number, a level unknown";
    EXPECT_EQ(bin(3), "1001:2001:0:254") << "some paper";
    EXPECT_EQ(p.noPaperSource, 2) << "the empty tray";
    EXPECT_EQ(p.noPaperSize, 13);
    EXPECT_EQ(p.jam, -1);
    EXPECT_EQ(p.cover, -1);

    ASSERT_EQ(p.options.size(), 2u);
    EXPECT_EQ(p.options[0].option, hub::kOptionDuplex);
    EXPECT_EQ(p.options[1].option, hub::kOptionSeparateToner) << "toner and drum are separate supplies";

    ASSERT_EQ(p.queue.size(), 2u) << "the completed job is gone";
    EXPECT_EQ(p.queue[1].name, inkw::cp932::fromUtf8("報告"));
    // A name longer than its field is cut between characters: "あ" is two bytes, 127 of them fit.
    std::string longName;
    for (int i = 0; i < 200; ++i) longName += "\xe3\x81\x82";
    o.jobs[1].name = "x" + longName;
    stathub::applyObservation(p, o);
    EXPECT_EQ(p.queue[1].name.size(), 255u) << "one byte and 127 characters";
    o.jobs[1].name = longName;
    stathub::applyObservation(p, o);
    EXPECT_EQ(p.queue[1].name.size(), 254u) << "not 255: the last character would not fit whole";
    EXPECT_EQ(p.queue[0].printed, 1u);
    EXPECT_EQ(p.ipp.printingJob, 7u);
    EXPECT_EQ(p.ipp.sendingJob, 7u) << "the commands act on the job being printed";
    EXPECT_EQ(p.ipp.jobStatus, hub::kJobRunning);
    EXPECT_EQ(p.conditions[2], bit(23) | bit(1)) << "no paper stops the printing; the toner is low";

    // The printed job done: the held one is the one the commands act on, paused.
    o.jobs.erase(o.jobs.begin());
    o.reasons.clear();
    o.state = ipp::State::Idle;
    stathub::applyObservation(p, o);
    EXPECT_EQ(p.ipp.printingJob, 0u);
    EXPECT_EQ(p.ipp.sendingJob, 8u);
    EXPECT_EQ(p.ipp.jobStatus, hub::kJobPaused);
    EXPECT_EQ(p.conditions[5], bit(1)) << "document printing paused";
    EXPECT_EQ(p.noPaperSource, 0);

    // A printer that stops answering keeps its trays, but no status or jobs of its own.
    stathub::applyObservation(p, ipp::Observation{});
    EXPECT_EQ(p.bins.size(), 4u);
    EXPECT_TRUE(p.queue.empty());
    EXPECT_EQ(p.ipp.sendingJob, 0u);
    EXPECT_EQ(p.conditions[1], bit(8));
}

TEST(IppStatus, PaperNamesAndAddresses) {
    EXPECT_EQ(stathub::paperOfMedia("iso_a4_210x297mm"), 9);
    EXPECT_EQ(stathub::paperOfMedia("na_letter_8.5x11in"), 1);
    EXPECT_EQ(stathub::paperOfMedia("jpn_hagaki_100x148mm"), 43);
    EXPECT_EQ(stathub::paperOfMedia("iso_a4"), 0) << "not a self-describing name";
    EXPECT_EQ(stathub::paperOfMedia(""), 0);
    EXPECT_TRUE(sim::isIppAddress("ipp://127.0.0.1:631/ipp/print"));
    EXPECT_TRUE(sim::isIppAddress("ipps://printer.example/ipp/print"));
    EXPECT_FALSE(sim::isIppAddress("http://printer/ipp/print"));
    EXPECT_FALSE(sim::isIppAddress("ipp:///ipp/print"));
    EXPECT_FALSE(sim::isIppAddress("LPT1:"));
}

// A group of a printer read over IPP hands it no documents: the stand-in prints on no real
// printer, so the document waits in the group's queue instead of vanishing into a simulated one.
class IppGroup : public inkw_test::FreshMachine {};

TEST_F(IppGroup, AGroupHandsAPrinterReadOverIppNoDocument) {
    inkw::clock::useManual();
    sim::PrinterSpec real;
    real.name = "Real";
    real.ipp = "ipp://127.0.0.1:9/ipp/print";
    ASSERT_EQ(sim::addPrinter(real), 0);
    ASSERT_EQ(sim::modify("Real",
                          [](stathub::Printer& p) {
                              stathub::applyObservation(p, answering({}));
                              return LONG(0);
                          }),
              0)
        << "the printer answered: ready";
    sim::PrinterSpec group;
    group.name = "Group";
    group.members = {"Real"};
    ASSERT_EQ(sim::addPrinter(group), 0);
    ASSERT_EQ(sim::printDocument("Group", "Minutes", "taro", 1), 0);
    inkw::clock::advance(60000);
    ASSERT_EQ(sim::tick(), 0);
    EXPECT_EQ(hub::RecordView(*sim::readItem("Group", "SpoolerQueue")).u32(0), 1u);
    EXPECT_EQ(hub::RecordView(*sim::readItem("Real", "PrinterQueue")).u32(0), 0u);
}

// ---------------------------------------------------------------------------------------------
// A real printer behind the stand-in.

std::string userName() {
    char name[257] = {};
    DWORD size = sizeof name;
    GetUserNameA(name, &size);
    return name;
}

// A socket that takes connections and never answers: a printer that hangs.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 16) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string uri() const { return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class IppWindow : public lampwin_test::Plugin {
protected:
    void SetUp() override {
        Plugin::SetUp();
        std::string error;
        ASSERT_TRUE(printer.start(root() + "/ipp", &error)) << error;
    }
    void TearDown() override {
        if (main && IsWindow(main)) destroy(main);
        printer.stop();
        Plugin::TearDown();
    }
    // The spooler's printer, read over IPP by the stand-in, its window created and shown.
    void open(const std::string& uri) {
        load(STATHUB_LIBRARY);
        ASSERT_TRUE(inkw::spooler::installBase().ok());
        inkw::spooler::DriverSpec d;
        d.name = "ZOK Quillmark 450";
        ASSERT_TRUE(inkw::spooler::addDriver(d).ok());
        ASSERT_TRUE(inkw_test::addPrinter(lampwin_test::kPrinter, "ZOK Quillmark 450", "LPT1:"));
        sim::PrinterSpec spec;
        spec.name = lampwin_test::kPrinter;
        spec.ipp = uri;
        ASSERT_EQ(sim::addPrinter(spec), 0);
        ASSERT_EQ(init(lampwin_test::kPrinter, parent), 0);
        ASSERT_EQ(display(main, 1), 0);
    }
    std::string text(UINT id) const {
        char t[512] = {};
        LoadStringA(module_, id, t, sizeof t);
        return t;
    }
    std::string paneTexts(const std::string& cls) const {
        inkw::automation::Query query;
        query.cls = cls;
        HWND pane = inkw::automation::findDescendant(main, query);
        if (!pane) return "(no pane " + cls + ")";
        UpdateWindow(pane);
        std::string texts;
        for (const inkw::display::Op& op : inkw::display::displayList(pane))
            if (op.kind == inkw::display::OpKind::Text) texts += op.text + "|";
        return texts;
    }
    std::string info() const { return paneTexts(std::string("InfoClass ") + lampwin_test::kPrinter); }
    std::string frame() const { return paneTexts("MsgFrameClassZOK Quillmark 450"); }
    std::string field(int id) const {
        char t[300] = {};
        GetDlgItemTextA(jobArea, id, t, sizeof t);
        return t;
    }
    // Dispatches the window's messages until the condition holds, for up to ten seconds.
    template <typename Condition>
    bool until(Condition condition) {
        return IppEvePrinter::waitFor([&] {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
                if (m.message != WM_QUIT) DispatchMessageA(&m);
            return condition();
        });
    }
    bool shows(const std::string& longText) {
        return until([&] { return info().find(longText) != std::string::npos; });
    }
    bool advises(const std::string& advice) {
        return until([&] { return frame().find(advice) != std::string::npos; });
    }

    IppEvePrinter printer;
};

// A job that reports its printer states while it prints: the window tells each with its advice,
// shows the job in the job area, and cancelling it there removes it from the printer.
TEST_F(IppWindow, FollowsThePrinterThroughAJobsStatesAndCancelsTheJobOnThePrinter) {
    open(printer.uri());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(shows(text(5042))) << "ready: " << inkw_test::u8(info());

    struct Step {
        const char* job;
        UINT longText, advice;
    };
    const Step steps[] = {
        {"media-empty", 5020, 0},  // the advice is filled in below: no source or size is known
        {"media-jam", 5016, 5216},
        {"cover-open", 5017, 5217},
        {"toner-empty", 5026, 5226},
    };
    char noPaperAdvice[256] = {};
    wsprintfA(noPaperAdvice, text(5220).c_str(), "");
    for (const Step& s : steps) {
        ASSERT_GT(printer.print(s.job, userName()), 0) << s.job;
        EXPECT_TRUE(shows(text(s.longText))) << s.job << ": " << inkw_test::u8(info());
        const std::string advice = s.advice ? text(s.advice) : std::string(noPaperAdvice);
        EXPECT_TRUE(advises(advice)) << s.job << ": " << inkw_test::u8(frame());
        EXPECT_TRUE(until([&] { return field(603) == s.job; })) << "the job area: " << field(603);
        EXPECT_EQ(field(605), userName());
        printer.release(s.job);
        EXPECT_TRUE(shows(text(5042))) << "after " << s.job << ": " << inkw_test::u8(info());
        EXPECT_TRUE(until([&] { return field(603).empty(); })) << field(603);
    }

    // A job stuck on a jam, cancelled from the window: the printer deletes it at its next stop
    // point (here, when the jam is cleared), and the window says so meanwhile.
    const int job = printer.print("media-jam", userName());
    ASSERT_GT(job, 0);
    ASSERT_TRUE(shows(text(5016))) << inkw_test::u8(info());
    ASSERT_TRUE(until([&] { return field(603) == "media-jam"; }));
    ASSERT_TRUE(inkw::automation::chooseMenuCommand(main, 113));
    EXPECT_TRUE(shows(text(5011))) << "being deleted: " << inkw_test::u8(info());
    printer.release("media-jam");
    EXPECT_TRUE(IppEvePrinter::waitFor([&] { return printer.jobs().empty(); })) << "the printer still has it";
    EXPECT_EQ(printer.jobState(job), 7) << "cancelled, not printed";
    EXPECT_TRUE(until([&] { return field(603).empty(); })) << field(603);
    EXPECT_TRUE(shows(text(5042))) << inkw_test::u8(info());
}

// The printer switched off (its process ended): the window says so within the timeout; a printer
// that takes the connection and never answers says the same, and nothing waits on it.
TEST_F(IppWindow, APrinterThatStopsOrNeverAnswersIsPowerOffOrCableNotConnected) {
    open(printer.uri());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(shows(text(5042))) << inkw_test::u8(info());
    printer.stopPrinter();
    EXPECT_TRUE(shows(text(5012))) << inkw_test::u8(info());
    EXPECT_TRUE(advises(text(5212))) << inkw_test::u8(frame());
    EXPECT_EQ(destroy(main), 0);
    main = nullptr;

    SilentServer silent;
    ASSERT_EQ(sim::removePrinter(lampwin_test::kPrinter), 0);
    sim::PrinterSpec spec;
    spec.name = lampwin_test::kPrinter;
    spec.ipp = silent.uri();
    ASSERT_EQ(sim::addPrinter(spec), 0);
    ASSERT_EQ(init(lampwin_test::kPrinter, parent), 0);
    ASSERT_EQ(display(main, 1), 0);
    EXPECT_TRUE(shows(text(5043))) << "being obtained until the first answer: " << inkw_test::u8(info());
    EXPECT_TRUE(shows(text(5012))) << inkw_test::u8(info());
    EXPECT_EQ(destroy(main), 0) << "closing does not wait for the silent printer";
    main = nullptr;
}

// Through the hub's exports: what the printer refuses is the item's failure, what IPP cannot ask
// of it is not supported, and a printer that answers with errors is told apart from one that
// does not answer.
class IppHub : public stathub_test::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        std::string error;
        ASSERT_TRUE(printer.start(root() + "/ipp", &error)) << error;
    }
    void TearDown() override {
        HubTest::TearDown();
        printer.stop();
    }
    hub::HMANAGER openIpp(const std::string& name, const std::string& uri) {
        sim::PrinterSpec s;
        s.name = name;
        s.ipp = uri;
        return open(s);
    }
    bool statusBecomes(hub::HMANAGER m, int word, DWORD bits) {
        return IppEvePrinter::waitFor([&] { return statusWord(m, word) == bits; });
    }
    IppEvePrinter printer;
};

TEST_F(IppHub, RefusalsAreFailuresAndWhatIppCannotDoIsNotSupported) {
    hub::HMANAGER m = openIpp("Real", printer.uri());
    ASSERT_TRUE(statusBecomes(m, 2, bit(0))) << "ready";
    EXPECT_EQ(readDword(m, "RunningPSS"), 0u) << "no reprint spool";
    EXPECT_EQ(readDword(m, "PrinterExtStatus") & hub::kExtPanelReadable, 0u);
    EXPECT_EQ(readDword(m, "UserAuthority") & (hub::kAuthReadPanel | hub::kAuthWritePanel), 0u);
    BYTE panel[160] = {};
    DWORD needed = 0;
    EXPECT_EQ(h.GetPrinterStatusA(m, "RPVariables", panel, sizeof panel, &needed), stathub::kErrNotSupported);
    EXPECT_EQ(h.GetPrinterStatusA(m, "PrivateSpoolInfo", nullptr, 0, &needed), stathub::kErrNotSupported);
    DWORD one = 1;
    hub::HREQUEST request = 0;
    EXPECT_EQ(h.SetReqPrinterStatusMsgA(m, "OppPowerSaveMode", &one, 4, window, WM_USER + 103, &request),
              stathub::kErrNotSupported)
        << "no warm-up";
    BYTE pss[64] = {};
    EXPECT_EQ(h.UpdatePrinterStatusA(m, "PSSRequest", pss, sizeof pss), stathub::kErrNotSupported);

    // No job: nothing to pause. A job: the printer does not offer Hold-Job, and says so.
    EXPECT_EQ(h.SetPrinterStatusDirectA(m, "SetJob", &one, 4), stathub::kErrNoDocument);
    const int job = printer.print("media-empty", userName());
    ASSERT_GT(job, 0);
    ASSERT_TRUE(statusBecomes(m, 2, bit(23))) << "no paper";
    ASSERT_TRUE(IppEvePrinter::waitFor([&] { return readDword(m, "JobStatus") == hub::kJobRunning; }));
    EXPECT_EQ(h.SetPrinterStatusDirectA(m, "SetJob", &one, 4), stathub::kErrPrinterRefused);
    DWORD missing = DWORD(job + 100);
    EXPECT_EQ(h.SetPrinterStatusDirectA(m, "DeleteJobId", &missing, 4), stathub::kErrPrinterRefused)
        << "a job the printer does not have";
    DWORD id = DWORD(job);
    EXPECT_EQ(h.SetPrinterStatusDirectA(m, "DeleteJobId", &id, 4), 0);
    EXPECT_TRUE(IppEvePrinter::waitFor([&] { return readDword(m, "JobStatus") == hub::kJobDeleting; }));
    EXPECT_TRUE(statusBecomes(m, 5, bit(2))) << "documents being deleted";
    printer.release("media-empty");
    EXPECT_TRUE(IppEvePrinter::waitFor([&] { return printer.jobs().empty(); }));
    EXPECT_EQ(printer.jobState(job), 7);
    EXPECT_TRUE(statusBecomes(m, 2, bit(0)));

    // A printer that answers, but not as a printer at this address: information not obtained,
    // not "power off".
    hub::HMANAGER wrong =
        openIpp("Wrong path", "ipp://127.0.0.1:" + std::to_string(printer.port()) + "/no/such/printer");
    EXPECT_TRUE(statusBecomes(wrong, 1, bit(10))) << std::hex << statusWord(wrong, 1);
    printer.stopPrinter();
    EXPECT_TRUE(statusBecomes(wrong, 1, bit(8))) << std::hex << statusWord(wrong, 1);
    DWORD some = 1;
    EXPECT_EQ(h.SetPrinterStatusDirectA(m, "DeleteJobId", &some, 4), stathub::kErrNoAnswer);
}

// ---------------------------------------------------------------------------------------------
// A printer that sends events.

// An IPP printer of this test that offers event notifications (ippeveprinter does not): a small
// server on libcups's server side, one connection at a time. It answers Get-Printer-Attributes
// with its reasons, Get-Jobs with none, Create-Printer-Subscriptions with subscription 1, and
// holds Get-Notifications until an event it has not sent yet exists or ten seconds have passed.
class EventPrinter {
public:
    EventPrinter() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::listen(listener_, 16) == 0 &&
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~EventPrinter() {
        {
            std::lock_guard<std::mutex> l(lock_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
        ::close(listener_);
    }
    std::string uri() const { return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print"; }
    void setReasons(std::vector<std::string> reasons) {
        {
            std::lock_guard<std::mutex> l(lock_);
            reasons_ = std::move(reasons);
            ++events_;
        }
        changed_.notify_all();
    }
    int attributeRequests() const { return attributeRequests_; }
    int subscriptions() const { return subscriptions_; }

private:
    void serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            http_t* http = httpAcceptConnection(listener_, 1);
            if (!http) continue;
            while (!stop_ && exchange(http)) {
            }
            httpClose(http);
        }
    }
    // One request and its answer; false when the connection has ended.
    bool exchange(http_t* http) {
        while (!httpWait(http, 100))
            if (stop_) return false;
        char resource[256];
        if (httpReadRequest(http, resource, sizeof resource) != HTTP_STATE_POST) return false;
        http_status_t status;
        while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
        }
        if (status != HTTP_STATUS_OK) return false;
        if (httpGetExpect(http) == HTTP_STATUS_CONTINUE) httpWriteResponse(http, HTTP_STATUS_CONTINUE);
        ipp_t* request = ippNew();
        ipp_state_t state;
        while ((state = ippRead(http, request)) != IPP_STATE_DATA)
            if (state == IPP_STATE_ERROR) {
                ippDelete(request);
                return false;
            }
        ipp_t* response = answer(request);
        ippDelete(request);
        httpClearFields(http);
        httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        httpSetLength(http, ippLength(response));
        bool ok = httpWriteResponse(http, HTTP_STATUS_OK) == 0;
        while (ok && (state = ippWrite(http, response)) != IPP_STATE_DATA) ok = state != IPP_STATE_ERROR;
        ippDelete(response);
        return ok && httpFlushWrite(http) >= 0;
    }
    ipp_t* answer(ipp_t* request) {
        ipp_t* r = ippNewResponse(request);
        ippSetStatusCode(r, IPP_STATUS_OK);
        std::unique_lock<std::mutex> l(lock_);
        switch (ippGetOperation(request)) {
            case IPP_OP_GET_PRINTER_ATTRIBUTES: {
                ++attributeRequests_;
                ippAddInteger(r, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
                std::vector<const char*> reasons;
                for (const std::string& s : reasons_) reasons.push_back(s.c_str());
                if (reasons.empty()) reasons.push_back("none");
                ippAddStrings(r, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "printer-state-reasons",
                              int(reasons.size()), nullptr, reasons.data());
                ippAddBoolean(r, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
                ippAddInteger(r, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "queued-job-count", 0);
                const int ops[] = {IPP_OP_GET_PRINTER_ATTRIBUTES, IPP_OP_GET_JOBS,
                                   IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, IPP_OP_GET_NOTIFICATIONS,
                                   IPP_OP_CANCEL_SUBSCRIPTION};
                ippAddIntegers(r, IPP_TAG_PRINTER, IPP_TAG_ENUM, "operations-supported", int(std::size(ops)),
                               ops);
                break;
            }
            case IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS:
                ++subscriptions_;
                ippAddInteger(r, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-subscription-id", 1);
                break;
            case IPP_OP_GET_NOTIFICATIONS: {
                ipp_attribute_t* s = ippFindAttribute(request, "notify-sequence-numbers", IPP_TAG_INTEGER);
                const int wanted = s ? ippGetInteger(s, 0) : 1;
                changed_.wait_for(l, std::chrono::seconds(10), [&] { return stop_ || events_ >= wanted; });
                ippAddInteger(r, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-get-interval", 10);
                for (int n = wanted; n <= events_; ++n) {
                    ippAddSeparator(r);
                    ippAddInteger(r, IPP_TAG_EVENT_NOTIFICATION, IPP_TAG_INTEGER, "notify-subscription-id",
                                  1);
                    ippAddInteger(r, IPP_TAG_EVENT_NOTIFICATION, IPP_TAG_INTEGER, "notify-sequence-number",
                                  n);
                    ippAddString(r, IPP_TAG_EVENT_NOTIFICATION, IPP_TAG_KEYWORD, "notify-subscribed-event",
                                 nullptr, "printer-state-changed");
                }
                break;
            }
            default:  // Get-Jobs (no jobs), Cancel-Subscription
                break;
        }
        return r;
    }

    int listener_ = -1, port_ = 0;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool stop_ = false;
    std::vector<std::string> reasons_;
    int events_ = 0;
    std::atomic<int> attributeRequests_{0}, subscriptions_{0};
};

class IppEvents : public inkw_test::FreshMachine {};

// Where the printer sends events, the watcher waits for them instead of looking again: a change
// arrives by its event, and between changes the printer is not asked.
TEST_F(IppEvents, AChangeArrivesByItsEventAndTheWatcherDoesNotPollMeanwhile) {
    EventPrinter printer;
    sim::PrinterSpec spec;
    spec.name = "Eventful";
    spec.ipp = printer.uri();
    ASSERT_EQ(sim::addPrinter(spec), 0);
    auto word2 = [] {
        std::optional<std::vector<BYTE>> r = sim::readItem("Eventful", "CurrentStatus");
        return r && r->size() == 24 ? hub::RecordView(r->data(), r->size()).u32(8) : 0u;
    };
    ipp::watchAcquire("Eventful", printer.uri());
    EXPECT_TRUE(IppEvePrinter::waitFor([&] { return word2() == bit(0); })) << "ready";
    EXPECT_TRUE(IppEvePrinter::waitFor([&] { return printer.subscriptions() == 1; }));

    ASSERT_TRUE(IppEvePrinter::waitFor([&] { return ipp::watchCounts("Eventful").waits > 0; }))
        << "waiting for events";
    const uint64_t events = ipp::watchCounts("Eventful").events;
    printer.setReasons({"media-jam-error"});
    EXPECT_TRUE(IppEvePrinter::waitFor([&] { return word2() == bit(16); })) << std::hex << word2();
    EXPECT_GT(ipp::watchCounts("Eventful").events, events) << "told by the event";

    // After the few fast looks that follow a change the watcher waits for the next event; for the
    // next second and a half (the idle poll would look at least once) the printer is not asked.
    const uint64_t waits = ipp::watchCounts("Eventful").waits;
    ASSERT_TRUE(IppEvePrinter::waitFor([&] { return ipp::watchCounts("Eventful").waits > waits; }));
    const int asked = printer.attributeRequests();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    IppEvePrinter::waitFor([&] { return std::chrono::steady_clock::now() > end; });
    EXPECT_EQ(printer.attributeRequests(), asked) << "no looks while waiting for events";
    printer.setReasons({});
    EXPECT_TRUE(IppEvePrinter::waitFor([&] { return word2() == bit(0); })) << std::hex << word2();
    ipp::watchRelease("Eventful");
}

}  // namespace

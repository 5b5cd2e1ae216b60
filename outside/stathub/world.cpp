// The simulated printers' behaviour: how documents, warm-up and reprints move on with time, what
// each item's record holds, and what each write does; and the world's stored form.
#include "world.h"

#include <algorithm>
#include <cstring>
#include <set>

#include <hub/group_records.h>
#include <hub/items.h>
#include <hub/records.h>

#include "codes.h"
#include "ipp_status.h"
#include "record_writer.h"

namespace stathub {

Printer* World::find(const std::string& name) {
    for (Printer& p : printers)
        if (p.name == name) return &p;
    return nullptr;
}
const Printer* World::find(const std::string& name) const { return const_cast<World*>(this)->find(name); }

// ---------------------------------------------------------------------------------------------
// Stored form: a version, then fields in a fixed order, each number little-endian, each text and
// byte string with its length first. A reader that runs out of bytes gives up on the whole value.

namespace {

// The single value every printer used to be kept in, still read once to move it over.
constexpr DWORD kFormat = 0x53480003;
// The header kept beside one value per printer, with the stamp of each printer's value; and the
// same header before it had stamps.
constexpr DWORD kHeaderFormat = 0x53480005;
constexpr DWORD kUnstampedHeaderFormat = 0x53480004;

class Writer {
public:
    explicit Writer(std::size_t expected = 512) { out_.reserve(expected); }
    void u8(BYTE v) { out_.push_back(v); }
    void u32(DWORD v) {
        const BYTE b[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
        out_.insert(out_.end(), b, b + 4);
    }
    void i32(LONG v) { u32(DWORD(v)); }
    void u64(uint64_t v) {
        u32(DWORD(v));
        u32(DWORD(v >> 32));
    }
    void str(const std::string& s) {
        u32(DWORD(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void bytes(const BYTE* p, std::size_t n) {
        u32(DWORD(n));
        out_.insert(out_.end(), p, p + n);
    }
    std::vector<BYTE> take() { return std::move(out_); }

private:
    std::vector<BYTE> out_;
};

class Reader {
public:
    explicit Reader(const std::vector<BYTE>& in) : in_(in) {}
    bool ok() const { return ok_; }
    BYTE u8() { return need(1) ? in_[at_++] : 0; }
    DWORD u32() {
        if (!need(4)) return 0;
        DWORD v = 0;
        for (int i = 0; i < 4; ++i) v |= DWORD(in_[at_++]) << (8 * i);
        return v;
    }
    LONG i32() { return LONG(u32()); }
    uint64_t u64() {
        uint64_t lo = u32();
        return lo | (uint64_t(u32()) << 32);
    }
    std::string str() {
        DWORD n = u32();
        if (!need(n)) return {};
        std::string s(reinterpret_cast<const char*>(in_.data() + at_), n);
        at_ += n;
        return s;
    }
    std::vector<BYTE> bytes() {
        DWORD n = u32();
        if (!need(n)) return {};
        std::vector<BYTE> v(in_.begin() + at_, in_.begin() + at_ + n);
        at_ += n;
        return v;
    }
    // A count of things that each take at least minSize bytes.
    DWORD count(std::size_t minSize = 1) {
        DWORD n = u32();
        if (n > (in_.size() - at_) / (minSize ? minSize : 1)) ok_ = false;
        return ok_ ? n : 0;
    }

private:
    bool need(std::size_t n) {
        if (!ok_ || n > in_.size() - at_) ok_ = false;
        return ok_;
    }
    const std::vector<BYTE>& in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

void putDocument(Writer& w, const Document& d) {
    w.u32(d.jobId);
    w.str(d.name);
    w.str(d.owner);
    w.u32(d.pages);
    w.u32(d.printed);
    w.u8(d.deleting);
    w.str(d.group);
    w.u8(d.reprint);
}
Document getDocument(Reader& r) {
    Document d;
    d.jobId = r.u32();
    d.name = r.str();
    d.owner = r.str();
    d.pages = r.u32();
    d.printed = r.u32();
    d.deleting = r.u8() != 0;
    d.group = r.str();
    d.reprint = r.u8() != 0;
    return d;
}

void putPrinter(Writer& w, const Printer& p) {
    w.str(p.name);
    w.str(p.model);
    w.str(p.port);
    w.str(p.computer);
    w.str(p.location);
    for (DWORD v : {p.portBits, p.extStatus, p.authority, p.memory, p.serverPlatform, p.serverMajor})
        w.u32(v);
    for (DWORD c : p.conditions) w.u32(c);
    w.i32(p.jam);
    w.i32(p.form);
    w.i32(p.cover);
    w.u32(p.noPaperSource);
    w.u32(p.noPaperSize);
    w.u32(p.nsmError);
    w.u32(p.feeder);
    w.u32(p.printingBits);
    w.u8(p.pssRunning);
    w.u32(DWORD(p.bins.size()));
    for (const Bin& b : p.bins) {
        w.u32(b.source);
        w.u32(b.kind);
        w.u32(b.paper);
        w.u8(b.level);
    }
    w.u32(DWORD(p.options.size()));
    for (const Option& o : p.options) {
        w.u32(o.option);
        w.u32(o.value);
    }
    w.u32(DWORD(p.emulations.size()));
    for (LONG e : p.emulations) w.i32(e);
    w.u32(DWORD(p.members.size()));
    for (const std::string& m : p.members) w.str(m);
    w.u32(DWORD(p.spooler.size()));
    for (const Document& d : p.spooler) putDocument(w, d);
    w.u32(DWORD(p.queue.size()));
    for (const Document& d : p.queue) putDocument(w, d);
    w.u8(p.sendPaused);
    w.u64(p.sendRemainMs);
    w.u64(p.pageRemainMs);
    w.u64(p.deleteRemainMs);
    w.u8(p.warming);
    w.u64(p.warmupRemainMs);
    w.u32(p.powerSaveEnd);
    w.u32(DWORD(p.spoolFiles.size()));
    for (const SpoolFile& f : p.spoolFiles) {
        w.u32(f.fileId);
        w.str(f.name);
        w.str(f.owner);
        w.i32(f.pages);
        w.u32(f.flags);
        w.u64(f.printedTime);
    }
    w.u32(DWORD(p.copies.size()));
    for (const CopyEntry& c : p.copies) {
        w.bytes(c.bytes.data(), c.bytes.size());
        w.u64(c.remainMs);
        w.u8(c.unfollowed);
    }
    w.u32(DWORD(p.log.size()));
    for (const LogEntry& l : p.log) {
        w.str(l.member);
        w.str(l.name);
        w.str(l.owner);
        w.bytes(reinterpret_cast<const BYTE*>(&l.end), sizeof l.end);
    }
    w.bytes(p.panel.data(), p.panel.size());
    w.i32(p.rwResult);
    w.u32(p.pageCount);
    w.u32(p.receivePort);
    for (DWORD v : {p.delays.sendMs, p.delays.pageMs, p.delays.deleteMs, p.delays.reprintMs,
                    p.delays.answerMs, p.delays.warmupSeconds})
        w.u32(v);
    w.i32(p.faults.openFails);
    w.u32(DWORD(p.faults.readFails.size()));
    for (const auto& [item, code] : p.faults.readFails) {
        w.str(item);
        w.i32(code);
    }
    w.str(p.faults.growItem);
    w.u32(p.faults.growTimes);
    w.u8(p.faults.directRefused);
    w.i32(p.faults.writeFails);
    w.u8(p.faults.badGroupRecords);
    w.u32(DWORD(p.grown.size()));
    for (const auto& [item, n] : p.grown) {
        w.str(item);
        w.u32(n);
    }
    w.u8(p.renamed);
    w.str(p.reportedName);
    w.str(p.ipp.uri);
    w.u32(p.ipp.printingJob);
    w.u32(p.ipp.sendingJob);
    w.u32(p.ipp.jobStatus);
}

Printer getPrinter(Reader& r) {
    Printer p;
    p.name = r.str();
    p.model = r.str();
    p.port = r.str();
    p.computer = r.str();
    p.location = r.str();
    for (DWORD* v : {&p.portBits, &p.extStatus, &p.authority, &p.memory, &p.serverPlatform, &p.serverMajor})
        *v = r.u32();
    for (DWORD& c : p.conditions) c = r.u32();
    p.jam = r.i32();
    p.form = r.i32();
    p.cover = r.i32();
    p.noPaperSource = WORD(r.u32());
    p.noPaperSize = WORD(r.u32());
    p.nsmError = r.u32();
    p.feeder = r.u32();
    p.printingBits = r.u32();
    p.pssRunning = r.u8() != 0;
    for (DWORD n = r.count(13); n; --n) {
        Bin b;
        b.source = WORD(r.u32());
        b.kind = WORD(r.u32());
        b.paper = WORD(r.u32());
        b.level = r.u8();
        p.bins.push_back(b);
    }
    for (DWORD n = r.count(8); n; --n) {
        Option o;
        o.option = WORD(r.u32());
        o.value = WORD(r.u32());
        p.options.push_back(o);
    }
    for (DWORD n = r.count(4); n; --n) p.emulations.push_back(r.i32());
    for (DWORD n = r.count(4); n; --n) p.members.push_back(r.str());
    for (DWORD n = r.count(20); n; --n) p.spooler.push_back(getDocument(r));
    for (DWORD n = r.count(20); n; --n) p.queue.push_back(getDocument(r));
    p.sendPaused = r.u8() != 0;
    p.sendRemainMs = r.u64();
    p.pageRemainMs = r.u64();
    p.deleteRemainMs = r.u64();
    p.warming = r.u8() != 0;
    p.warmupRemainMs = r.u64();
    p.powerSaveEnd = r.u32();
    for (DWORD n = r.count(24); n; --n) {
        SpoolFile f;
        f.fileId = r.u32();
        f.name = r.str();
        f.owner = r.str();
        f.pages = r.i32();
        f.flags = r.u32();
        f.printedTime = r.u64();
        p.spoolFiles.push_back(f);
    }
    for (DWORD n = r.count(12); n; --n) {
        CopyEntry c;
        std::vector<BYTE> b = r.bytes();
        if (b.size() == c.bytes.size()) std::copy(b.begin(), b.end(), c.bytes.begin());
        c.remainMs = r.u64();
        c.unfollowed = r.u8() != 0;
        p.copies.push_back(c);
    }
    for (DWORD n = r.count(16); n; --n) {
        LogEntry l;
        l.member = r.str();
        l.name = r.str();
        l.owner = r.str();
        std::vector<BYTE> b = r.bytes();
        if (b.size() == sizeof l.end) std::memcpy(&l.end, b.data(), sizeof l.end);
        p.log.push_back(l);
    }
    std::vector<BYTE> panel = r.bytes();
    if (panel.size() == p.panel.size()) std::copy(panel.begin(), panel.end(), p.panel.begin());
    p.rwResult = r.i32();
    p.pageCount = r.u32();
    p.receivePort = r.u32();
    for (DWORD* v : {&p.delays.sendMs, &p.delays.pageMs, &p.delays.deleteMs, &p.delays.reprintMs,
                     &p.delays.answerMs, &p.delays.warmupSeconds})
        *v = r.u32();
    p.faults.openFails = r.i32();
    for (DWORD n = r.count(8); n; --n) {
        std::string item = r.str();
        p.faults.readFails[item] = r.i32();
    }
    p.faults.growItem = r.str();
    p.faults.growTimes = r.u32();
    p.faults.directRefused = r.u8() != 0;
    p.faults.writeFails = r.i32();
    p.faults.badGroupRecords = r.u8() != 0;
    for (DWORD n = r.count(8); n; --n) {
        std::string item = r.str();
        p.grown[item] = r.u32();
    }
    p.renamed = r.u8() != 0;
    p.reportedName = r.str();
    p.ipp.uri = r.str();
    p.ipp.printingJob = r.u32();
    p.ipp.sendingJob = r.u32();
    p.ipp.jobStatus = r.u32();
    return p;
}

}  // namespace

namespace {

// What the world holds besides its printers; the format number comes first.
void putRest(Writer& w, const World& world, DWORD format) {
    w.u32(format);
    w.u32(world.nextJob);
    w.u32(world.nextFile);
    w.u32(world.nextRegistration);
    w.u32(world.nextRequest);
    w.u64(world.clock);
}

void putRegistrationsAndRequests(Writer& w, const World& world) {
    w.u32(DWORD(world.registrations.size()));
    for (const Registration& g : world.registrations) {
        w.u32(g.id);
        w.str(g.printer);
        w.u32(g.pid);
        w.u64(g.connection);
        w.u64(reinterpret_cast<uint64_t>(g.window));
        w.u32(g.eventId);
        w.u8(g.fired);
        w.u32(DWORD(g.items.size()));
        for (const auto& [item, message] : g.items) {
            w.str(item);
            w.u32(message);
        }
    }
    w.u32(DWORD(world.requests.size()));
    for (const Request& q : world.requests) {
        w.u32(q.id);
        w.str(q.printer);
        w.str(q.item);
        w.u8(q.write);
        w.bytes(q.data.data(), q.data.size());
        w.u32(q.pid);
        w.u64(reinterpret_cast<uint64_t>(q.window));
        w.u32(q.message);
        w.u32(q.eventId);
        w.u64(q.remainMs);
        w.u8(q.done);
        w.u8(q.fired);
        w.i32(q.result);
    }
}

void getRest(Reader& r, World& world) {
    world.nextJob = r.u32();
    world.nextFile = r.u32();
    world.nextRegistration = r.u32();
    world.nextRequest = r.u32();
    world.clock = r.u64();
}

void getRegistrationsAndRequests(Reader& r, World& world) {
    for (DWORD n = r.count(30); n && r.ok(); --n) {
        Registration g;
        g.id = r.u32();
        g.printer = r.str();
        g.pid = r.u32();
        g.connection = r.u64();
        g.window = reinterpret_cast<HWND>(r.u64());
        g.eventId = r.u32();
        g.fired = r.u8() != 0;
        for (DWORD k = r.count(8); k; --k) {
            std::string item = r.str();
            g.items.emplace_back(item, r.u32());
        }
        world.registrations.push_back(std::move(g));
    }
    for (DWORD n = r.count(40); n && r.ok(); --n) {
        Request q;
        q.id = r.u32();
        q.printer = r.str();
        q.item = r.str();
        q.write = r.u8() != 0;
        q.data = r.bytes();
        q.pid = r.u32();
        q.window = reinterpret_cast<HWND>(r.u64());
        q.message = r.u32();
        q.eventId = r.u32();
        q.remainMs = r.u64();
        q.done = r.u8() != 0;
        q.fired = r.u8() != 0;
        q.result = r.i32();
        world.requests.push_back(std::move(q));
    }
}

}  // namespace

std::vector<BYTE> serialize(const World& world) {
    Writer w;
    putRest(w, world, kFormat);
    w.u32(DWORD(world.printers.size()));
    for (const Printer& p : world.printers) putPrinter(w, p);
    putRegistrationsAndRequests(w, world);
    return w.take();
}

World deserialize(const std::vector<BYTE>& bytes) {
    Reader r(bytes);
    World world;
    if (r.u32() != kFormat) return World{};
    getRest(r, world);
    for (DWORD n = r.count(40); n && r.ok(); --n) world.printers.push_back(getPrinter(r));
    getRegistrationsAndRequests(r, world);
    if (!r.ok()) return World{};
    return world;
}

std::vector<BYTE> serializeHeader(const World& world, const std::vector<uint64_t>& stamps) {
    Writer w(64 + 12 * world.printers.size() + 64 * (world.registrations.size() + world.requests.size()));
    putRest(w, world, kHeaderFormat);
    w.u32(world.nextSlot);
    w.u32(DWORD(world.printers.size()));
    for (std::size_t i = 0; i < world.printers.size(); ++i) {
        w.u32(world.printers[i].slot);
        w.u64(i < stamps.size() ? stamps[i] : 0);
    }
    putRegistrationsAndRequests(w, world);
    return w.take();
}

bool deserializeHeader(const std::vector<BYTE>& bytes, World& world, std::vector<StoredPrinter>& slots) {
    Reader r(bytes);
    World out;
    std::vector<StoredPrinter> order;
    const DWORD format = r.u32();
    if (format != kHeaderFormat && format != kUnstampedHeaderFormat) return false;
    const bool stamped = format == kHeaderFormat;
    getRest(r, out);
    out.nextSlot = r.u32();
    std::set<DWORD> named;
    for (DWORD n = r.count(stamped ? 12 : 4); n && r.ok(); --n) {
        StoredPrinter s;
        s.slot = r.u32();
        if (stamped) s.stamp = r.u64();
        // A damaged header may name a slot twice: its value is one printer, kept in the first place.
        if (named.insert(s.slot).second) order.push_back(s);
    }
    getRegistrationsAndRequests(r, out);
    if (!r.ok()) return false;
    world = std::move(out);
    slots = std::move(order);
    return true;
}

std::vector<BYTE> serializePrinter(const Printer& printer) {
    Writer w;
    putPrinter(w, printer);
    return w.take();
}

std::optional<Printer> deserializePrinter(const std::vector<BYTE>& bytes) {
    Reader r(bytes);
    Printer p = getPrinter(r);
    if (!r.ok()) return std::nullopt;
    return p;
}

// ---------------------------------------------------------------------------------------------
// Behaviour over time.

namespace {

constexpr DWORD kBit(unsigned n) { return 1u << n; }
// Conditions of word 2 under which printing goes on.
constexpr DWORD kW2Harmless = kBit(0) | kBit(1) | kBit(3) | kBit(7);
constexpr DWORD kW2PowerSave = kBit(6);

uint64_t fileTimeNow() {
    FILETIME ft{};
    GetSystemTimeAsFileTime(&ft);
    return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// The member a group hands its next document to: the first that exists and can print, else none.
// A printer read over IPP takes none: the stand-in does not print on a real printer.
Printer* memberFor(World& world, const Printer& group) {
    for (const std::string& m : group.members) {
        Printer* p = world.find(m);
        if (p && !p->isGroup() && !p->isIpp() && !blocked(*p)) return p;
    }
    return nullptr;
}

bool sending(const World& world, const Printer& p) {
    if (p.spooler.empty() || p.sendPaused || p.spooler.front().deleting) return false;
    return !p.isGroup() || memberFor(const_cast<World&>(world), p) != nullptr;
}
// A printer read over IPP moves on by itself: nothing of it is simulated.
bool printing(const Printer& p) {
    return !p.isIpp() && !p.queue.empty() && !blocked(p) && !p.queue.front().deleting;
}
bool deleting(const Printer& p) {
    if (p.isIpp()) return false;
    auto del = [](const Document& d) { return d.deleting; };
    return std::any_of(p.spooler.begin(), p.spooler.end(), del) ||
           std::any_of(p.queue.begin(), p.queue.end(), del);
}

void finishDocument(World& world, Printer& p) {
    Document d = p.queue.front();
    p.queue.erase(p.queue.begin());
    p.pageRemainMs = p.delays.pageMs;
    if (p.pssRunning && !d.reprint) {
        SpoolFile f;
        f.fileId = world.nextFile++;
        f.name = d.name;
        f.owner = d.owner;
        f.pages = LONG(d.pages);
        f.flags = hub::kSpoolReprintable;
        f.printedTime = fileTimeNow();
        p.spoolFiles.push_back(f);
    }
    if (!d.group.empty())
        if (Printer* g = world.find(d.group)) {
            LogEntry l{p.name, d.name, d.owner, {}};
            GetLocalTime(&l.end);
            g->log.push_back(l);
        }
}

void sendDocument(World& world, Printer& p) {
    Document d = p.spooler.front();
    p.spooler.erase(p.spooler.begin());
    p.sendRemainMs = p.delays.sendMs;
    p.sendPaused = false;
    Printer* target = &p;
    if (p.isGroup()) {
        target = memberFor(world, p);
        if (!target) return;
        d.group = p.name;
    }
    if (target->queue.empty()) target->pageRemainMs = target->delays.pageMs;
    target->queue.push_back(d);
}

// The pages a reprint asks for: its range within the file (all of it for an unknown count), each
// copy in full.
DWORD reprintPages(const SpoolFile& file, DWORD first, DWORD last, DWORD copies) {
    DWORD total = file.pages > 0 ? DWORD(file.pages) : 1;
    if (file.pages > 0) {
        first = std::clamp<DWORD>(first, 1, total);
        last = std::clamp<DWORD>(last, first, total);
        total = last - first + 1;
    }
    return total * copies;
}

// A reprint request is ready: the document goes to the printer queue as printed from the
// printer's own spool, which keeps no second copy of it.
void endCopy(World& world, Printer& p, CopyEntry& c) {
    hub::RecordView v(c.bytes.data(), c.bytes.size());
    DWORD fileId = v.u32(0);
    DWORD request = v.u32(40);
    DWORD copies = std::max<DWORD>(1, v.u32(52));
    auto file = std::find_if(p.spoolFiles.begin(), p.spoolFiles.end(),
                             [&](const SpoolFile& f) { return f.fileId == fileId; });
    DWORD outcome = hub::kCopyFinished;
    if (file == p.spoolFiles.end()) {
        outcome = hub::kCopyFailed;
    } else {
        if (request == hub::kPssReprint || request == hub::kPssReprintThenDelete) {
            Document d;
            d.jobId = world.nextJob++;
            d.name = file->name;
            d.owner = file->owner;
            d.pages = reprintPages(*file, v.u32(44), v.u32(48), copies);
            d.reprint = true;
            if (p.queue.empty()) p.pageRemainMs = p.delays.pageMs;
            p.queue.push_back(d);
        }
        if (request == hub::kPssReprintThenDelete || request == hub::kPssDelete) p.spoolFiles.erase(file);
    }
    hub::putU32(c.bytes, 40, request | outcome);
    c.remainMs = 0;
}

bool copyEnded(const CopyEntry& c) {
    return (hub::RecordView(c.bytes.data(), 64).u32(40) & (hub::kCopyFinished | hub::kCopyFailed)) != 0;
}

void endRequest(World& world, Request& q, std::vector<Delivery>& out) {
    q.done = true;
    q.remainMs = 0;
    Printer* p = world.find(q.printer);
    if (!p) {
        q.result = kErrUnknownPrinter;
    } else if (q.write) {
        q.result = p->faults.writeFails ? p->faults.writeFails
                                        : applyWrite(world, *p, q.item, q.data.data(), DWORD(q.data.size()));
        if (q.item == "RPVariables") p->rwResult = q.result;
    } else {
        auto f = p->faults.readFails.find(q.item);
        q.result = f == p->faults.readFails.end() ? kOk : f->second;
        if (q.item == "RPVariables") p->rwResult = q.result;
    }
    Delivery d;
    d.pid = q.pid;
    d.window = q.window;
    d.message = q.message;
    d.lParam = LPARAM(q.id);
    d.eventId = q.eventId;
    out.push_back(d);
}

// Nothing of the printer moves with time: no document, warm-up or reprint request.
bool idle(const Printer& p) { return p.spooler.empty() && p.queue.empty() && !p.warming && p.copies.empty(); }

// Calls f on every remaining time that is running (the pages' too, or not).
template <bool kPages = true, typename F>
void forEachTimer(World& world, F&& f) {
    for (Printer& p : world.printers) {
        if (idle(p)) continue;
        if (sending(world, p)) f(p.sendRemainMs);
        if (kPages && printing(p)) f(p.pageRemainMs);
        if (deleting(p)) f(p.deleteRemainMs);
        if (p.warming) f(p.warmupRemainMs);
        for (CopyEntry& c : p.copies)
            if (c.remainMs) f(c.remainMs);
    }
    for (Request& q : world.requests)
        if (!q.done) f(q.remainMs);
}

// Every remaining time that is running, as a pointer into the world.
std::vector<uint64_t*> runningTimers(World& world) {
    std::vector<uint64_t*> t;
    forEachTimer(world, [&](uint64_t& remain) { t.push_back(&remain); });
    return t;
}

// Fires whatever has run down to zero.
void fire(World& world, std::vector<Delivery>& out) {
    for (Printer& p : world.printers) {
        if (idle(p)) continue;
        if (deleting(p) && p.deleteRemainMs == 0) {
            auto del = [](const Document& d) { return d.deleting; };
            bool wasFront = !p.queue.empty() && p.queue.front().deleting;
            p.spooler.erase(std::remove_if(p.spooler.begin(), p.spooler.end(), del), p.spooler.end());
            p.queue.erase(std::remove_if(p.queue.begin(), p.queue.end(), del), p.queue.end());
            if (wasFront) p.pageRemainMs = p.delays.pageMs;
            p.deleteRemainMs = p.delays.deleteMs;
        }
        if (sending(world, p) && p.sendRemainMs == 0) sendDocument(world, p);
        if (p.warming && p.warmupRemainMs == 0) {
            p.warming = false;
            p.conditions[2] &= ~kBit(4);
            p.powerSaveEnd = 1;
        }
        for (CopyEntry& c : p.copies)
            if (c.remainMs == 0 && !copyEnded(c)) endCopy(world, p, c);
        // A request nobody follows any more leaves the queue once it has ended.
        p.copies.erase(std::remove_if(p.copies.begin(), p.copies.end(),
                                      [](const CopyEntry& c) { return copyEnded(c) && c.unfollowed; }),
                       p.copies.end());
    }
    // Pages after the sends, so that a document that has just arrived starts its first page.
    for (Printer& p : world.printers)
        if (printing(p) && p.pageRemainMs == 0) {
            Document& d = p.queue.front();
            ++d.printed;
            ++p.pageCount;
            p.pageRemainMs = p.delays.pageMs;
            if (d.printed >= std::max<DWORD>(1, d.pages)) finishDocument(world, p);
        }
    for (Request& q : world.requests)
        if (!q.done && q.remainMs == 0) endRequest(world, q, out);
    // Answered reads are forgotten; writes wait for their result to be collected.
    world.requests.erase(std::remove_if(world.requests.begin(), world.requests.end(),
                                        [](const Request& q) { return q.done && !q.write; }),
                         world.requests.end());
}

}  // namespace

bool blocked(const Printer& p) {
    return p.conditions[1] != 0 || (p.conditions[2] & ~kW2Harmless) != 0 || (p.conditions[3] & 1) != 0 ||
           p.warming;
}

std::array<DWORD, 6> statusWords(const Printer& p) {
    std::array<DWORD, 6> w = p.conditions;
    if (p.isIpp()) return w;  // the words as the printer's answers made them
    if (p.warming) w[2] |= kBit(4);
    if (printing(p))
        w[2] |= kBit(3);
    else if (!blocked(p) && (w[2] & kW2PowerSave) == 0)
        w[2] |= kBit(0);
    if (p.sendPaused && !p.spooler.empty()) w[5] |= kBit(1);
    if (deleting(p)) w[5] |= kBit(2);
    return w;
}

// The pages each printer prints before `until` (from world.clock) are printed at once, but for a
// document's last page: nothing else falls due before then, and a page changes nothing but its
// own printer's count, so one turn of advance's loop per page (a long document at a short page
// delay, or none) is not needed.
void printAhead(World& world, uint64_t until) {
    for (Printer& p : world.printers) {
        if (!printing(p) || p.pageRemainMs >= until) continue;
        Document& d = p.queue.front();
        const DWORD pages = std::max<DWORD>(1, d.pages);
        if (d.printed + 1 >= pages) continue;
        const uint64_t delay = p.delays.pageMs;
        uint64_t n = pages - 1 - d.printed;
        if (delay) n = std::min<uint64_t>(n, (until - 1 - p.pageRemainMs) / delay + 1);
        d.printed += DWORD(n);
        p.pageCount += DWORD(n);
        p.pageRemainMs += n * delay;
    }
}

void advance(World& world, uint64_t now, std::vector<Delivery>& out) {
    fire(world, out);  // whatever a change has made due at once
    while (world.clock < now) {
        uint64_t until = now - world.clock;
        forEachTimer<false>(world, [&](uint64_t& remain) { until = std::min(until, remain); });
        printAhead(world, until);
        std::vector<uint64_t*> timers = runningTimers(world);
        uint64_t step = now - world.clock;
        for (uint64_t* t : timers) step = std::min(step, *t);
        for (uint64_t* t : timers) *t -= step;
        world.clock += step;
        fire(world, out);
        if (timers.empty()) world.clock = now;
    }
    // What falls due now runs too, also what follows it at no delay (pages at a page delay of 0),
    // so that a transaction leaves nothing due for the next one to find.
    for (bool due = true; due;) {
        due = false;
        forEachTimer(world, [&](uint64_t& remain) { due = due || remain == 0; });
        if (due) {
            printAhead(world, 1);
            fire(world, out);
        }
    }
}

std::optional<uint64_t> nextEffectIn(const World& world) {
    World& w = const_cast<World&>(world);
    std::optional<uint64_t> next;
    forEachTimer(w, [&](uint64_t& remain) { next = next ? std::min(*next, remain) : remain; });
    // The warm-up countdown changes every second.
    for (const Printer& p : world.printers)
        if (p.warming && p.warmupRemainMs % 1000)
            next = next ? std::min(*next, p.warmupRemainMs % 1000) : p.warmupRemainMs % 1000;
    return next;
}

// ---------------------------------------------------------------------------------------------
// Items.

namespace {

std::vector<BYTE> dword(DWORD v) {
    auto a = hub::encodeDword(v);
    return {a.begin(), a.end()};
}

std::vector<BYTE> documentList(const std::vector<Document>& docs) {
    using L = hub::layout::DocumentEntry;
    std::vector<BYTE> out(4 + docs.size() * L::kSize, 0);
    hub::putU32(out, 0, DWORD(docs.size()));
    for (std::size_t i = 0; i < docs.size(); ++i) {
        std::span<BYTE> e(out.data() + 4 + i * L::kSize, L::kSize);
        hub::putText(e, L::documentName, docs[i].name);
        hub::putText(e, L::owner, docs[i].owner);
        hub::putU32(e, L::jobId.offset, docs[i].jobId);
    }
    return out;
}

void putDocumentEntry(std::span<BYTE> e, const Document* d) {
    using L = hub::layout::DocumentEntry;
    if (!d) return;
    hub::putText(e, L::documentName, d->name);
    hub::putText(e, L::owner, d->owner);
    hub::putU32(e, L::jobId.offset, d->jobId);
}

template <typename T, typename Put>
std::vector<BYTE> list(const std::vector<T>& items, DWORD entrySize, Put put) {
    std::vector<BYTE> out(4 + items.size() * entrySize, 0);
    hub::putU32(out, 0, DWORD(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i)
        put(std::span<BYTE>(out.data() + 4 + i * entrySize, entrySize), items[i]);
    return out;
}

std::vector<const Printer*> members(const World& world, const Printer& group) {
    std::vector<const Printer*> m;
    for (const std::string& name : group.members)
        if (const Printer* p = world.find(name)) m.push_back(p);
    return m;
}

bool isStringList(const std::string& item) {
    return item == hub::kGrpPrinterName || item == hub::kGrpPrinterLocation || item == hub::kGrpPrinterModel;
}

std::optional<std::vector<BYTE>> buildPlain(const World& world, const Printer& p, const std::string& item) {
    if (p.isIpp())
        if (std::optional<std::vector<BYTE>> r = ippItem(p, item)) return r;
    auto w = statusWords(p);
    if (item == "Port") {
        std::vector<BYTE> out(hub::layout::Port::kSize, 0);
        hub::putU32(out, 0, p.portBits);
        hub::putText(out, hub::layout::Port::portName, p.port);
        hub::putText(out, hub::layout::Port::computerName, p.computer);
        return out;
    }
    if (item == "PrinterExtStatus") return dword(p.extStatus | (p.isGroup() ? hub::kExtGroupPrinter : 0));
    if (item == "ErrPaperJam") return dword(DWORD(p.jam));
    if (item == "ErrFormRegistError") return dword(DWORD(p.form));
    if (item == "ErrNoPaper") {
        std::vector<BYTE> out(4, 0);
        hub::putU16(out, 0, p.noPaperSource);
        hub::putU16(out, 2, p.noPaperSize);
        return out;
    }
    if (item == "ErrNSMError") return dword(p.nsmError);
    if (item == "PrinterModel") {
        std::vector<BYTE> out(hub::layout::PrinterModel::kSize, 0);
        hub::putText(out, hub::layout::PrinterModel::name, p.model);
        return out;
    }
    if (item == "SpoolerQueue") return documentList(p.spooler);
    if (item == "PrinterQueue") return documentList(p.queue);
    if (item == "JobStatus") {
        if (p.spooler.empty()) return dword(0);
        return dword(p.spooler.front().deleting ? hub::kJobDeleting
                     : p.sendPaused             ? hub::kJobPaused
                                                : hub::kJobRunning);
    }
    if (item == "SendingJobInfo") {
        std::vector<BYTE> out(hub::layout::SendingJobInfo::kSize, 0);
        putDocumentEntry(out, p.spooler.empty() ? nullptr : &p.spooler.front());
        return out;
    }
    if (item == "PrintingJobInfo") {
        std::vector<BYTE> out(hub::layout::PrintingJobInfo::kSize, 0);
        const Document* d = p.queue.empty() ? nullptr : &p.queue.front();
        putDocumentEntry(out, d);
        hub::putU32(out, hub::layout::PrintingJobInfo::pagesPrinted.offset, d ? d->printed : 0);
        return out;
    }
    if (item == "RunningPSS") return dword(p.pssRunning ? hub::kPssRunning : 0);
    if (item == "PrivateSpoolInfo") {
        using L = hub::layout::PrivateSpoolEntry;
        return list(p.spoolFiles, L::kSize, [](std::span<BYTE> e, const SpoolFile& f) {
            hub::putU32(e, L::fileId.offset, f.fileId);
            hub::putText(e, L::documentName, f.name);
            hub::putText(e, L::owner, f.owner);
            hub::putU32(e, L::pageCount.offset, DWORD(f.pages));
            hub::putU32(e, L::flags.offset, f.flags);
            hub::putU32(e, L::printedTime.offset, DWORD(f.printedTime));
            hub::putU32(e, L::printedTime.offset + 4, DWORD(f.printedTime >> 32));
        });
    }
    if (item == "CopyDocQueue")
        return list(p.copies, 64, [](std::span<BYTE> e, const CopyEntry& c) {
            std::copy(c.bytes.begin(), c.bytes.end(), e.begin());
        });
    if (item == "WarmupRemains") return dword(p.warming ? DWORD((p.warmupRemainMs + 999) / 1000) : 0);
    if (item == "ErrCoverOpen") return dword(DWORD(p.cover));
    if (item == "PowerSaveEnd") return dword(p.powerSaveEnd);
    if (item == "CurrentFeeder") return dword(p.feeder);
    if (item == "PrinterBinConfig")
        return list(p.bins, 12, [](std::span<BYTE> e, const Bin& b) {
            hub::putU16(e, 0, b.source);
            hub::putU16(e, 2, b.kind);
            hub::putU16(e, 4, b.paper);
            e[6] = b.level;
        });
    if (item == "PrinterOptConfig")
        return list(p.options, 8, [](std::span<BYTE> e, const Option& o) {
            hub::putU16(e, 0, o.option);
            hub::putU16(e, 2, o.value);
        });
    if (item == "PrinterMemory") {
        if (!p.isGroup()) return dword(p.memory);
        DWORD least = 0;
        for (const Printer* m : members(world, p))
            if (m->memory && m->memory != hub::kUnknown)
                least = least ? std::min(least, m->memory) : m->memory;
        return dword(least);
    }
    if (item == "UserAuthority") return dword(p.authority);
    if (item == "PrinterName") {
        std::vector<BYTE> out(hub::layout::PrinterName::kSize, 0);
        hub::putText(out, hub::layout::PrinterName::name, p.renamed ? p.reportedName : p.name);
        return out;
    }
    if (item == "CurrentStatus" || item == "PrinterStatus") {
        std::vector<BYTE> out(item == "CurrentStatus" ? 24 : 12, 0);
        for (std::size_t i = 0; i < out.size() / 4; ++i) hub::putU32(out, DWORD(4 * i), w[i]);
        return out;
    }
    if (item == "ServerOS") {
        std::vector<BYTE> out(12, 0);
        hub::putU32(out, 0, p.serverPlatform);
        hub::putU32(out, 4, p.serverMajor);
        return out;
    }
    if (item == "PrintingStatus") {
        std::vector<BYTE> out(8, 0);
        hub::putU32(out, 4, p.printingBits);
        return out;
    }
    // The remote panel's items.
    if (item == "RPVariables") return std::vector<BYTE>(p.panel.begin(), p.panel.end());
    if (item == "RWResult") return dword(DWORD(p.rwResult));
    if (item == "EmulationInfo") {
        std::vector<BYTE> out(4 + 4 * p.emulations.size(), 0);
        hub::putU32(out, 0, DWORD(p.emulations.size()));
        for (std::size_t i = 0; i < p.emulations.size(); ++i)
            hub::putU32(out, DWORD(4 + 4 * i), DWORD(p.emulations[i]));
        return out;
    }
    if (item == "PrinterFontInfo") return dword(0);
    if (item == "ReceivePort") return dword(p.receivePort);
    if (item == "PageCount") return dword(p.pageCount);
    // Group items; a printer that is no group has none of each.
    std::vector<const Printer*> m = members(world, p);
    if (isStringList(item)) {
        std::vector<std::string> s;
        for (const Printer* x : m)
            s.push_back(item == hub::kGrpPrinterName       ? x->name
                        : item == hub::kGrpPrinterLocation ? x->location
                                                           : x->model);
        return stathub::encodeStringList(s);
    }
    if (item == hub::kGrpCurrentStatus) {
        std::vector<hub::CurrentStatusRecord> s;
        for (const Printer* x : m) s.push_back(hub::CurrentStatusRecord{statusWords(*x)});
        return stathub::encodeGroupCurrentStatus(s);
    }
    if (item == hub::kGrpPrinterQueue) {
        std::vector<hub::GroupQueueRecord> s;
        for (const Printer* x : m)
            for (const Document& d : x->queue)
                if (d.group == p.name) s.push_back({x->name, d.name, d.owner});
        return stathub::encodeGroupPrinterQueue(s);
    }
    if (item == hub::kGrpSpoolerLog) {
        std::vector<hub::GroupLogRecord> s;
        for (const LogEntry& l : p.log) s.push_back({l.member, l.name, l.owner, l.end});
        return stathub::encodeGroupSpoolerLog(s);
    }
    if (item == hub::kGrpSupportPaperSize) {
        std::vector<DWORD> s;
        for (const Printer* x : m)
            for (const Bin& b : x->bins)
                if (std::find(s.begin(), s.end(), DWORD(b.paper)) == s.end()) s.push_back(b.paper);
        return stathub::encodeGroupSupportPaperSize(s);
    }
    return std::nullopt;
}

}  // namespace

DWORD entrySizeOf(const std::string& item) {
    static const std::map<std::string, DWORD> sizes = {
        {"SpoolerQueue", 292},        {"PrinterQueue", 292},         {"PrivateSpoolInfo", 312},
        {"CopyDocQueue", 64},         {"PrinterBinConfig", 12},      {"PrinterOptConfig", 8},
        {"EmulationInfo", 4},         {"PrinterFontInfo", 4},        {hub::kGrpCurrentStatus, 24},
        {hub::kGrpPrinterQueue, 560}, {hub::kGrpSpoolerLog, 572},    {hub::kGrpSupportPaperSize, 4},
        {hub::kGrpPrinterName, 4},    {hub::kGrpPrinterLocation, 4}, {hub::kGrpPrinterModel, 4},
    };
    auto it = sizes.find(item);
    return it == sizes.end() ? 0 : it->second;
}

void damageGroupRecord(const std::string& item, std::vector<BYTE>& record) {
    if (item.compare(0, 3, "Grp") != 0 || record.size() < 4) return;
    hub::RecordView v(record.data(), record.size());
    DWORD count = v.u32(0);
    if (isStringList(item) && count > 0 && record.size() >= 4 + 4 * std::size_t(count))
        hub::putU32(record, 4 * count, DWORD(record.size() + 64));
    hub::putU32(record, 0, count + 3);
}

std::optional<std::vector<BYTE>> buildItem(const World& world, const Printer& p, const std::string& item) {
    std::optional<std::vector<BYTE>> r = buildPlain(world, p, item);
    auto grown = p.grown.find(item);
    if (!r || grown == p.grown.end() || grown->second == 0) return r;
    if (isStringList(item)) {
        // A grown string list: further members without a value, each an empty string.
        hub::EntryList<std::string> s = hub::decodeStringList(hub::RecordView(r->data(), r->size()));
        s.entries.resize(s.entries.size() + grown->second);
        return stathub::encodeStringList(s.entries);
    }
    DWORD size = entrySizeOf(item);
    hub::putU32(*r, 0, hub::RecordView(r->data(), r->size()).u32(0) + grown->second);
    r->resize(r->size() + std::size_t(size) * grown->second, 0);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Writes.

namespace {

Document* findJob(Printer& p, DWORD jobId) {
    for (Document& d : p.spooler)
        if (d.jobId == jobId) return &d;
    for (Document& d : p.queue)
        if (d.jobId == jobId) return &d;
    return nullptr;
}

LONG pssRequest(Printer& p, const BYTE* data) {
    hub::RecordView v(data, 64);
    DWORD request = v.u32(40);
    DWORD stamp = v.u32(4);
    std::string computer = v.text(hub::layout::PssRequest::computerName);
    auto same = [&](const CopyEntry& c) {
        hub::RecordView e(c.bytes.data(), 64);
        return e.u32(4) == stamp &&
               lstrcmpiA(e.text(hub::layout::PssRequest::computerName).c_str(), computer.c_str()) == 0;
    };
    if (request == hub::kPssStop) {
        for (CopyEntry& c : p.copies)
            if (same(c) && c.remainMs) {
                hub::putU32(c.bytes, 40, hub::RecordView(c.bytes.data(), 64).u32(40) | hub::kCopyFailed);
                c.remainMs = 0;
            }
        return kOk;
    }
    // The requester has closed its progress window: what has ended leaves the queue, what still
    // runs goes on and leaves it when it ends.
    if (request == hub::kPssProgressClosed) {
        for (CopyEntry& c : p.copies)
            if (same(c)) c.unfollowed = true;
        p.copies.erase(std::remove_if(p.copies.begin(), p.copies.end(),
                                      [&](const CopyEntry& c) { return same(c) && copyEnded(c); }),
                       p.copies.end());
        return kOk;
    }
    if (request != hub::kPssReprint && request != hub::kPssReprintThenDelete && request != hub::kPssDelete)
        return kErrBadRecord;
    CopyEntry c;
    std::copy(data, data + 64, c.bytes.begin());
    bool known = std::any_of(p.spoolFiles.begin(), p.spoolFiles.end(),
                             [&](const SpoolFile& f) { return f.fileId == v.u32(0); });
    if (known) {
        c.remainMs = std::max<DWORD>(1, p.delays.reprintMs);
    } else {
        hub::putU32(c.bytes, 40, request | hub::kCopyFailed);
    }
    p.copies.push_back(c);
    return kOk;
}

}  // namespace

LONG applyWrite(World& world, Printer& p, const std::string& item, const BYTE* data, DWORD size) {
    (void)world;
    // A printer read over IPP: its job commands go to the printer itself before any transaction
    // (exports.cpp); panel settings, reprint and warm-up are not things IPP can ask of it.
    if (p.isIpp()) return kErrNotSupported;
    if (item == "RPVariables") {
        if (size != p.panel.size() || !data) return kErrBadRecord;
        // The printer takes every number and, of each flag byte, the bits its change mark names.
        for (std::size_t i = 0; i < 144; ++i) p.panel[i] = data[i];
        for (std::size_t i = 144; i < 160; i += 2) {
            BYTE mark = data[i + 1];
            p.panel[i] = BYTE((p.panel[i] & ~mark) | (data[i] & mark));
        }
        return kOk;
    }
    if (item == hub::kPssRequest) {
        if (size != hub::layout::PssRequest::kSize || !data) return kErrBadRecord;
        return pssRequest(p, data);
    }
    if (item != hub::kSetJob && item != hub::kDeleteJobId && item != hub::kOppPowerSaveMode)
        return kErrNotWritable;
    if (size != 4 || !data) return kErrBadRecord;
    DWORD v = hub::RecordView(data, 4).u32(0);
    if (item == hub::kSetJob) {
        if (p.spooler.empty()) return kErrNoDocument;
        if (v == hub::kSetJobPause)
            p.sendPaused = true;
        else if (v == hub::kSetJobResume)
            p.sendPaused = false;
        else
            return kErrBadRecord;
        return kOk;
    }
    if (item == hub::kDeleteJobId) {
        Document* d = findJob(p, v);
        if (!d) return kErrNoDocument;
        if (!deleting(p)) p.deleteRemainMs = std::max<DWORD>(1, p.delays.deleteMs);
        d->deleting = true;
        return kOk;
    }
    if (v != hub::kLeavePowerSave) return kErrBadRecord;
    if (p.conditions[2] & kW2PowerSave) {
        p.conditions[2] &= ~kW2PowerSave;
        p.warming = true;
        p.warmupRemainMs = std::max<DWORD>(1, p.delays.warmupSeconds * 1000);
        // Power save has ended; the printer warms up.
        p.powerSaveEnd = 1;
    }
    return kOk;
}

std::array<BYTE, 160> factoryPanel(const std::vector<Option>& options, const std::vector<LONG>& emulations) {
    std::array<BYTE, 160> r{};
    auto put = [&](DWORD offset, LONG v) { hub::putU32(r, offset, DWORD(v)); };
    // Like the printer, every record it reports passes the panel's checks: the duplex fields carry
    // values wherever the panel tests them (an option whose value word is 1), not only where a
    // duplex unit (option 1) is fitted.
    bool duplex = std::any_of(options.begin(), options.end(),
                              [](const Option& o) { return o.option == hub::kOptionDuplex || o.value == 1; });
    bool serial = std::any_of(emulations.begin(), emulations.end(), [](LONG e) { return e == 2 || e == 4; });
    put(0, 1);
    put(8, 1);
    put(12, 9);
    put(28, 2773);
    put(32, 2773);
    put(44, 1978);
    put(48, 1);
    put(52, 1);
    put(76, serial ? 0 : -1);
    put(96, serial ? 0 : -1);
    put(100, 30);
    put(104, duplex ? 0 : -1);
    put(108, duplex ? 0 : -1);
    put(112, duplex ? 0 : -1);
    put(116, duplex ? 0 : -1);
    put(120, 10);
    put(124, 3);
    for (std::size_t i = 145; i < 160; i += 2) r[i] = 0xFF;
    return r;
}

}  // namespace stathub

// The items of a printer read over IPP, from what it answered.
#include "ipp_status.h"

#include <algorithm>
#include <cstring>

#include <hub/records.h>
#include <inkw/codepage.h>

#include "codes.h"

namespace stathub {
namespace {

constexpr DWORD bit(unsigned n) { return 1u << n; }

// "CurrentStatus" words and bits (W1 is index 1, and so on).
constexpr unsigned kW1Failure = 7, kW1PowerOff = 8, kW1NoInfo = 10, kW1GettingInfo = 11;
constexpr unsigned kW2Ready = 0, kW2TonerLow = 1, kW2Printing = 3, kW2Offline = 12, kW2CoverOpen = 15,
                   kW2PaperJam = 16, kW2TonerOut = 17, kW2NoPaper = 23, kW2NoCassette = 30;
constexpr unsigned kW3Paused = 0;
constexpr unsigned kW5DocumentPaused = 1, kW5Deleting = 2;

// A reason without its severity ("toner-low-report" is "toner-low"), and whether it was an error.
std::string baseOf(const std::string& reason, bool* error) {
    for (const char* suffix : {"-error", "-warning", "-report"}) {
        std::size_t n = std::strlen(suffix);
        if (reason.size() > n && reason.compare(reason.size() - n, n, suffix) == 0) {
            *error = std::strcmp(suffix, "-error") == 0;
            return reason.substr(0, reason.size() - n);
        }
    }
    *error = true;  // a reason without a suffix is an error
    return reason;
}

struct ReasonBit {
    const char* reason;
    unsigned word, bit;
};
constexpr ReasonBit kReasons[] = {
    {"media-empty", 2, kW2NoPaper},
    {"media-needed", 2, kW2NoPaper},
    {"media-jam", 2, kW2PaperJam},
    {"cover-open", 2, kW2CoverOpen},
    {"door-open", 2, kW2CoverOpen},
    {"toner-low", 2, kW2TonerLow},
    {"marker-supply-low", 2, kW2TonerLow},
    {"toner-empty", 2, kW2TonerOut},
    {"marker-supply-empty", 2, kW2TonerOut},
    {"input-tray-missing", 2, kW2NoCassette},
    {"offline", 2, kW2Offline},
    {"paused", 3, kW3Paused},
    {"moving-to-paused", 3, kW3Paused},
};

bool isManualTray(const ipp::Tray& t) {
    return t.type == "sheetFeedManual" || t.name.rfind("manual", 0) == 0 || t.name == "by-pass-tray";
}

// PWG level to the record's paper level.
BYTE levelOf(const ipp::Tray& t) {
    if (t.level == -3) return hub::kLevelPaperPresent;
    if (t.level < 0) return 255;  // unknown: shown as "(不明)"
    if (t.level == 0) return hub::kLevelEmpty;
    if (t.maxCapacity <= 0) return hub::kLevelPaperPresent;
    int percent = int(std::min<long long>(100, 100LL * t.level / t.maxCapacity));
    return percent >= 75 ? 100 : percent >= 38 ? 50 : 25;
}

struct Source {
    WORD number;
    WORD kind;
};

// Trays in the printer's order: the first manual one is the tray (2001), hoppers 1 to 3 and a
// fourth source follow their order, any more are further sources (1001). "auto" is no tray.
std::vector<std::pair<const ipp::Tray*, Source>> sourcesOf(const std::vector<ipp::Tray>& trays) {
    std::vector<std::pair<const ipp::Tray*, Source>> out;
    WORD hopper = 0;
    bool tray = false;
    for (const ipp::Tray& t : trays) {
        if (t.name == "auto" || t.name.empty()) continue;
        Source s{hub::kSourceFurther, 0};
        if (isManualTray(t)) {
            s = {WORD(tray ? hub::kSourceFurther : hub::kSourceTray), hub::kSourceTray};
            tray = true;
        } else if (hopper < 4) {
            ++hopper;
            s = {hopper, WORD(hopper == 1 ? hub::kKindStandardHopper : 4)};
        }
        out.push_back({&t, s});
    }
    return out;
}

WORD paperOfSource(const ipp::Observation& o, const std::string& source) {
    for (const ipp::ReadyMedia& m : o.ready)
        if (m.source == source) return paperOfMedia(m.sizeName);
    return 0;
}

// The printer's text in the system code page, cut to fit a field of `field` bytes with its
// terminator, never inside a double-byte character.
std::string fitted(const std::string& utf8, std::size_t field) {
    std::string t = inkw::cp932::fromUtf8(utf8);
    std::size_t at = 0;
    while (at < t.size()) {
        const BYTE b = BYTE(t[at]);
        const std::size_t n = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
        if (at + n > field - 1) break;
        at += n;
    }
    t.resize(std::min(at, t.size()));
    return t;
}

std::vector<BYTE> dword(DWORD v) {
    auto a = hub::encodeDword(v);
    return {a.begin(), a.end()};
}

std::vector<BYTE> documentEntry(const Printer& p, DWORD jobId, std::size_t size, bool pages) {
    using L = hub::layout::DocumentEntry;
    std::vector<BYTE> out(size, 0);
    for (const Document& d : p.queue)
        if (jobId && d.jobId == jobId) {
            hub::putText(out, L::documentName, d.name);
            hub::putText(out, L::owner, d.owner);
            hub::putU32(out, L::jobId.offset, d.jobId);
            if (pages) hub::putU32(out, hub::layout::PrintingJobInfo::pagesPrinted.offset, d.printed);
        }
    return out;
}

}  // namespace

WORD paperOfMedia(const std::string& pwgName) {
    static const std::pair<const char*, WORD> kSizes[] = {
        {"na_letter", 1}, {"na_legal", 5},   {"na_executive", 7}, {"iso_a3", 8},        {"iso_a4", 9},
        {"iso_a5", 11},   {"jis_b4", 12},    {"jis_b5", 13},      {"na_number-10", 20}, {"iso_dl", 27},
        {"iso_c5", 28},   {"iso_c6", 31},    {"na_monarch", 37},  {"jpn_hagaki", 43},   {"jpn_oufuku", 69},
        {"iso_a6", 70},   {"jpn_kaku2", 71}, {"jpn_chou3", 73},   {"jpn_chou4", 74},    {"jpn_you4", 91},
    };
    // A PWG self-describing name is class_size-name_dimensions: the dimensions are left out.
    std::size_t last = pwgName.rfind('_');
    if (last == std::string::npos || last == 0) return 0;
    std::string key = pwgName.substr(0, last);
    for (const auto& [name, code] : kSizes)
        if (key == name) return code;
    return 0;
}

void markUnobserved(Printer& p) {
    p.conditions = {};
    p.conditions[1] = bit(kW1GettingInfo);
    p.queue.clear();
    p.spooler.clear();
    p.ipp.printingJob = p.ipp.sendingJob = p.ipp.jobStatus = 0;
}

void applyObservation(Printer& p, const ipp::Observation& o) {
    std::array<DWORD, 6> w{};
    p.jam = p.cover = -1;  // IPP names no place of a jam or cover
    p.noPaperSource = p.noPaperSize = 0;
    p.spooler.clear();
    p.queue.clear();
    p.ipp.printingJob = p.ipp.sendingJob = p.ipp.jobStatus = 0;
    if (o.presence != ipp::Presence::Answering) {
        // Not answering: power off or no connection. Answering with refusals: the printer is
        // there, but what it is doing cannot be obtained.
        w[1] = bit(o.presence == ipp::Presence::NotAnswering ? kW1PowerOff : kW1NoInfo);
        p.conditions = w;
        return;
    }

    for (const std::string& r : o.reasons) {
        bool error = false;
        std::string base = baseOf(r, &error);
        for (const ReasonBit& m : kReasons)
            if (base == m.reason) w[m.word] |= bit(m.bit);
        if (base == "other" && error) w[1] |= bit(kW1Failure);
    }
    // Stopped for no reason it names, or refusing new jobs: offline.
    const DWORD w2Stops = w[2] & ~(bit(kW2TonerLow) | bit(kW2Printing));
    if ((o.state == ipp::State::Stopped && !w[1] && !w2Stops && !w[3]) || !o.accepting)
        w[2] |= bit(kW2Offline);

    // Trays and paper.
    p.bins.clear();
    auto sources = sourcesOf(o.trays);
    for (const auto& [t, s] : sources)
        p.bins.push_back({s.number, s.kind, paperOfSource(o, t->name), levelOf(*t)});
    if (o.trays.empty())
        for (const ipp::ReadyMedia& m : o.ready)
            if (!m.source.empty() && p.bins.size() < 8)
                p.bins.push_back(
                    {WORD(p.bins.empty() ? 1 : hub::kSourceFurther), 0, paperOfMedia(m.sizeName), 255});
    if (w[2] & bit(kW2NoPaper))
        for (const auto& [t, s] : sources)
            if (t->level == 0) {
                p.noPaperSource = s.number;
                p.noPaperSize = paperOfSource(o, t->name);
                break;
            }

    // Options: a duplex unit, and toner apart from the drum when the printer lists both supplies.
    p.options.clear();
    if (o.twoSided) p.options.push_back({hub::kOptionDuplex, 1});
    auto hasMarker = [&](const char* type) {
        return std::any_of(o.markers.begin(), o.markers.end(),
                           [&](const ipp::Marker& m) { return m.type == type; });
    };
    if (hasMarker("toner") && hasMarker("opc")) p.options.push_back({hub::kOptionSeparateToner, 1});

    // Jobs: the printer's queue; the one it works on prints, and the commands act on it (or on
    // the first one waiting when none prints).
    const ipp::Job* printing = nullptr;
    const ipp::Job* waiting = nullptr;
    for (const ipp::Job& j : o.jobs) {
        if (j.state >= ipp::JobState::Canceled) continue;
        Document d;
        d.jobId = DWORD(j.id);
        d.name = fitted(j.name, hub::layout::DocumentEntry::documentName.size);
        d.owner = fitted(j.owner, hub::layout::DocumentEntry::owner.size);
        d.pages = DWORD(std::max(1, j.pages));
        d.printed = DWORD(j.pagesDone);
        p.queue.push_back(std::move(d));
        if (!printing && (j.state == ipp::JobState::Processing || j.state == ipp::JobState::Stopped))
            printing = &j;
        if (!waiting && (j.state == ipp::JobState::Pending || j.state == ipp::JobState::Held)) waiting = &j;
    }
    const ipp::Job* acted = printing ? printing : waiting;
    if (printing) p.ipp.printingJob = DWORD(printing->id);
    if (acted) {
        p.ipp.sendingJob = DWORD(acted->id);
        p.ipp.jobStatus = acted->stopping                       ? hub::kJobDeleting
                          : acted->state == ipp::JobState::Held ? hub::kJobPaused
                                                                : hub::kJobRunning;
        if (acted->state == ipp::JobState::Held) w[5] |= bit(kW5DocumentPaused);
    }
    if (std::any_of(o.jobs.begin(), o.jobs.end(), [](const ipp::Job& j) { return j.stopping; }))
        w[5] |= bit(kW5Deleting);

    // Printing while a job is being processed; ready when nothing stands in the way.
    const bool blocked = w[1] || (w[2] & ~(bit(kW2TonerLow))) || w[3];
    if (o.state == ipp::State::Processing && printing && !blocked)
        w[2] |= bit(kW2Printing);
    else if (!blocked)
        w[2] |= bit(kW2Ready);
    p.conditions = w;
}

std::optional<std::vector<BYTE>> ippItem(const Printer& p, const std::string& item) {
    if (item == "SpoolerQueue") return dword(0);  // the machine sends it nothing: an empty list
    if (item == "JobStatus") return dword(p.ipp.jobStatus);
    if (item == "SendingJobInfo")
        return documentEntry(p, p.ipp.sendingJob, hub::layout::SendingJobInfo::kSize, false);
    if (item == "PrintingJobInfo")
        return documentEntry(p, p.ipp.printingJob, hub::layout::PrintingJobInfo::kSize, true);
    if (item == "RunningPSS") return dword(0);  // no private spool: no reprint
    if (item == "WarmupRemains") return dword(hub::kUnknown);
    if (item == "PowerSaveEnd") return dword(1);  // IPP tells of no power save
    return std::nullopt;
}

LONG ippRefusesRead(const std::string& item) {
    static const char* const kNotOverIpp[] = {"RPVariables",      "RWResult",    "EmulationInfo",
                                              "PrinterFontInfo",  "ReceivePort", "PageCount",
                                              "PrivateSpoolInfo", "CopyDocQueue"};
    for (const char* n : kNotOverIpp)
        if (item == n) return kErrNotSupported;
    return kOk;
}

}  // namespace stathub

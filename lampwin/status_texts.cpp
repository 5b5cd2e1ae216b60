// Naming tables and the composition of the message frame and information pane texts.
#include "status_texts.h"

#include <vector>

#include "resource.h"

namespace lampwin {
namespace {

using hub::Item;

// Names joined with the list separator "、".
std::string joinNames(const std::vector<UINT>& ids, const StringSource& strings) {
    std::string out;
    std::string separator = strings.load(IDS_LIST_SEPARATOR);
    for (UINT id : ids) {
        std::string name = strings.load(id);
        if (name.empty()) continue;
        if (!out.empty()) out += separator;
        out += name;
    }
    return out;
}

DWORD recordDword(const StatusItems& items, Item item) {
    return hub::decodeDword(items.record(item)).value_or(0);
}

// Status 14: the sources without a cassette, up to the one now feeding, before the advice.
std::string noCassetteAdvice(const std::string& advice, StatusItems& items, const StringSource& strings) {
    DWORD feeder = items.read(Item::CurrentFeeder) == 0 ? recordDword(items, Item::CurrentFeeder) : 0;
    std::vector<UINT> ids;
    auto bins = hub::decodePrinterBinConfig(items.record(Item::PrinterBinConfig));
    for (const hub::BinEntryRecord& bin : bins.entries) {
        if (bin.level != hub::kLevelNoCassette || bin.source > feeder) continue;
        if (UINT id = paperSourceString(bin.source)) ids.push_back(id);
    }
    std::string names = joinNames(ids, strings);
    if (names.empty()) return advice;
    return formatText(strings.load(IDS_SOURCES_PREFIX), names.c_str()) + advice;
}

// Status 15: where the paper is jammed, a line break, then the advice.
std::string jamAdvice(const std::string& advice, LONG detail, const StringSource& strings) {
    std::vector<UINT> ids;
    if (detail & hub::kJamBody) ids.push_back(IDS_JAM_BODY);
    if (detail & hub::kJamFeed) ids.push_back(IDS_JAM_FEED);
    if (detail & hub::kJamDuplex) ids.push_back(IDS_JAM_DUPLEX);
    std::string names = joinNames(ids, strings);
    if (names.empty()) return advice;
    return formatText(strings.load(IDS_JAM_AT), names.c_str()) + "\n" + advice;
}

// Status 16: which covers are open (the fragment ends in a line break), then the advice.
std::string coverAdvice(const std::string& advice, LONG detail, const StringSource& strings) {
    std::vector<UINT> ids;
    if (detail & hub::kCoverPrinter) ids.push_back(IDS_COVER_PRINTER);
    if (detail & hub::kCoverDuplex) ids.push_back(IDS_COVER_DUPLEX);
    std::string names = joinNames(ids, strings);
    if (names.empty()) return advice;
    return names + strings.load(IDS_COVER_OPEN) + advice;
}

// Statuses 19 to 21: the empty source and the paper size fill one of four fragments of the
// status, which fills the advice.
std::string paperAdvice(DWORD status, const std::string& advice, const StatusItems& items,
                        const StringSource& strings) {
    struct Fragments {
        UINT both, sourceOnly, sizeOnly, neither;
    };
    static constexpr Fragments kNoPaper{IDS_NOPAPER_BOTH, IDS_NOPAPER_SOURCE, IDS_NOPAPER_SIZE,
                                        IDS_NOPAPER_NEITHER};
    static constexpr Fragments kWrongPaper{IDS_WRONGPAPER_BOTH, IDS_WRONGPAPER_SOURCE, IDS_WRONGPAPER_SIZE,
                                           IDS_WRONGPAPER_NEITHER};
    static constexpr Fragments kSizeError{IDS_PAPERSIZE_BOTH, IDS_PAPERSIZE_SOURCE, IDS_PAPERSIZE_SIZE,
                                          IDS_PAPERSIZE_NEITHER};
    const Fragments& f = status == kStatusNoPaper      ? kNoPaper
                         : status == kStatusWrongPaper ? kWrongPaper
                                                       : kSizeError;

    auto paper = hub::decodeErrNoPaper(items.record(Item::ErrNoPaper)).value_or(hub::ErrNoPaperRecord{});
    UINT sourceId = paperSourceString(paper.source);
    UINT sizeId = paperSizeString(paper.paperSize);
    std::string source = sourceId ? strings.load(sourceId) : std::string();
    std::string size = sizeId ? strings.load(sizeId) : std::string();

    std::string fragment;
    if (!source.empty() && !size.empty())
        fragment = formatText(strings.load(f.both), source.c_str(), size.c_str());
    else if (!source.empty())
        fragment = formatText(strings.load(f.sourceOnly), source.c_str());
    else if (!size.empty())
        fragment = formatText(strings.load(f.sizeOnly), size.c_str());
    else
        fragment = strings.load(f.neither);
    return formatText(advice, fragment.c_str());
}

}  // namespace

UINT paperSourceString(WORD source) {
    switch (source) {
        case hub::kSourceHopper1:
            return IDS_SOURCE_HOPPER1;
        case hub::kSourceHopper2:
            return IDS_SOURCE_HOPPER2;
        case hub::kSourceHopper3:
            return IDS_SOURCE_HOPPER3;
        case hub::kSourceTray:
            return IDS_SOURCE_TRAY;
        default:
            return 0;
    }
}

UINT sourceKindString(WORD kind) {
    switch (kind) {
        case hub::kKindStandardHopper:
            return IDS_KIND_STANDARD;
        case hub::kKindHopper250:
            return IDS_KIND_HOPPER250;
        case hub::kKindHopper500:
            return IDS_KIND_HOPPER500;
        case 4:
            return IDS_KIND_FOURTH;
        case 2001:
            return IDS_KIND_TRAY;
        default:
            return IDS_UNKNOWN;
    }
}

UINT paperSizeString(WORD dmpaper) {
    switch (dmpaper) {
        case 8:
            return IDS_PAPER_A3;
        case 9:
            return IDS_PAPER_A4;
        case 77:
            return IDS_PAPER_A4_LANDSCAPE;
        case 11:
            return IDS_PAPER_A5;
        case 12:
            return IDS_PAPER_B4;
        case 13:
            return IDS_PAPER_B5;
        case 1:
            return IDS_PAPER_LETTER;
        case 43:
            return IDS_PAPER_POSTCARD;
        case 69:
            return IDS_PAPER_REPLY_POSTCARD;
        case 91:
            return IDS_PAPER_ENVELOPE;
        default:
            return 0;
    }
}

UINT paperLevelString(BYTE level) {
    switch (level) {
        case 100:
            return IDS_LEVEL_100;
        case 50:
            return IDS_LEVEL_50;
        case 25:
            return IDS_LEVEL_25;
        case 0:
            return IDS_LEVEL_EMPTY;
        case hub::kLevelNoCassette:
            return IDS_LEVEL_NO_CASSETTE;
        case hub::kLevelPaperPresent:
            return IDS_LEVEL_PRESENT;
        default:
            return IDS_LEVEL_UNKNOWN;
    }
}

std::string memoryText(DWORD kilobytes, const StringSource& strings) {
    if (kilobytes == 0 || kilobytes == hub::kUnknown) return strings.load(IDS_UNKNOWN);
    LONG megabytes = static_cast<LONG>(kilobytes / 1024);
    if (kilobytes < 9216) return formatText(strings.load(IDS_MEMORY_STANDARD), megabytes);
    return formatText(strings.load(IDS_MEMORY_ADDED), megabytes, megabytes - 8);
}

std::string composeAdvice(const StatusState& state, StatusItems& items, const StringSource& strings,
                          SystemLook look) {
    const PSWStatusEntry& entry = statusEntry(state.status);
    std::string advice = entry.advice ? strings.load(entry.advice) : std::string();
    switch (state.status) {
        case kStatusNetworkError: {
            items.read(Item::ErrNSMError);
            DWORD error = recordDword(items, Item::ErrNSMError);
            if (error == 0) return strings.load(IDS_SEE_HELP);
            return formatText(advice, static_cast<LONG>(error & 0xFFFF));
        }
        case kStatusOtherDriver: {
            items.read(Item::ServerOS);
            auto os = hub::decodeServerOs(items.record(Item::ServerOS)).value_or(hub::ServerOsRecord{});
            bool newer = os.platform == 1 || (os.platform == 2 && os.majorVersion > 3);
            return formatText(
                advice, strings.load(newer ? IDS_DRIVER_NOT_SUPPORTED : IDS_PORT_NOT_SUPPORTED).c_str());
        }
        case kStatusNoCassette:
            return noCassetteAdvice(advice, items, strings);
        case kStatusPaperJam:
            return jamAdvice(advice, state.detail, strings);
        case kStatusCoverOpen:
            return coverAdvice(advice, state.detail, strings);
        case kStatusNoPaper:
        case kStatusWrongPaper:
        case kStatusPaperSizeError:
            return paperAdvice(state.status, advice, items, strings);
        case kStatusFormData: {
            LONG form = static_cast<LONG>(recordDword(items, Item::ErrFormRegistError));
            if (form == -1) return strings.load(IDS_FORM_DATA_DISCARDED);
            return formatText(advice, form);
        }
        case kStatusTonerLowStopped:
            return takesSeparateToner(items) ? strings.load(IDS_ADVICE_TONER_STOPPED_SEPARATE) : advice;
        case kStatusTonerLow:
            return takesSeparateToner(items) ? strings.load(IDS_ADVICE_TONER_SEPARATE) : advice;
        case kStatusWarmingUp: {
            DWORD seconds = recordDword(items, Item::WarmupRemains);
            if (seconds == hub::kUnknown) return advice;
            return advice + "\n" + formatText(strings.load(IDS_WARMUP_REMAINS), seconds);
        }
        case kStatusPrinterPaused:
            return formatText(
                advice,
                strings.load(look == SystemLook::Newer ? IDS_PRINTER_FOLDER : IDS_PRINT_MANAGER).c_str());
        default:
            return advice;
    }
}

std::string composeLongText(const StatusState& state, const StatusItems& items, const StringSource& strings) {
    WORD id = longTextString(state.status, takesSeparateToner(items));
    return id ? strings.load(id) : std::string();
}

std::string statusSound(DWORD status, const StringSource& strings) {
    WORD id = statusEntry(status).sound;
    return id ? strings.load(id) : std::string();
}

}  // namespace lampwin

// The records of the printer items the hub serves to the status windows and the remote panel:
// their byte layouts, the meaning of their bits, and decoders that copy them into plain values.
//
// Fixed-size records decode to std::nullopt when the buffer is shorter than the record. Records
// of variable length (a 32-bit count, then entries) decode to the entries that lie wholly inside
// the buffer: a count larger than the buffer can hold is cut to what is there, never read past.
#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <windows.h>

#include "record_view.h"

namespace hub {

// A 32-bit field with every bit set means "unknown" wherever a record allows it.
inline constexpr DWORD kUnknown = 0xFFFFFFFFu;

// Paper sources as records number them.
inline constexpr WORD kSourceHopper1 = 1;
inline constexpr WORD kSourceHopper2 = 2;
inline constexpr WORD kSourceHopper3 = 3;
inline constexpr WORD kSourceFourth = 4;
inline constexpr WORD kSourceFurther = 1001;
inline constexpr WORD kSourceTray = 2001;

// ---------------------------------------------------------------------------------------------
// Layouts. Offsets and sizes are those the hub writes; each chain of fields is checked to tile
// its record exactly.

namespace layout {

struct Port {
    static constexpr DWORD kSize = 260;
    static constexpr Field connectionBits{0, 4};
    static constexpr Field portName{4, 128};
    static constexpr Field computerName{132, 128};
};
static_assert(follows(Port::connectionBits, Port::portName) && follows(Port::portName, Port::computerName) &&
              Port::computerName.end() == Port::kSize);

struct CurrentStatus {
    static constexpr DWORD kSize = 24;
    static constexpr DWORD kWords = 6;
};
static_assert(CurrentStatus::kWords * 4 == CurrentStatus::kSize);

// The first three words of "CurrentStatus", as the remote panel reads them.
struct PrinterStatus {
    static constexpr DWORD kSize = 12;
    static constexpr DWORD kWords = 3;
};
static_assert(PrinterStatus::kWords * 4 == PrinterStatus::kSize);

// Items that are one 32-bit number: "PrinterExtStatus", "ErrPaperJam", "ErrFormRegistError",
// "ErrNSMError", "JobStatus", "RunningPSS", "WarmupRemains", "ErrCoverOpen", "PowerSaveEnd",
// "CurrentFeeder", "PrinterMemory", "UserAuthority", and the written "SetJob", "DeleteJobId",
// "OppPowerSaveMode".
struct Dword {
    static constexpr DWORD kSize = 4;
    static constexpr Field value{0, 4};
};

struct ErrNoPaper {
    static constexpr DWORD kSize = 4;
    static constexpr Field source{0, 2};
    static constexpr Field paperSize{2, 2};
};
static_assert(follows(ErrNoPaper::source, ErrNoPaper::paperSize) &&
              ErrNoPaper::paperSize.end() == ErrNoPaper::kSize);

struct PrinterModel {
    static constexpr DWORD kSize = 64;
    static constexpr Field name{0, 64};
};

struct PrinterName {
    static constexpr DWORD kSize = 260;
    static constexpr Field name{0, 260};
};

// One document of "SpoolerQueue" or "PrinterQueue", and the record "SendingJobInfo".
struct DocumentEntry {
    static constexpr DWORD kSize = 292;
    static constexpr Field documentName{0, 256};
    static constexpr Field owner{256, 32};
    static constexpr Field jobId{288, 4};
};
static_assert(follows(DocumentEntry::documentName, DocumentEntry::owner) &&
              follows(DocumentEntry::owner, DocumentEntry::jobId) &&
              DocumentEntry::jobId.end() == DocumentEntry::kSize);

struct SendingJobInfo {
    static constexpr DWORD kSize = DocumentEntry::kSize;
};

struct PrintingJobInfo {
    static constexpr DWORD kSize = 296;
    static constexpr Field document{0, DocumentEntry::kSize};
    static constexpr Field pagesPrinted{292, 4};
};
static_assert(follows(PrintingJobInfo::document, PrintingJobInfo::pagesPrinted) &&
              PrintingJobInfo::pagesPrinted.end() == PrintingJobInfo::kSize);

// The head of every variable record: the number of entries that follow.
struct ListHead {
    static constexpr Field count{0, 4};
    static constexpr DWORD kFirstEntry = 4;
};

struct PrivateSpoolEntry {
    static constexpr DWORD kSize = 312;
    static constexpr Field fileId{0, 4};
    static constexpr Field documentName{4, 256};
    static constexpr Field owner{260, 32};
    static constexpr Field pageCount{292, 4};
    static constexpr Field flags{296, 4};
    static constexpr Field printedTime{300, 8};
    static constexpr Field unused{308, 4};
};
static_assert(follows(PrivateSpoolEntry::fileId, PrivateSpoolEntry::documentName) &&
              follows(PrivateSpoolEntry::documentName, PrivateSpoolEntry::owner) &&
              follows(PrivateSpoolEntry::owner, PrivateSpoolEntry::pageCount) &&
              follows(PrivateSpoolEntry::pageCount, PrivateSpoolEntry::flags) &&
              follows(PrivateSpoolEntry::flags, PrivateSpoolEntry::printedTime) &&
              follows(PrivateSpoolEntry::printedTime, PrivateSpoolEntry::unused) &&
              PrivateSpoolEntry::unused.end() == PrivateSpoolEntry::kSize);

// "PSSRequest", and each entry of "CopyDocQueue".
struct PssRequest {
    static constexpr DWORD kSize = 64;
    static constexpr Field fileId{0, 4};
    static constexpr Field stamp{4, 4};
    static constexpr Field computerName{8, 32};
    static constexpr Field request{40, 4};
    static constexpr Field firstPage{44, 4};
    static constexpr Field lastPage{48, 4};
    static constexpr Field copies{52, 4};
    static constexpr Field options{56, 4};
    static constexpr Field reserved{60, 4};
};
static_assert(follows(PssRequest::fileId, PssRequest::stamp) &&
              follows(PssRequest::stamp, PssRequest::computerName) &&
              follows(PssRequest::computerName, PssRequest::request) &&
              follows(PssRequest::request, PssRequest::firstPage) &&
              follows(PssRequest::firstPage, PssRequest::lastPage) &&
              follows(PssRequest::lastPage, PssRequest::copies) &&
              follows(PssRequest::copies, PssRequest::options) &&
              follows(PssRequest::options, PssRequest::reserved) &&
              PssRequest::reserved.end() == PssRequest::kSize);

struct BinEntry {
    static constexpr DWORD kSize = 12;
    static constexpr Field source{0, 2};
    static constexpr Field kind{2, 2};
    static constexpr Field paperSize{4, 2};
    static constexpr Field level{6, 1};
    static constexpr Field unused{7, 5};
};
static_assert(follows(BinEntry::source, BinEntry::kind) && follows(BinEntry::kind, BinEntry::paperSize) &&
              follows(BinEntry::paperSize, BinEntry::level) && follows(BinEntry::level, BinEntry::unused) &&
              BinEntry::unused.end() == BinEntry::kSize);

struct OptionEntry {
    static constexpr DWORD kSize = 8;
    static constexpr Field option{0, 2};
    static constexpr Field value{2, 2};
    static constexpr Field unused{4, 4};
};
static_assert(follows(OptionEntry::option, OptionEntry::value) &&
              follows(OptionEntry::value, OptionEntry::unused) &&
              OptionEntry::unused.end() == OptionEntry::kSize);

struct ServerOs {
    static constexpr DWORD kSize = 12;
    static constexpr Field platform{0, 4};
    static constexpr Field majorVersion{4, 4};
    static constexpr Field unused{8, 4};
};
static_assert(follows(ServerOs::platform, ServerOs::majorVersion) &&
              follows(ServerOs::majorVersion, ServerOs::unused) && ServerOs::unused.end() == ServerOs::kSize);

struct PrintingStatus {
    static constexpr DWORD kSize = 8;
    static constexpr Field unused{0, 4};
    static constexpr Field pictureBits{4, 4};
};
static_assert(follows(PrintingStatus::unused, PrintingStatus::pictureBits) &&
              PrintingStatus::pictureBits.end() == PrintingStatus::kSize);

}  // namespace layout

// ---------------------------------------------------------------------------------------------
// Bits.

// "Port", first word.
inline constexpr DWORD kPortSpecialKind = 1u << 2;
inline constexpr DWORD kPortNetworkPicture = 1u << 3;

// "PrinterExtStatus".
inline constexpr DWORD kExtTwoWay = 1u << 0;
inline constexpr DWORD kExtPanelReadable = 1u << 1;
inline constexpr DWORD kExtGroupPrinter = 1u << 3;
inline constexpr DWORD kExtNetwork = 1u << 16;

// "ErrPaperJam" locations and "ErrCoverOpen" covers.
inline constexpr DWORD kJamBody = 1;
inline constexpr DWORD kJamFeed = 2;
inline constexpr DWORD kJamDuplex = 4;
inline constexpr DWORD kCoverPrinter = 1;
inline constexpr DWORD kCoverDuplex = 2;

// "JobStatus".
inline constexpr DWORD kJobRunning = 1;
inline constexpr DWORD kJobPaused = 2;
inline constexpr DWORD kJobDeleting = 4;

// "RunningPSS".
inline constexpr DWORD kPssRunning = 1;

// "PrivateSpoolInfo" entry flags.
inline constexpr DWORD kSpoolReprintable = 1u << 2;

// "PSSRequest" requests and "CopyDocQueue" entry states.
inline constexpr DWORD kPssReprint = 1;
inline constexpr DWORD kPssReprintThenDelete = 0x40001;
inline constexpr DWORD kPssDelete = 0xC0000;
inline constexpr DWORD kPssStop = 2;
inline constexpr DWORD kPssProgressClosed = 0x80000;
inline constexpr DWORD kCopyFinished = 1u << 1;
inline constexpr DWORD kCopyFailed = 1u << 3;
inline constexpr DWORD kPssCollate = 1;

// "PrinterBinConfig" kinds and paper levels.
inline constexpr WORD kKindStandardHopper = 1;
inline constexpr WORD kKindHopper250 = 2;
inline constexpr WORD kKindHopper500 = 3;
inline constexpr BYTE kLevelEmpty = 0;
inline constexpr BYTE kLevelNoCassette = 253;
inline constexpr BYTE kLevelPaperPresent = 254;

// "PrinterOptConfig" options.
inline constexpr WORD kOptionDuplex = 1;
inline constexpr WORD kOptionSeparateToner = 4001;

// "UserAuthority".
inline constexpr DWORD kAuthUseWindow = 1u << 0;
inline constexpr DWORD kAuthOwnDocuments = 1u << 1;
inline constexpr DWORD kAuthAllDocuments = 1u << 2;
inline constexpr DWORD kAuthReadPanel = 1u << 3;
inline constexpr DWORD kAuthWritePanel = 1u << 4;

// "PrintingStatus", second word.
inline constexpr DWORD kPrintingSecondDuplexPicture = 1;

// "SetJob".
inline constexpr DWORD kSetJobPause = 1;
inline constexpr DWORD kSetJobResume = 2;

// "OppPowerSaveMode".
inline constexpr DWORD kLeavePowerSave = 1;

// ---------------------------------------------------------------------------------------------
// Decoded records.

struct PortRecord {
    DWORD connectionBits = 0;
    std::string portName;      // Shift-JIS
    std::string computerName;  // Shift-JIS; empty for a local port
    // A port name that begins with a backslash, or any computer name, means the printer is
    // reached through another computer.
    bool isNetwork() const { return (!portName.empty() && portName[0] == '\\') || !computerName.empty(); }
};

// The six words W0 to W5 of "CurrentStatus"; each bit is one condition.
struct CurrentStatusRecord {
    std::array<DWORD, layout::CurrentStatus::kWords> words{};
    DWORD word(unsigned index) const { return index < words.size() ? words[index] : 0; }
    bool bit(unsigned wordIndex, unsigned bit) const {
        return bit < 32 && ((word(wordIndex) >> bit) & 1u) != 0;
    }
};

// "CurrentStatus" bits the window reads outside the status table.
inline constexpr unsigned kW5Deleting = 2;           // W5: print documents being deleted
inline constexpr unsigned kW5ReprintSaveFailed = 8;  // W5: saving the spool file for reprint failed

struct PrinterStatusRecord {
    std::array<DWORD, layout::PrinterStatus::kWords> words{};
};

struct ErrNoPaperRecord {
    WORD source = 0;     // 1 to 3 hoppers, 2001 tray
    WORD paperSize = 0;  // DMPAPER code
};

struct DocumentEntryRecord {
    std::string documentName;
    std::string owner;
    DWORD jobId = 0;  // 0: no document
};

struct PrintingJobRecord {
    DocumentEntryRecord document;
    DWORD pagesPrinted = 0;
};

struct PrivateSpoolEntryRecord {
    DWORD fileId = 0;
    std::string documentName;
    std::string owner;
    LONG pageCount = -1;  // -1 unknown
    DWORD flags = 0;
    FILETIME printedTime{};
    bool reprintable() const { return (flags & kSpoolReprintable) != 0; }
};

struct PssRequestRecord {
    DWORD fileId = 0;
    DWORD stamp = 0;
    std::string computerName;
    DWORD request = 0;
    DWORD firstPage = 0;
    DWORD lastPage = 0;
    DWORD copies = 1;
    DWORD options = 0;
};

struct BinEntryRecord {
    WORD source = 0;
    WORD kind = 0;
    WORD paperSize = 0;
    BYTE level = 0;
};

struct OptionEntryRecord {
    WORD option = 0;
    WORD value = 0;
};

struct ServerOsRecord {
    DWORD platform = 0;
    DWORD majorVersion = 0;
};

struct PrintingStatusRecord {
    DWORD pictureBits = 0;
};

// Entries of a variable record, with the count its head claimed (which may exceed what was there).
template <typename Entry>
struct EntryList {
    DWORD declaredCount = 0;
    std::vector<Entry> entries;
    bool truncated() const { return declaredCount != entries.size(); }
};

// ---------------------------------------------------------------------------------------------
// Decoders.

std::optional<PortRecord> decodePort(RecordView record);
std::optional<CurrentStatusRecord> decodeCurrentStatus(RecordView record);
std::optional<PrinterStatusRecord> decodePrinterStatus(RecordView record);
// Any of the one-number items.
std::optional<DWORD> decodeDword(RecordView record);
std::optional<ErrNoPaperRecord> decodeErrNoPaper(RecordView record);
// "PrinterModel" and "PrinterName".
std::optional<std::string> decodePrinterModel(RecordView record);
std::optional<std::string> decodePrinterName(RecordView record);
std::optional<DocumentEntryRecord> decodeSendingJobInfo(RecordView record);
std::optional<PrintingJobRecord> decodePrintingJobInfo(RecordView record);
std::optional<ServerOsRecord> decodeServerOs(RecordView record);
std::optional<PrintingStatusRecord> decodePrintingStatus(RecordView record);
std::optional<PssRequestRecord> decodePssRequest(RecordView record);

// The number of whole entries of entrySize bytes that a variable record really holds: its count,
// cut to what fits after the head; 0 when the buffer is shorter than the head.
DWORD entriesThatFit(RecordView record, DWORD entrySize);

// "SpoolerQueue" and "PrinterQueue".
EntryList<DocumentEntryRecord> decodeDocumentQueue(RecordView record);
EntryList<PrivateSpoolEntryRecord> decodePrivateSpoolInfo(RecordView record);
EntryList<PssRequestRecord> decodeCopyDocQueue(RecordView record);
EntryList<BinEntryRecord> decodePrinterBinConfig(RecordView record);
EntryList<OptionEntryRecord> decodePrinterOptConfig(RecordView record);

// Lookups the windows make in the configuration lists.
const BinEntryRecord* findBin(const EntryList<BinEntryRecord>& bins, WORD source);
const OptionEntryRecord* findOption(const EntryList<OptionEntryRecord>& options, WORD option);
// Option 4001 present: the printer takes toner separately from the drum.
bool hasSeparateToner(const EntryList<OptionEntryRecord>& options);

// ---------------------------------------------------------------------------------------------
// Encoders for the records the windows write.

std::array<BYTE, 4> encodeDword(DWORD value);
std::array<BYTE, layout::PssRequest::kSize> encodePssRequest(const PssRequestRecord& request);

}  // namespace hub

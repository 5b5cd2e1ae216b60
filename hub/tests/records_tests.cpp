// Item record decoding on good, short and hostile records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hub/records.h"

namespace {

// Builds a record byte by byte at the offsets the hub uses.
struct Bytes {
    std::vector<BYTE> b;
    explicit Bytes(std::size_t n, BYTE fill = 0) : b(n, fill) {}
    Bytes& u16(DWORD at, WORD v) {
        hub::putU16(b, at, v);
        return *this;
    }
    Bytes& u32(DWORD at, DWORD v) {
        hub::putU32(b, at, v);
        return *this;
    }
    Bytes& text(DWORD at, const std::string& s) {
        for (std::size_t i = 0; i < s.size(); ++i) b.at(at + i) = static_cast<BYTE>(s[i]);
        return *this;
    }
    Bytes& truncate(std::size_t n) {
        b.resize(n);
        return *this;
    }
    hub::RecordView view() const { return hub::RecordView(b); }
};

// A list record: count, then n entries of the given size, each filled by fill(entryBytes, index).
Bytes list(DWORD declared, DWORD present, DWORD entrySize,
           const std::function<void(Bytes&, DWORD, DWORD)>& fill) {
    Bytes r(4 + present * entrySize);
    r.u32(0, declared);
    for (DWORD i = 0; i < present; ++i) fill(r, 4 + i * entrySize, i);
    return r;
}

TEST(FixedRecords, PortDecodesItsFieldsAndTellsNetworkPorts) {
    Bytes r(260);
    r.u32(0, hub::kPortNetworkPicture | hub::kPortSpecialKind).text(4, "LPT1:").text(132, "SERVER1");
    auto port = hub::decodePort(r.view());
    ASSERT_TRUE(port);
    EXPECT_EQ(port->connectionBits, 12u);
    EXPECT_EQ(port->portName, "LPT1:");
    EXPECT_EQ(port->computerName, "SERVER1");
    EXPECT_TRUE(port->isNetwork());

    Bytes local(260);
    local.text(4, "LPT1:");
    EXPECT_FALSE(hub::decodePort(local.view())->isNetwork());
    Bytes unc(260);
    unc.text(4, "\\\\SERVER\\PRN");
    EXPECT_TRUE(hub::decodePort(unc.view())->isNetwork());
}

TEST(FixedRecords, UnterminatedTextStopsAtItsField) {
    // A port name that fills all 128 bytes must not run on into the computer name.
    Bytes r(260, 'A');
    r.text(132, std::string(127, 'B')).u32(0, 0);
    r.b[259] = 0;
    auto port = hub::decodePort(r.view());
    ASSERT_TRUE(port);
    EXPECT_EQ(port->portName, std::string(128, 'A'));
    EXPECT_EQ(port->computerName, std::string(127, 'B'));
}

TEST(FixedRecords, WordsAreLittleEndian) {
    Bytes r(24);
    r.b[4] = 0x80;   // W1 bit 7
    r.b[11] = 0x01;  // W2 bit 24
    r.b[20] = 0x04;  // W5 bit 2
    auto s = hub::decodeCurrentStatus(r.view());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->words[1], 0x80u);
    EXPECT_EQ(s->words[2], 0x01000000u);
    EXPECT_TRUE(s->bit(5, hub::kW5Deleting));
    EXPECT_FALSE(s->bit(9, 0));   // no such word
    EXPECT_FALSE(s->bit(1, 40));  // no such bit

    Bytes p(12);
    p.u32(0, 1).u32(4, 2).u32(8, 3);
    auto ps = hub::decodePrinterStatus(p.view());
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->words[2], 3u);
}

TEST(FixedRecords, ShortRecordsAreRefused) {
    struct Case {
        const char* item;
        std::size_t size;
        std::function<bool(hub::RecordView)> decodes;
    };
    const Case cases[] = {
        {"Port", 260, [](hub::RecordView v) { return hub::decodePort(v).has_value(); }},
        {"CurrentStatus", 24, [](hub::RecordView v) { return hub::decodeCurrentStatus(v).has_value(); }},
        {"PrinterStatus", 12, [](hub::RecordView v) { return hub::decodePrinterStatus(v).has_value(); }},
        {"UserAuthority", 4, [](hub::RecordView v) { return hub::decodeDword(v).has_value(); }},
        {"ErrNoPaper", 4, [](hub::RecordView v) { return hub::decodeErrNoPaper(v).has_value(); }},
        {"PrinterModel", 64, [](hub::RecordView v) { return hub::decodePrinterModel(v).has_value(); }},
        {"PrinterName", 260, [](hub::RecordView v) { return hub::decodePrinterName(v).has_value(); }},
        {"SendingJobInfo", 292, [](hub::RecordView v) { return hub::decodeSendingJobInfo(v).has_value(); }},
        {"PrintingJobInfo", 296, [](hub::RecordView v) { return hub::decodePrintingJobInfo(v).has_value(); }},
        {"ServerOS", 12, [](hub::RecordView v) { return hub::decodeServerOs(v).has_value(); }},
        {"PrintingStatus", 8, [](hub::RecordView v) { return hub::decodePrintingStatus(v).has_value(); }},
        {"PSSRequest", 64, [](hub::RecordView v) { return hub::decodePssRequest(v).has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Bytes whole(c.size, 0x41);
        EXPECT_TRUE(c.decodes(whole.view()));
        Bytes shorter(c.size - 1, 0x41);
        EXPECT_FALSE(c.decodes(shorter.view()));
        EXPECT_FALSE(c.decodes(hub::RecordView(nullptr, 100)));
    }
}

TEST(FixedRecords, JobRecordsAndErrNoPaperFields) {
    Bytes printing(296);
    printing.text(0, "report.doc").text(256, "tanaka").u32(288, 77).u32(292, 12);
    auto job = hub::decodePrintingJobInfo(printing.view());
    ASSERT_TRUE(job);
    EXPECT_EQ(job->document.documentName, "report.doc");
    EXPECT_EQ(job->document.owner, "tanaka");
    EXPECT_EQ(job->document.jobId, 77u);
    EXPECT_EQ(job->pagesPrinted, 12u);

    Bytes paper(4);
    paper.u16(0, hub::kSourceTray).u16(2, 9);
    auto np = hub::decodeErrNoPaper(paper.view());
    ASSERT_TRUE(np);
    EXPECT_EQ(np->source, 2001);
    EXPECT_EQ(np->paperSize, 9);

    Bytes os(12);
    os.u32(0, 2).u32(4, 4).u32(8, 0xFFFFFFFF);
    EXPECT_EQ(hub::decodeServerOs(os.view())->majorVersion, 4u);
}

TEST(ListRecords, GoodListsDecodeEveryEntry) {
    auto bins = list(3, 3, 12, [](Bytes& r, DWORD at, DWORD i) {
        r.u16(at, static_cast<WORD>(i == 2 ? 2001 : i + 1))
            .u16(at + 2, static_cast<WORD>(i + 1))
            .u16(at + 4, 9);
        r.b[at + 6] = i == 0 ? 100 : 253;
        r.b[at + 7] = 0xEE;  // unread bytes must not leak into the next entry
    });
    auto b = hub::decodePrinterBinConfig(bins.view());
    ASSERT_EQ(b.entries.size(), 3u);
    EXPECT_FALSE(b.truncated());
    EXPECT_EQ(b.entries[0].level, 100);
    EXPECT_EQ(b.entries[2].source, 2001);
    EXPECT_EQ(b.entries[2].kind, 3);
    EXPECT_EQ(b.entries[1].level, hub::kLevelNoCassette);
    ASSERT_NE(hub::findBin(b, hub::kSourceTray), nullptr);
    EXPECT_EQ(hub::findBin(b, 3), nullptr);

    auto opts = list(2, 2, 8, [](Bytes& r, DWORD at, DWORD i) {
        r.u16(at, i == 0 ? hub::kOptionDuplex : hub::kOptionSeparateToner).u16(at + 2, 1);
    });
    auto o = hub::decodePrinterOptConfig(opts.view());
    EXPECT_TRUE(hub::hasSeparateToner(o));
    EXPECT_EQ(hub::findOption(o, hub::kOptionDuplex)->value, 1);

    auto queue = list(2, 2, 292, [](Bytes& r, DWORD at, DWORD i) {
        r.text(at, i ? "b.txt" : "a.txt").text(at + 256, "SATO").u32(at + 288, 10 + i);
    });
    auto q = hub::decodeDocumentQueue(queue.view());
    ASSERT_EQ(q.entries.size(), 2u);
    EXPECT_EQ(q.entries[1].documentName, "b.txt");
    EXPECT_EQ(q.entries[1].owner, "SATO");
    EXPECT_EQ(q.entries[1].jobId, 11u);
}

TEST(ListRecords, PrivateSpoolEntriesKeepEveryField) {
    auto spool = list(1, 1, 312, [](Bytes& r, DWORD at, DWORD) {
        r.u32(at, 5).text(at + 4, "plan.xls").text(at + 260, "suzuki").u32(at + 292, 0xFFFFFFFF);
        r.u32(at + 296, hub::kSpoolReprintable).u32(at + 300, 0x11223344).u32(at + 304, 0x01D00000);
    });
    auto s = hub::decodePrivateSpoolInfo(spool.view());
    ASSERT_EQ(s.entries.size(), 1u);
    const auto& e = s.entries[0];
    EXPECT_EQ(e.fileId, 5u);
    EXPECT_EQ(e.documentName, "plan.xls");
    EXPECT_EQ(e.owner, "suzuki");
    EXPECT_EQ(e.pageCount, -1);
    EXPECT_TRUE(e.reprintable());
    EXPECT_EQ(e.printedTime.dwLowDateTime, 0x11223344u);
    EXPECT_EQ(e.printedTime.dwHighDateTime, 0x01D00000u);

    // A count of 0 is a valid, empty list.
    Bytes empty(4);
    auto none = hub::decodePrivateSpoolInfo(empty.view());
    EXPECT_TRUE(none.entries.empty());
    EXPECT_FALSE(none.truncated());
}

TEST(ListRecords, HostileCountsReadOnlyWhatIsThere) {
    struct Case {
        const char* what;
        DWORD declared;
        std::size_t bytes;  // whole record size
        std::size_t expected;
    };
    // Entries of 12 bytes ("PrinterBinConfig").
    const Case cases[] = {
        {"count far beyond the buffer", 1000, 4 + 2 * 12, 2},
        {"count of all bits set", 0xFFFFFFFF, 4 + 1 * 12, 1},
        {"last entry cut short", 3, 4 + 2 * 12 + 11, 2},
        {"head only", 5, 4, 0},
        {"shorter than the head", 5, 3, 0},
        {"count smaller than the entries present", 1, 4 + 3 * 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes r(c.bytes < 4 ? 4 : c.bytes, 0x01);
        r.u32(0, c.declared).truncate(c.bytes);
        auto bins = hub::decodePrinterBinConfig(r.view());
        EXPECT_EQ(bins.entries.size(), c.expected);
        EXPECT_EQ(hub::entriesThatFit(r.view(), 12), c.expected);
        EXPECT_EQ(bins.truncated(), c.bytes >= 4 && c.declared != c.expected);
    }
    // The same rule for every list item.
    Bytes big(4 + 292 + 100);
    big.u32(0, 0x7FFFFFFF);
    EXPECT_EQ(hub::decodeDocumentQueue(big.view()).entries.size(), 1u);
    EXPECT_EQ(hub::decodePrivateSpoolInfo(big.view()).entries.size(), 1u);
    EXPECT_EQ(hub::decodeCopyDocQueue(big.view()).entries.size(), 6u);
    EXPECT_EQ(hub::decodePrinterOptConfig(big.view()).entries.size(), 49u);
}

TEST(WrittenRecords, PssRequestLaysOutItsFieldsAndRoundTrips) {
    hub::PssRequestRecord req;
    req.fileId = 0x01020304;
    req.stamp = 123456;
    req.computerName = "PC-KAIHATSU";
    req.request = hub::kPssReprintThenDelete;
    req.firstPage = 2;
    req.lastPage = 9;
    req.copies = 3;
    req.options = hub::kPssCollate;
    auto bytes = hub::encodePssRequest(req);
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[8])), "PC-KAIHATSU");
    EXPECT_EQ(bytes[40], 0x01);
    EXPECT_EQ(bytes[42], 0x04);  // 0x40001
    EXPECT_EQ(bytes[52], 3);
    EXPECT_EQ(bytes[56], 1);

    auto back = hub::decodePssRequest(hub::RecordView(bytes));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->computerName, req.computerName);
    EXPECT_EQ(back->request, req.request);
    EXPECT_EQ(back->lastPage, 9u);

    // A computer name too long for its field keeps a terminator and leaves the next field alone.
    req.computerName = std::string(40, 'X');
    bytes = hub::encodePssRequest(req);
    EXPECT_EQ(bytes[39], 0);
    EXPECT_EQ(hub::decodePssRequest(hub::RecordView(bytes))->request, hub::kPssReprintThenDelete);

    auto dw = hub::encodeDword(0xC0000);
    EXPECT_EQ(hub::decodeDword(hub::RecordView(dw)), 0xC0000u);
}

}  // namespace

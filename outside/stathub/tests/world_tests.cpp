// The simulated printers as time runs on: documents print page by page at their printer's page
// delay, however long the document and however short the delay.
#include <gtest/gtest.h>

#include <vector>

#include "world.h"

namespace {

using stathub::Delivery;
using stathub::Document;
using stathub::Printer;
using stathub::World;

TEST(WorldTime, DocumentsPrintAPageEachPageDelay) {
    struct Case {
        const char* what;
        DWORD pageMs;
        std::vector<DWORD> pages;  // of the documents in the printer's queue
        uint64_t until;            // on the world's clock, from 0
        DWORD printedPages;        // the printer's count
        size_t documentsLeft;
        uint64_t nextPageIn;
    };
    const Case cases[] = {
        {"pages at 3, 6, ... 999 ms", 3, {1000}, 1000, 333, 1, 2},
        {"a document ends and the next goes on", 3, {10, 1000}, 100, 33, 1, 2},
        {"every document printed", 2000, {5, 1}, 20000, 6, 0, 2000},
        {"a millisecond a page for an hour", 1, {2000000000}, 3600000, 3600000, 1, 1},
        {"no page delay: whole documents at once", 0, {2000000000, 7}, 1, 2000000007, 0, 0},
    };
    for (const Case& c : cases) {
        World w;
        Printer p;
        p.name = "P";
        p.delays.pageMs = c.pageMs;
        p.pageRemainMs = c.pageMs;
        for (DWORD pages : c.pages) {
            Document d;
            d.jobId = DWORD(p.queue.size() + 1);
            d.pages = pages;
            p.queue.push_back(d);
        }
        w.printers.push_back(p);
        std::vector<Delivery> out;
        stathub::advance(w, c.until, out);
        const Printer& after = w.printers.front();
        EXPECT_EQ(after.pageCount, c.printedPages) << c.what;
        EXPECT_EQ(after.queue.size(), c.documentsLeft) << c.what;
        if (!after.queue.empty()) {
            EXPECT_EQ(after.pageRemainMs, c.nextPageIn) << c.what;
        }
        EXPECT_EQ(w.clock, c.until) << c.what;
    }
}

}  // namespace

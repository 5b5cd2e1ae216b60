// The status evaluation of one "CurrentStatus" record: the walk of the table, and the walk with
// the detail value of a status that needs one (served from memory, so the figure is the
// evaluation's own cost).
#include <benchmark/benchmark.h>

#include <vector>

#include "hub/records.h"
#include "status_evaluation.h"

namespace {

class MemoryItems : public lampwin::StatusItems {
public:
    MemoryItems() {
        hub::putU16(paper_, 0, hub::kSourceHopper2);
        hub::putU16(paper_, 2, 9);
    }
    bool isRegistered(hub::Item) const override { return true; }
    LONG registerItem(hub::Item) override { return 0; }
    void endRegistration(hub::Item) override {}
    LONG read(hub::Item) override { return 0; }
    hub::RecordView record(hub::Item item) const override {
        return item == hub::Item::ErrNoPaper ? hub::RecordView(paper_) : hub::RecordView(zero_);
    }
    void wait(DWORD) override {}
    void postItemMessage(hub::Item) override {}

private:
    std::vector<BYTE> paper_ = std::vector<BYTE>(4);
    std::vector<BYTE> zero_ = std::vector<BYTE>(24);
};

hub::CurrentStatusRecord record(unsigned word, unsigned bit) {
    hub::CurrentStatusRecord r;
    r.words[word] = 1u << bit;
    return r;
}

void BM_StatusOfRecord(benchmark::State& state) {
    // Ready (row 38) and no match at all (every row tried) bound the walk.
    const hub::CurrentStatusRecord records[] = {record(2, 0), hub::CurrentStatusRecord{}};
    const hub::CurrentStatusRecord& r = records[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(lampwin::statusOf(r));
}
BENCHMARK(BM_StatusOfRecord)->Arg(0)->Arg(1);

void BM_EvaluateNoPaper(benchmark::State& state) {
    MemoryItems items;
    lampwin::StatusState s;
    hub::CurrentStatusRecord r = record(2, 23);
    for (auto _ : state) {
        lampwin::evaluateStatus(s, r, items);
        benchmark::DoNotOptimize(s.detail);
    }
}
BENCHMARK(BM_EvaluateNoPaper);

void BM_DecodeCurrentStatus(benchmark::State& state) {
    std::vector<BYTE> bytes(24, 0);
    bytes[8] = 1;
    for (auto _ : state) benchmark::DoNotOptimize(hub::decodeCurrentStatus(hub::RecordView(bytes)));
}
BENCHMARK(BM_DecodeCurrentStatus);

}  // namespace

BENCHMARK_MAIN();

// Reading a long combat log for the viewer: RtfDocument of 20,000 entries, then the RTF reader
// that turns it into paragraphs. The Qt document built from them is measured with the view.
#include "reports/RtfDocument.h"
#include "reports/RtfReader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string LongLog(int entries) {
    std::string log;
    for (int k = 0; k < entries; ++k) {
        log += "\\b " + std::to_string(k / 4) + "\\plain\\f2\\fs17 : Fred attacks Orc " +
               std::to_string(k % 7) + " with a broadsword and rolls " + std::to_string(k % 100) + ".\\par ";
    }
    return log;
}

void BM_ReadLogOf20000Entries(benchmark::State& state) {
    const std::string log = LongLog(20000);
    for (auto _ : state) {
        const std::string document = vesk::RtfDocument(log);
        benchmark::DoNotOptimize(vesk::ReadRtf(document));
    }
}
BENCHMARK(BM_ReadLogOf20000Entries)->Unit(benchmark::kMillisecond);

}  // namespace

// The readers of results files and task files against their writers: any
// bytes either refuse with a problem, or read as a document that, written
// again, reads as the same and writes the same bytes. A reader that takes
// what its writer cannot give back, or that crashes on a document, fails.
//
// Input layout: the first byte's lowest bit chooses the reader (0 results,
// 1 tasks); the rest is the file's text.

#include "tasks/resultsfile.h"
#include "tasks/workfile.h"

#include <cstdint>
#include <cstdlib>

namespace {

template <typename Read, typename Write>
void roundTrip(const QByteArray &bytes, Read read, Write write)
{
    const auto first = read(bytes);
    if (first.problem.failed()) {
        if (first.problem.text.isEmpty())
            std::abort(); // a refusal must say why
        return;
    }
    const QByteArray written = write(first);
    const auto second = read(written);
    if (second.problem.failed() || write(second) != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if ((data[0] & 1) == 0)
        roundTrip(bytes, ParseResultsFile, [](const TResultsRead &read) { return ResultsFileBytes(read.result); });
    else
        roundTrip(bytes, ParseWorkFile, [](const TWorkFileRead &read) { return WorkFileBytes(read.settings); });
    return 0;
}

// The open and save commands on the files that used to hurt: the save of a
// 5000-value direct exchange (its peak memory, read from VmHWM before and
// after, and its time beside writing the same bytes), a 20 GiB sparse file holding "5 " and nothing else, and a 100 MB
// first line. The open must answer well under a second for both.
#include "datafiles/datafiles.h"
#include "platform/countlimit.h"
#include "ratio_reporter.h"
#include "sorting/sorts.h"
#include "support/filecommands.h"
#include "support/procself.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The 5000-value direct exchange of random values every save benchmark uses.
void sortRandom5000(TFormControls &window)
{
    QRandomGenerator generator(20261216);
    QStringList cells;
    for (int i = 0; i < MaxCount; ++i)
        cells << QString::number(int(generator.bounded(100)) - 40);
    window.count.setText(QString::number(MaxCount));
    window.row.setColCount(MaxCount);
    window.row.setLeadingCells(cells);
    RunDirectExchange(window);
}

// Each save starts with nothing dirty in the page cache, so that neither
// pays for what the one before left to be written.
void startClean(benchmark::State &state)
{
    state.PauseTiming();
    ::sync();
    state.ResumeTiming();
}

void BM_SaveDirectExchangeLog5000(benchmark::State &state)
{
    QTemporaryDir dir;
    TFileCommands window;
    sortRandom5000(window);

    ResetPeakMemory();
    const double before = ProcSelfStatusMiB("VmHWM");
    for (auto _ : state) {
        startClean(state);
        window.save(dir.filePath(QStringLiteral("results.txt")));
    }
    const double after = ProcSelfStatusMiB("VmHWM");
    if (window.boxes.information.value(0) != QStringLiteral("Результаты сохранены!"))
        state.SkipWithError("the save failed");
    state.counters["log_chars"] = double(window.log.size());
    state.counters["file_MB"] = double(QFileInfo(dir.filePath(QStringLiteral("results.txt"))).size()) / 1e6;
    state.counters["VmHWM_growth_MiB"] = after - before;
    std::printf("save of a %lld-character log: VmHWM %.1f MiB before, %.1f MiB after\n",
                static_cast<long long>(window.log.size()), before, after);
}

// The floor for that save: the same bytes, already in memory, written to a
// file beside the target in one call, synced and renamed over it.
void BM_WriteSameBytes5000(benchmark::State &state)
{
    QTemporaryDir dir;
    TFileCommands window;
    sortRandom5000(window);
    const QString saved = dir.filePath(QStringLiteral("results.txt"));
    window.save(saved);
    QFile file(saved);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the save failed");
        return;
    }
    const QByteArray bytes = file.readAll();
    const QByteArray target = QFile::encodeName(dir.filePath(QStringLiteral("copy.txt")));
    const QByteArray temporary = target + ".tmp";
    for (auto _ : state) {
        startClean(state);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written =
            fd >= 0 && ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
            state.SkipWithError("cannot write the bytes");
            break;
        }
    }
}

void BM_OpenSparse20GiB(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.dat"));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool made = fd >= 0 && ::write(fd, "5 ", 2) == 2 && ::ftruncate(fd, off_t(20) << 30) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!made) {
        state.SkipWithError("cannot make a 20 GiB sparse file here");
        return;
    }
    TFileCommands window;
    for (auto _ : state)
        window.open(path);
    // One line of 20 GiB is far too long to load: nothing changes, no box.
    if (!window.boxes.information.isEmpty() || !window.count.text().isEmpty())
        state.SkipWithError("the sparse file was not checked as one long line");
}

void BM_OpenLongLine100MB(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.dat"));
    QFile file(path);
    const QByteArray line = QByteArray("-40 ").repeated(25 * 1000 * 1000) + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size()) {
        state.SkipWithError("cannot write the 100 MB line");
        return;
    }
    file.close();
    TFileCommands window;
    for (auto _ : state)
        window.open(path);
    // Far more than 5000 words in the part that is kept.
    if (window.boxes.information.value(0) != CountLimitMessage())
        state.SkipWithError("the long line did not get the limit message");
    state.counters["line_bytes"] = double(line.size());
}

BENCHMARK(BM_SaveDirectExchangeLog5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WriteSameBytes5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenSparse20GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_OpenLongLine100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_SaveDirectExchangeLog5000", "BM_WriteSameBytes5000"},
                                   });
}

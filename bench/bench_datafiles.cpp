// The open and save commands on the files that used to hurt: the save of a
// 5000-value direct exchange (its peak memory, read from VmHWM before and
// after), a 20 GiB sparse file holding "5 " and nothing else, and a 100 MB
// first line. The open must answer well under a second for both.
#include "datafiles/datafiles.h"
#include "sorting/itemarray.h"
#include "sorting/sorts.h"
#include "support/filecommands.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Peak resident memory of this process so far, in MiB, or -1 when unknown.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Lets the next peak reading show only what comes after this point.
void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

void BM_SaveDirectExchangeLog5000(benchmark::State &state)
{
    QTemporaryDir dir;
    TFileCommands window;
    QRandomGenerator generator(20261216);
    QStringList cells;
    for (int i = 0; i < MaxCount; ++i)
        cells << QString::number(int(generator.bounded(100)) - 40);
    window.count.setText(QString::number(MaxCount));
    window.row.setColCount(MaxCount);
    window.row.setLeadingCells(cells);
    RunDirectExchange(window);

    resetPeak();
    const double before = peakMiB();
    for (auto _ : state)
        window.save(dir.filePath(QStringLiteral("results.txt")));
    const double after = peakMiB();
    if (window.boxes.information.value(0) != QStringLiteral("Результаты сохранены!"))
        state.SkipWithError("the save failed");
    state.counters["log_chars"] = double(window.log.text().size());
    state.counters["VmHWM_before_MiB"] = before;
    state.counters["VmHWM_after_MiB"] = after;
    std::printf("save of a %lld-character log: VmHWM %.1f MiB before, %.1f MiB after\n",
                static_cast<long long>(window.log.text().size()), before, after);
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

BENCHMARK(BM_SaveDirectExchangeLog5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_OpenSparse20GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_OpenLongLine100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();

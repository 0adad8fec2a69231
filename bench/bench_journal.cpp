// The class journal on a folder of 1000 results files, each a work of ten
// tasks as a class's worksheets leave them, against a second: the folder
// read, every file checked and the table's rows made; and the same in the
// journal's window (on the offscreen platform), from the folder chosen
// until the table is painted. Its floor is the same files listed, read
// whole and parsed by QJsonDocument with nothing checked and no rows made.
#include "ratio_reporter.h"
#include "support/recorders.h"
#include "taskform/journalform.h"
#include "tasks/journal.h"
#include "tasks/resultsfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 1000;
constexpr int kTasks = 10;

TWorkResult pupilsWork(int pupil)
{
    TWorkResult work;
    work.pupil = QStringLiteral("Ученица номер %1").arg(pupil);
    work.className = QStringLiteral("8А");
    work.finished = QDateTime(QDate(2026, 12, 17), QTime(10, pupil % 60), QTimeZone(3 * 3600));
    work.work = QStringLiteral("Контрольная «Сортировки»");
    work.variant = 1 + pupil % 40;
    for (int task = 0; task < kTasks; ++task) {
        const bool right = (pupil + task) % 3 != 0;
        work.tasks.push_back(
            {QStringLiteral("Каким будет массив после прохода %1? Массив: 3 0 4 6 5 1 8 2 9 7.").arg(task + 1),
             QStringLiteral("0 3 4 6 5 1 8 2 9 7"),
             right ? QStringLiteral("0 3 4 6 5 1 8 2 9 7") : QStringLiteral("0 1 4 6 5 3 8 2 9 7"), right,
             right ? QString() : QStringLiteral("взято первое меньшее значение вместо наименьшего")});
        work.right += right ? 1 : 0;
    }
    work.seconds = 600 + pupil;
    return work;
}

// The folder, written once for both benchmarks.
const QTemporaryDir &folder()
{
    static const QTemporaryDir dir = [] {
        QTemporaryDir made;
        for (int pupil = 0; pupil < kFiles; ++pupil) {
            QFile file(QDir(made.path()).filePath(QStringLiteral("%1.json").arg(pupil)));
            if (!file.open(QIODevice::WriteOnly) || file.write(ResultsFileBytes(pupilsWork(pupil))) < 0)
                qFatal("cannot write the journal's folder");
        }
        return made;
    }();
    return dir;
}

void BM_JournalFolder1000(benchmark::State &state)
{
    const QString path = folder().path();
    for (auto _ : state) {
        TJournalModel model;
        std::optional<std::vector<TJournalFile>> files = ReadJournalFolder(path);
        if (!files || files->size() != std::size_t(kFiles) || files->front().problem.failed())
            state.SkipWithError("the folder did not read as written");
        model.setFiles(std::move(*files));
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_JournalWindow1000(benchmark::State &state)
{
    const QString path = folder().path();
    TRecordingBoxes boxes;
    TScriptedDialogs dialogs;
    TJournalForm form(boxes, dialogs);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    auto *table = form.findChild<QTableView *>(QStringLiteral("JournalTable"));
    for (auto _ : state) {
        form.openFolder(path);
        table->viewport()->repaint();
        if (table->model()->rowCount() != kFiles)
            state.SkipWithError("the folder did not list as written");
    }
}

void BM_PlainJsonFolder1000(benchmark::State &state)
{
    const QDir dir(folder().path());
    for (auto _ : state) {
        qsizetype objects = 0;
        for (const QFileInfo &entry : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly))
                objects += QJsonDocument::fromJson(file.readAll()).object().size();
        }
        benchmark::DoNotOptimize(objects);
    }
}

} // namespace

BENCHMARK(BM_JournalFolder1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_JournalWindow1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainJsonFolder1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"BM_JournalFolder1000", "BM_PlainJsonFolder1000"}, {"BM_JournalWindow1000", "BM_PlainJsonFolder1000"}});
}

// The window as a person meets it: start-up to the first paint beside a bare
// window of the same size, the random fill of 5000 cells with the grid's
// repaint, and a 5000-value direct exchange from its button until the log is
// painted, and the log view alone showing that log with its marks and the
// same text without them. Runs on the offscreen platform unless another one
// is chosen.
#include "mainwindow/logview.h"
#include "mainwindow/unit1.h"
#include "sorting/sorts.h"
#include "ratio_reporter.h"
#include "support/findchild.h"
#include "support/recorders.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Counts the paint events a widget receives.
class TPaintCounter : public QObject
{
public:
    explicit TPaintCounter(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~TPaintCounter() override { m_widget->removeEventFilter(this); }

    int paints = 0;

    // Processes events until at least one more paint than `before` arrived.
    void waitForPaintAfter(int before) const
    {
        while (paints <= before)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QWidget *m_widget;
};

// Item views and text views paint on their viewport, not on themselves.
QWidget *findViewport(QWidget *scrollArea)
{
    return qobject_cast<QAbstractScrollArea *>(scrollArea)->viewport();
}

// Child mode: one process that starts, shows its window and quits at the
// first paint, so whole start-ups (loading, application object, window)
// can be timed from outside.
int runStartupChild(const QString &which)
{
    TRecordingBoxes boxes;
    TScriptedDialogs dialogs;
    TRandomSource random;
    std::unique_ptr<QWidget> window;
    if (which == QLatin1String("form")) {
        window = std::make_unique<TForm1>(boxes, dialogs, random);
    } else {
        window = std::make_unique<QWidget>();
        window->resize(396, 150);
    }
    TPaintCounter counter(window.get());
    window->show();
    counter.waitForPaintAfter(0);
    return 0;
}

void startProcessUntilFirstPaint(benchmark::State &state, const char *which)
{
    const QString self = QCoreApplication::applicationFilePath();
    for (auto _ : state) {
        QProcess child;
        child.start(self, {QStringLiteral("--startup-child=%1").arg(QLatin1String(which))});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the start-up child failed");
            break;
        }
    }
}

void BM_StartupProcessBareWidget(benchmark::State &state)
{
    startProcessUntilFirstPaint(state, "bare");
}

void BM_StartupProcessForm1(benchmark::State &state)
{
    startProcessUntilFirstPaint(state, "form");
}

void BM_StartupBareWidget(benchmark::State &state)
{
    for (auto _ : state) {
        auto widget = std::make_unique<QWidget>();
        widget->resize(396, 150);
        TPaintCounter counter(widget.get());
        widget->show();
        counter.waitForPaintAfter(0);
    }
}

void BM_StartupForm1(benchmark::State &state)
{
    TRecordingBoxes boxes;
    TScriptedDialogs dialogs;
    TRandomSource random;
    for (auto _ : state) {
        auto form = std::make_unique<TForm1>(boxes, dialogs, random);
        TPaintCounter counter(form.get());
        form->show();
        counter.waitForPaintAfter(0);
    }
}

struct TShownForm
{
    TRecordingBoxes boxes;
    TScriptedDialogs dialogs;
    TRandomSource random;
    TForm1 form{boxes, dialogs, random};

    explicit TShownForm(const char *count)
    {
        form.show();
        child<QPushButton>(&form, "Button9")->click();
        child<QLineEdit>(&form, "Edit3")->setText(QString::fromLatin1(count));
        QCoreApplication::processEvents();
    }
};

void BM_RandomFill5000(benchmark::State &state)
{
    TShownForm shown("5000");
    QWidget *grid = child<QWidget>(&shown.form, "StringGrid1");
    QPushButton *random = child<QPushButton>(&shown.form, "Button4");
    TPaintCounter counter(findViewport(grid));
    for (auto _ : state) {
        const int before = counter.paints;
        random->click();
        counter.waitForPaintAfter(before);
    }
}

void BM_DirectExchange5000FromButton(benchmark::State &state)
{
    TShownForm shown("5000");
    child<QPushButton>(&shown.form, "Button4")->click();
    QPushButton *sort = child<QPushButton>(&shown.form, "Button2");
    TPaintCounter counter(findViewport(child<QWidget>(&shown.form, "Label3")));
    for (auto _ : state) {
        const int before = counter.paints;
        sort->click();
        counter.waitForPaintAfter(before);
    }
}

// A 5000-value direct exchange's log from the caption to the first paint of
// the log area, with its marks and as the same text without them. Separate
// runs of the two differ by a third from one run to the next (whether the
// kernel has huge pages to give the document's 160 MB at the time), more than
// the marks could ever cost; so the two are shown in turn in one run, and
// each of their medians is taken over the same stretch of the process's life.
void BM_ShowLog5000MarkedAndUnmarked(benchmark::State &state)
{
    TFormControls controls;
    QRandomGenerator generator(20261216);
    QStringList cells;
    for (int i = 0; i < 5000; ++i)
        cells << QString::number(int(generator.bounded(100)) - 40);
    controls.count.setText(QStringLiteral("5000"));
    controls.row.setColCount(5000);
    controls.row.setLeadingCells(cells);
    RunDirectExchange(controls);
    TLogCaption plain;
    plain.setText(controls.log.text());

    TLogView view;
    view.resize(225, 105);
    view.show();
    TPaintCounter counter(view.viewport());
    const auto showTimed = [&](TLogCaption &caption) {
        // A new revision of the same caption, so that it is shown again.
        caption.setSummary(caption.summary());
        const int before = counter.paints;
        QElapsedTimer timer;
        timer.start();
        view.showLog(caption);
        counter.waitForPaintAfter(before);
        return double(timer.nsecsElapsed()) / 1e6;
    };
    std::vector<double> marked;
    std::vector<double> unmarked;
    bool markedFirst = false;
    for (auto _ : state) {
        if (markedFirst)
            marked.push_back(showTimed(controls.log));
        unmarked.push_back(showTimed(plain));
        if (!markedFirst)
            marked.push_back(showTimed(controls.log));
        markedFirst = !markedFirst;
    }
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times.empty() ? 0.0 : times[times.size() / 2];
    };
    state.counters["marked_lines"] = double(controls.log.marks().size());
    state.counters["marked_ms"] = median(marked);
    state.counters["unmarked_ms"] = median(unmarked);
    state.counters["marked/unmarked"] = median(marked) / median(unmarked);
}

BENCHMARK(BM_StartupProcessBareWidget)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_StartupProcessForm1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_StartupBareWidget)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupForm1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RandomFill5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectExchange5000FromButton)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ShowLog5000MarkedAndUnmarked)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString childFlag = QStringLiteral("--startup-child=");
    for (const QString &argument : QCoreApplication::arguments())
        if (argument.startsWith(childFlag))
            return runStartupChild(argument.mid(childFlag.size()));

    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_StartupProcessForm1/iterations:20/real_time", "BM_StartupProcessBareWidget/iterations:20/real_time");
    reporter.printRatio("BM_StartupForm1/real_time", "BM_StartupBareWidget/real_time");
    benchmark::Shutdown();
    return 0;
}

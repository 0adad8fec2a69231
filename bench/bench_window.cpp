// The window as a person meets it: start-up to the first paint beside a bare
// window of the same size, the random fill of 5000 cells with the grid's
// repaint, a 5000-value direct exchange from its button until the log is
// painted (with the peak memory it adds) beside the same straight selection
// as plain code, and scrolling that log from its top to its end and back.
// Runs on the offscreen platform unless another one is chosen.
#include "mainwindow/unit1.h"
#include "plainselection.h"
#include "ratio_reporter.h"
#include "support/findchild.h"
#include "support/procself.h"
#include "support/recorders.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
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

// Lets the event loop run until it has nothing left to do: the log counts its
// rows in the background, a slice at a time, and its scroll bar then stands
// on their exact count instead of on the guesses made before.
void runUntilIdle()
{
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
    }
}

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

// A direct exchange of 5000 values from its button until the log is painted,
// with how much the peak resident memory grew on the way: of random values,
// and of 5000 times -2147483648, whose log has the longest lines.
void directExchangeFromButton(benchmark::State &state, bool smallest)
{
    TShownForm shown("5000");
    child<QPushButton>(&shown.form, "Button4")->click();
    if (smallest) {
        auto *grid = child<QAbstractItemView>(&shown.form, "StringGrid1");
        QStringList cells(5000, QStringLiteral("-2147483648"));
        for (int c = 0; c < 5000; ++c)
            grid->model()->setData(grid->model()->index(0, c), cells[c]);
    }
    QPushButton *sort = child<QPushButton>(&shown.form, "Button2");
    TPaintCounter counter(findViewport(child<QWidget>(&shown.form, "Label3")));
    double growth = 0;
    for (auto _ : state) {
        const int before = counter.paints;
        const double resident = ProcSelfStatusMiB("VmRSS");
        ResetPeakMemory();
        sort->click();
        counter.waitForPaintAfter(before);
        growth = std::max(growth, ProcSelfStatusMiB("VmHWM") - resident);
    }
    state.counters["peak_RSS_growth_MiB"] = growth;
}

void BM_DirectExchange5000FromButton(benchmark::State &state)
{
    directExchangeFromButton(state, false);
}

void BM_DirectExchange5000SmallestFromButton(benchmark::State &state)
{
    directExchangeFromButton(state, true);
}

// The floor for the button: the same straight selection on the same values as
// plain code that records only the slot each pass exchanged.
void BM_DirectExchange5000Plain(benchmark::State &state)
{
    TShownForm shown("5000");
    child<QPushButton>(&shown.form, "Button4")->click();
    auto *grid = child<QAbstractItemView>(&shown.form, "StringGrid1");
    std::vector<qint32> values;
    for (int c = 0; c < 5000; ++c)
        values.push_back(grid->model()->index(0, c).data().toString().toInt());
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainSelection(values).data());
}

// The log of a 5000-value direct exchange scrolled from its top to its end
// and back, a page a frame for the last and first pages and big jumps in
// between: the slowest frame is what a user dragging the scroll bar feels.
// A frame is the move and the event loop until the view has painted it, over
// the rows as counted, once the background count has ended.
void BM_ScrollLog5000(benchmark::State &state)
{
    TShownForm shown("5000");
    child<QPushButton>(&shown.form, "Button4")->click();
    child<QPushButton>(&shown.form, "Button2")->click();
    auto *log = child<QAbstractScrollArea>(&shown.form, "Label3");
    QScrollBar *bar = log->verticalScrollBar();
    TPaintCounter counter(log->viewport());
    runUntilIdle();
    double slowest = 0;
    std::vector<double> frames;
    const auto frameTo = [&](int value) {
        // A move to where the view already is draws nothing.
        if (std::clamp(value, bar->minimum(), bar->maximum()) == bar->value())
            return;
        const int before = counter.paints;
        QElapsedTimer timer;
        timer.start();
        bar->setValue(value);
        counter.waitForPaintAfter(before);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        frames.push_back(ms);
        slowest = std::max(slowest, ms);
    };
    for (auto _ : state) {
        constexpr int kSteps = 200;
        for (int step = 0; step <= kSteps; ++step)
            frameTo(int(qint64(bar->maximum()) * step / kSteps));
        for (int step = kSteps; step >= 0; --step)
            frameTo(int(qint64(bar->maximum()) * step / kSteps) - (step % 2));
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = double(frames.size());
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["median_frame_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
    state.counters["scroll_rows"] = double(bar->maximum());
}

BENCHMARK(BM_StartupProcessBareWidget)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_StartupProcessForm1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_StartupBareWidget)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupForm1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RandomFill5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectExchange5000FromButton)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_DirectExchange5000SmallestFromButton)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_DirectExchange5000Plain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ScrollLog5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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

    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_StartupProcessForm1", "BM_StartupProcessBareWidget"},
                                       {"BM_StartupForm1", "BM_StartupBareWidget"},
                                       {"BM_DirectExchange5000FromButton", "BM_DirectExchange5000Plain"},
                                   });
}

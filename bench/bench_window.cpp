// The window as a person meets it: start-up to the first paint beside a bare
// window of the same size, the random fill of 5000 cells with the grid's
// repaint, a 5000-value direct exchange from its button until the log is
// painted (with the peak memory it adds) beside the same straight selection
// as plain code, scrolling that log from its top to its end and back, a
// screen reader's request for the whole of it, and a step of the step window
// on 5000 values from its key to its first frame. The first click of each
// sort and the first step are timed in a fresh process each, as a user
// meets them, beside the plain loops in that process.
// Runs on the offscreen platform unless another one is chosen.
#include "mainwindow/loadedkits.h"
#include "mainwindow/unit1.h"
#include "plainselection.h"
#include "ratio_reporter.h"
#include "startup/atspifront.h"
#include "startup/russiantexts.h"
#include "steps/stepgrid.h"
#include "support/findchild.h"
#include "support/procself.h"
#include "support/recorders.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The modules where the build writes them, loaded as the program loads them
// (no window benchmarked here opens one).
QStringList benchKitFolders()
{
    return {QStringLiteral(SORTDEMO_MODULE_DIR)};
}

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

// Times a command from its click until the window has served the events
// the click posted: the first paint of `widget` after the click posts an
// event of its own, which comes once every event posted before it has been
// delivered (the row's, the log view's, the accessibility updates). The
// log's counting of its rows in the background, a few milliseconds at a time
// after that paint, is not the click's.
class TServedClock : public QObject
{
public:
    explicit TServedClock(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~TServedClock() override { m_widget->removeEventFilter(this); }

    // Seconds from the click to the served events.
    double time(QAbstractButton *button)
    {
        m_waiting = true;
        m_served = false;
        m_clock.start();
        button->click();
        while (!m_served)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return double(m_servedAt) / 1e9;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_waiting) {
            m_waiting = false;
            QCoreApplication::postEvent(this, new QEvent(kServed));
        }
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != kServed)
            return QObject::event(event);
        m_servedAt = m_clock.nsecsElapsed();
        m_served = true;
        return true;
    }

private:
    static constexpr QEvent::Type kServed = QEvent::Type(QEvent::User + 1);

    QWidget *m_widget;
    QElapsedTimer m_clock;
    bool m_waiting = false;
    bool m_served = false;
    qint64 m_servedAt = 0;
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
    TLoadedKits kits(benchKitFolders());
    std::unique_ptr<QWidget> window;
    if (which == QLatin1String("form")) {
        window = std::make_unique<TForm1>(boxes, dialogs, random, kits);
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
    TLoadedKits kits(benchKitFolders());
    for (auto _ : state) {
        auto form = std::make_unique<TForm1>(boxes, dialogs, random, kits);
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
    TLoadedKits kits{benchKitFolders()};
    TForm1 form{boxes, dialogs, random, kits};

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

// The row every 5000-value sort of the window is measured on: random values
// from -40 to 59, the same in every run.
std::vector<qint32> randomRow5000()
{
    QRandomGenerator generator(20261217);
    std::vector<qint32> values(5000);
    for (qint32 &value : values)
        value = qint32(generator.bounded(100)) - 40;
    return values;
}

void setRow(TForm1 &form, const std::vector<qint32> &values)
{
    auto *grid = child<QAbstractItemView>(&form, "StringGrid1");
    for (int c = 0; c < int(values.size()); ++c)
        grid->model()->setData(grid->model()->index(0, c), QString::number(values[std::size_t(c)]));
}

// A sort of 5000 values from its button (Button2 direct exchange, Button7
// binary insertion) until the window has served the events the click posted
// (the log painted among them), with how much the peak resident memory grew
// on the way: of the random row, and of 5000 times -2147483648, whose log
// has the longest lines.
void sortFromButton(benchmark::State &state, const char *button, bool smallest)
{
    TShownForm shown("5000");
    child<QPushButton>(&shown.form, "Button3")->click();
    setRow(shown.form, smallest ? std::vector<qint32>(5000, std::numeric_limits<qint32>::min()) : randomRow5000());
    QPushButton *sort = child<QPushButton>(&shown.form, button);
    TServedClock clock(findViewport(child<QWidget>(&shown.form, "Label3")));
    double growth = 0;
    for (auto _ : state) {
        const double resident = ProcSelfStatusMiB("VmRSS");
        ResetPeakMemory();
        state.SetIterationTime(clock.time(sort));
        growth = std::max(growth, ProcSelfStatusMiB("VmHWM") - resident);
    }
    state.counters["peak_RSS_growth_MiB"] = growth;
}

void BM_DirectExchange5000FromButton(benchmark::State &state)
{
    sortFromButton(state, "Button2", false);
}

void BM_DirectExchange5000SmallestFromButton(benchmark::State &state)
{
    sortFromButton(state, "Button2", true);
}

void BM_BinaryInsertion5000FromButton(benchmark::State &state)
{
    sortFromButton(state, "Button7", false);
}

// The floor for the button: the same straight selection on the same row as
// plain code that records only the slot each pass exchanged.
void BM_DirectExchange5000Plain(benchmark::State &state)
{
    const std::vector<qint32> values = randomRow5000();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainSelection(values).data());
}

void BM_BinaryInsertion5000Plain(benchmark::State &state)
{
    const std::vector<qint32> values = randomRow5000();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainInsertion(values).data());
}

using TPlainSort = std::vector<qint32> (*)(std::vector<qint32>);

// Every shape of a plain sort on the same row; a shape that answers other
// than the first is no floor, and says so.
void plainShape(benchmark::State &state, std::initializer_list<TPlainSort> shapes)
{
    const std::vector<qint32> values = randomRow5000();
    const TPlainSort shape = shapes.begin()[state.range(0)];
    if (shape(values) != (*shapes.begin())(values)) {
        state.SkipWithError("this shape answers otherwise");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(shape(values).data());
}

void BM_PlainSelectionShape(benchmark::State &state)
{
    plainShape(state, {PlainSelectionIndexed, PlainSelectionMinElement, PlainSelectionBranchFree, PlainSelectionInHand});
}

void BM_PlainInsertionShape(benchmark::State &state)
{
    plainShape(state, {PlainInsertionStepwise, PlainInsertionBlockMove});
}

// Seconds of the median of five runs of `sort` on `values`.
double plainSeconds(TPlainSort sort, const std::vector<qint32> &values)
{
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(sort(values).data());
        runs.push_back(double(clock.nsecsElapsed()) / 1e9);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Child mode: a fresh process, started as the program starts (its Russian
// texts, its front on the accessibility bus), that shows the window, fills
// 5000 values, lets the window settle and times the first click of a sort
// (Button2, Button7) from the click until its events are served, then a
// second click the same way, and the plain loop on the same values; it
// prints the three in seconds.
int runFirstClickChild(const char *button, TPlainSort plain)
{
    TRussianTexts russian;
    TAtSpiFront accessibilityFront;
    TShownForm shown("5000");
    child<QPushButton>(&shown.form, "Button3")->click();
    const std::vector<qint32> values = randomRow5000();
    setRow(shown.form, values);
    runUntilIdle();
    QPushButton *sort = child<QPushButton>(&shown.form, button);
    TServedClock clock(findViewport(child<QWidget>(&shown.form, "Label3")));
    const double first = clock.time(sort);
    runUntilIdle();
    const double second = clock.time(sort);
    std::printf("%.9f %.9f %.9f\n", first, second, plainSeconds(plain, values));
    return 0;
}

// The seconds a child printed, or nothing when it failed.
std::optional<std::vector<double>> childTimes(const QString &flag)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {flag});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    std::vector<double> times;
    for (const QByteArray &field : child.readAllStandardOutput().simplified().split(' ')) {
        bool ok = false;
        times.push_back(field.toDouble(&ok));
        if (!ok)
            return std::nullopt;
    }
    return times;
}

// The first click of a sort in a fresh process each repetition, beside the
// second click and the plain loop of that process.
void firstClickFromButton(benchmark::State &state, const char *which)
{
    for (auto _ : state) {
        const std::optional<std::vector<double>> times =
            childTimes(QStringLiteral("--first-click-child=%1").arg(QLatin1String(which)));
        if (!times || times->size() != 3) {
            state.SkipWithError("the first-click child failed");
            break;
        }
        const double first = (*times)[0];
        state.SetIterationTime(first);
        state.counters["second_ms"] = (*times)[1] * 1e3;
        state.counters["plain_ms"] = (*times)[2] * 1e3;
        state.counters["x_plain"] = first / (*times)[2];
    }
}

void BM_FirstDirectExchange5000FromButton(benchmark::State &state)
{
    firstClickFromButton(state, "direct");
}

void BM_FirstBinaryInsertion5000FromButton(benchmark::State &state)
{
    firstClickFromButton(state, "binary");
}

// A screen reader asking for the whole text of a 5000-value direct
// exchange's log (some 90 million characters) at once, through the log's
// accessible text, with how much the peak resident memory grew: the answer
// is its first lines, cut at a million characters.
void BM_WholeLogAccessibleText5000(benchmark::State &state)
{
    TShownForm shown("5000");
    child<QPushButton>(&shown.form, "Button4")->click();
    child<QPushButton>(&shown.form, "Button2")->click();
    QCoreApplication::processEvents();
    QAccessibleTextInterface *text =
        QAccessible::queryAccessibleInterface(child<QWidget>(&shown.form, "Label3"))->textInterface();
    double growth = 0;
    qsizetype answered = 0;
    for (auto _ : state) {
        const double resident = ProcSelfStatusMiB("VmRSS");
        ResetPeakMemory();
        const QString whole = text->text(0, text->characterCount());
        answered = whole.size();
        growth = std::max(growth, ProcSelfStatusMiB("VmHWM") - resident);
    }
    state.counters["characters"] = double(text->characterCount());
    state.counters["answered"] = double(answered);
    state.counters["peak_RSS_growth_MiB"] = growth;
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

// The step window on 5000 random values with the method chosen, and the
// frames its row and its log paint.
struct TShownSteps
{
    TShownForm shown{"5000"};
    QWidget *steps = nullptr;
    TStepGrid *grid = nullptr;
    std::unique_ptr<TPaintCounter> gridPaints;
    std::unique_ptr<TPaintCounter> logPaints;

    explicit TShownSteps(bool binary, bool comparing = false)
    {
        child<QPushButton>(&shown.form, "Button4")->click();
        child<QPushButton>(&shown.form, "Button10")->click();
        steps = child<QWidget>(&shown.form, "StepForm");
        if (binary)
            child<QRadioButton>(steps, "StepBinary")->click();
        if (comparing)
            child<QRadioButton>(steps, "StepCompare")->click();
        grid = child<TStepGrid>(steps, "StepGrid");
        gridPaints = std::make_unique<TPaintCounter>(grid->viewport());
        logPaints = std::make_unique<TPaintCounter>(findViewport(child<QWidget>(steps, "StepLog")));
        settle();
    }

    // Nothing moving and nothing left to paint.
    void settle() const
    {
        grid->finishMovement();
        QCoreApplication::processEvents();
    }

    // The milliseconds from the key to the first frame painted after it in
    // both the row and the log, or the row alone when the key made no step,
    // which leaves the log as it was. The window is painted at once, as the
    // next frame would paint it, so that the log's measuring in the
    // background (a few milliseconds at a time, between frames) is not
    // counted.
    double press(int key) const
    {
        const qint32 stepsBefore = grid->lesson()->stepsDone();
        const int gridBefore = gridPaints->paints;
        const int logBefore = logPaints->paints;
        QElapsedTimer timer;
        timer.start();
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &event);
        steps->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        gridPaints->waitForPaintAfter(gridBefore);
        if (grid->lesson()->stepsDone() != stepsBefore)
            logPaints->waitForPaintAfter(logBefore);
        return ms;
    }

    // The choice that answers the next step right: the first smallest of the
    // rest, or the gap behind the sorted values not greater than the next.
    qint32 rightChoice() const
    {
        const TStepLesson &lesson = *grid->lesson();
        const qint32 next = lesson.stepsDone() + 1;
        if (lesson.choosesGaps()) {
            qint32 gap = 0;
            while (gap < next && lesson.value(gap + 1) <= lesson.value(next + 1))
                ++gap;
            return gap;
        }
        qint32 smallest = next;
        for (qint32 slot = next + 1; slot <= lesson.size(); ++slot)
            if (lesson.value(slot) < lesson.value(smallest))
                smallest = slot;
        return smallest;
    }

    // The key that answers the comparison asked right: Y for "Да", N for "Нет".
    int rightComparisonKey() const
    {
        const TStepLesson &lesson = *grid->lesson();
        const TComparison &c = lesson.comparison();
        const bool smaller = lesson.method() == TStepMethod::DirectExchange
                                 ? lesson.value(c.slot) < lesson.value(c.against)
                                 : lesson.value(c.against) < lesson.value(c.slot);
        return smaller ? Qt::Key_Y : Qt::Key_N;
    }
};

enum class TStepKey { Answer, Show, Back, Compare };

// A step of either method on 5000 values, from its key (Return on the right
// choice, Space, Backspace) to the first frame painted after it, against one
// frame of 16 ms. Direct exchange's steps are timed from the first pass,
// where a pass reads all 5000 values; binary insertion's from the middle on,
// where its steps move and its log lines are made from the most values.
void stepFromKey(benchmark::State &state, TStepKey kind)
{
    const bool binary = state.range(0) != 0;
    TShownSteps shown(binary, kind == TStepKey::Compare);
    if (binary)
        for (int step = 0; step < 2500; ++step)
            shown.press(Qt::Key_Space);
    double slowest = 0;
    int overFrame = 0;
    for (auto _ : state) {
        if (shown.grid->lesson()->finished())
            shown.press(Qt::Key_Backspace);
        if (kind == TStepKey::Back)
            shown.press(Qt::Key_Space);
        if (kind == TStepKey::Answer)
            shown.grid->setHighlight(shown.rightChoice());
        const int key = kind == TStepKey::Answer ? Qt::Key_Return
                        : kind == TStepKey::Show ? Qt::Key_Space
                        : kind == TStepKey::Back ? Qt::Key_Backspace
                                                 : shown.rightComparisonKey();
        shown.settle();
        const double ms = shown.press(key);
        state.SetIterationTime(ms / 1000);
        slowest = std::max(slowest, ms);
        overFrame += ms > 16 ? 1 : 0;
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["over_16ms"] = overFrame;
}

// A comparison of the "По сравнениям" level answered right on 5000 values,
// from its key (Y or N) to the first frame painted after it, against one
// frame of 16 ms: those of the first passes of direct exchange, each pass's
// last one making its exchange, or those of binary insertion from the
// middle on, where each step's last one moves the most values.
void BM_StepCompare5000(benchmark::State &state)
{
    stepFromKey(state, TStepKey::Compare);
}

void BM_StepAnswer5000(benchmark::State &state)
{
    stepFromKey(state, TStepKey::Answer);
}

void BM_StepShow5000(benchmark::State &state)
{
    stepFromKey(state, TStepKey::Show);
}

void BM_StepBack5000(benchmark::State &state)
{
    stepFromKey(state, TStepKey::Back);
}

// Child mode for the first step: a fresh process as above, with the step
// window open on 5000 random values and settled, times its first step
// answered right (Return, direct exchange) from the key to the first frame,
// then the second, and prints both in seconds.
int runFirstStepChild()
{
    TRussianTexts russian;
    TAtSpiFront accessibilityFront;
    TShownSteps shown(false);
    runUntilIdle();
    std::vector<double> steps;
    for (int step = 0; step < 2; ++step) {
        shown.grid->setHighlight(shown.rightChoice());
        shown.settle();
        runUntilIdle();
        steps.push_back(shown.press(Qt::Key_Return) / 1e3);
    }
    std::printf("%.9f %.9f\n", steps[0], steps[1]);
    return 0;
}

// The first step of the step window in a fresh process each repetition,
// against one frame of 16 ms, beside the second step of that process.
void BM_FirstStepAnswer5000(benchmark::State &state)
{
    for (auto _ : state) {
        const std::optional<std::vector<double>> times = childTimes(QStringLiteral("--first-step-child"));
        if (!times || times->size() != 2) {
            state.SkipWithError("the first-step child failed");
            break;
        }
        state.SetIterationTime((*times)[0]);
        state.counters["second_ms"] = (*times)[1] * 1e3;
        state.counters["over_16ms"] = (*times)[0] > 0.016 ? 1 : 0;
    }
}

BENCHMARK(BM_StartupProcessBareWidget)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_StartupProcessForm1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_StartupBareWidget)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupForm1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RandomFill5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectExchange5000FromButton)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_DirectExchange5000SmallestFromButton)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DirectExchange5000Plain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_BinaryInsertion5000FromButton)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_BinaryInsertion5000Plain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
// Argument: the shape, in the order plainShape is given them; medians of five.
BENCHMARK(BM_PlainSelectionShape)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->DenseRange(0, 3);
BENCHMARK(BM_PlainInsertionShape)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->DenseRange(0, 1);
// One fresh process a repetition; medians of fifteen.
BENCHMARK(BM_FirstDirectExchange5000FromButton)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstBinaryInsertion5000FromButton)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstStepAnswer5000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ScrollLog5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_WholeLogAccessibleText5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// Argument 0: direct exchange, 1: binary insertion.
BENCHMARK(BM_StepAnswer5000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200)->Arg(0)->Arg(1);
BENCHMARK(BM_StepShow5000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200)->Arg(0)->Arg(1);
BENCHMARK(BM_StepBack5000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200)->Arg(0)->Arg(1);
BENCHMARK(BM_StepCompare5000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10000)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString childFlag = QStringLiteral("--startup-child=");
    for (const QString &argument : QCoreApplication::arguments()) {
        if (argument.startsWith(childFlag))
            return runStartupChild(argument.mid(childFlag.size()));
        if (argument == QLatin1String("--first-click-child=direct"))
            return runFirstClickChild("Button2", PlainSelection);
        if (argument == QLatin1String("--first-click-child=binary"))
            return runFirstClickChild("Button7", PlainInsertion);
        if (argument == QLatin1String("--first-step-child"))
            return runFirstStepChild();
    }

    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_StartupProcessForm1", "BM_StartupProcessBareWidget"},
                                       {"BM_StartupForm1", "BM_StartupBareWidget"},
                                       {"BM_DirectExchange5000FromButton", "BM_DirectExchange5000Plain"},
                                       {"BM_BinaryInsertion5000FromButton", "BM_BinaryInsertion5000Plain"},
                                       {"BM_FirstDirectExchange5000FromButton", "BM_DirectExchange5000Plain"},
                                       {"BM_FirstBinaryInsertion5000FromButton", "BM_BinaryInsertion5000Plain"},
                                   });
}

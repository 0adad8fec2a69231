// The log as a read-only text: a caret that the keys and the mouse move,
// rows that a screen reader walks as the view wraps them, answers that are
// bounded, and a view that shows what it was last shown, whatever becomes of
// the caption.
#include "logview/logview.h"
#include "sorting/sorts.h"
#include "support/testcontrols.h"

#include <QAccessible>
#include <QFontInfo>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// The log of a direct exchange of 3 1 2 5 4: four pass lines of ten
// characters and their breaks, at 0, 11, 22 and 33, the empty line at 44 and
// the notice from 45 to the end at 65.
const QStringList kFive{"3", "1", "2", "5", "4"};
constexpr int kFiveEnd = 65;

QStringList descending(int highest)
{
    QStringList cells;
    for (int v = highest; v > 0; --v)
        cells << QString::number(v);
    return cells;
}

QAccessibleTextInterface *textOf(TLogView *view)
{
    return QAccessible::queryAccessibleInterface(view)->textInterface();
}

// The ranges a screen reader meets walking the text by `boundary`: forwards
// from the start (at 0, then after each range's start) or backwards from the
// end (before the end, then before each range's start), in the text's order.
// A walk that does not end within a step a character is cut there.
QList<std::pair<int, int>> walk(QAccessibleTextInterface *text, QAccessible::TextBoundaryType boundary, bool forwards)
{
    QList<std::pair<int, int>> ranges;
    int start = 0;
    int end = 0;
    if (forwards)
        text->textAtOffset(0, boundary, &start, &end);
    else
        text->textBeforeOffset(text->characterCount(), boundary, &start, &end);
    while (start < end && ranges.size() <= text->characterCount()) {
        ranges << std::pair(start, end);
        const int from = start;
        if (forwards)
            text->textAfterOffset(from, boundary, &start, &end);
        else
            text->textBeforeOffset(from, boundary, &start, &end);
    }
    if (!forwards)
        std::reverse(ranges.begin(), ranges.end());
    return ranges;
}

// Whether the ranges lie side by side from the start to the end of the text.
bool coversText(const QList<std::pair<int, int>> &ranges, int size)
{
    int at = 0;
    for (const auto &[start, end] : ranges) {
        if (start != at || end <= start)
            return false;
        at = end;
    }
    return at == size;
}

} // namespace

class TestLogView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void caretKeys_data();
    void caretKeys();
    void upAndDownKeepTheColumn();
    void clickPutsCaret();
    void caretBlinksWithFocusOnly();
    void rowsAsWrapped();
    void textRowsBreakAsShaped_data();
    void textRowsBreakAsShaped();
    void scrollRangeExactAtOnce();
    void walksCoverText_data();
    void walksCoverText();
    void answersBounded();
    void keepsWhatItWasShown();
    void showsAnotherCaption();
    void oneSelectionOnly_data();
    void oneSelectionOnly();

private:
    void showSort(const QStringList &cells);
    QImage drawn() const { return m_view->viewport()->grab().toImage(); }

    TTestControls m_controls;
    std::unique_ptr<TLogView> m_view;
};

void TestLogView::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )")));
    m_view = std::make_unique<TLogView>();
    // The form's face and the log area's size.
    QFont face = m_view->font();
    face.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    face.setPixelSize(11);
    m_view->setFont(face);
    QVERIFY2(QFontInfo(face).family() == QLatin1String("Liberation Sans"),
             "the form's face needs Liberation Sans: Debian package fonts-liberation2");
    m_view->resize(225, 105);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    m_view->setFocus();
}

void TestLogView::cleanup()
{
    m_view.reset();
}

void TestLogView::showSort(const QStringList &cells)
{
    m_controls.fill(QString::number(cells.size()), cells, QString());
    RunDirectExchange(m_controls);
    m_view->showLog(m_controls.log);
}

// clang-format off
void TestLogView::caretKeys_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("toAnchor");
    QTest::addColumn<int>("to");

    const int none = int(Qt::NoModifier);
    const int ctrl = int(Qt::ControlModifier);
    const int shift = int(Qt::ShiftModifier);
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("right") << 0 << 0 << int(Qt::Key_Right) << none << 1 << 1;
    QTest::newRow("right over a line break") << 10 << 10 << int(Qt::Key_Right) << none << 11 << 11;
    QTest::newRow("right at the end") << kFiveEnd << kFiveEnd << int(Qt::Key_Right) << none << kFiveEnd << kFiveEnd;
    QTest::newRow("left") << 5 << 5 << int(Qt::Key_Left) << none << 4 << 4;
    QTest::newRow("left at the start") << 0 << 0 << int(Qt::Key_Left) << none << 0 << 0;
    QTest::newRow("ctrl+right to the next word") << 1 << 1 << int(Qt::Key_Right) << ctrl << 3 << 3;
    QTest::newRow("ctrl+right from the last word") << 9 << 9 << int(Qt::Key_Right) << ctrl << 11 << 11;
    QTest::newRow("ctrl+left from inside a word") << 2 << 2 << int(Qt::Key_Left) << ctrl << 1 << 1;
    QTest::newRow("ctrl+left from a word's start") << 3 << 3 << int(Qt::Key_Left) << ctrl << 1 << 1;
    QTest::newRow("ctrl+left over a line break") << 12 << 12 << int(Qt::Key_Left) << ctrl << 11 << 11;
    QTest::newRow("down") << 3 << 3 << int(Qt::Key_Down) << none << 14 << 14;
    QTest::newRow("down to the empty line") << 36 << 36 << int(Qt::Key_Down) << none << 44 << 44;
    QTest::newRow("down from the last row") << 50 << 50 << int(Qt::Key_Down) << none << kFiveEnd << kFiveEnd;
    QTest::newRow("up") << 14 << 14 << int(Qt::Key_Up) << none << 3 << 3;
    QTest::newRow("up from the first row") << 3 << 3 << int(Qt::Key_Up) << none << 0 << 0;
    QTest::newRow("home") << 16 << 16 << int(Qt::Key_Home) << none << 11 << 11;
    QTest::newRow("end: before the line break") << 16 << 16 << int(Qt::Key_End) << none << 21 << 21;
    QTest::newRow("end of the last line") << 50 << 50 << int(Qt::Key_End) << none << kFiveEnd << kFiveEnd;
    QTest::newRow("ctrl+home") << 50 << 50 << int(Qt::Key_Home) << ctrl << 0 << 0;
    QTest::newRow("ctrl+end") << 3 << 3 << int(Qt::Key_End) << ctrl << kFiveEnd << kFiveEnd;
    QTest::newRow("page down past the end") << 3 << 3 << int(Qt::Key_PageDown) << none << kFiveEnd << kFiveEnd;
    QTest::newRow("page up past the start") << 50 << 50 << int(Qt::Key_PageUp) << none << 0 << 0;
    QTest::newRow("shift+right selects") << 0 << 0 << int(Qt::Key_Right) << shift << 0 << 1;
    QTest::newRow("shift+end selects to the row's end") << 2 << 2 << int(Qt::Key_End) << shift << 2 << 10;
    QTest::newRow("shift+up selects backwards") << 14 << 14 << int(Qt::Key_Up) << shift << 14 << 3;
    QTest::newRow("ctrl+shift+end selects to the end") << 3 << 3 << int(Qt::Key_End) << ctrlShift << 3 << kFiveEnd;
    QTest::newRow("shift+left shrinks a selection") << 2 << 6 << int(Qt::Key_Left) << shift << 2 << 5;
    QTest::newRow("left lets go at the start") << 2 << 6 << int(Qt::Key_Left) << none << 2 << 2;
    QTest::newRow("right lets go at the end") << 6 << 2 << int(Qt::Key_Right) << none << 6 << 6;
    QTest::newRow("down lets go") << 2 << 6 << int(Qt::Key_Down) << none << 17 << 17;
}
// clang-format on

// The keys of a read-only text move the caret; with Shift the selection's
// anchor stays.
void TestLogView::caretKeys()
{
    QFETCH(int, anchor);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, toAnchor);
    QFETCH(int, to);
    showSort(kFive);
    QCOMPARE(textOf(m_view.get())->characterCount(), kFiveEnd);
    m_view->setSelection(anchor, from);
    QTest::keyClick(m_view.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_view->cursorPosition(), to);
    QCOMPARE(std::pair(m_view->selectionStart(), m_view->selectionEnd()),
             std::pair(qsizetype(std::min(toAnchor, to)), qsizetype(std::max(toAnchor, to))));
    QCOMPARE(textOf(m_view.get())->cursorPosition(), to);
}

// Up and Down keep to the column they set out from, also across a row that
// is shorter (the empty line) or longer.
void TestLogView::upAndDownKeepTheColumn()
{
    showSort(kFive);
    m_view->setSelection(5, 5);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(m_view.get(), Qt::Key_Down);
    QVERIFY(m_view->cursorPosition() > 45);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(m_view.get(), Qt::Key_Up);
    QCOMPARE(m_view->cursorPosition(), 5);
}

// A click puts the caret between the characters nearest to the pointer;
// Shift and a click extend the selection.
void TestLogView::clickPutsCaret()
{
    showSort(kFive);
    const QRect third = m_view->characterRect(13);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, third.topLeft() + QPoint(1, 2));
    QCOMPARE(m_view->cursorPosition(), 13);
    const QRect later = m_view->characterRect(25);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier, later.topLeft() + QPoint(1, 2));
    QCOMPARE(std::pair(m_view->selectionStart(), m_view->selectionEnd()), std::pair(qsizetype(13), qsizetype(25)));
    // Past a row's end the caret stays in that row, before its line break.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(m_view->width() - 20, third.center().y()));
    QCOMPARE(m_view->cursorPosition(), 21);
}

// The caret is drawn while the log has the focus, and blinks; without the
// focus nothing of it is drawn.
void TestLogView::caretBlinksWithFocusOnly()
{
    showSort(kFive);
    m_view->clearFocus();
    QTRY_VERIFY(!m_view->hasFocus());
    m_view->setSelection(30, 30);
    const QImage elsewhere = drawn();
    m_view->setSelection(3, 3);
    const QImage unfocused = drawn();
    QCOMPARE(unfocused, elsewhere);

    m_view->setFocus();
    QTRY_VERIFY(m_view->hasFocus());
    const QImage first = drawn();
    QVERIFY(first != unfocused);
    QTRY_VERIFY_WITH_TIMEOUT(drawn() != first, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(drawn() == first, 5000);
}

// A pass line too long for the area is read row by row as the view wraps it:
// each row but a line's last ends in the space it wraps at, the last takes
// the line break, the rows cover the text, and they are the rows drawn.
// Home, End, Up and Down keep to them.
void TestLogView::rowsAsWrapped()
{
    showSort(descending(40));
    QAccessibleTextInterface *text = textOf(m_view.get());
    const QList<std::pair<int, int>> rows = walk(text, QAccessible::LineBoundary, true);
    QCOMPARE(walk(text, QAccessible::LineBoundary, false), rows);
    QVERIFY(coversText(rows, text->characterCount()));
    const QString all = text->text(0, text->characterCount());
    const int lineEnd = int(all.indexOf(TLogCaption::LineBreak));
    QVERIFY2(rows.constFirst().second <= lineEnd, "the first pass line wraps");
    for (const auto &[start, end] : rows) {
        const QChar last = all.at(end - 1);
        const bool lineEnds = all.indexOf(TLogCaption::LineBreak, start) == end - 1;
        QVERIFY(lineEnds || last == QLatin1Char(' ') || end == all.size());
    }
    const int rowHeight = m_view->characterRect(0).height();
    const int shown = m_view->viewport()->height() / rowHeight;
    for (int row = 0; row < shown; ++row) {
        const QRect first = m_view->characterRect(rows.at(row).first);
        QCOMPARE(first.left(), 0);
        QCOMPARE(first.top(), row * rowHeight);
    }

    const auto [secondStart, secondEnd] = rows.at(1);
    m_view->setSelection(secondStart + 3, secondStart + 3);
    QTest::keyClick(m_view.get(), Qt::Key_Home);
    QCOMPARE(m_view->cursorPosition(), secondStart);
    QTest::keyClick(m_view.get(), Qt::Key_End);
    QCOMPARE(m_view->cursorPosition(), secondEnd - 1);
    QTest::keyClick(m_view.get(), Qt::Key_Home);
    QTest::keyClick(m_view.get(), Qt::Key_Up);
    QCOMPARE(m_view->cursorPosition(), 0);
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QCOMPARE(m_view->cursorPosition(), secondStart);

    // Down from the last row the view shows scrolls by one row.
    m_view->setSelection(rows.at(shown - 1).first, rows.at(shown - 1).first);
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QCOMPARE(m_view->cursorPosition(), rows.at(shown).first);
    QCOMPARE(m_view->verticalScrollBar()->value(), 1);
    QCOMPARE(m_view->characterRect(rows.at(shown).first).top(), (shown - 1) * rowHeight);
    QVERIFY(m_view->characterRect(0).isNull());
}

void TestLogView::textRowsBreakAsShaped_data()
{
    QTest::addColumn<QString>("line");
    QString numbers;
    QString negatives;
    for (int v = 1; v <= 90; ++v) {
        numbers += QStringLiteral(" %1").arg(v * 37 % 1000);
        negatives += QStringLiteral(" %1").arg(-v * 7919);
    }
    QString kerned;
    for (int v = 1; v <= 60; ++v)
        kerned += QStringLiteral(" %1 -%2").arg(v % 2 ? 111 * v : 1111 + v).arg(11 * v);
    QTest::newRow("binary insertion's numbers") << numbers;
    QTest::newRow("kerned digits") << kerned;
    QTest::newRow("negative numbers") << negatives;
    QTest::newRow("numbers among other words")
        << QStringLiteral("Сравнений: 123456, сдвигов: 7890. 5-3 - -- 12ab 99 %1").arg(numbers);
}

// A line of text breaks where laying it out would: each row but a line's
// last, without the spaces it ends in, fits the area, and would not with
// the next word; the widths of numbers, added up from their digits, are
// those the shaped text has. The rows are broken at once for the width the
// area leaves once the scroll bar they call for has come, so they stay.
void TestLogView::textRowsBreakAsShaped()
{
    QFETCH(QString, line);
    TLogCaption caption;
    caption.setText(line);
    m_view->showLog(caption);
    QAccessibleTextInterface *text = textOf(m_view.get());
    const QList<std::pair<int, int>> atOnce = walk(text, QAccessible::LineBoundary, true);
    QVERIFY(!m_view->verticalScrollBar()->isVisible());
    QCoreApplication::sendPostedEvents();
    QVERIFY2(m_view->verticalScrollBar()->isVisible(), "the line is taller than the area");
    const QList<std::pair<int, int>> rows = walk(text, QAccessible::LineBoundary, true);
    QCOMPARE(rows, atOnce);
    QVERIFY(coversText(rows, int(line.size())));
    QVERIFY2(rows.size() > 2, "the line wraps");
    const QFontMetricsF metrics(m_view->font());
    const qreal width = m_view->viewport()->width();
    for (qsizetype row = 0; row + 1 < rows.size(); ++row) {
        const QString shown = line.mid(rows[row].first, rows[row].second - rows[row].first).trimmed();
        const auto [nextStart, nextEnd] = rows[row + 1];
        const QString nextWord = line.mid(nextStart, nextEnd - nextStart).section(QLatin1Char(' '), 0, 0);
        const QString start = QString::number(rows[row].first);
        QVERIFY2(metrics.horizontalAdvance(shown) <= width + 0.01 || !shown.contains(QLatin1Char(' ')),
                 qPrintable(start));
        QVERIFY2(metrics.horizontalAdvance(shown + QLatin1Char(' ') + nextWord) > width - 0.01, qPrintable(start));
    }
}

// The rows the first frame shows are counted as the log comes, so that the
// scroll bar stands where it will stay rather than being set again once the
// frame is painted: binary insertion's line of numbers, taller than the area,
// has its range exact before any event is served.
void TestLogView::scrollRangeExactAtOnce()
{
    QStringList cells;
    for (int v = 0; v < 300; ++v)
        cells << QString::number((v * 7919) % 200 - 100);
    m_controls.fill(QString::number(cells.size()), cells, QString());
    RunBinaryInsertion(m_controls);
    m_view->showLog(m_controls.log);
    const int maximum = m_view->verticalScrollBar()->maximum();
    const QList<std::pair<int, int>> rows = walk(textOf(m_view.get()), QAccessible::LineBoundary, true);
    const int shown = m_view->viewport()->height() / m_view->characterRect(0).height();
    QVERIFY2(rows.size() > shown, "the log is taller than the area");
    QCOMPARE(maximum, rows.size() - shown);
}

// clang-format off
void TestLogView::walksCoverText_data()
{
    QTest::addColumn<int>("values");
    QTest::addColumn<int>("boundary");

    for (const int values : {5, 40}) {
        for (const auto &[name, boundary] : {std::pair("character", QAccessible::CharBoundary),
                                             std::pair("word", QAccessible::WordBoundary),
                                             std::pair("sentence", QAccessible::SentenceBoundary),
                                             std::pair("paragraph", QAccessible::ParagraphBoundary),
                                             std::pair("line", QAccessible::LineBoundary)})
            QTest::addRow("%d values by %s", values, name) << values << int(boundary);
    }
}
// clang-format on

// Walked forwards or backwards by any boundary, the log is met whole, each
// character once, and the walk ends; every text it gives is the text of its
// range.
void TestLogView::walksCoverText()
{
    QFETCH(int, values);
    QFETCH(int, boundary);
    showSort(descending(values));
    QAccessibleTextInterface *text = textOf(m_view.get());
    const auto type = QAccessible::TextBoundaryType(boundary);
    const QList<std::pair<int, int>> forwards = walk(text, type, true);
    QVERIFY(coversText(forwards, text->characterCount()));
    QCOMPARE(walk(text, type, false), forwards);
    int start = 0;
    int end = 0;
    for (const auto &[from, to] : forwards)
        QCOMPARE(text->textAtOffset(from, type, &start, &end), text->text(from, to));
}

// Every range is clamped to the text, and no answer holds more than a
// million characters: the whole log of 5000 values comes as its first lines.
void TestLogView::answersBounded()
{
    showSort(kFive);
    QAccessibleTextInterface *text = textOf(m_view.get());
    const QString all = m_controls.log.text();
    QCOMPARE(text->text(-3, 4), all.left(4));
    QCOMPARE(text->text(kFiveEnd - 2, kFiveEnd + 50), all.right(2));
    QCOMPARE(text->text(5, 3), QString());
    QCOMPARE(text->text(0, -1), all);

    showSort(descending(5000));
    const int size = text->characterCount();
    QCOMPARE(size, int(m_controls.log.size()));
    QVERIFY(size > 100'000'000);
    const QString whole = text->text(0, size);
    QVERIFY(whole.size() <= 1024 * 1024);
    QVERIFY(whole.size() > 1024 * 1024 - m_controls.log.lineLength(0) - 1);
    QCOMPARE(whole.back(), TLogCaption::LineBreak);
    QCOMPARE(whole, m_controls.log.mid(0, whole.size()));
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(10, QAccessible::NoBoundary, &start, &end), whole);
    QCOMPARE(std::pair(start, end), std::pair(0, size));
}

void TestLogView::oneSelectionOnly_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("index");
    // The selection the call leaves of one from 2 to 6.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    QTest::newRow("set selection 0") << "set" << 0 << 1 << 4;
    QTest::newRow("set selection 2") << "set" << 2 << 2 << 6;
    QTest::newRow("set selection -1") << "set" << -1 << 2 << 6;
    QTest::newRow("remove selection 0") << "remove" << 0 << 0 << 0;
    QTest::newRow("remove selection 3") << "remove" << 3 << 2 << 6;
    QTest::newRow("add a second") << "add" << 0 << 2 << 6;
}

// The log has one selection: an index other than 0 changes nothing, and a
// selection added beside it does not replace it.
void TestLogView::oneSelectionOnly()
{
    QFETCH(QString, call);
    QFETCH(int, index);
    QFETCH(int, start);
    QFETCH(int, end);

    showSort(kFive);
    QAccessibleTextInterface *text = textOf(m_view.get());
    text->setSelection(0, 2, 6);
    if (call == "set")
        text->setSelection(index, 1, 4);
    else if (call == "remove")
        text->removeSelection(index);
    else
        text->addSelection(1, 4);
    int shownStart = -1;
    int shownEnd = -1;
    text->selection(0, &shownStart, &shownEnd);
    QCOMPARE(std::pair(shownStart, shownEnd), std::pair(start, end));
    QCOMPARE(text->selectionCount(), start == end ? 0 : 1);

    // With none, a selection is added.
    text->removeSelection(0);
    text->addSelection(1, 4);
    text->selection(0, &shownStart, &shownEnd);
    QCOMPARE(std::pair(shownStart, shownEnd), std::pair(1, 4));
}

// A caption changed, or gone, since it was shown changes nothing in the view
// until a caption is shown again: its rows, its caret and its text stay those
// of what it showed (a view that read the caption would read freed memory
// here, which the sanitized build catches).
void TestLogView::keepsWhatItWasShown()
{
    auto caption = std::make_unique<TLogCaption>();
    caption->setText(QStringLiteral("first line\rsecond"));
    m_view->showLog(*caption);
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier);
    caption->setText(QStringLiteral("x"));
    caption.reset();

    m_view->viewport()->repaint();
    QAccessibleTextInterface *text = textOf(m_view.get());
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QStringLiteral("first line\r"));
    QCOMPARE(std::pair(start, end), std::pair(0, 11));
    QCOMPARE(text->characterCount(), 17);
    QCOMPARE(m_view->cursorPosition(), 17);
    m_view->selectAll();
    QCOMPARE(m_view->selectedText(), QStringLiteral("first line\nsecond"));
    QVERIFY(!m_view->characterRect(12).isNull());
}

// Another caption is laid out anew, with the caret and the top at its start,
// even one written as often as the one shown; the same caption shown again
// unchanged, or a copy of it, keeps the caret and the scrolling where they are.
void TestLogView::showsAnotherCaption()
{
    showSort(descending(40));
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier);
    const int scrolled = m_view->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    const qsizetype end = m_view->cursorPosition();
    m_view->showLog(m_controls.log);
    const TLogCaption copy = m_controls.log;
    m_view->showLog(copy);
    QCOMPARE(m_view->cursorPosition(), end);
    QCOMPARE(m_view->verticalScrollBar()->value(), scrolled);

    TLogCaption first;
    TLogCaption second;
    first.setText(QStringLiteral("a\rb"));
    second.setText(QStringLiteral("x"));
    m_view->showLog(first);
    QCOMPARE(m_view->cursorPosition(), 0);
    QCOMPARE(m_view->verticalScrollBar()->value(), 0);
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(m_view->cursorPosition(), 3);
    m_view->showLog(second);
    QCOMPARE(m_view->log().text(), QStringLiteral("x"));
    QCOMPARE(m_view->cursorPosition(), 0);
    m_view->viewport()->repaint();
    QCOMPARE(m_view->characterRect(0).top(), 0);
    QCOMPARE(m_view->positionAt(QPoint(100, 50)), 1);
}

QTEST_MAIN(TestLogView)
#include "tst_logview.moc"

// What the window adds for teaching: the marks of direct exchange's passes in
// the log's layout, the cost of a sort in the log's tool tip and the saved
// file, data files dropped on the window (also on a file system that does
// not answer, and while another open runs) and a data file named on the
// command line.
#include "startup/commandline.h"
#include "support/fusefolder.h"
#include "support/procself.h"
#include "support/windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

const QString kDirectCost = QStringLiteral("Сравнений: 3, обменов: 2.");
const QString kOutOfDate = QStringLiteral("Массив изменён после сортировки");
const QString kDirectLog = QStringLiteral(" 1 3 2\n 1 2 3\n\nМассив отсортирован.");

// One character a text character, line by line: what the log tells
// assistive technology it draws the character with, "b" bold, "u"
// underlined, "B" both, " " neither, "?" for a range that misses it.
QStringList markPatterns(TLogView *view)
{
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(view)->textInterface();
    const QString all = text->text(0, text->characterCount());
    QStringList patterns{QString()};
    for (int i = 0; i < all.size(); ++i) {
        if (all[i] == TLogCaption::LineBreak) {
            patterns << QString();
            continue;
        }
        int start = 0;
        int end = 0;
        const QString attributes = text->attributes(i, &start, &end);
        const bool bold = attributes.contains(QLatin1String("font-weight:bold"));
        const bool underlined = attributes.contains(QLatin1String("text-underline-style:solid"));
        patterns.last() += start > i || end <= i ? u'?'
                           : bold && underlined  ? u'B'
                           : bold                ? u'b'
                           : underlined          ? u'u'
                                                 : u' ';
    }
    return patterns;
}

// The view as it is drawn.
QImage drawn(TLogView *view)
{
    return view->viewport()->grab().toImage();
}

// Where the first row of the log ends, as the view wraps it.
int firstRowEnd(TLogView *view)
{
    int start = 0;
    int end = 0;
    QAccessible::queryAccessibleInterface(view)->textInterface()->textAtOffset(0, QAccessible::LineBoundary, &start,
                                                                               &end);
    return end;
}

} // namespace

class TestTeachingAids : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void passMarksInLayout();
    void marksStayDisplayOnly();
    void logByKeyboardAndMenu();
    void logSelectedWithMouse();
    void costInToolTip();
    void savedFileEndsWithCost();
    void logOutOfDate_data();
    void logOutOfDate();
    void outOfDateUntilSortOrClearing();
    void outOfDateDrawnDimmed();
    void dropOpensFile_data();
    void dropOpensFile();
    void dropRefused_data();
    void dropRefused();
    void dropRunsTheOpenChecks_data();
    void dropRunsTheOpenChecks();
    void dragLooksUpNothing();
    void fileDuringOpenWaits_data();
    void fileDuringOpenWaits();
    void textDragStillReachesField();
    void noCommandInsideAnother_data();
    void copyMadeWhenPasted_data();
    void copyMadeWhenPasted();
    void copyOfLongLogHoldsNoText();
    void noCommandInsideAnother();
    void fileOnStart_data();
    void fileOnStart();

private:
    template <typename T>
    T *child(const QString &name) const
    {
        return m_window.child<T>(name);
    }
    void click(const QString &button) { m_window.click(button); }
    QAbstractItemModel *grid() const { return m_window.grid(); }
    QStringList gridCells() const { return m_window.gridCells(); }
    void enterRow(const QStringList &cells) const { m_window.enterRow(cells); }
    TLogView *log() const { return m_window.logView(); }
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Drags data over the widget, as the desktop delivers a drag: to the
    // window's native window. Returns whether the window takes it.
    bool dragOver(QMimeData *data, const QString &over);
    // Drops data on the widget and serves what the drop posted.
    void dropOn(QMimeData *data, const QString &over);
    bool dragAndDrop(QMimeData *data, const QString &over);

    std::unique_ptr<QTemporaryDir> m_dir;
    TWindowFixture m_window;
};

void TestTeachingAids::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_window.start();
}

void TestTeachingAids::cleanup()
{
    // A hidden tool tip is deleted later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window.finish();
}

// Pass i of direct exchange: slots 1..i bold, the exchanged values underlined;
// the empty line, the notice and binary insertion's line carry nothing.
void TestTeachingAids::passMarksInLayout()
{
    enterRow({"3", "1", "2"});
    click("Button2");
    QCOMPARE(m_window.logText(), QStringLiteral(" 1 3 2\n 1 2 3\n\nМассив отсортирован."));
    QCOMPARE(markPatterns(log()), (QStringList{"bB u  ", "bbbB u", "", QString(20, QLatin1Char(' '))}));

    // A pass whose smallest value already stood in place exchanges it with
    // itself: one value underlined.
    enterRow({"-40", "59", "0"});
    click("Button2");
    QCOMPARE(markPatterns(log()).first(), QStringLiteral("bBBB     "));

    click("Button1");
    for (const QString &pattern : markPatterns(log()))
        QCOMPARE(pattern.trimmed(), QString());
}

// The marks change what is drawn only: the text and what is copied (also as
// rich text) stay plain; the same text without marks is drawn otherwise, at
// any width the lines are wrapped to.
void TestTeachingAids::marksStayDisplayOnly()
{
    enterRow(DescendingCells(40));
    click("Button2");
    QVERIFY(markPatterns(log()).first().startsWith(QStringLiteral("bB ")));
    const QString text = m_window.logText();
    const int wrappedAt = firstRowEnd(log());
    QVERIFY2(wrappedAt < text.indexOf(QLatin1Char('\n')), "the pass line wraps");

    log()->selectAll();
    log()->copy();
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QCOMPARE(copied->text(), text);
    QVERIFY(!copied->hasHtml());
    log()->setSelection(0, 0);

    TLogCaption unmarked;
    unmarked.setText(QString(text).replace(QLatin1Char('\n'), TLogCaption::LineBreak));
    // A second log area in the form, with the form's font and colours.
    TLogView plain(m_window.form.get());
    plain.setGeometry(log()->geometry());
    plain.show();
    plain.showLog(unmarked);
    QCOMPARE(firstRowEnd(&plain), wrappedAt);
    QVERIFY(drawn(log()) != drawn(&plain));

    log()->resize(log()->width() + 90, log()->height());
    plain.resize(log()->size());
    QTRY_VERIFY(firstRowEnd(log()) > wrappedAt);
    QCOMPARE(firstRowEnd(&plain), firstRowEnd(log()));
    QVERIFY(drawn(log()) != drawn(&plain));

    // Binary insertion's line has no marks: drawn as the plain text is.
    click("Button1");
    unmarked.setText(QString(m_window.logText()).replace(QLatin1Char('\n'), TLogCaption::LineBreak));
    plain.showLog(unmarked);
    QCOMPARE(drawn(log()), drawn(&plain));
}

// Ctrl+Tab reaches the log from the buttons and leaves it again, Tab never
// does; in the log the keys move its caret, the view following, and select
// and copy all of it, and its context menu offers the same in Russian.
void TestTeachingAids::logByKeyboardAndMenu()
{
    enterRow(DescendingCells(60));
    click("Button2");
    QScrollBar *bar = log()->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible() && bar->maximum() > 10);

    auto *last = child<QPushButton>("Button12");
    last->setFocus(Qt::TabFocusReason);
    QTest::keyClick(last, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != log());
    last->setFocus(Qt::TabFocusReason);
    QTest::keyClick(last, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), log());

    // The caret moves, and the view follows it.
    const auto caretShown = [this] { return !log()->characterRect(log()->cursorPosition()).isNull(); };
    QTest::keyClick(log(), Qt::Key_Down);
    QCOMPARE(log()->cursorPosition(), firstRowEnd(log()));
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(log(), Qt::Key_PageDown);
    QCOMPARE(bar->value(), bar->pageStep());
    QVERIFY(caretShown());
    QTest::keyClick(log(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(log()->cursorPosition(), m_window.logText().size());
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(log(), Qt::Key_PageUp);
    QCOMPARE(bar->value(), bar->maximum() - bar->pageStep());
    QVERIFY(caretShown());
    QTest::keyClick(log(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(log()->cursorPosition(), 0);
    QCOMPARE(bar->value(), 0);

    QApplication::clipboard()->clear();
    QTest::keyClick(log(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(log(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), m_window.logText());

    QTest::keyClick(log(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), m_window.gridView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), log());

    QStringList offered;
    QTimer::singleShot(0, this, [&offered] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                offered << QStringLiteral("%1 %2").arg(action->text(), action->isEnabled() ? "+" : "-");
            menu->close();
        }
    });
    const QPoint at(20, 20);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, log()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(log()->viewport(), &menuEvent);
    QCOMPARE(offered, (QStringList{"&Копировать +", "Выделить &всё +"}));
}

// A drag across the log selects what it passes over, also where the view
// has to scroll for it; the copy is that text, line feeds between lines.
void TestTeachingAids::logSelectedWithMouse()
{
    enterRow({"3", "1", "2"});
    click("Button2");
    QWidget *area = log()->viewport();
    const int row = area->fontMetrics().lineSpacing();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(1, row / 2));
    QTest::mouseMove(area, QPoint(area->width() - 1, row + row / 2));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(area->width() - 1, row + row / 2));
    QCOMPARE(log()->selectedText(), QStringLiteral(" 1 3 2\n 1 2 3"));
    log()->copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" 1 3 2\n 1 2 3"));

    enterRow(DescendingCells(60));
    click("Button2");
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(1, 1));
    for (int i = 0; i < 5; ++i)
        QTest::mouseMove(area, QPoint(area->width() / 2, area->height() + 20));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(area->width() / 2, area->height() + 20));
    QVERIFY(log()->verticalScrollBar()->value() > 0);
    QVERIFY(log()->selectedText().startsWith(QStringLiteral(" 1 59 58")));
    QVERIFY(log()->selectedText().count(QLatin1Char('\n')) >= 1);
}

namespace {

// The log and the cost under it as a class and a screen reader meet them:
// the note, whether the cost is dimmed, the cost's text, and what a screen
// reader hears of both.
struct TLogState
{
    QString note;
    bool costEnabled;
    QString cost;
    QString logDescription;
    QString costDescription;
};

TLogState logState(const TWindowFixture &window)
{
    auto *cost = window.child<QLabel>(QStringLiteral("Label5"));
    return {window.logView()->outOfDateNote(), cost->isEnabled(), cost->text(),
            QAccessible::queryAccessibleInterface(window.logView())->text(QAccessible::Description),
            QAccessible::queryAccessibleInterface(cost)->text(QAccessible::Description)};
}

// What changes the row or the count after a sort.
enum class TChange {
    Random,
    ByHand,
    ByHandFewer,
    CountTyped,
    CountTypedBack,
    CellSet,
    CellTyped,
    CellSetToItsValue,
    FileOpened,
    FileOpenedSameData,
    FileDropped,
    OpenCancelled,
    OpenRefused,
    Actions,
    Saved,
    BadCellSorted,
};

} // namespace

Q_DECLARE_METATYPE(TChange)

// After a sort the log's tool tip says what it cost; a failed sort leaves it,
// as it leaves the log; clearing takes it away.
void TestTeachingAids::costInToolTip()
{
    QCOMPARE(log()->toolTip(), QString());
    enterRow({"3", "1", "2"});
    click("Button2");
    QCOMPARE(log()->toolTip(), kDirectCost);

    // Shown where the pointer rests on the log's text.
    QWidget *viewport = log()->viewport();
    const QPoint at(10, 5);
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    QTRY_COMPARE(QToolTip::text(), kDirectCost);
    QToolTip::hideText();

    enterRow({"5", "2", "8", "2"});
    click("Button1");
    QCOMPARE(log()->toolTip(), QStringLiteral("Сравнений: 4, сдвигов: 3."));

    // The cell that failed is other data than the log's: the note comes first.
    grid()->setData(grid()->index(0, 1), QStringLiteral("x"));
    click("Button2");
    QCOMPARE(m_window.boxes.errors, QStringList{"'x' is not a valid integer value."});
    QCOMPARE(log()->toolTip(), kOutOfDate + QStringLiteral(". Сравнений: 4, сдвигов: 3."));

    click("Button5");
    QCOMPARE(log()->toolTip(), QString());
}

void TestTeachingAids::savedFileEndsWithCost()
{
    enterRow({"3", "1", "2"});
    click("Button2");
    const QString file = m_dir->filePath(QStringLiteral("урок.txt"));
    m_window.dialogs.answers << file;
    click("Button8");
    QCOMPARE(m_window.boxes.information, QStringList{"Результаты сохранены!"});

    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = saved.readAll().split('\n');
    QCOMPARE(lines.first(), QByteArray(" 3 1 2"));
    QCOMPARE(lines.at(lines.size() - 2), QByteArray("Массив отсортирован."));
    QCOMPARE(QString::fromUtf8(lines.last()), kDirectCost);
}

// clang-format off
void TestTeachingAids::logOutOfDate_data()
{
    QTest::addColumn<TChange>("change");
    QTest::addColumn<bool>("outOfDate");

    QTest::newRow("random") << TChange::Random << true;
    QTest::newRow("by hand") << TChange::ByHand << true;
    QTest::newRow("by hand, fewer") << TChange::ByHandFewer << true;
    QTest::newRow("count typed") << TChange::CountTyped << true;
    QTest::newRow("count typed back") << TChange::CountTypedBack << false;
    QTest::newRow("cell set") << TChange::CellSet << true;
    QTest::newRow("cell typed") << TChange::CellTyped << true;
    QTest::newRow("cell set to its value") << TChange::CellSetToItsValue << false;
    QTest::newRow("file opened") << TChange::FileOpened << true;
    QTest::newRow("file of the same data") << TChange::FileOpenedSameData << false;
    QTest::newRow("file dropped") << TChange::FileDropped << true;
    QTest::newRow("open cancelled") << TChange::OpenCancelled << false;
    QTest::newRow("open refused") << TChange::OpenRefused << false;
    QTest::newRow("actions") << TChange::Actions << false;
    QTest::newRow("saved") << TChange::Saved << false;
    QTest::newRow("bad cell, sort failed") << TChange::BadCellSorted << true;
}
// clang-format on

// Once the count or the row differs from what the last sort read, the log and
// its cost are drawn out of date and heard so; the log's text stays as it was.
void TestTeachingAids::logOutOfDate()
{
    QFETCH(TChange, change);
    QFETCH(bool, outOfDate);

    enterRow({"3", "1", "2"});
    click("Button2");
    const TLogState current = logState(m_window);
    QCOMPARE(current.note, QString());
    QVERIFY(current.costEnabled);
    QCOMPARE(current.cost, kDirectCost);
    QCOMPARE(current.logDescription, kDirectCost);
    QCOMPARE(current.costDescription, QString());

    m_window.random.script = {7, 99};
    switch (change) {
    case TChange::Random:
        click("Button4");
        break;
    case TChange::ByHand:
        click("Button3");
        break;
    case TChange::ByHandFewer:
        m_window.typeCount("2");
        click("Button3");
        break;
    case TChange::CountTyped:
        m_window.typeCount("4");
        break;
    case TChange::CountTypedBack:
        m_window.typeCount("4");
        m_window.typeCount("3");
        break;
    case TChange::CellSet:
        grid()->setData(grid()->index(0, 1), QStringLiteral("7"));
        break;
    case TChange::CellTyped: {
        // The editor opens on the cell with its text selected, as after Tab.
        m_window.gridView()->setFocus();
        m_window.gridView()->setCurrentIndex(grid()->index(0, 2));
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QWidget *editor = QApplication::focusWidget();
        QTest::keyClicks(editor, QStringLiteral("5"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(gridCells(), (QStringList{"3", "1", "5"}));
        break;
    }
    case TChange::CellSetToItsValue:
        grid()->setData(grid()->index(0, 1), QStringLiteral("1"));
        break;
    case TChange::FileOpened:
        m_window.dialogs.answers << writeFile(QStringLiteral("a.txt"), "7 8\n");
        click("Button6");
        QCOMPARE(gridCells(), (QStringList{"7", "8"}));
        break;
    case TChange::FileOpenedSameData:
        m_window.dialogs.answers << writeFile(QStringLiteral("a.txt"), "3\n1\n2\n");
        click("Button6");
        break;
    case TChange::FileDropped:
        m_window.form->OpenFileOnStart(writeFile(QStringLiteral("a.txt"), "9\n"));
        QTRY_COMPARE(gridCells(), QStringList{"9"});
        break;
    case TChange::OpenCancelled:
        m_window.dialogs.answers << QString();
        click("Button6");
        break;
    case TChange::OpenRefused:
        m_window.dialogs.answers << writeFile(QStringLiteral("a.txt"), "слово\n");
        click("Button6");
        QCOMPARE(m_window.boxes.information.size(), 1);
        break;
    case TChange::Actions:
        click("Button9");
        break;
    case TChange::Saved:
        m_window.dialogs.answers << m_dir->filePath(QStringLiteral("урок.txt"));
        click("Button8");
        QCOMPARE(m_window.boxes.information, QStringList{"Результаты сохранены!"});
        break;
    case TChange::BadCellSorted:
        grid()->setData(grid()->index(0, 0), QStringLiteral("x"));
        click("Button2");
        QCOMPARE(m_window.boxes.errors.size(), 1);
        break;
    }

    const TLogState state = logState(m_window);
    QCOMPARE(m_window.logText(), kDirectLog);
    QCOMPARE(state.cost, kDirectCost);
    QCOMPARE(state.note, outOfDate ? kOutOfDate : QString());
    QCOMPARE(state.costEnabled, !outOfDate);
    QCOMPARE(state.logDescription, outOfDate ? kOutOfDate + ". " + kDirectCost : kDirectCost);
    QCOMPARE(state.costDescription, outOfDate ? kOutOfDate : QString());
}

// The next sort makes the log current again, with its own cost; clearing
// leaves nothing to be out of date, and no cost.
void TestTeachingAids::outOfDateUntilSortOrClearing()
{
    enterRow({"3", "1", "2"});
    click("Button2");
    grid()->setData(grid()->index(0, 0), QStringLiteral("5"));
    QCOMPARE(logState(m_window).note, kOutOfDate);

    click("Button1");
    TLogState state = logState(m_window);
    QCOMPARE(state.note, QString());
    QVERIFY(state.costEnabled);
    QCOMPARE(state.cost, QStringLiteral("Сравнений: 3, сдвигов: 2."));

    m_window.typeCount("2");
    QCOMPARE(logState(m_window).note, kOutOfDate);
    click("Button5");
    state = logState(m_window);
    QCOMPARE(m_window.logText(), QString());
    QCOMPARE(state.note, QString());
    QVERIFY(state.costEnabled);
    QCOMPARE(state.cost, QString());
    // With no log there is nothing a change could put out of date.
    m_window.typeCount("3");
    click("Button4");
    QCOMPARE(logState(m_window).note, QString());
}

namespace {

// The darkest grey level in a part of an image: the text's, where text is drawn.
int darkest(const QImage &image, const QRect &part)
{
    int level = 255;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            level = std::min(level, qGray(image.pixel(x, y)));
    return level;
}

} // namespace

// Out of date, the log's text is drawn lighter and the note stands over its
// foot in the full colour of text; current again, the text is as dark as before.
void TestTeachingAids::outOfDateDrawnDimmed()
{
    enterRow({"3", "1", "2"});
    click("Button2");
    const QRect rows(0, 0, log()->viewport()->width(), 2 * QFontMetrics(log()->font()).height());
    const QRect foot(0, log()->viewport()->height() - QFontMetrics(log()->font()).height(), log()->viewport()->width(),
                     QFontMetrics(log()->font()).height());
    const QImage current = drawn(log());
    const int textLevel = darkest(current, rows);
    QVERIFY2(textLevel < 100, qPrintable(QString::number(textLevel)));
    // The log's four lines leave its foot blank.
    QVERIFY2(darkest(current, foot) > 200, qPrintable(QString::number(darkest(current, foot))));

    grid()->setData(grid()->index(0, 0), QStringLiteral("4"));
    const QImage dimmed = drawn(log());
    QVERIFY2(darkest(dimmed, rows) > textLevel + 40,
             qPrintable(QStringLiteral("%1 against %2").arg(darkest(dimmed, rows)).arg(textLevel)));
    QVERIFY2(darkest(dimmed, foot) <= textLevel + 20, qPrintable(QString::number(darkest(dimmed, foot))));

    grid()->setData(grid()->index(0, 0), QStringLiteral("3"));
    QCOMPARE(drawn(log()), current);
}

namespace {

QPoint centreOf(const TWindowFixture &window, const QString &over)
{
    QWidget *target = window.child<QWidget>(over);
    if (target->isHidden())
        qFatal("%s is hidden", qPrintable(over));
    return target->mapTo(window.form.get(), target->rect().center());
}

QMimeData *urlsData(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

} // namespace

bool TestTeachingAids::dragOver(QMimeData *data, const QString &over)
{
    const QPoint at = centreOf(m_window, over);
    QWindow *window = m_window.form->windowHandle();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;

    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    const bool taken = enter.isAccepted() && move.isAccepted();
    if (taken && (enter.dropAction() != Qt::CopyAction || move.dropAction() != Qt::CopyAction))
        qFatal("a dropped file must be copied, never moved");
    return taken;
}

void TestTeachingAids::dropOn(QMimeData *data, const QString &over)
{
    QDropEvent drop(QPointF(centreOf(m_window, over)), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(m_window.form->windowHandle(), &drop);
    QCoreApplication::processEvents();
}

bool TestTeachingAids::dragAndDrop(QMimeData *data, const QString &over)
{
    const bool taken = dragOver(data, over);
    dropOn(data, over);
    return taken;
}

void TestTeachingAids::dropOpensFile_data()
{
    QTest::addColumn<QString>("over");

    QTest::newRow("log") << "Label3";
    QTest::newRow("row") << "StringGrid1";
    QTest::newRow("count field") << "Edit3";
    QTest::newRow("button") << "Button2";
    QTest::newRow("form") << "Form1";
}

// A dropped file is opened as the open dialog's choice: loaded, and offered
// by the dialog the next time.
void TestTeachingAids::dropOpensFile()
{
    QFETCH(QString, over);

    enterRow({"8", "9"});
    const QString file = writeFile(QStringLiteral("числа.dat"), "4 -2 9 7\nrest\n");
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file)});
    data->setText(file); // file managers offer the path as text too
    const std::unique_ptr<QMimeData> owned(data);

    QVERIFY(dragAndDrop(data, over == "Form1" ? QStringLiteral("Label1") : over));
    QTRY_COMPARE(gridCells(), (QStringList{"4", "-2", "9", "7"}));
    QCOMPARE(child<QLineEdit>("Edit3")->text(), QStringLiteral("4"));
    QVERIFY(m_window.boxes.information.isEmpty());

    click("Button6"); // the dialog, cancelled
    QCOMPARE(m_window.dialogs.shown.size(), 1);
    QCOMPARE(m_window.dialogs.shown.constFirst().fileName, file);
}

void TestTeachingAids::dropRefused_data()
{
    QTest::addColumn<QString>("what");

    QTest::newRow("two files") << "two files";
    QTest::newRow("web address") << "web address";
}

// Several files or anything that is not a local file: the drag is refused
// everywhere and a drop changes nothing, not even the field under it.
void TestTeachingAids::dropRefused()
{
    QFETCH(QString, what);

    enterRow({"8", "9"});
    const QString one = writeFile(QStringLiteral("one.dat"), "1 2\n");
    const QString two = writeFile(QStringLiteral("two.dat"), "3 4\n");
    QList<QUrl> urls;
    if (what == "two files")
        urls = {QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)};
    else
        urls = {QUrl(QStringLiteral("https://example.org/data.dat"))};
    const auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    data->setText(urls.constFirst().toString());

    for (const QString over : {"Edit3", "Label3", "StringGrid1", "Button6"})
        QVERIFY2(!dragAndDrop(data.get(), over), qPrintable(over));
    QCoreApplication::processEvents();
    QCOMPARE(gridCells(), (QStringList{"8", "9"}));
    QCOMPARE(child<QLineEdit>("Edit3")->text(), QStringLiteral("2"));
    QVERIFY(m_window.boxes.information.isEmpty());
    QVERIFY(m_window.dialogs.shown.isEmpty());
}

void TestTeachingAids::dropRunsTheOpenChecks_data()
{
    QTest::addColumn<QString>("what");

    QTest::newRow("words") << "words";
    QTest::newRow("folder") << "folder";
    QTest::newRow("missing file") << "missing file";
}

// The open command's own checks run on a dropped file, after the drop: the
// drag takes any one local file, and what cannot be read gets the open's
// message naming it.
void TestTeachingAids::dropRunsTheOpenChecks()
{
    QFETCH(QString, what);

    enterRow({"8", "9"});
    const QString file = what == "words"    ? writeFile(QStringLiteral("words.txt"), "hello 1 2\n")
                         : what == "folder" ? m_dir->path()
                                            : m_dir->filePath(QStringLiteral("missing.dat"));
    const std::unique_ptr<QMimeData> data(urlsData({QUrl::fromLocalFile(file)}));
    QVERIFY(dragAndDrop(data.get(), QStringLiteral("Label3")));
    QTRY_COMPARE(m_window.boxes.information, QStringList{"Невозможно считать данные из файла " + file});
    QCOMPARE(gridCells(), (QStringList{"8", "9"}));
}

// A drag over the window looks nothing up: with the file system of the
// dragged file not answering, the drag is taken at once, and the drop opens
// the file once it answers. A watchdog lets the file system go on after ten
// seconds, so that a drag that waits for it fails instead of hanging.
void TestTeachingAids::dragLooksUpNothing()
{
    TFuseFolder fuse;
    if (const QString why = fuse.start(); !why.isEmpty())
        QSKIP(qPrintable(why));
    enterRow({"8", "9"});
    const QString file = fuse.write(QStringLiteral("числа.dat"), "4 -2 9 7\n");
    const std::unique_ptr<QMimeData> data(urlsData({QUrl::fromLocalFile(file)}));

    const QString notStopped = fuse.stop();
    QVERIFY2(notStopped.isEmpty(), qPrintable(notStopped));
    std::promise<void> dragged;
    bool watchdogResumed = false;
    std::thread watchdog([&fuse, &watchdogResumed, done = dragged.get_future()] {
        if (done.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            watchdogResumed = true;
            fuse.resume();
        }
    });
    const bool taken = dragOver(data.get(), QStringLiteral("Label3"));
    dragged.set_value();
    watchdog.join();
    QVERIFY2(!watchdogResumed, "the drag waited for the file system");
    QVERIFY(taken);

    fuse.resume();
    dropOn(data.get(), QStringLiteral("Label3"));
    QTRY_COMPARE(gridCells(), (QStringList{"4", "-2", "9", "7"}));
    QVERIFY(m_window.boxes.information.isEmpty());
}

// clang-format off
void TestTeachingAids::fileDuringOpenWaits_data()
{
    QTest::addColumn<QString>("arrives");
    // The files that come while the open reads, in turn: named by their
    // content ("bad" gets the open's message); the last is the one opened.
    QTest::addColumn<QStringList>("contents");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("boxes");

    QTest::newRow("a drop") << "drop" << QStringList{"1 2 3 4"} << QStringList{"1", "2", "3", "4"} << 0;
    QTest::newRow("two drops, the latest good") << "drop" << QStringList{"bad", "1 2 3 4"} << QStringList{"1", "2", "3", "4"} << 0;
    QTest::newRow("two drops, the latest bad") << "drop" << QStringList{"1 2 3 4", "bad"} << QStringList{"5", "6", "7"} << 1;
    QTest::newRow("named on the command line") << "command line" << QStringList{"1 2 3 4"} << QStringList{"1", "2", "3", "4"} << 0;
}
// clang-format on

// Files that come while an open reads (on a FUSE folder whose daemon is
// stopped) wait until it has ended, then the latest of them opens, once:
// the open that was running never overwrites its row.
void TestTeachingAids::fileDuringOpenWaits()
{
    QFETCH(QString, arrives);
    QFETCH(QStringList, contents);
    QFETCH(QStringList, cells);
    QFETCH(int, boxes);

    TFuseFolder fuse;
    if (const QString why = fuse.start(); !why.isEmpty())
        QSKIP(qPrintable(why));
    enterRow({"8", "9"});
    const QString slow = fuse.write(QStringLiteral("slow.dat"), "5 6 7\n");
    QStringList files;
    for (const QString &content : contents)
        files << writeFile(QStringLiteral("%1.dat").arg(files.size()),
                           content == "bad" ? QByteArray("hello\n") : content.toLatin1() + '\n');

    const QString notStopped = fuse.stop();
    QVERIFY2(notStopped.isEmpty(), qPrintable(notStopped));
    bool served = false;
    // The first event the window serves while the open waits on its read.
    QTimer::singleShot(0, m_window.form.get(), [&] {
        served = true;
        for (const QString &file : files) {
            if (arrives == "drop") {
                const std::unique_ptr<QMimeData> data(urlsData({QUrl::fromLocalFile(file)}));
                dragAndDrop(data.get(), QStringLiteral("Label3"));
            } else {
                m_window.form->OpenFileOnStart(file);
            }
        }
        // After what they posted.
        QTimer::singleShot(0, m_window.form.get(), [&fuse] { fuse.resume(); });
    });
    m_window.dialogs.answers << slow;
    click("Button6");
    QVERIFY2(served, "the open did not wait on its read");

    QTRY_COMPARE(gridCells(), cells);
    QTRY_COMPARE(m_window.boxes.information.size(), boxes);
    if (boxes > 0)
        QCOMPARE(m_window.boxes.information, QStringList{"Невозможно считать данные из файла " + files.last()});
    // The open dialog offers the file opened last.
    click("Button6");
    QCOMPARE(m_window.dialogs.shown.last().fileName, files.last());
    QCOMPARE(gridCells(), cells);
}

namespace {

const char *const kPressed[] = {"Button5", "Button2", "Button4", "Button1"};

// What an assistive technology can do to the window while a command waits:
// press buttons and set the count field's text, which no modal dialog holds
// back, and write a cell through the row's model. A press clicks the button
// a moment later, as a click animated on screen.
void actAsAssistiveTechnology(const TWindowFixture &window)
{
    for (const char *button : kPressed) {
        QAccessibleInterface *pressed = QAccessible::queryAccessibleInterface(window.child<QPushButton>(button));
        pressed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    QAccessible::queryAccessibleInterface(window.child<QLineEdit>(QStringLiteral("Edit3")))
        ->setText(QAccessible::Value, QStringLiteral("4"));
    window.grid()->setData(window.grid()->index(0, 0), QStringLiteral("77"));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestTeachingAids::noCommandInsideAnother_data()
{
    QTest::addColumn<QString>("wait");
    QTest::newRow("the open's reading") << "open";
    QTest::newRow("the save's progress") << "save";
    QTest::newRow("a box") << "box";
}

// Commands pressed while another waits on a file system that does not answer
// (a FUSE folder whose daemon is stopped) run neither then nor later, and
// what the waiting command reads stays as it was: the open loads its file,
// the save writes the whole log.
void TestTeachingAids::noCommandInsideAnother()
{
    QFETCH(QString, wait);

    if (wait == "box") {
        enterRow(DescendingCells(12));
        click("Button2");
        const QString logBefore = m_window.logText();
        int acted = 0;
        // "В ручную" with a count of 0 asks for another; the box stands
        // while the commands are pressed, and their clicks come before it
        // goes, as in a box's own event loop.
        m_window.typeCount(QStringLiteral("0"));
        m_window.boxes.whileShown = [&] {
            ++acted;
            actAsAssistiveTechnology(m_window);
            QTRY_VERIFY(!child<QPushButton>(kPressed[std::size(kPressed) - 1])->isDown());
        };
        click("Button3");
        QCOMPARE(acted, 1);
        QCOMPARE(m_window.boxes.information.size(), 1);
        QCOMPARE(m_window.boxes.errors, QStringList());
        QCOMPARE(m_window.logText(), logBefore);
        QCOMPARE(gridCells(), DescendingCells(12));
        QCOMPARE(child<QLineEdit>("Edit3")->text(), QStringLiteral("0"));
        return;
    }

    TFuseFolder fuse;
    if (const QString why = fuse.start(); !why.isEmpty())
        QSKIP(qPrintable(why));
    enterRow(DescendingCells(12));
    click("Button2");
    const QString logBefore = m_window.logText();
    const QString whole = m_dir->filePath(QStringLiteral("whole.txt"));
    const QString slow =
        wait == "open" ? fuse.write(QStringLiteral("slow.dat"), "5 6 7\n") : fuse.path() + QStringLiteral("/slow.txt");
    if (wait == "save") {
        m_window.dialogs.answers << whole;
        click("Button8");
    }
    const QString notStopped = fuse.stop();
    QVERIFY2(notStopped.isEmpty(), qPrintable(notStopped));
    int acted = 0;
    bool waiting = false;
    // The first event the window serves while the command waits.
    QTimer::singleShot(0, m_window.form.get(), [&] {
        ++acted;
        waiting = gridCells() == DescendingCells(12) && m_window.boxes.information.size() == (wait == "save" ? 1 : 0);
        actAsAssistiveTechnology(m_window);
    });
    // The last press has clicked, and whatever it would start has been tried.
    QObject::connect(child<QPushButton>(kPressed[std::size(kPressed) - 1]), &QPushButton::clicked, m_window.form.get(),
                     [&] { fuse.resume(); });
    m_window.dialogs.answers << slow;
    click(wait == "open" ? "Button6" : "Button8");
    QCOMPARE(acted, 1);
    QVERIFY2(waiting, "the command did not wait in the event loop");
    QCOMPARE(m_window.boxes.errors, QStringList());
    if (wait == "open") {
        QCOMPARE(gridCells(), (QStringList{"5", "6", "7"}));
        QCOMPARE(child<QLineEdit>("Edit3")->text(), QStringLiteral("3"));
        QCOMPARE(m_window.boxes.information, QStringList());
    } else {
        QCOMPARE(m_window.boxes.information, (QStringList{"Результаты сохранены!", "Результаты сохранены!"}));
        QCOMPARE(fileBytes(slow), fileBytes(whole));
        QCOMPARE(gridCells(), DescendingCells(12));
        QCOMPARE(child<QLineEdit>("Edit3")->text(), QStringLiteral("12"));
    }
    QCOMPARE(m_window.logText(), logBefore);
}

void TestTeachingAids::copyMadeWhenPasted_data()
{
    QTest::addColumn<int>("start"); // below 0: from the end of the log
    QTest::addColumn<int>("end"); // -1: the end of the log

    QTest::newRow("all") << 0 << -1;
    QTest::newRow("inside a line") << 2 << 5;
    QTest::newRow("up to a line break") << 1 << 8;
    QTest::newRow("across line breaks") << 3 << 20;
    QTest::newRow("from a line break") << 7 << 9;
    QTest::newRow("the notice's end") << -6 << -1;
}

// What a paste gets is the range copied, line feeds between lines, also
// once the log has gone.
void TestTeachingAids::copyMadeWhenPasted()
{
    QFETCH(int, start);
    QFETCH(int, end);

    enterRow({"3", "1", "2"});
    click("Button2");
    const QString text = m_window.logText();
    if (start < 0)
        start += int(text.size());
    if (end < 0)
        end = int(text.size());
    log()->setSelection(start, end);
    log()->copy();
    click("Button5");
    QVERIFY(m_window.logText().isEmpty());
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied && copied->hasText());
    QCOMPARE(copied->text(), text.mid(start, end - start));
    QCOMPARE(copied->data(QStringLiteral("text/plain")), text.mid(start, end - start).toUtf8());
}

// A copy of the whole log of 5000 values holds no text until it is pasted:
// the window's memory does not grow by the text's hundreds of megabytes.
void TestTeachingAids::copyOfLongLogHoldsNoText()
{
    enterRow(DescendingCells(5000));
    click("Button2");
    const qsizetype size = log()->log().size();
    QVERIFY(size > 100'000'000);
    ResetPeakMemory();
    const double before = ProcSelfStatusMiB("VmHWM");
    log()->selectAll();
    QTest::keySequence(log(), QKeySequence::Copy);
    const double grown = ProcSelfStatusMiB("VmHWM") - before;
    QVERIFY2(before > 0, "no VmHWM in /proc/self/status");
    QVERIFY2(grown < 32, qPrintable(QStringLiteral("the copy took %1 MiB").arg(grown)));

    const QByteArray pasted = QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain"));
    const QString notice = QStringLiteral("Массив отсортирован.");
    QCOMPARE(pasted.size(), size - notice.size() + notice.toUtf8().size());
    QVERIFY(pasted.startsWith(" 1 4999 4998 "));
    QVERIFY(pasted.endsWith("\n\nМассив отсортирован."));
}

// A drag of plain text is no file: it still goes to the field under it.
void TestTeachingAids::textDragStillReachesField()
{
    const auto data = std::make_unique<QMimeData>();
    data->setText(QStringLiteral("12"));
    QVERIFY(dragAndDrop(data.get(), QStringLiteral("Edit3")));
    QCOMPARE(child<QLineEdit>("Edit3")->text(), QStringLiteral("12"));
    QVERIFY(m_window.boxes.information.isEmpty());
    QVERIFY(m_window.dialogs.shown.isEmpty());
}

void TestTeachingAids::fileOnStart_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("refused");

    QTest::newRow("data") << QByteArray("числа.dat") << QByteArray("4 -2 9 7\nrest\n")
                          << QStringList{"4", "-2", "9", "7"} << false;
    QTest::newRow("words") << QByteArray("числа.dat") << QByteArray("hello 1 2\n") << QStringList{""} << true;
    QTest::newRow("missing") << QByteArray("нет.dat") << QByteArray() << QStringList{""} << true;
    // Copied from another system: the name is Windows-1251, no UTF-8.
    QTest::newRow("name not UTF-8") << QByteArray("\xf7\xe8\xf1\xeb\xe0.dat") << QByteArray("5 1\n")
                                    << QStringList{"5", "1"} << false;
}

// A file named on the command line: opened once the window is up, with the
// open command's checks and message, and offered by the dialog next time.
void TestTeachingAids::fileOnStart()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, cells);
    QFETCH(bool, refused);

    // As main() reads it from the command line.
    const QByteArray path = QFile::encodeName(m_dir->path()) + '/' + name;
    const char *const argv[] = {"sortdemo", path.constData()};
    const QString file = *ReadCommandLine(ProgramArguments(2, argv)).file;
    if (!content.isEmpty()) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) == content.size());
        ::close(fd);
    }
    m_window.form->OpenFileOnStart(file);
    // Not while main() still sets up: only from the event loop on.
    QVERIFY(m_window.boxes.information.isEmpty());
    QCOMPARE(gridCells(), QStringList{""});

    const QStringList boxes = refused ? QStringList{"Невозможно считать данные из файла " + file} : QStringList{};
    QTRY_COMPARE(gridCells(), cells);
    QTRY_COMPARE(m_window.boxes.information, boxes);
    QCOMPARE(child<QLineEdit>("Edit3")->text(), refused ? QString() : QString::number(cells.size()));

    click("Button9");
    click("Button6"); // the dialog, cancelled
    QCOMPARE(m_window.dialogs.shown.size(), 1);
    QCOMPARE(m_window.dialogs.shown.constFirst().fileName, file);
}

QTEST_MAIN(TestTeachingAids)
#include "tst_teachingaids.moc"

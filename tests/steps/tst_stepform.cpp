// The step window as a pupil and a teacher meet it: opened from "По шагам"
// on the main row, answered with the mouse and the keys, heard by a screen
// reader, and closed with the main window.
#include "logview/logview.h"
#include "steps/stepform.h"
#include "steps/stepgrid.h"
#include "steps/stepoverview.h"
#include "support/windowfixture.h"
#include "tasks/resultsfile.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

const QString kNotice = QStringLiteral("Массив отсортирован.");
const QStringList kRow{"5", "2", "8", "2", "9", "1"};

QStringList repeated(const QString &action, int times)
{
    QStringList actions;
    for (int i = 0; i < times; ++i)
        actions << action;
    return actions;
}

} // namespace

Q_DECLARE_METATYPE(TOverviewMarks)

char *toString(const TOverviewMarks &marks)
{
    QStringList wrong;
    for (qint32 choice : marks.wrong)
        wrong << QString::number(choice);
    return qstrdup(qPrintable(QStringLiteral("settled %1, searched %2..%3, cell %4, gap %5, smallest %6, wrong %7 %8")
                                  .arg(marks.settled)
                                  .arg(marks.searchedFirst)
                                  .arg(marks.searchedLast)
                                  .arg(marks.chosenCell)
                                  .arg(marks.chosenGap)
                                  .arg(marks.smallest)
                                  .arg(marks.wrongAreGaps ? "gaps" : "cells", wrong.join(u','))));
}

class TestStepForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnACopy();
    void readsTheRowAsDirectExchangeDoes_data();
    void readsTheRowAsDirectExchangeDoes();
    void answers_data();
    void answers();
    void comparisons_data();
    void comparisons();
    void logIsTheMainLogAtEveryStep();
    void logCanBeCopied();
    void noStep_data();
    void noStep();
    void summaryAtTheEnd();
    void test();
    void testSavedAsResults();
    void equalValuesToldApart();
    void playback();
    void fitsTheScreen();
    void opensWideEnoughForTheRow();
    void rowShrinksToFit();
    void rowStaysInPlace();
    void gapsAreTargets();
    void greyMeansSettled_data();
    void greyMeansSettled();
    void mainRowChangedWhileOpen();
    void changeOfMethod();
    void movementEndsOnInput();
    void tabGoesRoundTheWindow();
    void zoom();
    void rowScrollsToTheChoice();
    void heardAsAList();
    void toldAfterEachChange_data();
    void toldAfterEachChange();
    void overviewFollowsTheLesson_data();
    void overviewFollowsTheLesson();
    void overviewDrawsTheMarks();
    void overviewScrollsTheRow_data();
    void overviewScrollsTheRow();
    void overviewByTabAndByEar();
    void closesWithTheMainWindow();

private:
    TStepForm *steps() const { return m_window.form->findChild<TStepForm *>(QStringLiteral("StepForm")); }
    TStepGrid *grid() const { return child<TStepGrid>(steps(), QStringLiteral("StepGrid")); }
    TStepOverview *overview() const { return child<TStepOverview>(steps(), QStringLiteral("StepOverview")); }
    QString text(const QString &label) const { return child<QLabel>(steps(), label)->text(); }
    QStringList cells() const;
    QString stepLog() const;
    // The row made by hand in the main window, then "По шагам".
    void open(const QStringList &cells);
    void act(const QString &action);
    // What a screen reader reads on the focused choice, or on the row at
    // the end, where there is none.
    QString told() const;
    // On the overview: a click at a fraction of its strip ("click 0.5"), a
    // drag from one to another ("drag 0.9 0.3"), or a key ("key End").
    void actOnOverview(const QString &action);
    static void waitUntilActive(QWidget *window);

    TWindowFixture m_window;
};

void TestStepForm::init()
{
    m_window.start();
}

void TestStepForm::cleanup()
{
    if (TStepForm *shown = steps())
        shown->close();
    QTRY_VERIFY(!steps());
    m_window.finish();
}

QStringList TestStepForm::cells() const
{
    QStringList values;
    for (qint32 slot = 1; slot <= grid()->lesson()->size(); ++slot)
        values << QString::number(grid()->lesson()->value(slot));
    return values;
}

QString TestStepForm::stepLog() const
{
    QAccessibleTextInterface *log =
        QAccessible::queryAccessibleInterface(child<TLogView>(steps(), QStringLiteral("StepLog")))->textInterface();
    return log->text(0, log->characterCount()).replace(TLogCaption::LineBreak, QLatin1Char('\n'));
}

void TestStepForm::open(const QStringList &cells)
{
    m_window.enterRow(cells);
    m_window.click(QStringLiteral("Button10"));
    QVERIFY(steps());
    waitUntilActive(steps());
}

// QWindow counts a window as active while its transient parent is, so the
// test waits for the application's own active window.
void TestStepForm::waitUntilActive(QWidget *window)
{
    QTRY_COMPARE(QApplication::activeWindow(), window);
}

// One action of a pupil: a click on a cell ("cell 3"), on the left or right
// half of one ("left 2", "right 2") or between two ("gap 1"); a key in the
// grid ("key Right", "key ctrl+R"); a click on a button or radio button by
// its name.
void TestStepForm::act(const QString &action)
{
    const QStringList words = action.split(u' ');
    QWidget *viewport = grid()->viewport();
    const auto clickAt = [&](QPoint point) { QTest::mouseClick(viewport, Qt::LeftButton, {}, point); };
    if (words[0] == QLatin1String("cell")) {
        clickAt(grid()->cellRect(words[1].toInt()).center());
    } else if (words[0] == QLatin1String("left") || words[0] == QLatin1String("right")) {
        const QRect cell = grid()->cellRect(words[1].toInt());
        clickAt(
            QPoint(words[0] == QLatin1String("left") ? cell.left() + cell.width() / 4 : cell.right() - cell.width() / 4,
                   cell.center().y()));
    } else if (words[0] == QLatin1String("gap")) {
        clickAt(grid()->gapRect(words[1].toInt()).center());
    } else if (words[0] == QLatin1String("text")) {
        // A letter as a layout types it: its own key code and its text.
        const auto key = Qt::Key(words[1].at(0).toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, grid(), key, words[1], Qt::NoModifier);
    } else if (words[0] == QLatin1String("key")) {
        const QKeySequence key = QKeySequence::fromString(words[1]);
        QTest::keyClick(grid(), Qt::Key(key[0].key()), key[0].keyboardModifiers());
    } else {
        QTest::mouseClick(child<QAbstractButton>(steps(), words[0]), Qt::LeftButton);
    }
}

void TestStepForm::actOnOverview(const QString &action)
{
    const QStringList words = action.split(u' ');
    const QRect strip = overview()->strip();
    const auto at = [&](const QString &fraction) {
        return QPoint(strip.left() + int(fraction.toDouble() * (strip.width() - 1)), strip.center().y());
    };
    if (words[0] == QLatin1String("click")) {
        QTest::mouseClick(overview(), Qt::LeftButton, {}, at(words[1]));
    } else if (words[0] == QLatin1String("drag")) {
        QTest::mousePress(overview(), Qt::LeftButton, {}, at(words[1]));
        QMouseEvent move(QEvent::MouseMove, at(words[2]), overview()->mapToGlobal(at(words[2])), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(overview(), &move);
        QTest::mouseRelease(overview(), Qt::LeftButton, {}, at(words[2]));
    } else {
        overview()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(overview(), Qt::Key(QKeySequence::fromString(words[1])[0].key()));
    }
}

// "По шагам" opens the step window on a copy of the row: direct exchange,
// the first question, the values as they are; the main log is left as it was.
void TestStepForm::opensOnACopy()
{
    QVERIFY(!steps());
    m_window.enterRow(kRow);
    m_window.click(QStringLiteral("Button2"));
    const QString mainLog = m_window.logText();
    m_window.click(QStringLiteral("Button10"));
    QVERIFY(steps());
    waitUntilActive(steps());

    QCOMPARE(steps()->windowTitle(), QStringLiteral("Пошаговая сортировка"));
    QVERIFY(steps()->isWindow());
    QCOMPARE(steps()->windowModality(), Qt::NonModal);
    QVERIFY(child<QRadioButton>(steps(), QStringLiteral("StepDirect"))->isChecked());
    QCOMPARE(
        text("StepPrompt"),
        QStringLiteral(
            "Проход 1 из 5: какое значение встанет на место 1? Выберите его стрелками и нажмите Enter, или щёлкните."));
    QCOMPARE(cells(), kRow);
    QCOMPARE(text("StepScore"), QStringLiteral("Верно с первой попытки: 0 из 0"));
    QCOMPARE(text("StepCost"), QStringLiteral("Сравнений: 0, обменов: 0."));
    QCOMPARE(text("StepVerdict"), QString());
    QCOMPARE(stepLog(), QString());
    QTRY_COMPARE(QApplication::focusWidget(), grid());
    QCOMPARE(m_window.logText(), mainLog);
    QCOMPARE(m_window.gridCells(), kRow);
    QVERIFY(m_window.boxes.errors.isEmpty());
}

// clang-format off
void TestStepForm::readsTheRowAsDirectExchangeDoes_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("bad cell") << "3" << QStringList{"1", "x", "2"} << "'x' is not a valid integer value." << 3 << QStringList();
    QTest::newRow("empty cell") << "4" << QStringList{"1", "2", "3"} << "'' is not a valid integer value." << 4 << QStringList();
    QTest::newRow("empty count") << "" << QStringList{"1", "2"} << "'' is not a valid integer value." << 2 << QStringList();
    QTest::newRow("over the limit") << "5001" << QStringList{"1", "2"}
                                    << "количество элементов не должно превышать 5000." << 2 << QStringList();
    QTest::newRow("count below the row") << "2" << QStringList{"4", "9", "1"} << "" << 2 << QStringList{"4", "9"};
    QTest::newRow("hex and spaces") << "$2" << QStringList{"  $1F", "-012"} << "" << 2 << QStringList{"31", "-12"};
}
// clang-format on

// The count and the row are read with the checks and the messages of
// "Прямой обмен", and the row gets the same column count; a failure opens
// no window.
void TestStepForm::readsTheRowAsDirectExchangeDoes()
{
    QFETCH(QString, count);
    QFETCH(QStringList, cells);
    QFETCH(QString, error);
    QFETCH(int, columns);
    QFETCH(QStringList, values);

    m_window.enterRow(cells);
    m_window.typeCount(count);
    m_window.click(QStringLiteral("Button10"));
    QCOMPARE(m_window.boxes.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(m_window.grid()->columnCount(), columns);
    if (error.isEmpty()) {
        QVERIFY(steps() && steps()->isVisible());
        QCOMPARE(this->cells(), values);
    } else {
        QVERIFY(!steps() || steps()->isHidden());
    }

    m_window.click(QStringLiteral("Button2"));
    QCOMPARE(m_window.boxes.errors, error.isEmpty() ? QStringList() : (QStringList{error, error}));
    QCOMPARE(m_window.grid()->columnCount(), columns);
}

// clang-format off
void TestStepForm::answers_data()
{
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("probes");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("log");

    // The row is 5 2 8 2 9 1.
    const QString pass1 = QStringLiteral("Проход 1 из 5: какое значение встанет на место 1? Выберите его стрелками и нажмите Enter, или щёлкните.");
    const QString pass2 = QStringLiteral("Проход 2 из 5: какое значение встанет на место 2? Выберите его стрелками и нажмите Enter, или щёлкните.");
    const QString pass3 = QStringLiteral("Проход 3 из 5: какое значение встанет на место 3? Выберите его стрелками и нажмите Enter, или щёлкните.");
    const QString wrong1 = QStringLiteral("Нет: на место 1 встаёт наименьшее из значений с 1-го по 6-е.");
    const QString none = QStringLiteral("Сравнений: 0, обменов: 0.");
    const QString one = QStringLiteral("Сравнений: 5, обменов: 1.");
    const QStringList after1{"1", "2", "8", "2", "9", "5"};
    const QString line1 = QStringLiteral(" 1 2 8 2 9 5\n");
    QTest::newRow("direct: right by the mouse") << false << QStringList{"cell 6"}
        << "Верно." << "Верно с первой попытки: 1 из 1" << one << "" << pass2 << after1 << line1;
    QTest::newRow("direct: wrong by the mouse") << false << QStringList{"cell 2"}
        << QStringLiteral("Нет: это первое значение меньше 5, а на место 1 встаёт наименьшее из оставшихся.") << "Верно с первой попытки: 0 из 1" << none << "" << pass1 << kRow << "";
    QTest::newRow("direct: a settled cell") << false << QStringList{"cell 6", "cell 1"}
        << "Верно." << "Верно с первой попытки: 1 из 1" << one << "" << pass2 << after1 << line1;
    QTest::newRow("direct: between two cells") << false << QStringList{"gap 1"}
        << "" << "Верно с первой попытки: 0 из 0" << none << "" << pass1 << kRow << "";
    QTest::newRow("direct: show before an answer") << false << QStringList{"StepShow"}
        << "" << "Верно с первой попытки: 0 из 1" << one << "" << pass2 << after1 << line1;
    QTest::newRow("direct: back after right") << false << QStringList{"cell 6", "StepBack"}
        << "" << "Верно с первой попытки: 1 из 1" << none << "" << pass1 << kRow << "";
    QTest::newRow("direct: restart") << false << QStringList{"cell 6", "cell 3", "StepRestart"}
        << "" << "Верно с первой попытки: 0 из 0" << none << "" << pass1 << kRow << "";
    QTest::newRow("direct: keys right") << false << QStringList{"key End", "key Return"}
        << "Верно." << "Верно с первой попытки: 1 из 1" << one << "" << pass2 << after1 << line1;
    QTest::newRow("direct: keys do not wrap") << false << QStringList{"key Home", "key Left", "key Enter"}
        << wrong1 << "Верно с первой попытки: 0 из 1" << none << "" << pass1 << kRow << "";
    QTest::newRow("direct: keys stop at the last") << false << QStringList{"key Right", "key Right", "key Right", "key Right",
                                                                           "key Right", "key Right", "key Return"}
        << "Верно." << "Верно с первой попытки: 1 из 1" << one << "" << pass2 << after1 << line1;
    QTest::newRow("direct: keys past the settled part") << false << QStringList{"key End", "key Return", "key Home", "key Left",
                                                                                "key Return"}
        << "Верно." << "Верно с первой попытки: 2 из 2" << "Сравнений: 9, обменов: 2." << "" << pass3 << after1
        << line1 + line1;
    QTest::newRow("direct: space, backspace") << false << QStringList{"key Space", "key Space", "key Backspace"}
        << "" << "Верно с первой попытки: 0 из 2" << one << "" << pass2 << after1 << line1;
    QTest::newRow("direct: ctrl+R") << false << QStringList{"key End", "key Return", "key Ctrl+R"}
        << "" << "Верно с первой попытки: 0 из 0" << none << "" << pass1 << kRow << "";

    // Binary insertion: step 1 puts 2 before 5, step 2 leaves 8 behind 5,
    // step 3 puts the second 2 behind the first.
    const QString step1 = QStringLiteral("Шаг 1 из 5: куда встанет значение 2? Выберите место в упорядоченной части стрелками и нажмите Enter, или щёлкните.");
    const QString step2 = QStringLiteral("Шаг 2 из 5: куда встанет значение 8? Выберите место в упорядоченной части стрелками и нажмите Enter, или щёлкните.");
    const QString step4 = QStringLiteral("Шаг 4 из 5: куда встанет значение 9? Выберите место в упорядоченной части стрелками и нажмите Enter, или щёлкните.");
    const QString noMoves = QStringLiteral("Сравнений: 0, сдвигов: 0.");
    const QString moved1 = QStringLiteral("Сравнений: 1, сдвигов: 1.");
    const QStringList sorted1{"2", "5", "8", "2", "9", "1"};
    const QString sortedLine1 = QStringLiteral(" 2 5 8 2 9 1\n");
    const QString tooFarRight = QStringLiteral("Нет: слева от этого места есть значение больше 2.");
    QTest::newRow("binary: the left half of a sorted cell") << true << QStringList{"StepBinary", "left 1"}
        << "Верно." << "Верно с первой попытки: 1 из 1" << moved1 << "Сравнивались: 5." << step2 << sorted1 << sortedLine1;
    QTest::newRow("binary: the right half of a sorted cell") << true << QStringList{"StepBinary", "right 1"}
        << tooFarRight << "Верно с первой попытки: 0 из 1" << noMoves << "" << step1 << kRow << "";
    QTest::newRow("binary: a gap") << true << QStringList{"StepBinary", "gap 0"}
        << "Верно." << "Верно с первой попытки: 1 из 1" << moved1 << "Сравнивались: 5." << step2 << sorted1 << sortedLine1;
    QTest::newRow("binary: an unsorted cell") << true << QStringList{"StepBinary", "cell 2", "cell 4", "gap 3"}
        << "" << "Верно с первой попытки: 0 из 0" << noMoves << "" << step1 << kRow << "";
    QTest::newRow("binary: behind an equal value") << true << QStringList{"StepBinary", "gap 0", "gap 2", "left 1", "right 1"}
        << "Верно." << "Верно с первой попытки: 2 из 3" << "Сравнений: 4, сдвигов: 3." << "Сравнивались: 5, 2." << step4
        << QStringList{"2", "2", "5", "8", "9", "1"}
        << sortedLine1 + sortedLine1 + QStringLiteral(" 2 2 5 8 9 1\n");
    QTest::newRow("binary: keys") << true << QStringList{"StepBinary", "key Return", "key Left", "key Return"}
        << "Верно." << "Верно с первой попытки: 0 из 1" << moved1 << "Сравнивались: 5." << step2 << sorted1 << sortedLine1;
    QTest::newRow("binary: keys do not wrap") << true << QStringList{"StepBinary", "key End", "key Right", "key Return"}
        << tooFarRight << "Верно с первой попытки: 0 из 1" << noMoves << "" << step1 << kRow << "";
}
// clang-format on

// Answers by the mouse and the keys on the row 5 2 8 2 9 1 reach the choice
// they point at: the window's verdict, score, cost, probes, question, row
// and log after them. What the lesson makes of an answer is the lesson's
// own test.
void TestStepForm::answers()
{
    QFETCH(bool, binary);
    QFETCH(QStringList, actions);
    QFETCH(QString, verdict);
    QFETCH(QString, score);
    QFETCH(QString, cost);
    QFETCH(QString, probes);
    QFETCH(QString, prompt);
    QFETCH(QStringList, cells);
    QFETCH(QString, log);

    open(kRow);
    for (const QString &action : actions)
        act(action);
    QCOMPARE(child<QRadioButton>(steps(), QStringLiteral("StepBinary"))->isChecked(), binary);
    QCOMPARE(text("StepVerdict"), verdict);
    QCOMPARE(text("StepScore"), score);
    QCOMPARE(text("StepCost"), cost);
    QCOMPARE(text("StepProbes"), probes);
    QCOMPARE(text("StepPrompt"), prompt);
    QCOMPARE(this->cells(), cells);
    QCOMPARE(stepLog(), log);
    QVERIFY(child<QPushButton>(steps(), QStringLiteral("StepBack"))->isEnabled() == !log.isEmpty());
    QVERIFY(m_window.boxes.errors.isEmpty());
}

// clang-format off
void TestStepForm::comparisons_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("highlight");
    QTest::addColumn<QStringList>("cells");

    // The row is 5 2 8 2 9 1.
    const QString j2 = QStringLiteral("Проход 1 из 5. Значение 2 (место 2) меньше 5, наименьшего из просмотренных (место 1)?");
    const QString j3 = QStringLiteral("Проход 1 из 5. Значение 8 (место 3) меньше 2, наименьшего из просмотренных (место 2)?");
    const QString binary2 = QStringLiteral("Шаг 2 из 5. 8 меньше 5 (место 2)?");
    const QStringList sorted1{"2", "5", "8", "2", "9", "1"};
    QTest::newRow("the first question") << QStringList{"StepCompare"} << "" << j2 << 2 << kRow;
    QTest::newRow("yes by the button") << QStringList{"StepCompare", "StepYes"} << "Верно." << j3 << 3 << kRow;
    QTest::newRow("no by the button") << QStringList{"StepCompare", "StepNo"} << "Нет: 2 меньше 5." << j2 << 2 << kRow;
    QTest::newRow("Y and N") << QStringList{"StepCompare", "text y", "text n"} << "Верно." << QStringLiteral("Проход 1 из 5. Значение 2 (место 4) меньше 2, наименьшего из просмотренных (место 2)?") << 4 << kRow;
    QTest::newRow("Д in a Russian layout") << QStringList{"StepCompare", "text д"} << "Верно." << j3 << 3 << kRow;
    QTest::newRow("Н in a Russian layout") << QStringList{"StepCompare", "text н"} << "Нет: 2 меньше 5." << j2 << 2 << kRow;
    QTest::newRow("cells and Enter are not answers") << QStringList{"StepCompare", "cell 6", "key Return", "key End", "key Left"}
        << "" << j2 << 2 << kRow;
    QTest::newRow("whole level ignores Y") << QStringList{"text y", "text н"} << ""
        << QStringLiteral("Проход 1 из 5: какое значение встанет на место 1? Выберите его стрелками и нажмите Enter, или щёлкните.") << 1 << kRow;
    QTest::newRow("binary: yes inserts") << QStringList{"StepBinary", "StepCompare", "StepYes"} << "Верно." << binary2 << 2 << sorted1;
    QTest::newRow("binary: back over a step") << QStringList{"StepBinary", "StepCompare", "StepYes", "StepNo", "key Backspace"}
        << "" << binary2 << 2 << sorted1;
    QTest::newRow("a level chosen starts again") << QStringList{"StepCompare", "StepYes", "StepWhole", "StepCompare"}
        << "" << j2 << 2 << kRow;
    QTest::newRow("binary: show") << QStringList{"StepBinary", "StepCompare", "key Space"} << "" << binary2 << 2 << sorted1;
}
// clang-format on

// "По сравнениям" in the window: "Да" and "Нет" by their buttons and by
// their letters in either layout reach the comparison asked; the highlight
// stands on the cell compared; choosing cells answers nothing there.
void TestStepForm::comparisons()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, verdict);
    QFETCH(QString, prompt);
    QFETCH(int, highlight);
    QFETCH(QStringList, cells);

    open(kRow);
    auto *yes = child<QPushButton>(steps(), QStringLiteral("StepYes"));
    auto *no = child<QPushButton>(steps(), QStringLiteral("StepNo"));
    QVERIFY(yes->isHidden() && no->isHidden());
    for (const QString &action : actions) {
        act(action);
        if (action.startsWith(QLatin1String("Step")))
            grid()->setFocus();
    }
    const bool comparing = child<QRadioButton>(steps(), QStringLiteral("StepCompare"))->isChecked();
    QCOMPARE(!yes->isHidden(), comparing);
    QCOMPARE(!no->isHidden(), comparing);
    QCOMPARE(yes->text(), QStringLiteral("Да"));
    QCOMPARE(no->text(), QStringLiteral("Нет"));
    QCOMPARE(text("StepVerdict"), verdict);
    QCOMPARE(text("StepPrompt"), prompt);
    QCOMPARE(grid()->highlight(), highlight);
    QCOMPARE(this->cells(), cells);
    QVERIFY(m_window.boxes.errors.isEmpty());
}

// The step log, as the log view serves it, is the main log's text for the
// same row line for line at every step, and whole at the end.
void TestStepForm::logIsTheMainLogAtEveryStep()
{
    const QStringList row{"3", "-1", "3", "0", "-1", "7", "2"};
    open(row);
    m_window.form->activateWindow();
    m_window.click(QStringLiteral("Button2"));
    const QStringList mainLines = m_window.logText().split(QLatin1Char('\n'));
    QCOMPARE(mainLines.size(), row.size() + 1);
    for (int k = 1; k < row.size(); ++k) {
        act(QStringLiteral("StepShow"));
        const QString expected = k < row.size() - 1 ? mainLines.mid(0, k).join(QLatin1Char('\n')) + QLatin1Char('\n')
                                                    : mainLines.join(QLatin1Char('\n'));
        QCOMPARE(stepLog(), expected);
    }
    QCOMPARE(text("StepPrompt"), kNotice);
    QVERIFY(!child<QPushButton>(steps(), QStringLiteral("StepShow"))->isEnabled());
}

// The step log is copied as the main log is: all of it, with line feeds.
void TestStepForm::logCanBeCopied()
{
    open(kRow);
    act(QStringLiteral("cell 6"));
    act(QStringLiteral("StepShow"));
    auto *log = child<TLogView>(steps(), QStringLiteral("StepLog"));
    log->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(log, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" 1 2 8 2 9 5\n 1 2 8 2 9 5\n"));
}

void TestStepForm::noStep_data()
{
    QTest::addColumn<QString>("count");
    QTest::newRow("one value") << "1";
    QTest::newRow("none") << "0";
}

// With one value or none the window opens finished, and no key, click or
// button answers or steps.
void TestStepForm::noStep()
{
    QFETCH(QString, count);
    m_window.enterRow({"7"});
    m_window.typeCount(count);
    m_window.click(QStringLiteral("Button10"));
    QVERIFY(steps());
    waitUntilActive(steps());
    for (const char *method : {"StepDirect", "StepBinary"}) {
        act(QString::fromLatin1(method));
        QCOMPARE(text("StepPrompt"), kNotice);
        QCOMPARE(cells(), count == QLatin1String("1") ? QStringList{"7"} : QStringList());
        QVERIFY(!child<QPushButton>(steps(), QStringLiteral("StepShow"))->isEnabled());
        QVERIFY(!child<QPushButton>(steps(), QStringLiteral("StepBack"))->isEnabled());
        for (const char *key : {"key Return", "key Space", "key Backspace", "key Home", "cell 1"})
            act(QString::fromLatin1(key));
        QCOMPARE(text("StepVerdict"), QString());
    }
}

// The summary shows once the lesson ends, naming the wrong rule followed
// most often, and goes with a new start.
void TestStepForm::summaryAtTheEnd()
{
    open({"3", "1", "2"});
    act(QStringLiteral("cell 1"));
    QCOMPARE(text("StepSummary"), QString());
    act(QStringLiteral("cell 2"));
    act(QStringLiteral("cell 3"));
    QCOMPARE(text("StepPrompt"), kNotice);
    QCOMPARE(text("StepSummary"), QStringLiteral("Чаще всего: взято наибольшее из оставшихся вместо наименьшего (1 раз)."));
    act(QStringLiteral("StepRestart"));
    QCOMPARE(text("StepSummary"), QString());
}

// "Контрольная" starts a test on the method and level chosen: until it ends
// no show, no back, no other method, level or test, by button or key; a
// wrong answer says "Нет" and the program makes the step; at the end each
// step's answer is listed and the buttons come back. "Сначала" leaves a test
// for practice.
void TestStepForm::test()
{
    open({"3", "1", "2"});
    act(QStringLiteral("StepBinary"));
    act(QStringLiteral("StepTest"));
    QTRY_COMPARE(QApplication::focusWidget(), grid());
    const QStringList locked{"StepShow", "StepBack", "StepDirect", "StepBinary", "StepWhole", "StepCompare", "StepTest"};
    const auto enabled = [&] {
        QStringList on;
        for (const QString &name : locked)
            if (child<QWidget>(steps(), name)->isEnabled())
                on << name;
        return on;
    };
    QCOMPARE(enabled(), QStringList());
    act(QStringLiteral("key Space"));
    act(QStringLiteral("key Backspace"));
    QCOMPARE(text("StepScore"), QStringLiteral("Верно с первой попытки: 0 из 0"));
    act(QStringLiteral("gap 1"));
    QCOMPARE(text("StepVerdict"), QStringLiteral("Нет"));
    QCOMPARE(cells(), (QStringList{"1", "3", "2"}));
    QVERIFY(grid()->lesson()->lastStepCorrected());
    act(QStringLiteral("gap 1"));
    QCOMPARE(text("StepPrompt"), kNotice);
    QCOMPARE(text("StepSummary"), QStringLiteral("Шаг 1: неверно, исправлено.\nШаг 2: верно."));
    QCOMPARE(enabled(), (QStringList{"StepDirect", "StepBinary", "StepWhole", "StepCompare", "StepTest"}));

    act(QStringLiteral("StepTest"));
    act(QStringLiteral("StepRestart"));
    QCOMPARE(grid()->lesson()->mode(), TStepMode::Practice);
    QVERIFY(child<QRadioButton>(steps(), QStringLiteral("StepBinary"))->isChecked());
    QCOMPARE(enabled(), (QStringList{"StepShow", "StepDirect", "StepBinary", "StepWhole", "StepCompare", "StepTest"}));
    QVERIFY(m_window.boxes.errors.isEmpty());
}

// At a test's end the pupil types name and class and saves the work: the
// dialog offers a name made of them, and the file holds every step.
void TestStepForm::testSavedAsResults()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    open({"3", "1", "2"});
    act(QStringLiteral("StepBinary"));
    act(QStringLiteral("StepTest"));
    auto *pupil = child<QLineEdit>(steps(), QStringLiteral("StepPupil"));
    auto *save = child<QPushButton>(steps(), QStringLiteral("StepSaveResult"));
    QVERIFY(!pupil->isVisible() && !save->isVisible());
    act(QStringLiteral("gap 1"));
    act(QStringLiteral("gap 1"));
    QTRY_VERIFY(save->isVisible());
    QVERIFY(pupil->isVisible());
    // Typed as a Russian layout types: QTest's own key clicks know no Cyrillic.
    const auto type = [](QWidget *field, const QString &text) {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    type(pupil, QStringLiteral("Иванова Мария"));
    type(child<QLineEdit>(steps(), QStringLiteral("StepClass")), QStringLiteral("7Б"));

    const QString path = dir.filePath(QStringLiteral("result.json"));
    m_window.dialogs.answers << path;
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(m_window.dialogs.shown.size(), 1);
    QVERIFY(m_window.dialogs.shown[0].fileName.startsWith(
        QStringLiteral("Иванова Мария — Двоичное включение, весь шаг, 3 1 2 — ")));
    QCOMPARE(m_window.boxes.information, QStringList{QStringLiteral("Результаты работы сохранены!")});
    const TResultsRead read = ReadResultsFile(path);
    QCOMPARE(read.problem.text, QString());
    QCOMPARE(read.result.pupil, QStringLiteral("Иванова Мария"));
    QCOMPARE(read.result.className, QStringLiteral("7Б"));
    QCOMPARE(read.result.right, 1);
    QCOMPARE(read.result.tasks.size(), 2u);
    QCOMPARE(read.result.tasks[0].pupilAnswer, QStringLiteral("место 2"));
    QCOMPARE(read.result.tasks[0].rightAnswer, QStringLiteral("место 1"));
    QVERIFY(std::abs(read.result.finished.secsTo(QDateTime::currentDateTime())) < 600);

    // Practice again: nothing to save.
    act(QStringLiteral("StepRestart"));
    QVERIFY(!save->isVisible());
}

// "Различать равные" tells equal values apart in the row and the step log,
// never in the main log, and is offered on rows short enough to follow.
void TestStepForm::equalValuesToldApart()
{
    open({"2", "2", "1"});
    auto *tags = child<QCheckBox>(steps(), QStringLiteral("StepTags"));
    QVERIFY(tags->isEnabled() && !tags->isChecked());
    QCOMPARE(grid()->cellText(1), QStringLiteral("2"));
    tags->click();
    QCOMPARE(grid()->cellText(1), QStringLiteral("2₁"));
    QCOMPARE(grid()->cellText(3), QStringLiteral("1"));
    grid()->setFocus();
    act(QStringLiteral("key Space"));
    QCOMPARE(grid()->cellText(3), QStringLiteral("2₁"));
    QCOMPARE(stepLog(), QStringLiteral(" 1 2₂ 2₁\n"));
    tags->click();
    QCOMPARE(stepLog(), QStringLiteral(" 1 2 2\n"));
    QCOMPARE(grid()->cellText(3), QStringLiteral("2"));
    tags->click();

    m_window.form->activateWindow();
    waitUntilActive(m_window.form.get());
    m_window.click(QStringLiteral("Button2"));
    QCOMPARE(m_window.logText(), QStringLiteral(" 1 2 2\n 1 2 2\n\nМассив отсортирован."));

    open(DescendingCells(TStepLesson::kMostTagged + 1));
    QVERIFY(!tags->isEnabled());
    QCOMPARE(grid()->cellText(1), QString::number(TStepLesson::kMostTagged + 1));
}

// "Показ" makes the comparisons one after another at the speed chosen, to
// the end, where it stops by itself; pressed again it stops at once; the
// keys still work while it plays.
void TestStepForm::playback()
{
    open(kRow);
    act(QStringLiteral("StepCompare"));
    auto *play = child<QPushButton>(steps(), QStringLiteral("StepPlay"));
    auto *player = child<QTimer>(steps(), QStringLiteral("StepPlayer"));
    child<QSpinBox>(steps(), QStringLiteral("StepSpeed"))->setValue(10);
    act(QStringLiteral("StepPlay"));
    QVERIFY(play->isChecked() && player->isActive());
    const TComparison first = grid()->lesson()->comparison();
    QTRY_VERIFY(!(grid()->lesson()->comparison() == first));
    grid()->setFocus();
    const qint32 before = grid()->lesson()->stepsDone();
    act(QStringLiteral("key Space"));
    QCOMPARE(grid()->lesson()->stepsDone(), before + 1);
    act(QStringLiteral("StepPlay"));
    QVERIFY(!play->isChecked() && !player->isActive());
    const qint32 stopped = grid()->lesson()->stepsDone();

    act(QStringLiteral("StepPlay"));
    QTRY_VERIFY_WITH_TIMEOUT(grid()->lesson()->finished(), 30000);
    QVERIFY(stopped < grid()->lesson()->stepCount());
    QVERIFY(!play->isChecked() && !player->isActive());
    QCOMPARE(text("StepScore"), QStringLiteral("Верно с первой попытки: 0 из 5"));
    act(QStringLiteral("StepPlay"));
    QVERIFY(!play->isChecked() && !player->isActive());
}

// The window opens on the form's screen, never larger than its free area,
// and beside the form where there is room for both.
void TestStepForm::fitsTheScreen()
{
    open(kRow);
    const QRect area = m_window.form->screen()->availableGeometry();
    QVERIFY2(area.contains(steps()->frameGeometry()), qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                                     .arg(steps()->frameGeometry().width())
                                                                     .arg(steps()->frameGeometry().height())
                                                                     .arg(area.width())
                                                                     .arg(area.height())));
    if (area.width() >= m_window.form->frameGeometry().width() + steps()->frameGeometry().width())
        QVERIFY(!steps()->frameGeometry().intersects(m_window.form->frameGeometry()));
}

// A row that can show whole on the screen opens whole: 30 values on a
// full-HD screen widen the window; on a smaller one they scroll under
// their overview.
void TestStepForm::opensWideEnoughForTheRow()
{
    open(DescendingCells(30));
    const QRect area = steps()->screen()->availableGeometry();
    QVERIFY(area.contains(steps()->frameGeometry()));
    if (area.width() >= 1920) {
        QTRY_COMPARE(grid()->horizontalScrollBar()->maximum(), 0);
        QVERIFY(grid()->viewport()->rect().contains(grid()->cellRect(30)));
        QVERIFY(!overview()->isVisible());
    } else {
        QTRY_VERIFY(overview()->isVisible());
        QVERIFY(steps()->width() <= 900);
    }
}

// The cells shrink to fit the row in the width, down to a size still read
// across a classroom: 30 values show whole in a full-HD window; 80 scroll at
// that size; a short row keeps the size chosen.
void TestStepForm::rowShrinksToFit()
{
    open(DescendingCells(30));
    steps()->resize(1900, steps()->height());
    QTRY_COMPARE(grid()->viewport()->width(), grid()->width() - 2 * grid()->frameWidth());
    QTRY_VERIFY(grid()->viewport()->rect().contains(grid()->cellRect(30)));
    QVERIFY(grid()->cellPixelSize() >= 20);
    QCOMPARE(grid()->horizontalScrollBar()->maximum(), 0);

    open(DescendingCells(80));
    QTRY_VERIFY(grid()->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(grid()->cellPixelSize(), 20);

    open(kRow);
    QCOMPARE(grid()->cellPixelSize(), 32);
}

// The row stays where it stands while the question changes from a step's
// to a comparison's, which takes two lines, and the verdict and the probes
// come and go.
void TestStepForm::rowStaysInPlace()
{
    open(kRow);
    const auto rowTop = [&] {
        // The layouts nest, the controls' inside the scrolled one.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return grid()->mapTo(steps(), QPoint()).y();
    };
    const int top = rowTop();
    for (const char *action : {"StepCompare", "text n", "text y", "StepBinary", "text y", "StepWhole", "gap 0"}) {
        if (QString(action).startsWith(QLatin1String("text")))
            grid()->setFocus();
        act(action);
        QCOMPARE(rowTop(), top);
    }
}

// In binary insertion every gap that answers is drawn before it is chosen,
// an open point under it; none under the unsorted part.
void TestStepForm::gapsAreTargets()
{
    open(kRow);
    act(QStringLiteral("StepBinary"));
    act(QStringLiteral("StepShow"));
    grid()->finishMovement();
    const QImage image = grid()->viewport()->grab().toImage();
    const QColor ink = grid()->palette().color(QPalette::WindowText);
    // Under a gap nothing else is drawn: the places stand under the cells.
    const auto target = [&](qint32 gap) {
        const QRect place = grid()->gapRect(gap);
        for (int y = place.bottom() + 4; y < image.height(); ++y)
            if (image.pixelColor(place.center().x(), y) == ink)
                return true;
        return false;
    };
    QVERIFY(target(0));
    QVERIFY(target(1));
    QVERIFY(!target(4));
}

void TestStepForm::greyMeansSettled_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("direct exchange") << "StepDirect";
    QTest::newRow("binary insertion") << "StepBinary";
}

// Grey means a value in its final place in either method: the settled part
// of direct exchange, and every cell once the row is sorted, the last one
// too; what is not settled is white.
void TestStepForm::greyMeansSettled()
{
    QFETCH(QString, method);
    open(kRow);
    act(method);
    act(QStringLiteral("StepShow"));
    grid()->finishMovement();
    const auto fill = [&](qint32 slot) {
        const QRect cell = grid()->cellRect(slot);
        return grid()->viewport()->grab().toImage().pixelColor(cell.left() + 4, cell.bottom() - 4);
    };
    const QColor settled = grid()->palette().color(QPalette::Button);
    const QColor open = grid()->palette().color(QPalette::Base);
    QCOMPARE(fill(1), method == QLatin1String("StepDirect") ? settled : open);
    QCOMPARE(fill(2), open);
    for (int step = 1; step < kRow.size(); ++step)
        act(QStringLiteral("StepShow"));
    grid()->finishMovement();
    for (qint32 slot = 1; slot <= kRow.size(); ++slot)
        QCOMPARE(fill(slot), settled);
}

// The window keeps its copy while the main row changes; "По шагам" again
// reads the row anew, starts again on the method chosen and comes to the front.
void TestStepForm::mainRowChangedWhileOpen()
{
    open(kRow);
    act(QStringLiteral("StepBinary"));
    act(QStringLiteral("left 1"));
    const QString log = stepLog();

    m_window.form->activateWindow();
    waitUntilActive(m_window.form.get());
    m_window.setCells({"40", "30", "20"});
    m_window.typeCount(QStringLiteral("3"));
    QCOMPARE(cells(), (QStringList{"2", "5", "8", "2", "9", "1"}));
    QCOMPARE(stepLog(), log);

    m_window.click(QStringLiteral("Button10"));
    waitUntilActive(steps());
    QCOMPARE(cells(), (QStringList{"40", "30", "20"}));
    QVERIFY(child<QRadioButton>(steps(), QStringLiteral("StepBinary"))->isChecked());
    QCOMPARE(text("StepScore"), QStringLiteral("Верно с первой попытки: 0 из 0"));
    QCOMPARE(text("StepPrompt"), QStringLiteral("Шаг 1 из 2: куда встанет значение 30? Выберите место в упорядоченной "
                                                "части стрелками и нажмите Enter, или щёлкните."));
    QCOMPARE(stepLog(), QString());
    QCOMPARE(m_window.form->findChildren<TStepForm *>().size(), 1);
}

// Another method starts again from the copy; so does the first one again.
void TestStepForm::changeOfMethod()
{
    open(kRow);
    act(QStringLiteral("cell 6"));
    act(QStringLiteral("StepBinary"));
    QCOMPARE(cells(), kRow);
    QCOMPARE(text("StepScore"), QStringLiteral("Верно с первой попытки: 0 из 0"));
    QCOMPARE(text("StepCost"), QStringLiteral("Сравнений: 0, сдвигов: 0."));
    QCOMPARE(text("StepVerdict"), QString());
    QCOMPARE(stepLog(), QString());
    act(QStringLiteral("gap 0"));
    QCOMPARE(text("StepProbes"), QStringLiteral("Сравнивались: 5."));
    act(QStringLiteral("StepDirect"));
    QCOMPARE(text("StepProbes"), QString());
    QCOMPARE(text("StepCost"), QStringLiteral("Сравнений: 0, обменов: 0."));
    QCOMPARE(cells(), kRow);
}

// After a step the values move to their places on their own; a key or a
// click anywhere in the window ends the movement at once, and does what it
// does besides.
void TestStepForm::movementEndsOnInput()
{
    open(kRow);
    act(QStringLiteral("cell 6"));
    QVERIFY(grid()->isMoving());
    QTRY_VERIFY(!grid()->isMoving());

    act(QStringLiteral("key Space"));
    QVERIFY(grid()->isMoving());
    act(QStringLiteral("key Right"));
    QVERIFY(!grid()->isMoving());
    QCOMPARE(grid()->highlight(), 4);

    act(QStringLiteral("key Backspace"));
    QVERIFY(grid()->isMoving());
    QTest::mouseClick(child<QLabel>(steps(), QStringLiteral("StepScore")), Qt::LeftButton);
    QVERIFY(!grid()->isMoving());

    // A wrong answer moves nothing.
    act(QStringLiteral("cell 1"));
    QVERIFY(!grid()->isMoving());
}

// Tab goes round the window's controls, the log among them, and back to the row.
void TestStepForm::tabGoesRoundTheWindow()
{
    open(kRow);
    act(QStringLiteral("cell 6"));
    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"StepShow", "StepBack", "StepRestart", "StepPlay", "StepSpeed", "StepTest",
                                   "StepTags", "StepLog", "StepDirect", "StepWhole"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("StepGrid"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("StepWhole"));

    // "Да" and "Нет" join the ring in the level they answer.
    act(QStringLiteral("StepCompare"));
    grid()->setFocus();
    visited.clear();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"StepYes", "StepNo", "StepShow"}));
}

// Ctrl+plus and Ctrl+minus make the row larger and smaller, as far as it goes.
void TestStepForm::zoom()
{
    open(kRow);
    const int size = grid()->cellPixelSize();
    const int width = grid()->cellRect(1).width();
    act(QStringLiteral("key Ctrl++"));
    QVERIFY(grid()->cellPixelSize() > size);
    QVERIFY(grid()->cellRect(1).width() > width);
    QTRY_COMPARE(grid()->height(), grid()->sizeHint().height());
    act(QStringLiteral("key Ctrl+="));
    const int larger = grid()->cellPixelSize();
    act(QStringLiteral("key Ctrl+-"));
    act(QStringLiteral("key Ctrl+-"));
    act(QStringLiteral("key Ctrl+-"));
    QVERIFY(grid()->cellPixelSize() < size);
    QVERIFY(larger > grid()->cellPixelSize());
    for (int i = 0; i < 20; ++i)
        act(QStringLiteral("key Ctrl+-"));
    QVERIFY(grid()->cellPixelSize() > 0);
    QCOMPARE(cells(), kRow);
}

// A row wider than the window scrolls, so that the highlighted choice and
// the step's values stay in view.
void TestStepForm::rowScrollsToTheChoice()
{
    open(DescendingCells(80));
    QScrollBar *bar = grid()->horizontalScrollBar();
    QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);
    const auto shown = [&](const QRect &place) { return grid()->viewport()->rect().contains(place); };
    act(QStringLiteral("key End"));
    QVERIFY(shown(grid()->cellRect(80)));
    act(QStringLiteral("key Return"));
    QCOMPARE(text("StepVerdict"), QStringLiteral("Верно."));
    QVERIFY(shown(grid()->cellRect(2)));
    act(QStringLiteral("StepBinary"));
    grid()->setFocus();
    for (int step = 0; step < 70; ++step)
        act(QStringLiteral("key Space"));
    QVERIFY(shown(grid()->gapRect(71)));
    act(QStringLiteral("key Home"));
    QVERIFY(shown(grid()->gapRect(0)));
    QCOMPARE(bar->value(), 0);
}

void TestStepForm::overviewFollowsTheLesson_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<TOverviewMarks>("marks");
    // Each on 80 values from 80 down to 1; the grid has the focus unless a
    // button is clicked last.
    const QStringList forty = repeated(QStringLiteral("key Space"), 40);
    const QStringList all = repeated(QStringLiteral("key Space"), 79);
    // clang-format off
    QTest::newRow("direct, whole step") << "StepDirect" << "StepWhole" << QStringList{}
        << TOverviewMarks{.chosenCell = 1};
    QTest::newRow("direct, two steps made") << "StepDirect" << "StepWhole" << QStringList{"key Space", "key Space"}
        << TOverviewMarks{.settled = 2, .chosenCell = 3};
    QTest::newRow("direct, a wrong cell") << "StepDirect" << "StepWhole" << QStringList{"key Return"}
        << TOverviewMarks{.chosenCell = 1, .wrong = {1}};
    QTest::newRow("direct, without the focus") << "StepDirect" << "StepWhole" << QStringList{"StepTags"}
        << TOverviewMarks{};
    QTest::newRow("direct, comparisons") << "StepDirect" << "StepCompare" << QStringList{}
        << TOverviewMarks{.chosenCell = 2, .smallest = 1};
    QTest::newRow("direct, a new smallest") << "StepDirect" << "StepCompare" << QStringList{"key Y"}
        << TOverviewMarks{.chosenCell = 3, .smallest = 2};
    QTest::newRow("direct, a wrong comparison") << "StepDirect" << "StepCompare" << QStringList{"key N"}
        << TOverviewMarks{.chosenCell = 2, .smallest = 1, .wrong = {2}};
    QTest::newRow("direct, comparisons without the focus") << "StepDirect" << "StepCompare" << QStringList{"StepTags"}
        << TOverviewMarks{.chosenCell = 2, .smallest = 1};
    QTest::newRow("direct, sorted") << "StepDirect" << "StepWhole" << all
        << TOverviewMarks{.settled = 80};
    QTest::newRow("binary, whole step") << "StepBinary" << "StepWhole" << forty
        << TOverviewMarks{.chosenGap = 41, .wrongAreGaps = true};
    QTest::newRow("binary, a wrong gap") << "StepBinary" << "StepWhole" << forty + QStringList{"key Return"}
        << TOverviewMarks{.chosenGap = 41, .wrong = {41}, .wrongAreGaps = true};
    QTest::newRow("binary, comparisons") << "StepBinary" << "StepCompare" << forty
        << TOverviewMarks{.searchedFirst = 1, .searchedLast = 41, .chosenCell = 21};
    QTest::newRow("binary, the left half kept") << "StepBinary" << "StepCompare" << forty + QStringList{"key Y"}
        << TOverviewMarks{.searchedFirst = 1, .searchedLast = 20, .chosenCell = 11};
    QTest::newRow("binary, a wrong half") << "StepBinary" << "StepCompare" << forty + QStringList{"key N"}
        << TOverviewMarks{.searchedFirst = 1, .searchedLast = 41, .chosenCell = 21, .wrong = {21}};
    QTest::newRow("binary, sorted") << "StepBinary" << "StepCompare" << all
        << TOverviewMarks{.settled = 80};
    // clang-format on
}

// The overview marks what the row marks, at every level of either method:
// the settled part, the search, the value compared, the smallest so far,
// the highlighted choice while the row has the focus, the wrong answers.
void TestStepForm::overviewFollowsTheLesson()
{
    QFETCH(QString, method);
    QFETCH(QString, level);
    QFETCH(QStringList, actions);
    QFETCH(TOverviewMarks, marks);
    open(DescendingCells(80));
    act(method);
    act(level);
    grid()->setFocus();
    for (const QString &action : actions)
        act(action);
    QTRY_VERIFY(overview()->isVisible());
    QCOMPARE(overview()->marks(), marks);
}

// What the overview marks is drawn in the row's colours: grey under the
// settled part, the highlight's colour for the search, the value compared
// and its pointer, red for a wrong answer, and the ink for the frame round
// the part in view.
void TestStepForm::overviewDrawsTheMarks()
{
    open(DescendingCells(80));
    QTRY_VERIFY(overview()->isVisible());
    const QRect strip = overview()->strip();
    const TOverviewScale scale = overview()->scale();
    const auto pixel = [&](int x, int y) { return overview()->grab().toImage().pixelColor(x, y); };
    const auto middleOf = [&](qint32 slot) { return strip.left() + (scale.left(slot) + scale.right(slot)) / 2; };
    const QPalette &colours = grid()->palette();
    const auto redNear = [&](int x) {
        const QImage image = overview()->grab().toImage();
        for (int y = 0; y < strip.top(); ++y)
            for (int dx = -3; dx <= 3; ++dx)
                if (image.pixelColor(x + dx, y) == TStepGrid::wrongColour())
                    return true;
        return false;
    };

    grid()->setFocus();
    act(QStringLiteral("key Space"));
    act(QStringLiteral("key Space"));
    // Between two bars the ground shows.
    const auto ground = [&](qint32 slot) { return pixel(strip.left() + scale.right(slot) - 1, strip.center().y()); };
    QCOMPARE(ground(1), colours.color(QPalette::Button));
    QCOMPARE(ground(2), colours.color(QPalette::Button));
    QCOMPARE(ground(3), colours.color(QPalette::Base));
    QCOMPARE(pixel(middleOf(3), strip.bottom()), colours.color(QPalette::Highlight));
    QCOMPARE(pixel(middleOf(3), strip.top() - 8), colours.color(QPalette::Highlight));
    const TStepGrid::TShownPart shown = grid()->shownPart();
    QCOMPARE(pixel(strip.left() + scale.xOf(shown.last), strip.center().y()), colours.color(QPalette::WindowText));
    QVERIFY(!redNear(middleOf(3)));
    act(QStringLiteral("key Return"));
    QVERIFY(redNear(middleOf(3)));

    act(QStringLiteral("StepBinary"));
    act(QStringLiteral("StepCompare"));
    for (int step = 0; step < 40; ++step)
        act(QStringLiteral("StepShow"));
    const int bracket = strip.bottom() + 6;
    QCOMPARE(pixel(strip.left() + scale.left(1) + 1, bracket), colours.color(QPalette::Highlight));
    QCOMPARE(pixel(strip.left() + scale.right(41) - 2, bracket), colours.color(QPalette::Highlight));
    QVERIFY(pixel(strip.left() + scale.right(41) + 3, bracket) != colours.color(QPalette::Highlight));
    QCOMPARE(pixel(middleOf(21), strip.bottom()), colours.color(QPalette::Highlight));
    QVERIFY(pixel(middleOf(20), strip.bottom()) != colours.color(QPalette::Highlight));
}

void TestStepForm::overviewScrollsTheRow_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("hidden");
    // clang-format off
    QTest::newRow("click in the middle") << QStringList{"click 0.5"} << 40 << 1;
    QTest::newRow("click at the right end") << QStringList{"click 1"} << 80 << 40;
    QTest::newRow("click at the left end") << QStringList{"click 1", "click 0"} << 1 << 80;
    QTest::newRow("drag") << QStringList{"drag 0.9 0.3"} << 24 << 72;
    QTest::newRow("End") << QStringList{"key End"} << 80 << 40;
    QTest::newRow("Home") << QStringList{"key End", "key Home"} << 1 << 80;
    // A twentieth of the row each.
    QTest::newRow("Right") << QStringList{"key Right"} << 5 << 4;
    QTest::newRow("Left") << QStringList{"key End", "key Left"} << 76 << 77;
    // clang-format on
}

// A click or a drag on the overview scrolls the row to that place and
// leaves the focus in the row; so do its keys once it has the focus.
void TestStepForm::overviewScrollsTheRow()
{
    QFETCH(QStringList, actions);
    QFETCH(int, shown);
    QFETCH(int, hidden);
    open(DescendingCells(80));
    QTRY_VERIFY(overview()->isVisible());
    grid()->setFocus();
    for (const QString &action : actions)
        actOnOverview(action);
    const QString seen = overview()->shownText();
    QVERIFY2(overview()->firstShownPlace() <= shown && shown <= overview()->lastShownPlace(), qPrintable(seen));
    QVERIFY2(hidden < overview()->firstShownPlace() || overview()->lastShownPlace() < hidden, qPrintable(seen));
    QVERIFY(grid()->viewport()->rect().intersects(grid()->cellRect(shown)));
    if (actions.last().startsWith(QLatin1String("key")))
        QVERIFY(overview()->hasFocus());
    else
        QVERIFY(grid()->hasFocus());
}

// Only a row that scrolls has an overview. Tab reaches it after the log,
// never between the row and its answers, and its pages move the row by
// what it shows; a screen reader hears a slider named "Обзор ряда" whose
// value is the first place in view, and setting it scrolls the row.
void TestStepForm::overviewByTabAndByEar()
{
    open(kRow);
    QVERIFY(!overview()->isVisible());
    open(DescendingCells(80));
    QTRY_VERIFY(overview()->isVisible());

    child<TLogView>(steps(), QStringLiteral("StepLog"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), overview());
    const qint32 last = overview()->lastShownPlace();
    QTest::keyClick(overview(), Qt::Key_PageDown);
    QVERIFY2(std::abs(overview()->firstShownPlace() - (last + 1)) <= 1, qPrintable(overview()->shownText()));
    QTest::keyClick(overview(), Qt::Key_PageUp);
    QCOMPARE(overview()->firstShownPlace(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("StepDirect"));

    QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(overview());
    QCOMPARE(slider->role(), QAccessible::Slider);
    QCOMPARE(slider->text(QAccessible::Name), QStringLiteral("Обзор ряда"));
    QVERIFY2(slider->text(QAccessible::Description)
                 .startsWith(QStringLiteral("Видны места 1–%1 из 80.").arg(overview()->lastShownPlace())),
             qPrintable(slider->text(QAccessible::Description)));
    QAccessibleValueInterface *value = slider->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), 80);
    QCOMPARE(value->currentValue().toInt(), 1);
    value->setCurrentValue(40);
    QCOMPARE(overview()->firstShownPlace(), 40);
    QCOMPARE(value->currentValue().toInt(), 40);
    QVERIFY(slider->text(QAccessible::Description).startsWith(QStringLiteral("Видны места 40–")));
}

// A screen reader hears the row as the table "Массив" of cells named by
// their place and described by their value; the focused choice is
// described by the question, after an answer by the verdict too; a gap is
// named by its neighbours. (That each answer tells the change is heard on
// the real accessibility bus: the offscreen platform has none.)
QString TestStepForm::told() const
{
    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(grid());
    QAccessibleInterface *focused = row->focusChild();
    if (grid()->lesson()->finished())
        return row->text(QAccessible::Description);
    return focused ? focused->text(QAccessible::Description) : QString();
}

// The row is a list of its values, then the gaps; only the focused choice
// carries the question. Children are made anew when the row tells
// something, so each is asked for afresh.
void TestStepForm::heardAsAList()
{
    open(kRow);
    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(grid());
    QCOMPARE(row->role(), QAccessible::List);
    QVERIFY(!row->tableInterface());
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Массив"));
    QCOMPARE(row->childCount(), 6);
    QAccessibleInterface *second = row->child(1);
    QCOMPARE(second->role(), QAccessible::ListItem);
    QCOMPARE(second->text(QAccessible::Name), QStringLiteral("2, место 2 из 6"));
    QCOMPARE(second->text(QAccessible::Description), QString());
    QCOMPARE(row->indexOfChild(second), 1);
    QCOMPARE(second->parent(), row);

    const auto focused = [&] { return row->focusChild(); };
    const QString pass1 = QStringLiteral(
        "Проход 1 из 5: какое значение встанет на место 1? Выберите его стрелками и нажмите Enter, или щёлкните.");
    QTRY_VERIFY(focused());
    QCOMPARE(focused(), row->child(0));
    QVERIFY(focused()->state().focused);
    QCOMPARE(focused()->text(QAccessible::Name), QStringLiteral("5, место 1 из 6"));
    QCOMPARE(focused()->text(QAccessible::Description), pass1);

    act(QStringLiteral("StepBinary"));
    grid()->setFocus();
    QTRY_VERIFY(focused());
    QCOMPARE(row->childCount(), 6 + 2);
    QCOMPARE(focused()->text(QAccessible::Name), QStringLiteral("после 5"));
    act(QStringLiteral("key Return"));
    act(QStringLiteral("key Home"));
    act(QStringLiteral("key Return"));
    act(QStringLiteral("key Left"));
    QCOMPARE(row->childCount(), 6 + 3);
    QAccessibleInterface *gap = row->child(6 + 1);
    QCOMPARE(focused(), gap);
    QCOMPARE(gap->text(QAccessible::Name), QStringLiteral("между 2 и 5"));
    QCOMPARE(row->indexOfChild(gap), 6 + 1);
    QCOMPARE(row->childAt(gap->rect().center().x(), gap->rect().center().y()), gap);
    QCOMPARE(row->child(6)->text(QAccessible::Description), QString());
    QCOMPARE(row->child(0)->text(QAccessible::Description), QString());
    QCOMPARE(row->child(0)->text(QAccessible::Name), QStringLiteral("2, место 1 из 6"));
}

// Each change tells what it did and where the lesson now stands; a verdict
// stays with the choice it was given on.
void TestStepForm::toldAfterEachChange_data()
{
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("told");
    const QString pass1 = QStringLiteral(
        "Проход 1 из 5: какое значение встанет на место 1? Выберите его стрелками и нажмите Enter, или щёлкните.");
    const QString pass2 = QStringLiteral(
        "Проход 2 из 5: какое значение встанет на место 2? Выберите его стрелками и нажмите Enter, или щёлкните.");
    const QString step2 = QStringLiteral("Шаг 2 из 5: куда встанет значение 8? Выберите место в упорядоченной части "
                                         "стрелками и нажмите Enter, или щёлкните.");
    QTest::newRow("direct: a wrong cell") << kRow << QStringList{"cell 2"}
                                          << QStringLiteral("Нет: это первое значение меньше 5, а на место 1 встаёт "
                                                            "наименьшее из оставшихся. ")
                                                 + pass1;
    QTest::newRow("direct: moved on after a verdict") << kRow << QStringList{"cell 2", "key Right"} << pass1;
    QTest::newRow("direct: the right cell")
        << kRow << QStringList{"cell 6"} << QStringLiteral("Верно. Обмен: 5 и 1. ") + pass2;
    QTest::newRow("direct: a value in its place")
        << QStringList{"1", "5", "3"} << QStringList{"cell 1"}
        << QStringLiteral("Верно. 1 остаётся на месте 1. Проход 2 из 2: какое значение встанет на место 2? "
                          "Выберите его стрелками и нажмите Enter, или щёлкните.");
    QTest::newRow("direct: shown") << kRow << QStringList{"StepShow"} << QStringLiteral("Обмен: 5 и 1. ") + pass2;
    QTest::newRow("direct: back") << kRow << QStringList{"cell 6", "StepBack"}
                                  << QStringLiteral("Шаг отменён. ") + pass1;
    QTest::newRow("direct: back by key") << kRow << QStringList{"cell 6", "key Backspace"}
                                         << QStringLiteral("Шаг отменён. ") + pass1;
    QTest::newRow("direct: restart") << kRow << QStringList{"cell 6", "StepRestart"}
                                     << QStringLiteral("Начато сначала. ") + pass1;
    QTest::newRow("direct: the end")
        << QStringList{"3", "1"} << QStringList{"cell 1", "cell 2"}
        << QStringLiteral("Верно. Обмен: 3 и 1. Массив отсортирован. Верно с первой "
                          "попытки: 0 из 1. Сравнений: 1, обменов: 1. Чаще всего: взято наибольшее из "
                          "оставшихся вместо наименьшего (1 раз).");
    QTest::newRow("binary: the right gap")
        << kRow << QStringList{"StepBinary", "gap 0"}
        << QStringLiteral("Верно. 2 встаёт на место 1, 5 сдвигается. Сравнивались: 5. ") + step2;
    QTest::newRow("binary: a long run moved")
        << QStringList{"2", "3", "4", "5", "6", "7", "1"}
        << QStringList{"StepBinary", "key Space", "key Space", "key Space", "key Space", "key Space", "gap 0"}
        << QStringLiteral("Верно. 1 встаёт на место 1, значения с места 2 по 7 сдвигаются. Сравнивались: 5, 3, 2. "
                          "Массив отсортирован. Верно с первой попытки: 1 из 6. Сравнений: 11, сдвигов: 6.");
    QTest::newRow("binary: shown, then moved on")
        << kRow << QStringList{"StepBinary", "key Space", "key Left"} << step2;
    QTest::newRow("compare: a right comparison")
        << kRow << QStringList{"StepCompare", "StepYes"}
        << QStringLiteral(
               "Верно. Проход 1 из 5. Значение 8 (место 3) меньше 2, наименьшего из просмотренных (место 2)?");
    QTest::newRow("compare: a wrong comparison")
        << kRow << QStringList{"StepCompare", "StepNo"}
        << QStringLiteral("Нет: 2 меньше 5. Проход 1 из 5. Значение 2 (место 2) меньше 5, наименьшего из просмотренных "
                          "(место 1)?");
}

void TestStepForm::toldAfterEachChange()
{
    QFETCH(QStringList, row);
    QFETCH(QStringList, actions);
    QFETCH(QString, told);
    open(row);
    for (const QString &action : actions)
        act(action);
    // From a button too, the row takes the focus to tell it.
    QTRY_VERIFY(grid()->hasFocus());
    // Whole, as QCOMPARE would cut the Russian text short.
    QVERIFY2(this->told() == told, qPrintable(QStringLiteral("told «%1»").arg(this->told())));
}

// Closing the main window closes the step window.
void TestStepForm::closesWithTheMainWindow()
{
    open(kRow);
    QPointer<TStepForm> shown = steps();
    m_window.form->close();
    QTRY_VERIFY(!shown);
}

QTEST_MAIN(TestStepForm)
#include "tst_stepform.moc"

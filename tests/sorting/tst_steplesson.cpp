/*
 * Drives the step-by-step sorting lesson made by MakeStepLesson, for direct exchange and binary
 * insertion, with scripted answers and button presses. It then compares the lesson's verdicts,
 * score, cost, probes, prompts, row and log with expected texts, with the plain sorts
 * (DirectExchangeSort, BinaryInsertionSort, BinaryInsertionSlot) and with the main window's log.
 * The helper act turns each script word into one lesson call, and valuesOf reads the row back
 * through the lesson's 1-based slots. Each test builds a fresh lesson for each data row, so no
 * state passes between rows. The walk tests step forward, back over every step and forward again
 * with revealStep, checking each state against records built from the sorts.
 */
#include "sorting/sorts.h"
#include "sorting/steplesson.h"
#include "support/referencelog.h"
#include "support/taggedslots.h"
#include "support/testcontrols.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>
#include <memory>
#include <span>
#include <vector>

// These declarations let QTest columns hold the lesson's enums, so addColumn<TStepMethod> and the
// matching QFETCH compile for every data table below.
Q_DECLARE_METATYPE(TStepMethod)
Q_DECLARE_METATYPE(TStepLevel)
Q_DECLARE_METATYPE(TWrongRule)
Q_DECLARE_METATYPE(TStepMode)

namespace {

// The lesson shows this notice as its prompt once it is finished, and appends it to its log after
// a '\r'. Several tests compare against it.
const QString kNotice = QStringLiteral("Массив отсортирован.");

// Views the list's own storage without copying it. The span is valid only while row is alive and
// unchanged, and each caller passes a list that outlives the call.
std::span<const qint32> spanOf(const QList<qint32> &row)
{
    // The size is cast because qsizetype is signed and std::span wants std::size_t.
    return {row.constData(), std::size_t(row.size())};
}

// The lesson numbers its slots from 1, so the loop runs from 1 to size(). An empty lesson gives an
// empty list.
QList<qint32> valuesOf(const TStepLesson &lesson)
{
    QList<qint32> values;
    for (qint32 slot = 1; slot <= lesson.size(); ++slot)
        values << lesson.value(slot);
    return values;
}

// Copies whatever values() spans, in order, so that the result can be compared with QCOMPARE
// against the lesson's row.
QList<qint32> valuesOf(const TItemArray &items)
{
    return QList<qint32>(items.values().begin(), items.values().end());
}

// Fills slots 1..n from row[0..n-1]. For example, {3, 1, 2} gives items[1] = 3, items[2] = 1 and
// items[3] = 2, the layout the sorts expect.
TItemArray itemsOf(const QList<qint32> &row)
{
    TItemArray items(qint32(row.size()));
    for (qint32 slot = 1; slot <= qint32(row.size()); ++slot)
        items[slot] = row[slot - 1];
    return items;
}

// Maps a result to the word used in the data tables' results columns, so a whole script's outcomes
// compare as one QStringList.
QString resultOf(TAnswerResult result)
{
    switch (result) {
    case TAnswerResult::Ignored:
        return QStringLiteral("ignored");
    case TAnswerResult::Wrong:
        return QStringLiteral("wrong");
    case TAnswerResult::Right:
        return QStringLiteral("right");
    }
    // Reached only for a value outside the three enumerators. It gives an empty string, which no
    // table expects.
    return {};
}

// Runs one action of a script on the lesson: a number answers with that
// choice, "yes" and "no" a comparison, the other words press the buttons.
// Says what came of it.
QString act(TStepLesson &lesson, const QString &action)
{
    if (action == QLatin1String("yes") || action == QLatin1String("no"))
        return resultOf(lesson.answerComparison(action == QLatin1String("yes")));
    // The three buttons report "made" or "none" from their bool, so a script can check refusals,
    // such as back with nothing made or show after the end.
    if (action == QLatin1String("show"))
        return lesson.revealStep() ? QStringLiteral("made") : QStringLiteral("none");
    if (action == QLatin1String("play"))
        return lesson.playNext() ? QStringLiteral("made") : QStringLiteral("none");
    if (action == QLatin1String("back"))
        return lesson.back() ? QStringLiteral("made") : QStringLiteral("none");
    // restart returns nothing, so it is always reported as made.
    if (action == QLatin1String("restart")) {
        lesson.restart();
        return QStringLiteral("made");
    }
    // Any other word is read as a choice by toInt. A word that is not a number gives 0, which
    // binary insertion takes as gap 0 and direct exchange as an out-of-range cell.
    return resultOf(lesson.answer(action.toInt()));
}

// The main window's direct exchange of the row: its log as the command
// writes it.
QString mainDirectExchangeLog(const QList<qint32> &row)
{
    // The controls take the count as text and the values as cells. Running RunDirectExchange on
    // them leaves the log the direct exchange command produces for this row.
    TTestControls controls;
    QStringList cells;
    for (qint32 v : row)
        cells << QString::number(v);
    controls.fill(QString::number(row.size()), cells, QString());
    RunDirectExchange(controls);
    return controls.log.text();
}

// The text of a log's first `lines` lines, each with its line break.
QString firstLines(const QString &log, qsizetype lines)
{
    // end moves just past each line break in turn. For "A⏎B⏎C" and lines = 2, end becomes 2 and
    // then 4, so "A⏎B⏎" is returned. With lines = 0 the result is empty.
    qsizetype end = 0;
    for (qsizetype i = 0; i < lines; ++i)
        end = log.indexOf(TLogCaption::LineBreak, end) + 1;
    return log.left(end);
}

// The rows the log tests walk: random ones across the record's checkpoints
// (every 64 passes, so a walk back and forward again meets them), with
// equal values, and the extremes of 32 bits.
void addWalkRows()
{
    // Every walk test declares this single column and nothing else, so both walk tests can share
    // these rows.
    QTest::addColumn<QList<qint32>>("row");
    // A fixed seed gives the same random rows on every run, so a failure names a row that can be
    // reproduced.
    QRandomGenerator generator(20261217);
    // With checkpoints every 64 passes, 65 values crosses one checkpoint and 300 values crosses
    // several. The small sizes check the ends of the walk.
    for (int n : {2, 3, 6, 65, 300}) {
        QList<qint32> row;
        for (int i = 0; i < n; ++i)
            row << qint32(generator.bounded(10)) - 4;
        QTest::addRow("random %d", n) << row;
    }
    // Seventy equal values: every pass finds the smallest already in place, and the row crosses a
    // checkpoint.
    QTest::newRow("all equal") << QList<qint32>(70, 5);
    QTest::newRow("reversed") << QList<qint32>{9, 7, 7, 3, 1, -2, -2, -40};
    // The 32-bit extremes, with the minimum twice, check that comparisons and the log's text hold
    // at the limits and with equal extremes.
    QTest::newRow("extremes") << QList<qint32>{std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min(),
                                               0, std::numeric_limits<qint32>::min(), -1};
}

} // namespace

// Each private slot with a matching _data slot runs once per data row. The moc output included at
// the end supplies the meta-object that Q_OBJECT needs.
class TestStepLesson : public QObject
{
    Q_OBJECT

private slots:
    void sessions_data();
    void sessions();
    void noStep_data();
    void noStep();
    void directExchangeLogIsMainLogAtEveryStep_data();
    void directExchangeLogIsMainLogAtEveryStep();
    void binaryInsertionStepsAreTheSort_data();
    void binaryInsertionStepsAreTheSort();
    void movements_data();
    void movements();
    void movementTold_data();
    void movementTold();
    void comparisons_data();
    void comparisons();
    void scoreIsHonest_data();
    void scoreIsHonest();
    void wrongRulesNamed_data();
    void wrongRulesNamed();
    void summary_data();
    void summary();
    void test_data();
    void test();
    void equalValuesToldApart_data();
    void equalValuesToldApart();
    void playback_data();
    void playback();
    void comparisonsAreTheMethods_data();
    void comparisonsAreTheMethods();
};

// clang-format off
void TestStepLesson::sessions_data()
{
    // One row is a whole session: the method, the starting row, the script and the state expected
    // after it.
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("probes");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QList<qint32>>("values");

    // Short local names keep each table row on its lines.
    const TStepMethod direct = TStepMethod::DirectExchange;
    const TStepMethod binary = TStepMethod::BinaryInsertion;
    // With {3, 1, 2}, pass 1 takes the 1 from slot 2, and pass 2 takes the 2 from slot 3.
    const QList<qint32> row312{3, 1, 2};
    const QString pass1of2 = QStringLiteral("Проход 1 из 2: какое значение встанет на место 1? Выберите его стрелками и нажмите Enter, или щёлкните.");
    const QString pass2of2 = QStringLiteral("Проход 2 из 2: какое значение встанет на место 2? Выберите его стрелками и нажмите Enter, или щёлкните.");
    const QString wrongPass1 = QStringLiteral("Нет: это наибольшее из оставшихся, а на место 1 встаёт наименьшее.");
    const QString noCost = QStringLiteral("Сравнений: 0, обменов: 0.");
    // Pass 1 over three values compares slots 2 and 3 with the smallest so far, giving two
    // comparisons and one exchange.
    const QString pass1Cost = QStringLiteral("Сравнений: 2, обменов: 1.");

    // Choosing slot 2, which holds 1, exchanges it with slot 1 and gives {1, 3, 2}. The next
    // question is then pass 2.
    QTest::newRow("direct: right") << direct << row312 << QStringList{"2"} << QStringList{"right"}
        << "Верно." << "Верно с первой попытки: 1 из 1" << pass1Cost << "" << pass2of2 << QList<qint32>{1, 3, 2};
    // Slot 1 holds the largest value, so the answer is wrong. Nothing moves, the cost stays zero
    // and pass 1 is asked again.
    QTest::newRow("direct: wrong") << direct << row312 << QStringList{"1"} << QStringList{"wrong"}
        << wrongPass1 << "Верно с первой попытки: 0 из 1" << noCost << "" << pass1of2 << row312;
    // Only the first answer counts for the score, so the later right answer still leaves 0 of 1.
    // The step is still made.
    QTest::newRow("direct: wrong then right") << direct << row312 << QStringList{"3", "2"} << QStringList{"wrong", "right"}
        << "Верно." << "Верно с первой попытки: 0 из 1" << pass1Cost << "" << pass2of2 << QList<qint32>{1, 3, 2};
    // Two wrong answers to one pass still count as one step counted, 0 of 1.
    QTest::newRow("direct: wrong twice") << direct << row312 << QStringList{"3", "1"} << QStringList{"wrong", "wrong"}
        << wrongPass1 << "Верно с первой попытки: 0 из 1" << noCost << "" << pass1of2 << row312;
    // Slot 3 holds the same smallest 1 as slot 2, so it is accepted with a note. The row becomes
    // {1, 2, 1} and not {1, 1, 2}, because the exchange is the method's own, with slot 2.
    QTest::newRow("direct: equal value") << direct << QList<qint32>{2, 1, 1} << QStringList{"3"} << QStringList{"right"}
        << "Верно. Метод берёт первое из равных значений." << "Верно с первой попытки: 1 из 1" << pass1Cost << ""
        << pass2of2 << QList<qint32>{1, 2, 1};
    QTest::newRow("direct: first of equal values") << direct << QList<qint32>{2, 1, 1} << QStringList{"2"} << QStringList{"right"}
        << "Верно." << "Верно с первой попытки: 1 из 1" << pass1Cost << "" << pass2of2 << QList<qint32>{1, 2, 1};
    // The smallest is already in slot 1. Choosing it is right, and the exchange with itself is
    // still counted in the cost.
    QTest::newRow("direct: smallest already in place") << direct << QList<qint32>{-40, 59, 0} << QStringList{"1"} << QStringList{"right"}
        << "Верно." << "Верно с первой попытки: 1 из 1" << pass1Cost << "" << pass2of2 << QList<qint32>{-40, 59, 0};
    // Once pass 1 is made, slot 1 is settled and 0 and 4 lie outside 1..3. All three are ignored,
    // and none of them is counted.
    QTest::newRow("direct: settled cell ignored") << direct << row312 << QStringList{"2", "1", "0", "4"}
        << QStringList{"right", "ignored", "ignored", "ignored"}
        << "Верно." << "Верно с первой попытки: 1 из 1" << pass1Cost << "" << pass2of2 << QList<qint32>{1, 3, 2};
    // After both passes the row is {1, 2, 3}, with 2 + 1 = 3 comparisons and two exchanges. Later
    // answers are ignored, and show has nothing left to do.
    QTest::newRow("direct: to the end") << direct << row312 << QStringList{"2", "3", "3", "show"}
        << QStringList{"right", "right", "ignored", "none"}
        << "Верно." << "Верно с первой попытки: 2 из 2" << "Сравнений: 3, обменов: 2." << "" << kNotice
        << QList<qint32>{1, 2, 3};
    // Show makes the pass but counts it as not right, so the score is 0 of 1 and there is no
    // verdict.
    QTest::newRow("direct: show before an answer") << direct << row312 << QStringList{"show"} << QStringList{"made"}
        << "" << "Верно с первой попытки: 0 из 1" << pass1Cost << "" << pass2of2 << QList<qint32>{1, 3, 2};
    QTest::newRow("direct: show after a wrong answer") << direct << row312 << QStringList{"1", "show"} << QStringList{"wrong", "made"}
        << "" << "Верно с первой попытки: 0 из 1" << pass1Cost << "" << pass2of2 << QList<qint32>{1, 3, 2};
    // Back restores the row and the cost, but the score keeps the 1 of 1 the pass earned.
    QTest::newRow("direct: back after right") << direct << row312 << QStringList{"2", "back"} << QStringList{"right", "made"}
        << "" << "Верно с первой попытки: 1 из 1" << noCost << "" << pass1of2 << row312;
    QTest::newRow("direct: back after wrong then right") << direct << row312 << QStringList{"1", "2", "back"}
        << QStringList{"wrong", "right", "made"}
        << "" << "Верно с первой попытки: 0 из 1" << noCost << "" << pass1of2 << row312;
    // Back undoes the shown pass 2 only. Its count as not right stays, giving 1 of 2.
    QTest::newRow("direct: back after show") << direct << row312 << QStringList{"2", "show", "back"}
        << QStringList{"right", "made", "made"}
        << "" << "Верно с первой попытки: 1 из 2" << pass1Cost << "" << pass2of2 << QList<qint32>{1, 3, 2};
    // The second "2" is wrong in pass 2, where slot 2 holds 3. Back then undoes pass 1, the last
    // made step, while the counted 1 of 2 stays.
    QTest::newRow("direct: back past a wrong answer") << direct << row312 << QStringList{"2", "2", "back"}
        << QStringList{"right", "wrong", "made"}
        << "" << "Верно с первой попытки: 1 из 2" << noCost << "" << pass1of2 << row312;
    // At the end, back undoes pass 2 and returns to {1, 3, 2} with the cost of pass 1.
    QTest::newRow("direct: back at the end") << direct << row312 << QStringList{"2", "3", "back"}
        << QStringList{"right", "right", "made"}
        << "" << "Верно с первой попытки: 2 из 2" << pass1Cost << "" << pass2of2 << QList<qint32>{1, 3, 2};
    // Nothing has been made yet, so back is refused and the wrong verdict stays shown.
    QTest::newRow("direct: back with no step") << direct << row312 << QStringList{"1", "back"} << QStringList{"wrong", "none"}
        << wrongPass1 << "Верно с первой попытки: 0 из 1" << noCost << "" << pass1of2 << row312;
    // After back, a wrong answer and then a right one to pass 1 leave the score at 1 of 1. The
    // pass was already counted.
    QTest::newRow("direct: back then answer again") << direct << row312 << QStringList{"2", "back", "3", "2"}
        << QStringList{"right", "made", "wrong", "right"}
        << "Верно." << "Верно с первой попытки: 1 из 1" << pass1Cost << "" << pass2of2 << QList<qint32>{1, 3, 2};
    // Restart returns the row, the cost and the score to the beginning, 0 of 0.
    QTest::newRow("direct: restart") << direct << row312 << QStringList{"2", "2", "restart"}
        << QStringList{"right", "wrong", "made"}
        << "" << "Верно с первой попытки: 0 из 0" << noCost << "" << pass1of2 << row312;

    // The example 5, 2, 8, 2: step 1 puts 2 before 5, step 2 leaves 8 where
    // it is, step 3 puts the second 2 behind the first.
    const QList<qint32> row5282{5, 2, 8, 2};
    // The prompts are declared out of order. Each is used by name in the rows below.
    const QString step2 = QStringLiteral("Шаг 2 из 3: куда встанет значение 8? Выберите место в упорядоченной части стрелками и нажмите Enter, или щёлкните.");
    const QString step1 = QStringLiteral("Шаг 1 из 3: куда встанет значение 2? Выберите место в упорядоченной части стрелками и нажмите Enter, или щёлкните.");
    const QString step3 = QStringLiteral("Шаг 3 из 3: куда встанет значение 2? Выберите место в упорядоченной части стрелками и нажмите Enter, или щёлкните.");
    // Binary insertion's cost sentence counts shifts where direct exchange counts exchanges.
    const QString noMoves = QStringLiteral("Сравнений: 0, сдвигов: 0.");
    const QString step1Cost = QStringLiteral("Сравнений: 1, сдвигов: 1.");
    // Gap 0 puts the 2 before the 5, giving {2, 5, 8, 2} after one comparison with the 5 and one
    // shift of it.
    QTest::newRow("binary: right") << binary << row5282 << QStringList{"0"} << QStringList{"right"}
        << "Верно." << "Верно с первой попытки: 1 из 1" << step1Cost << "Сравнивались: 5." << step2
        << QList<qint32>{2, 5, 8, 2};
    // Gap 1 lies after the 5, which is greater than 2. The verdict names that direction, and
    // nothing moves.
    QTest::newRow("binary: too far right") << binary << row5282 << QStringList{"1"} << QStringList{"wrong"}
        << "Нет: слева от этого места есть значение больше 2." << "Верно с первой попытки: 0 из 1" << noMoves << ""
        << step1 << row5282;
    // In step 2 the 8 belongs at gap 2. Gap 1 is wrong because the 5 to its right is not greater
    // than 8.
    QTest::newRow("binary: too far left") << binary << row5282 << QStringList{"0", "1"} << QStringList{"right", "wrong"}
        << "Нет: справа от этого места есть значение не больше 8." << "Верно с первой попытки: 1 из 2" << step1Cost
        << "Сравнивались: 5." << step2 << QList<qint32>{2, 5, 8, 2};
    // Gap 2 leaves the 8 where it stands: step 2 adds one comparison and no shift, giving 2 and 1
    // in all.
    QTest::newRow("binary: value stays") << binary << row5282 << QStringList{"0", "2"} << QStringList{"right", "right"}
        << "Верно." << "Верно с первой попытки: 2 из 2" << "Сравнений: 2, сдвигов: 1." << "Сравнивались: 5." << step3
        << QList<qint32>{2, 5, 8, 2};
    // In step 3 the sorted part is {2, 5, 8}. Gap 0 lies before the equal 2, which breaks the
    // order of equal values.
    QTest::newRow("binary: before an equal value") << binary << row5282 << QStringList{"0", "2", "0"}
        << QStringList{"right", "right", "wrong"}
        << "Нет: 2 встаёт после равных ему, так порядок равных не меняется." << "Верно с первой попытки: 2 из 3"
        << "Сравнений: 2, сдвигов: 1." << "Сравнивались: 5." << step3 << QList<qint32>{2, 5, 8, 2};
    // Gap 1 is right. Step 3 probes 5 and then 2, and shifts 5 and 8, so the totals become 4
    // comparisons and 3 shifts, and the probes name "5, 2".
    QTest::newRow("binary: behind an equal value") << binary << row5282 << QStringList{"0", "2", "2", "1"}
        << QStringList{"right", "right", "wrong", "right"}
        << "Верно." << "Верно с первой попытки: 2 из 3" << "Сравнений: 4, сдвигов: 3." << "Сравнивались: 5, 2."
        << kNotice << QList<qint32>{2, 2, 5, 8};
    // Step 1 offers gaps 0..1 only. Gaps 2 and -1 are ignored and not counted.
    QTest::newRow("binary: unsorted gap ignored") << binary << row5282 << QStringList{"2", "-1"} << QStringList{"ignored", "ignored"}
        << "" << "Верно с первой попытки: 0 из 0" << noMoves << "" << step1 << row5282;
    QTest::newRow("binary: show before an answer") << binary << row5282 << QStringList{"show"} << QStringList{"made"}
        << "" << "Верно с первой попытки: 0 из 1" << step1Cost << "Сравнивались: 5." << step2 << QList<qint32>{2, 5, 8, 2};
    QTest::newRow("binary: show after a wrong answer") << binary << row5282 << QStringList{"1", "show"} << QStringList{"wrong", "made"}
        << "" << "Верно с первой попытки: 0 из 1" << step1Cost << "Сравнивались: 5." << step2 << QList<qint32>{2, 5, 8, 2};
    QTest::newRow("binary: back after show") << binary << row5282 << QStringList{"0", "show", "back"}
        << QStringList{"right", "made", "made"}
        << "" << "Верно с первой попытки: 1 из 2" << step1Cost << "Сравнивались: 5." << step2 << QList<qint32>{2, 5, 8, 2};
    QTest::newRow("binary: back after wrong then right") << binary << row5282 << QStringList{"0", "0", "2", "back"}
        << QStringList{"right", "wrong", "right", "made"}
        << "" << "Верно с первой попытки: 1 из 2" << step1Cost << "Сравнивались: 5." << step2 << QList<qint32>{2, 5, 8, 2};
    // Three shows finish the sort with 0 of 3. Back undoes step 3 only, and the probes remain
    // those of step 2.
    QTest::newRow("binary: back at the end") << binary << row5282 << QStringList{"show", "show", "show", "back"}
        << QStringList{"made", "made", "made", "made"}
        << "" << "Верно с первой попытки: 0 из 3" << "Сравнений: 2, сдвигов: 1." << "Сравнивались: 5." << step3
        << QList<qint32>{2, 5, 8, 2};
    QTest::newRow("binary: restart") << binary << row5282 << QStringList{"0", "1", "restart"} << QStringList{"right", "wrong", "made"}
        << "" << "Верно с первой попытки: 0 из 0" << noMoves << "" << step1 << row5282;
}
// clang-format on

// A pupil's session: the verdict, score, cost and probes after the answers
// and buttons of the script, the question that stands then and the row.
void TestStepLesson::sessions()
{
    QFETCH(TStepMethod, method);
    QFETCH(QList<qint32>, row);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, results);
    QFETCH(QString, verdict);
    QFETCH(QString, score);
    QFETCH(QString, cost);
    QFETCH(QString, probes);
    QFETCH(QString, prompt);
    QFETCH(QList<qint32>, values);

    // Made with no level or mode, so the lesson runs with MakeStepLesson's defaults.
    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(method, spanOf(row));
    QStringList came;
    for (const QString &action : actions)
        came << act(*lesson, action);
    // The per-action outcomes are compared first, so an action that went astray is reported before
    // the state it left.
    QCOMPARE(came, results);
    QCOMPARE(lesson->verdict(), verdict);
    QCOMPARE(lesson->scoreText(), score);
    QCOMPARE(lesson->costText(), cost);
    QCOMPARE(lesson->probesText(), probes);
    QCOMPARE(lesson->prompt(), prompt);
    QCOMPARE(valuesOf(*lesson), values);
}

// clang-format off
void TestStepLesson::noStep_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<QList<qint32>>("row");

    // One value or none gives no pass and no step, for either method.
    QTest::newRow("direct: one value") << TStepMethod::DirectExchange << QList<qint32>{7};
    QTest::newRow("direct: none") << TStepMethod::DirectExchange << QList<qint32>{};
    QTest::newRow("binary: one value") << TStepMethod::BinaryInsertion << QList<qint32>{7};
    QTest::newRow("binary: none") << TStepMethod::BinaryInsertion << QList<qint32>{};
}
// clang-format on

// With one value or none the lesson starts finished: the notice in its log,
// nothing to answer, show or take back, and a new start changes nothing.
void TestStepLesson::noStep()
{
    QFETCH(TStepMethod, method);
    QFETCH(QList<qint32>, row);

    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(method, spanOf(row));
    // Every kind of action is tried and its outcome ignored. Only the state afterwards is checked.
    for (const char *action : {"1", "0", "show", "back", "restart"})
        act(*lesson, QString::fromLatin1(action));
    QVERIFY(lesson->finished());
    QCOMPARE(lesson->prompt(), kNotice);
    // The log holds no pass line at all, only the '\r' and the notice.
    QCOMPARE(lesson->log().text(), QLatin1Char('\r') + kNotice);
    QCOMPARE(lesson->scoreText(), QStringLiteral("Верно с первой попытки: 0 из 0"));
    QCOMPARE(lesson->verdict(), QString());
    // The row is unchanged, whether it holds one value or none.
    QCOMPARE(valuesOf(*lesson), row);
}

void TestStepLesson::directExchangeLogIsMainLogAtEveryStep_data()
{
    addWalkRows();
}

// At every step, forward and back again across the record's checkpoints,
// the log is the main log's first lines for the same row, byte for byte,
// with the same marks, and the row and cost are those of the sort's passes
// so far; at the end it is the main log whole.
void TestStepLesson::directExchangeLogIsMainLogAtEveryStep()
{
    QFETCH(QList<qint32>, row);
    // The log the main window's command writes for the same row, used as the reference for every
    // step.
    const QString mainLog = mainDirectExchangeLog(row);
    const TReferenceLog reference = TReferenceLog::directExchange(spanOf(row));
    // The reference log is built separately. Matching it here means later comparisons with mainLog
    // also hold against the reference text.
    QCOMPARE(mainLog, reference.text);

    // The array after each pass, as DirectExchangeSort reports it.
    struct TArrays : TPassSink
    {
        // Index k holds the row after k passes. Entry 0 starts empty and is filled in once the
        // sort has run.
        std::vector<QList<qint32>> afterPass{{}};
        // Called once per pass, in order. The three count arguments are not needed here.
        void passDone(const TItemArray &items, qint32, qint32, qint32) override
        {
            afterPass.push_back(valuesOf(items));
        }
    } sort;
    TItemArray items = itemsOf(row);
    // The whole sort's cost is kept to check the finished lesson against it.
    const TDirectExchangeCost cost = DirectExchangeSort(items, qint32(row.size()), sort);
    // Entry 0 is the row before any pass, so afterPass[k] lines up with stepsDone() == k.
    sort.afterPass[0] = row;

    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(TStepMethod::DirectExchange, spanOf(row));
    const auto check = [&](qint32 k) {
        QCOMPARE(lesson->stepsDone(), k);
        // A finished lesson's log must equal the whole main log, notice included. Before that, it
        // is only the first k lines.
        if (lesson->finished())
            QVERIFY(lesson->log().text() == mainLog);
        else
            QVERIFY2(lesson->log().text() == firstLines(mainLog, k),
                     qPrintable(QStringLiteral("after %1 steps").arg(k)));
        QCOMPARE(valuesOf(*lesson), sort.afterPass[std::size_t(k)]);
        // Pass i compares n - i values, so k passes make k·n - k(k+1)/2 comparisons. For n = 3 and
        // k = 1 that is 2. Each pass makes one exchange, even with itself, so the exchanges equal
        // k.
        const qint64 comparisons = qint64(k) * row.size() - qint64(k) * (k + 1) / 2;
        QCOMPARE(lesson->costText(), CostSentence(TDirectExchangeCost{comparisons, k}));
    };
    // Each step is answered right in turn, checking the state before each answer.
    for (qint32 k = 0; k < lesson->stepCount(); ++k) {
        check(k);
        // The right answer is the cell with the smallest value of the rest:
        // the last of equal ones too.
        const QList<qint32> now = valuesOf(*lesson);
        // The search runs backward from the last slot down to slot k + 1, skipping the k settled
        // slots. min_element keeps the first minimum it meets, which is the last equal one going
        // forward.
        const auto smallest = std::min_element(now.rbegin(), now.rend() - k);
        // rend() - smallest turns the reverse iterator into a 1-based slot. For {1, 3, 2} with k =
        // 1 the minimum 2 is at rbegin, giving 3, which is slot 3.
        QCOMPARE(lesson->answer(qint32(now.rend() - smallest)), TAnswerResult::Right);
    }
    // stepCount() steps made, so the lesson is finished and its log is the whole main log.
    check(lesson->stepCount());
    QCOMPARE(lesson->costText(), CostSentence(cost));
    // Every pass line carries the same bold and underline marks as the reference log's line.
    for (qsizetype line = 0; line < lesson->log().passLineCount(); ++line)
        QVERIFY(lesson->log().lineMarks(line) == reference.marks[std::size_t(line)].marks);
    // Back over every step, crossing the checkpoints backward, each state again equal to the
    // sort's.
    for (qint32 k = lesson->stepCount(); k > 0; --k) {
        QVERIFY(lesson->back());
        check(k - 1);
    }
    // revealStep makes each step again from the restored state and must reach the same logs and
    // rows.
    for (qint32 k = 1; k <= lesson->stepCount(); ++k) {
        QVERIFY(lesson->revealStep());
        check(k);
    }
}

void TestStepLesson::binaryInsertionStepsAreTheSort_data()
{
    addWalkRows();
}

// Step k of binary insertion is right in exactly one gap: where
// BinaryInsertionSort puts the value of slot k + 1 when it sorts the first
// k + 1 values, behind any equal ones. Every other gap is wrong in its
// direction, and each step's row, log line and marks, cost and probes are
// those of the sort so far; forward and back again across checkpoints.
void TestStepLesson::binaryInsertionStepsAreTheSort()
{
    QFETCH(QList<qint32>, row);
    // A row of n values has n - 1 steps, numbered 1..n-1. Step k places the value of slot k + 1.
    const auto n = qint32(row.size());

    // The sort of the first k + 1 values, tagged so that equal values show
    // where the last one went.
    std::vector<QList<qint32>> afterStep{row};
    // Entry 0 is only a placeholder, so insertedAt[k] lines up with step k.
    std::vector<qint32> insertedAt{0};
    for (qint32 k = 1; k < n; ++k) {
        // The tags follow the place in the given row, so the entry tagged k is row[k], the value
        // step k places, even among equal values.
        TTaggedSlots tagged = TaggedByPlace(row);
        // Sorts only the first k + 1 entries, which is the state after step k. The rest stay as
        // given.
        BinaryInsertionSortSlots(tagged, k + 1);
        QList<qint32> values;
        for (const TTagged &entry : tagged.entries) {
            values << entry.key;
            if (entry.tag == k)
                insertedAt.push_back(qint32(values.size()));
        }
        afterStep.push_back(values);
    }

    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(TStepMethod::BinaryInsertion, spanOf(row));
    // Running totals of the steps' costs, with costAfter[k] and logAfter[k] holding the state
    // after k steps for the walk back.
    TBinaryInsertionCost cost;
    std::vector<TBinaryInsertionCost> costAfter{cost};
    QString expectedLog;
    std::vector<QString> logAfter{expectedLog};
    for (qint32 k = 1; k < n; ++k) {
        // At the whole-step level the question is a gap in the sorted part, from gap 0 before slot
        // 1 to gap k after slot k.
        QVERIFY(lesson->choosesGaps());
        QCOMPARE(lesson->firstChoice(), 0);
        QCOMPARE(lesson->lastChoice(), k);
        // Gap g lies before slot g + 1. For example, a value placed into slot 1 means gap 0.
        const qint32 right = insertedAt[std::size_t(k)] - 1;
        const QString v = QString::number(row[k]);
        const QList<qint32> sortedPart = afterStep[std::size_t(k - 1)];
        // Every wrong gap is tried first. A wrong answer must leave the row as it was, which the
        // check after the loop confirms.
        for (qint32 gap = 0; gap <= k; ++gap) {
            if (gap == right)
                continue;
            // Before a run of values equal to it, the wrong rule is named.
            const bool beforeEqual = gap < right && std::all_of(sortedPart.begin() + gap, sortedPart.begin() + right,
                                                                [&](qint32 sorted) { return sorted == row[k]; });
            QCOMPARE(lesson->answer(gap), TAnswerResult::Wrong);
            QCOMPARE(lesson->verdict(),
                     beforeEqual   ? QStringLiteral("Нет: %1 встаёт после равных ему, так порядок равных не меняется.").arg(v)
                     : gap > right ? QStringLiteral("Нет: слева от этого места есть значение больше %1.").arg(v)
                                   : QStringLiteral("Нет: справа от этого места есть значение не больше %1.").arg(v));
        }
        QCOMPARE(valuesOf(*lesson), afterStep[std::size_t(k - 1)]);
        QCOMPARE(lesson->answer(right), TAnswerResult::Right);
        QCOMPARE(valuesOf(*lesson), afterStep[std::size_t(k)]);

        // A step's cost is that of sorting its first k + 1 values minus that of sorting the first
        // k. The row is rebuilt each time because the sort works in place.
        TItemArray prefix = itemsOf(row);
        const TBinaryInsertionCost before = BinaryInsertionSort(prefix, k);
        prefix = itemsOf(row);
        const TBinaryInsertionCost after = BinaryInsertionSort(prefix, k + 1);
        cost.comparisons += after.comparisons - before.comparisons;
        cost.moves += after.moves - before.moves;
        costAfter.push_back(cost);
        QCOMPARE(lesson->costText(), CostSentence(cost));
        // One probe per comparison of the step, so the probes text has one comma fewer than the
        // comparisons.
        QCOMPARE(lesson->probesText().count(QLatin1Char(',')), after.comparisons - before.comparisons - 1);
        // The row marks the compared values where they stand after the step.
        const std::vector<qint32> probed = lesson->probedSlots();
        QStringList marked;
        for (qint32 slot : probed)
            marked << QString::number(lesson->value(slot));
        QCOMPARE(QStringLiteral("Сравнивались: %1.").arg(marked.join(QStringLiteral(", "))), lesson->probesText());
        // The placed value's own slot is never among the probed ones.
        QVERIFY(!std::count(probed.begin(), probed.end(), insertedAt[std::size_t(k)]));

        TLogCaption line;
        // The expected log line is the array after the step, written as the sort's own lines are,
        // and appended to the text built so far.
        AppendArrayLine(itemsOf(afterStep[std::size_t(k)]), n, line);
        expectedLog += line.text();
        logAfter.push_back(expectedLog);
        const TLineMarks marks = lesson->log().lineMarks(k - 1).value();
        const QString text = lesson->log().line(k - 1);
        // The bold prefix covers the sorted part, which is the k + 1 values of the first k + 1
        // slots.
        QCOMPARE(text.left(marks.boldLength).split(u' ', Qt::SkipEmptyParts).size(), k + 1);
        // The first underline covers the placed value's text, and a space comes before it.
        QCOMPARE(text.mid(marks.underlined[0].start, marks.underlined[0].length), v);
        QCOMPARE(text.at(marks.underlined[0].start - 1), QLatin1Char(' '));
        // Each value is preceded by one space, so the count of spaces before the underline is the
        // placed value's slot.
        QCOMPARE(text.left(marks.underlined[0].start).count(QLatin1Char(' ')), insertedAt[std::size_t(k)]);
    }
    QVERIFY(lesson->finished());
    TItemArray sorted = itemsOf(row);
    // The finished lesson's cost and row equal a full binary insertion sort of the row.
    QCOMPARE(CostSentence(BinaryInsertionSort(sorted, n)), lesson->costText());
    QCOMPARE(valuesOf(*lesson), valuesOf(sorted));
    // The finished log is the step lines followed by '\r' and the notice.
    QVERIFY(lesson->log().text() == expectedLog + QLatin1Char('\r') + kNotice);

    const auto check = [&](qint32 k) {
        QCOMPARE(valuesOf(*lesson), afterStep[std::size_t(k)]);
        QCOMPARE(lesson->costText(), CostSentence(costAfter[std::size_t(k)]));
        QVERIFY2(lesson->log().text()
                     == logAfter[std::size_t(k)] + (lesson->finished() ? QLatin1Char('\r') + kNotice : QString()),
                 qPrintable(QStringLiteral("after %1 steps").arg(k)));
    };
    // Back from the last step down to none, each state equal to the one recorded going forward.
    for (qint32 k = n - 1; k > 0; --k) {
        QVERIFY(lesson->back());
        check(k - 1);
    }
    // revealStep remakes every step, reaching the same rows, costs and logs.
    for (qint32 k = 1; k < n; ++k) {
        QVERIFY(lesson->revealStep());
        check(k);
    }
}

// clang-format off
void TestStepLesson::movements_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<QString>("action");
    // from[s] is the 1-based slot where the value now in slot s stood before the change.
    QTest::addColumn<QList<qint32>>("from"); // per slot, where its value stood before

    const TStepMethod direct = TStepMethod::DirectExchange;
    const TStepMethod binary = TStepMethod::BinaryInsertion;
    // {3, 1, 2} with slot 2 chosen: slots 1 and 2 swap their sources, and slot 3 keeps its own.
    QTest::newRow("exchange") << direct << QList<qint32>{3, 1, 2} << "2" << QList<qint32>{2, 1, 3};
    // The smallest is already in slot 1, so nothing moves and each slot comes from itself.
    QTest::newRow("exchange with itself") << direct << QList<qint32>{1, 3, 2} << "1" << QList<qint32>{1, 2, 3};
    // A swap reversed is the same swap, so back after pass 1 gives the same sources.
    QTest::newRow("exchange back") << direct << QList<qint32>{3, 1, 2} << "back" << QList<qint32>{2, 1, 3};
    // A wrong answer moves nothing.
    QTest::newRow("wrong answer") << direct << QList<qint32>{3, 1, 2} << "3" << QList<qint32>{1, 2, 3};
    // Step 1 is made before the action, so this show makes step 2, and 9 stays where it stands.
    QTest::newRow("insertion where it stands") << binary << QList<qint32>{5, 8, 9} << "show" << QList<qint32>{1, 2, 3};
    // Step 1 keeps 5 behind 2. Step 2 then puts 1 in front, so slot 1 takes the value of slot 3
    // and 2 and 5 come from slots 1 and 2.
    QTest::newRow("insertion at the front") << binary << QList<qint32>{2, 5, 1, 9} << "show" << QList<qint32>{3, 1, 2, 4};
    // Back undoes step 2, from {1, 2, 5, 9} to {2, 5, 1, 9}: the 2 comes from slot 2, the 5 from
    // slot 3, and the 1 from slot 1.
    QTest::newRow("insertion back") << binary << QList<qint32>{2, 5, 1, 9} << "back" << QList<qint32>{2, 3, 1, 4};
}
// clang-format on

// How the values moved in the last change, for the row to show them on
// their way; a step back moves them the other way.
void TestStepLesson::movements()
{
    QFETCH(TStepMethod, method);
    QFETCH(QList<qint32>, row);
    QFETCH(QString, action);
    QFETCH(QList<qint32>, from);

    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(method, spanOf(row));
    // Binary insertion's step 1 is made first, so the action tested is step 2, where values can
    // shift.
    if (method == TStepMethod::BinaryInsertion)
        lesson->revealStep();
    // Back needs a made step to undo, so one more step is shown first.
    if (action == QLatin1String("back"))
        lesson->revealStep();
    const QList<qint32> before = valuesOf(*lesson);
    act(*lesson, action);
    QList<qint32> came;
    for (qint32 slot = 1; slot <= lesson->size(); ++slot) {
        came << lesson->lastMovement().from(slot);
        // Each slot's value must be the value that stood before at the slot its movement names.
        QCOMPARE(lesson->value(slot), before[came.last() - 1]);
    }
    QCOMPARE(came, from);
}

// clang-format off
void TestStepLesson::movementTold_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("told");

    const TStepMethod direct = TStepMethod::DirectExchange;
    const TStepMethod binary = TStepMethod::BinaryInsertion;
    // With nothing made, or after only a wrong answer, there is nothing to tell.
    QTest::newRow("nothing yet") << direct << QList<qint32>{3, 1} << QStringList{} << "";
    QTest::newRow("a wrong answer moves nothing") << direct << QList<qint32>{3, 1} << QStringList{"1"} << "";
    QTest::newRow("exchange, negative values") << direct << QList<qint32>{33, 22, -24} << QStringList{"3"}
                                               << "Обмен: 33 и -24.";
    // Pass 1 exchanges 33 and -24, giving {-24, 22, 33}. Pass 2 finds 22 already in slot 2, and
    // only that last pass is told.
    QTest::newRow("exchange shown") << direct << QList<qint32>{33, 22, -24} << QStringList{"show", "show"}
                                    << "22 остаётся на месте 2.";
    QTest::newRow("in its place") << direct << QList<qint32>{1, 3, 2} << QStringList{"1"} << "1 остаётся на месте 1.";
    QTest::newRow("insertion, one shifted") << binary << QList<qint32>{33, 22} << QStringList{"0"}
                                            << "22 встаёт на место 1, 33 сдвигается.";
    QTest::newRow("insertion, where it stands") << binary << QList<qint32>{5, 8} << QStringList{"1"}
                                                << "8 остаётся на месте 2.";
    // Three shows give {2, 3, 4, 5, 1}. Placing 1 at gap 0 shifts four values, and they are named
    // one by one.
    QTest::newRow("insertion, four shifted") << binary << QList<qint32>{2, 3, 4, 5, 1}
                                             << QStringList{"show", "show", "show", "0"}
                                             << "1 встаёт на место 1, 2, 3, 4, 5 сдвигаются.";
    // With five values shifted, the text gives them as a range of places instead of naming each.
    QTest::newRow("insertion, a long run by places") << binary << QList<qint32>{2, 3, 4, 5, 6, 1}
                                                     << QStringList{"show", "show", "show", "show", "0"}
                                                     << "1 встаёт на место 1, значения с места 2 по 6 сдвигаются.";
    // At the comparison level, a "yes" that ends the step is told the same way as a whole step.
    QTest::newRow("by comparisons") << binary << QList<qint32>{5, 2} << QStringList{"yes"}
                                    << "2 встаёт на место 1, 5 сдвигается.";
}
// clang-format on

// What a step did, in words, for a pupil who cannot see the values move.
void TestStepLesson::movementTold()
{
    QFETCH(TStepMethod, method);
    QFETCH(QList<qint32>, row);
    QFETCH(QStringList, actions);
    QFETCH(QString, told);

    // A script containing "yes" needs the comparison level, so it picks the level for the lesson.
    const bool comparing = actions.contains(QStringLiteral("yes"));
    const std::unique_ptr<TStepLesson> lesson =
        MakeStepLesson(method, spanOf(row), comparing ? TStepLevel::Compare : TStepLevel::Whole);
    for (const QString &action : actions)
        QVERIFY(act(*lesson, action) != QLatin1String("none"));
    QCOMPARE(lesson->movementText(), told);
}

// clang-format off
void TestStepLesson::comparisons_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("prompt");
    // The asked slot, the slot it is compared against, and the bounds of the part searched. Direct
    // exchange leaves both bounds at 0.
    QTest::addColumn<QList<qint32>>("comparison"); // slot, against, left, right
    QTest::addColumn<QList<qint32>>("wrong");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QList<qint32>>("values");

    const TStepMethod direct = TStepMethod::DirectExchange;
    const TStepMethod binary = TStepMethod::BinaryInsertion;
    // {3, 1, 2, 1} has 1 at slots 2 and 4, which tests the rule that the first of equal smallest
    // values stays.
    const QList<qint32> row3122{3, 1, 2, 1};
    const QString j2 = QStringLiteral("Проход 1 из 3. Значение 1 (место 2) меньше 3, наименьшего из просмотренных (место 1)?");
    const QString j3 = QStringLiteral("Проход 1 из 3. Значение 2 (место 3) меньше 1, наименьшего из просмотренных (место 2)?");
    const QString j4 = QStringLiteral("Проход 1 из 3. Значение 1 (место 4) меньше 1, наименьшего из просмотренных (место 2)?");
    const QString pass2 = QStringLiteral("Проход 2 из 3. Значение 2 (место 3) меньше 3, наименьшего из просмотренных (место 2)?");
    QTest::newRow("direct: the first comparison") << direct << row3122 << QStringList{}
        << QStringList{} << "" << j2 << QList<qint32>{2, 1, 0, 0} << QList<qint32>{} << "Верно с первой попытки: 0 из 0" << row3122;
    // 1 < 3, so "yes" is right. Slot 2 becomes the smallest so far, and slot 3 is compared against
    // it next.
    QTest::newRow("direct: smaller, yes") << direct << row3122 << QStringList{"yes"}
        << QStringList{"right"} << "Верно." << j3 << QList<qint32>{3, 2, 0, 0} << QList<qint32>{} << "Верно с первой попытки: 1 из 1" << row3122;
    // A wrong answer keeps the question and lists slot 2 among the wrong choices.
    QTest::newRow("direct: smaller, no") << direct << row3122 << QStringList{"no"}
        << QStringList{"wrong"} << "Нет: 1 меньше 3." << j2 << QList<qint32>{2, 1, 0, 0} << QList<qint32>{2}
        << "Верно с первой попытки: 0 из 1" << row3122;
    // 2 is not smaller than 1. Answering "yes" matches comparing with slot 1's value, so that rule
    // is named.
    QTest::newRow("direct: greater, yes") << direct << row3122 << QStringList{"yes", "yes"}
        << QStringList{"right", "wrong"}
        << "Нет: 2 сравнивается с наименьшим из просмотренных, 1 (место 2), а не со значением на месте 1." << j3 << QList<qint32>{3, 2, 0, 0} << QList<qint32>{3}
        << "Верно с первой попытки: 0 из 1" << row3122;
    // Slot 4's 1 equals the smallest so far. Equal is not smaller, so "yes" is wrong.
    QTest::newRow("direct: equal is not smaller") << direct << row3122 << QStringList{"yes", "no", "yes"}
        << QStringList{"right", "right", "wrong"} << "Нет: равное значение не меньше — метод оставляет первое из равных." << j4
        << QList<qint32>{4, 2, 0, 0} << QList<qint32>{4} << "Верно с первой попытки: 0 из 1" << row3122;
    // The third right answer ends pass 1, and the exchange of slots 1 and 2 gives {1, 3, 2, 1}.
    // Pass 2 then compares slot 3 with the 3 in slot 2.
    QTest::newRow("direct: the pass's last comparison makes the exchange") << direct << row3122 << QStringList{"yes", "no", "no"}
        << QStringList{"right", "right", "right"} << "Верно." << pass2 << QList<qint32>{3, 2, 0, 0} << QList<qint32>{}
        << "Верно с первой попытки: 1 из 1" << QList<qint32>{1, 3, 2, 1};
    // Cell numbers are not answers at the comparison level and are not counted.
    QTest::newRow("direct: cells are not answers") << direct << row3122 << QStringList{"2", "1"}
        << QStringList{"ignored", "ignored"} << "" << j2 << QList<qint32>{2, 1, 0, 0} << QList<qint32>{}
        << "Верно с первой попытки: 0 из 0" << row3122;
    // Back in the middle of a pass returns to its first comparison. The score of 1 of 1 from the
    // first answers stays.
    QTest::newRow("direct: back to the pass's first comparison") << direct << row3122 << QStringList{"yes", "no", "back"}
        << QStringList{"right", "right", "made"} << "" << j2 << QList<qint32>{2, 1, 0, 0} << QList<qint32>{}
        << "Верно с первой попытки: 1 из 1" << row3122;
    // After a made pass, back undoes the whole pass, exchange included.
    QTest::newRow("direct: back over a pass") << direct << row3122 << QStringList{"yes", "no", "no", "back"}
        << QStringList{"right", "right", "right", "made"} << "" << j2 << QList<qint32>{2, 1, 0, 0} << QList<qint32>{}
        << "Верно с первой попытки: 1 из 1" << row3122;
    // Show in the middle of a pass makes the rest of it and counts the pass as not right.
    QTest::newRow("direct: show in the middle of a pass") << direct << row3122 << QStringList{"yes", "show"}
        << QStringList{"right", "made"} << "" << pass2 << QList<qint32>{3, 2, 0, 0} << QList<qint32>{}
        << "Верно с первой попытки: 0 из 1" << QList<qint32>{1, 3, 2, 1};

    // 5, 2, 8, 2: step 3 places the second 2 with the part 1..3 searched,
    // probing 5 (R := 2), then 2 (equal: L := 2).
    const QList<qint32> row5282{5, 2, 8, 2};
    // At step 1 the only probe is the 5 in slot 1, searching the part 1..2.
    const QString step1 = QStringLiteral("Шаг 1 из 3. 2 меньше 5 (место 1)?");
    const QString step3m2 = QStringLiteral("Шаг 3 из 3. 2 меньше 5 (место 2)?");
    const QString step3m1 = QStringLiteral("Шаг 3 из 3. 2 меньше 2 (место 1)?");
    const QStringList toStep3{"yes", "no"};
    QTest::newRow("binary: the first probe") << binary << row5282 << QStringList{}
        << QStringList{} << "" << step1 << QList<qint32>{1, 2, 1, 2} << QList<qint32>{} << "Верно с первой попытки: 0 из 0" << row5282;
    QTest::newRow("binary: smaller, no") << binary << row5282 << QStringList{"no"}
        << QStringList{"wrong"} << "Нет: 2 меньше 5." << step1 << QList<qint32>{1, 2, 1, 2} << QList<qint32>{1}
        << "Верно с первой попытки: 0 из 1" << row5282;
    // Step 1 takes one "yes", and step 2 one "no" (8 is not below 5). Step 3's "yes" on the 5
    // narrows the search to slot 1, whose 2 is asked next.
    QTest::newRow("binary: yes keeps the left half") << binary << row5282 << toStep3 + QStringList{"yes"}
        << QStringList{"right", "right", "right"} << "Верно." << step3m1 << QList<qint32>{1, 4, 1, 2} << QList<qint32>{}
        << "Верно с первой попытки: 3 из 3" << QList<qint32>{2, 5, 8, 2};
    // After step 1 the 8 sits in slot 3 and is compared with the 5 in slot 2. 8 < 5 is false, so
    // "yes" is wrong.
    QTest::newRow("binary: greater, yes") << binary << row5282 << QStringList{"yes", "yes"}
        << QStringList{"right", "wrong"} << "Нет: 8 больше 5." << QStringLiteral("Шаг 2 из 3. 8 меньше 5 (место 2)?")
        << QList<qint32>{2, 3, 1, 3} << QList<qint32>{2} << "Верно с первой попытки: 1 из 2" << QList<qint32>{2, 5, 8, 2};
    // The probed 2 equals the placed 2, and "yes" would place it before the equal one.
    QTest::newRow("binary: equal goes right") << binary << row5282 << toStep3 + QStringList{"yes", "yes"}
        << QStringList{"right", "right", "right", "wrong"} << "Нет: равное значение не меньше — 2 встаёт после равных ему, так порядок равных не меняется." << step3m1
        << QList<qint32>{1, 4, 1, 2} << QList<qint32>{1} << "Верно с первой попытки: 2 из 3" << QList<qint32>{2, 5, 8, 2};
    // "No" on the equal 2 leaves one place, behind it. The step is made, the sort ends and no
    // comparison remains.
    QTest::newRow("binary: one place left inserts") << binary << row5282 << toStep3 + QStringList{"yes", "no"}
        << QStringList{"right", "right", "right", "right"} << "Верно." << kNotice
        << QList<qint32>{0, 0, 0, 0} << QList<qint32>{} << "Верно с первой попытки: 3 из 3" << QList<qint32>{2, 2, 5, 8};
    QTest::newRow("binary: gaps are not answers") << binary << row5282 << QStringList{"0", "1"}
        << QStringList{"ignored", "ignored"} << "" << step1 << QList<qint32>{1, 2, 1, 2} << QList<qint32>{}
        << "Верно с первой попытки: 0 из 0" << row5282;
    // Back inside step 3 returns to its first probe, with the search part back at 1..4.
    QTest::newRow("binary: back to the step's first probe") << binary << row5282 << toStep3 + QStringList{"yes", "back"}
        << QStringList{"right", "right", "right", "made"} << "" << step3m2 << QList<qint32>{2, 4, 1, 4} << QList<qint32>{}
        << "Верно с первой попытки: 3 из 3" << QList<qint32>{2, 5, 8, 2};
    QTest::newRow("binary: restart") << binary << row5282 << toStep3 + QStringList{"restart"}
        << QStringList{"right", "right", "made"} << "" << step1 << QList<qint32>{1, 2, 1, 2} << QList<qint32>{}
        << "Верно с первой попытки: 0 из 0" << row5282;
}
// clang-format on

// The "По сравнениям" level: each comparison's question, the cells it
// compares and the part searched, the verdict on "Да" and "Нет", and the
// step made after its last comparison.
void TestStepLesson::comparisons()
{
    QFETCH(TStepMethod, method);
    QFETCH(QList<qint32>, row);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, results);
    QFETCH(QString, verdict);
    QFETCH(QString, prompt);
    QFETCH(QList<qint32>, comparison);
    QFETCH(QList<qint32>, wrong);
    QFETCH(QString, score);
    QFETCH(QList<qint32>, values);

    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(method, spanOf(row), TStepLevel::Compare);
    // The level given at construction is the one the lesson reports.
    QCOMPARE(lesson->level(), TStepLevel::Compare);
    QStringList came;
    for (const QString &action : actions)
        came << act(*lesson, action);
    QCOMPARE(came, results);
    QCOMPARE(lesson->verdict(), verdict);
    QCOMPARE(lesson->prompt(), prompt);
    const TComparison &asked = lesson->comparison();
    // The braces make a QList of the four fields for one comparison.
    QCOMPARE((QList<qint32>{asked.slot, asked.against, asked.left, asked.right}), comparison);
    // The slots answered wrongly for the current question, in the order kept by the lesson.
    QCOMPARE(QList<qint32>(lesson->wrongChoices().begin(), lesson->wrongChoices().end()), wrong);
    QCOMPARE(lesson->scoreText(), score);
    QCOMPARE(valuesOf(*lesson), values);
    // Questions at the comparison level are never gaps.
    QVERIFY(!lesson->choosesGaps());
    if (asked.slot != 0)
        QVERIFY(lesson->isChoice(asked.slot) && !lesson->isChoice(asked.slot + 1) && !lesson->isChoice(asked.slot - 1));
}

void TestStepLesson::comparisonsAreTheMethods_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<QList<qint32>>("row");
    // The same seed as the walk rows, with a narrower range: bounded(6) - 2 gives -2..3, so equal
    // values are common.
    QRandomGenerator generator(20261217);
    for (const TStepMethod method : {TStepMethod::DirectExchange, TStepMethod::BinaryInsertion}) {
        const char *name = method == TStepMethod::DirectExchange ? "direct" : "binary";
        for (int n : {2, 3, 9, 70}) {
            QList<qint32> row;
            for (int i = 0; i < n; ++i)
                row << qint32(generator.bounded(6)) - 2;
            QTest::addRow("%s: random %d", name, n) << method << row;
        }
        QTest::addRow("%s: all equal", name) << method << QList<qint32>(9, 5);
        QTest::addRow("%s: extremes", name) << method << QList<qint32>{std::numeric_limits<qint32>::max(),
                                                                        std::numeric_limits<qint32>::min(), 0, -1};
    }
}

// Answered comparison by comparison, each step asks exactly the comparisons
// the method makes, in its order: direct exchange every j of the pass
// against the first smallest so far, binary insertion the slots its search
// probes. Each wrong answer changes nothing, and each step ends in the row,
// the log and the cost that the "Весь шаг" level reaches.
void TestStepLesson::comparisonsAreTheMethods()
{
    QFETCH(TStepMethod, method);
    QFETCH(QList<qint32>, row);

    // One lesson is answered by comparisons, while the other makes whole steps beside it, so each
    // step's outcome can be compared.
    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(method, spanOf(row), TStepLevel::Compare);
    const std::unique_ptr<TStepLesson> whole = MakeStepLesson(method, spanOf(row));
    for (qint32 step = 1; step <= lesson->stepCount(); ++step) {
        // The expected comparisons are worked out from the row as it stands before this step.
        TItemArray items = itemsOf(valuesOf(*lesson));
        std::vector<qint32> expected;
        if (method == TStepMethod::DirectExchange) {
            qint32 smallest = step;
            // Pass step compares each later j against the smallest so far, which moves only on a
            // strictly smaller value. That keeps the first of equal values.
            for (qint32 j = step + 1; j <= lesson->size(); ++j) {
                expected.push_back(j);
                expected.push_back(smallest);
                if (items[j] < items[smallest])
                    smallest = j;
            }
        } else {
            // BinaryInsertionSlot reports each slot its search probes while placing slot step + 1,
            // so the pairs record the probe against the placed slot.
            BinaryInsertionSlot(items, step + 1, [&](qint32 probed) {
                expected.push_back(probed);
                expected.push_back(step + 1);
            });
        }
        std::vector<qint32> asked;
        // Each comparison is answered wrong first and then right, until the step is made.
        while (lesson->stepsDone() < step) {
            const TComparison c = lesson->comparison();
            asked.push_back(c.slot);
            asked.push_back(c.against);
            // Direct exchange asks whether the value of slot j is smaller,
            // binary insertion whether the value it places is.
            const bool smaller = method == TStepMethod::DirectExchange ? lesson->value(c.slot) < lesson->value(c.against)
                                                                       : lesson->value(c.against) < lesson->value(c.slot);
            // The wrong answer must keep the same question and not advance the step.
            QCOMPARE(lesson->answerComparison(!smaller), TAnswerResult::Wrong);
            QCOMPARE(lesson->comparison(), c);
            QCOMPARE(lesson->stepsDone(), step - 1);
            QCOMPARE(lesson->answerComparison(smaller), TAnswerResult::Right);
            // Stops the loop if the lesson asks more comparisons than the method makes.
            QVERIFY(asked.size() <= expected.size());
        }
        QCOMPARE(asked, expected);
        // The whole-level lesson makes the same step, so both must now show the same row, log,
        // cost and probes.
        QVERIFY(whole->revealStep());
        QCOMPARE(valuesOf(*lesson), valuesOf(*whole));
        QVERIFY(lesson->log().text() == whole->log().text());
        QCOMPARE(lesson->costText(), whole->costText());
        QCOMPARE(lesson->probesText(), whole->probesText());
    }
    QVERIFY(lesson->finished());
    // Once finished there is no comparison: the default TComparison is returned and answers are
    // ignored.
    QCOMPARE(lesson->comparison(), TComparison{});
    QCOMPARE(lesson->answerComparison(true), TAnswerResult::Ignored);
}

// clang-format off
void TestStepLesson::scoreIsHonest_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<TStepLevel>("level");
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<QStringList>("actions");
    // Each entry is score().right and score().counted after the matching action.
    QTest::addColumn<QStringList>("scores"); // right/counted after each action

    const TStepMethod direct = TStepMethod::DirectExchange;
    const TStepMethod binary = TStepMethod::BinaryInsertion;
    const TStepLevel whole = TStepLevel::Whole;
    const TStepLevel compare = TStepLevel::Compare;
    const QList<qint32> row312{3, 1, 2};
    const QList<qint32> row5282{5, 2, 8, 2};
    // "2" is right in pass 1, giving 1/1. "2" in pass 2 is wrong, giving 1/2. After that, backs
    // and re-answers of passes already counted change nothing.
    QTest::newRow("wrong, then back") << direct << whole << row312
        << QStringList{"2", "2", "back", "2", "3", "back", "back"} << QStringList{"1/1", "1/2", "1/2", "1/2", "1/2", "1/2", "1/2"};
    // Pass 1's first answer was wrong, so its later right answer keeps 0/1. Pass 2's first answer
    // "3" is right, giving 1/2.
    QTest::newRow("answered again after back") << direct << whole << row312
        << QStringList{"1", "2", "back", "2", "3"} << QStringList{"0/1", "0/1", "0/1", "0/1", "1/2"};
    // A wrong answer and a show on a pass already counted right leave 1/1.
    QTest::newRow("wrong after back") << direct << whole << row312
        << QStringList{"2", "back", "1", "show"} << QStringList{"1/1", "1/1", "1/1", "1/1"};
    // The shown pass 1 stays counted as not right after back and a right re-answer. The shown pass
    // 2 adds a second 0.
    QTest::newRow("shown before an answer") << direct << whole << row312
        << QStringList{"show", "back", "2", "show"} << QStringList{"0/1", "0/1", "0/1", "0/2"};
    QTest::newRow("shown, back and answered") << binary << whole << row5282
        << QStringList{"show", "back", "0", "2"} << QStringList{"0/1", "0/1", "0/1", "1/2"};
    // Restart clears the score to 0/0, and the next first answer counts anew.
    QTest::newRow("restart starts a new score") << binary << whole << row5282
        << QStringList{"0", "0", "restart", "0"} << QStringList{"1/1", "1/2", "0/0", "1/1"};
    // By comparisons a step is right when all of them were, the first time.
    QTest::newRow("compare: a step of right comparisons") << direct << compare << row312
        << QStringList{"yes", "no"} << QStringList{"1/1", "1/1"};
    QTest::newRow("compare: a wrong comparison late in the step") << direct << compare << row312
        << QStringList{"yes", "yes", "no"} << QStringList{"1/1", "0/1", "0/1"};
    // Back to the start of an unmade step lets its comparisons be answered anew. The wrong "no"
    // that follows makes the step 0/1.
    QTest::newRow("compare: back in the middle of a step") << direct << compare << row312
        << QStringList{"yes", "back", "no"} << QStringList{"1/1", "1/1", "0/1"};
    // Step 1 of {5, 2, 8, 2} has one probe, so "yes" makes it. After back, the wrong "no" does not
    // change the made step's count.
    QTest::newRow("compare: a made step stays") << binary << compare << row5282
        << QStringList{"yes", "back", "no", "yes", "no"} << QStringList{"1/1", "1/1", "1/1", "1/1", "2/2"};
    // Three right comparisons count three steps. Showing the rest of step 3 then turns it into not
    // right, giving 2/3.
    QTest::newRow("compare: shown in the middle of a step") << binary << compare << row5282
        << QStringList{"yes", "no", "yes", "show"} << QStringList{"1/1", "2/2", "3/3", "2/3"};
}
// clang-format on

// The score cannot be gamed: a step counts once, by its first answer, and
// neither "Назад" nor answering it again changes what it counted; a step
// shown before it was answered counts as not right; a new start starts a
// new score.
void TestStepLesson::scoreIsHonest()
{
    QFETCH(TStepMethod, method);
    QFETCH(TStepLevel, level);
    QFETCH(QList<qint32>, row);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, scores);

    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(method, spanOf(row), level);
    QStringList came;
    for (const QString &action : actions) {
        act(*lesson, action);
        // The score is read after every action, including ones that are refused or ignored.
        came << QStringLiteral("%1/%2").arg(lesson->score().right).arg(lesson->score().counted);
    }
    QCOMPARE(came, scores);
}

// clang-format off
void TestStepLesson::wrongRulesNamed_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<TStepLevel>("level");
    QTest::addColumn<QList<qint32>>("row");
    // Every action before the last must be right, so the wrong answer meets a known state.
    QTest::addColumn<QStringList>("actions"); // the last one is the wrong answer
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<TWrongRule>("rule");

    const TStepMethod direct = TStepMethod::DirectExchange;
    const TStepMethod binary = TStepMethod::BinaryInsertion;
    const TStepLevel whole = TStepLevel::Whole;
    const TStepLevel compare = TStepLevel::Compare;
    QTest::newRow("direct: the largest") << direct << whole << QList<qint32>{3, 1, 2} << QStringList{"1"}
        << "Нет: это наибольшее из оставшихся, а на место 1 встаёт наименьшее." << TWrongRule::Largest;
    // 3 is the first value below 5 in the scan, not the smallest 1.
    QTest::newRow("direct: the first smaller") << direct << whole << QList<qint32>{5, 3, 1, 4} << QStringList{"2"}
        << "Нет: это первое значение меньше 5, а на место 1 встаёт наименьшее из оставшихся." << TWrongRule::FirstSmaller;
    // 2 is the smallest of slots 2..3, but the search starts at slot 1, where 1 already stands.
    QTest::newRow("direct: the search begun behind the place") << direct << whole << QList<qint32>{1, 3, 2} << QStringList{"3"}
        << "Нет: поиск начинается с места 1, а наименьшее уже стоит на нём." << TWrongRule::SkipsPlace;
    // Pass 1 is answered right. In pass 2, the 9 in slot 2 is the largest of what remains.
    QTest::newRow("direct: the largest on a later pass") << direct << whole << QList<qint32>{1, 9, 4, 7} << QStringList{"1", "2"}
        << "Нет: это наибольшее из оставшихся, а на место 2 встаёт наименьшее." << TWrongRule::Largest;
    // 4 is neither the largest, the first smaller nor the smallest behind the place, so no rule is
    // named.
    QTest::newRow("direct: no rule") << direct << whole << QList<qint32>{5, 3, 1, 4, 9} << QStringList{"4"}
        << "Нет: на место 1 встаёт наименьшее из значений с 1-го по 5-е." << TWrongRule::None;
    QTest::newRow("binary: before an equal value") << binary << whole << QList<qint32>{5, 2, 8, 2} << QStringList{"0", "2", "0"}
        << "Нет: 2 встаёт после равных ему, так порядок равных не меняется." << TWrongRule::BeforeEqual;
    // Step 1 puts the second 2 at gap 1. Step 2's gap 1 lies before the second 2, among equal
    // values only.
    QTest::newRow("binary: among equal values") << binary << whole << QList<qint32>{2, 2, 2} << QStringList{"1", "1"}
        << "Нет: 2 встаёт после равных ему, так порядок равных не меняется." << TWrongRule::BeforeEqual;
    // Gap 0 lies before both 1 and 2, so not all the skipped values are equal, and only the
    // direction is named.
    QTest::newRow("binary: before equal and smaller values") << binary << whole << QList<qint32>{1, 2, 2} << QStringList{"1", "0"}
        << "Нет: справа от этого места есть значение не больше 2." << TWrongRule::None;
    QTest::newRow("binary: too far right") << binary << whole << QList<qint32>{5, 2, 8, 2} << QStringList{"1"}
        << "Нет: слева от этого места есть значение больше 2." << TWrongRule::None;
    // 1 is not smaller than the equal smallest 1 so far, so "yes" takes equal for smaller.
    QTest::newRow("compare direct: equal taken for smaller") << direct << compare << QList<qint32>{3, 1, 1} << QStringList{"yes", "yes"}
        << "Нет: равное значение не меньше — метод оставляет первое из равных." << TWrongRule::EqualAsSmaller;
    // 3 < 5 but not 3 < 1, so "yes" matches comparing with slot 1 instead of the smallest so far.
    QTest::newRow("compare direct: compared with the place") << direct << compare << QList<qint32>{5, 1, 3} << QStringList{"yes", "yes"}
        << "Нет: 3 сравнивается с наименьшим из просмотренных, 1 (место 2), а не со значением на месте 1." << TWrongRule::NotSmallestSoFar;
    // 7 is greater than both 5 and 1, so no rule explains "yes".
    QTest::newRow("compare direct: greater than both") << direct << compare << QList<qint32>{5, 1, 7} << QStringList{"yes", "yes"}
        << "Нет: 7 больше 1." << TWrongRule::None;
    QTest::newRow("compare direct: smaller answered no") << direct << compare << QList<qint32>{5, 1, 7} << QStringList{"no"}
        << "Нет: 1 меньше 5." << TWrongRule::None;
    QTest::newRow("compare binary: equal goes right") << binary << compare << QList<qint32>{4, 4} << QStringList{"yes"}
        << "Нет: равное значение не меньше — 4 встаёт после равных ему, так порядок равных не меняется." << TWrongRule::EqualAsSmaller;
    QTest::newRow("compare binary: greater answered yes") << binary << compare << QList<qint32>{4, 6} << QStringList{"yes"}
        << "Нет: 6 больше 4." << TWrongRule::None;
}
// clang-format on

// A wrong answer that a known wrong rule gives is named in the verdict, and
// counted for that rule alone; other wrong answers say only which way they
// are wrong.
void TestStepLesson::wrongRulesNamed()
{
    QFETCH(TStepMethod, method);
    QFETCH(TStepLevel, level);
    QFETCH(QList<qint32>, row);
    QFETCH(QStringList, actions);
    QFETCH(QString, verdict);
    QFETCH(TWrongRule, rule);

    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(method, spanOf(row), level);
    // Every action but the last must be right, which keeps the rule counts at zero until the wrong
    // answer.
    for (const QString &action : actions.mid(0, actions.size() - 1))
        QCOMPARE(act(*lesson, action), QStringLiteral("right"));
    QCOMPARE(act(*lesson, actions.last()), QStringLiteral("wrong"));
    QCOMPARE(lesson->verdict(), verdict);
    // Every rule index from 1 below kWrongRuleCount is checked: the expected rule counts once and
    // every other one not at all.
    for (std::size_t r = 1; r < kWrongRuleCount; ++r)
        QCOMPARE(lesson->ruleCount(TWrongRule(r)), TWrongRule(r) == rule ? 1 : 0);
}

// clang-format off
void TestStepLesson::summary_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<TStepLevel>("level");
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("summary");

    const TStepMethod direct = TStepMethod::DirectExchange;
    const TStepMethod binary = TStepMethod::BinaryInsertion;
    // A wrong answer with no rule leaves nothing to name, even at the end.
    QTest::newRow("no wrong rule") << direct << TStepLevel::Whole << QList<qint32>{5, 3, 1, 4, 9}
        << QStringList{"4", "3", "show", "show", "show"} << "";
    // The summary appears only when the lesson is finished.
    QTest::newRow("not yet at the end") << direct << TStepLevel::Whole << QList<qint32>{3, 1, 2} << QStringList{"1"} << "";
    QTest::newRow("once") << direct << TStepLevel::Whole << QList<qint32>{3, 1, 2} << QStringList{"1", "2", "3"}
        << "Чаще всего: взято наибольшее из оставшихся вместо наименьшего (1 раз).";
    // "2" and later "2" again each follow the first-smaller rule, and "1" follows the largest rule
    // once, so the first-smaller rule wins with 2.
    QTest::newRow("the most followed of two") << direct << TStepLevel::Whole << QList<qint32>{5, 3, 1, 4}
        << QStringList{"2", "1", "2", "3", "show", "show"}
        << "Чаще всего: взято первое меньшее значение вместо наименьшего (2 раза).";
    // Each wrong "yes" counts, so one step can follow a rule five times.
    QTest::newRow("five times") << binary << TStepLevel::Compare << QList<qint32>{2, 2}
        << QStringList{"yes", "yes", "yes", "yes", "yes", "no"}
        << "Чаще всего: равное значение принято за меньшее (5 раз).";
    // Rule counts survive back: the wrong gap 0 before the equal 2 is counted on both tries.
    QTest::newRow("across a step back") << binary << TStepLevel::Whole << QList<qint32>{2, 2}
        << QStringList{"0", "1", "back", "0", "1"} << "Чаще всего: значение поставлено перед равными ему (2 раза).";
    // Restart clears the rule counts, and the later answers are right.
    QTest::newRow("a new start forgets") << direct << TStepLevel::Whole << QList<qint32>{3, 1, 2}
        << QStringList{"1", "restart", "2", "3"} << "";
}
// clang-format on

// At the end the summary names the wrong rule followed most often in the
// lesson, with how often.
void TestStepLesson::summary()
{
    QFETCH(TStepMethod, method);
    QFETCH(TStepLevel, level);
    QFETCH(QList<qint32>, row);
    QFETCH(QStringList, actions);
    QFETCH(QString, summary);

    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(method, spanOf(row), level);
    for (const QString &action : actions)
        act(*lesson, action);
    QCOMPARE(lesson->summaryText(), summary);
}

// clang-format off
void TestStepLesson::test_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<TStepLevel>("level");
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("verdict");
    // Whether the program corrected the last step or comparison.
    QTest::addColumn<bool>("corrected"); // the last step
    QTest::addColumn<QString>("score");
    QTest::addColumn<QList<qint32>>("values");
    QTest::addColumn<QString>("report");

    const TStepMethod direct = TStepMethod::DirectExchange;
    const TStepMethod binary = TStepMethod::BinaryInsertion;
    const TStepLevel whole = TStepLevel::Whole;
    const TStepLevel compare = TStepLevel::Compare;
    // The wrong "1" is answered only "Нет", and the program makes pass 1 itself. The row is {1, 3,
    // 2} and the step is marked corrected. The report waits for the end.
    QTest::newRow("a wrong answer is corrected") << direct << whole << QList<qint32>{3, 1, 2} << QStringList{"1"}
        << QStringList{"wrong"} << "Нет" << true << "Верно с первой попытки: 0 из 1" << QList<qint32>{1, 3, 2} << "";
    // In a test, show and back are refused, so the row stays after pass 1.
    QTest::newRow("no show, no back") << direct << whole << QList<qint32>{3, 1, 2} << QStringList{"2", "show", "back"}
        << QStringList{"right", "none", "none"} << "Верно." << false << "Верно с первой попытки: 1 из 1"
        << QList<qint32>{1, 3, 2} << "";
    // The report gives one line per pass, naming the rule of the wrong answer and that it was
    // corrected.
    QTest::newRow("the report at the end") << direct << whole << QList<qint32>{3, 1, 2} << QStringList{"1", "3"}
        << QStringList{"wrong", "right"} << "Верно." << false << "Верно с первой попытки: 1 из 2" << QList<qint32>{1, 2, 3}
        << "Проход 1: неверно — взято наибольшее из оставшихся вместо наименьшего, исправлено.\nПроход 2: верно.";
    // The wrong gap 0 in step 3 is corrected, finishing the sort {2, 2, 5, 8} with the last step
    // marked corrected.
    QTest::newRow("a corrected last step") << binary << whole << QList<qint32>{5, 2, 8, 2} << QStringList{"0", "2", "0"}
        << QStringList{"right", "right", "wrong"} << "Нет" << true << "Верно с первой попытки: 2 из 3" << QList<qint32>{2, 2, 5, 8}
        << "Шаг 1: верно.\nШаг 2: верно.\nШаг 3: неверно — значение поставлено перед равными ему, исправлено.";
    // A wrong comparison in a step of one probe is corrected, and that correction makes the step.
    // A wrong answer with no rule gets a line without a rule name.
    QTest::newRow("comparisons corrected") << binary << compare << QList<qint32>{5, 2, 8, 2} << QStringList{"no", "yes", "yes", "no"}
        << QStringList{"wrong", "wrong", "right", "right"} << "Верно." << false << "Верно с первой попытки: 1 из 3"
        << QList<qint32>{2, 2, 5, 8} << "Шаг 1: неверно, исправлено.\nШаг 2: неверно, исправлено.\nШаг 3: верно.";
    // The wrong "yes" on the equal 1 is corrected. That ends pass 1 with the exchange giving {1,
    // 3, 1}.
    QTest::newRow("a comparison corrected in the middle") << direct << compare << QList<qint32>{3, 1, 1} << QStringList{"yes", "yes"}
        << QStringList{"right", "wrong"} << "Нет" << true << "Верно с первой попытки: 0 из 1" << QList<qint32>{1, 3, 1} << "";
    QTest::newRow("equal in a test") << binary << compare << QList<qint32>{4, 4} << QStringList{"yes"}
        << QStringList{"wrong"} << "Нет" << true << "Верно с первой попытки: 0 из 1" << QList<qint32>{4, 4}
        << "Шаг 1: неверно — равное значение принято за меньшее, исправлено.";
}
// clang-format on

// A test ("Контрольная"): no show and no back; a wrong answer says only
// "Нет" and the program makes the right step or comparison itself, marked
// as corrected, so the pupil goes on from a right state; at the end each
// step's answer, right or wrong, with the rule named. The log is the
// method's own all the same.
void TestStepLesson::test()
{
    QFETCH(TStepMethod, method);
    QFETCH(TStepLevel, level);
    QFETCH(QList<qint32>, row);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, results);
    QFETCH(QString, verdict);
    QFETCH(bool, corrected);
    QFETCH(QString, score);
    QFETCH(QList<qint32>, values);
    QFETCH(QString, report);

    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(method, spanOf(row), level, TStepMode::Test);
    QCOMPARE(lesson->mode(), TStepMode::Test);
    QStringList came;
    for (const QString &action : actions)
        came << act(*lesson, action);
    QCOMPARE(came, results);
    QCOMPARE(lesson->verdict(), verdict);
    QCOMPARE(lesson->lastStepCorrected(), corrected);
    QCOMPARE(lesson->scoreText(), score);
    QCOMPARE(valuesOf(*lesson), values);
    QCOMPARE(lesson->testReport(), report);
    // A test never lists wrong choices and never allows back.
    QVERIFY(lesson->wrongChoices().empty());
    QVERIFY(!lesson->canGoBack());

    // A practice lesson shown the same number of steps must have the same log and row, since
    // corrections make the method's own steps.
    const std::unique_ptr<TStepLesson> shown = MakeStepLesson(method, spanOf(row));
    for (qint32 step = 0; step < lesson->stepsDone(); ++step)
        shown->revealStep();
    QVERIFY(lesson->log().text() == shown->log().text());
    QCOMPARE(valuesOf(*lesson), valuesOf(*shown));
}

// clang-format off
void TestStepLesson::equalValuesToldApart_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<QStringList>("actions");
    // Per slot, the value's place among its equal values in the given row, or 0 when it has no
    // equal.
    QTest::addColumn<QList<qint32>>("tags");
    QTest::addColumn<QString>("log");

    const TStepMethod direct = TStepMethod::DirectExchange;
    const TStepMethod binary = TStepMethod::BinaryInsertion;
    const QString end = QStringLiteral("\rМассив отсортирован.");
    // With no equal values, no slot is tagged and there is no tagged log.
    QTest::newRow("none equal") << direct << QList<qint32>{3, 1, 2} << QStringList{} << QList<qint32>{0, 0, 0} << "";
    // The 2s are numbered 1, 2, 3 and the -1s 1, 2, each by their order in the row. Before any
    // step the tagged log is empty.
    QTest::newRow("as given") << direct << QList<qint32>{2, -1, 2, 2, -1} << QStringList{} << QList<qint32>{1, 1, 2, 3, 2} << "";
    // Pass 1 exchanges the first 2 with the 1, putting 2₂ before 2₁. Pass 2 leaves them.
    QTest::newRow("direct exchange changes their order") << direct << QList<qint32>{2, 2, 1} << QStringList{"show", "show"}
        << QList<qint32>{0, 2, 1} << QStringLiteral(" 1 2₂ 2₁\r 1 2₂ 2₁\r") + end;
    // Back restores the given order, and the tagged log empties with the undone pass.
    QTest::newRow("back puts them back") << direct << QList<qint32>{2, 2, 1} << QStringList{"show", "back"}
        << QList<qint32>{1, 2, 0} << "";
    // Step 1 keeps 2₂ behind 2₁, and step 2 puts the 1 in front of both.
    QTest::newRow("binary insertion keeps it") << binary << QList<qint32>{2, 2, 1} << QStringList{"show", "show"}
        << QList<qint32>{0, 1, 2} << QStringLiteral(" 2₁ 2₂ 1\r 1 2₁ 2₂\r") + end;
    // After back, one step remains, so the tagged log has one line.
    QTest::newRow("binary back") << binary << QList<qint32>{3, 3, 1, 3} << QStringList{"show", "show", "back"}
        << QList<qint32>{1, 2, 0, 3} << QStringLiteral(" 3₁ 3₂ 1 3₃\r");
    // Tags above nine are written as several subscript digits.
    QTest::newRow("more than nine") << binary << QList<qint32>(11, 7) << QStringList{"show"}
        << QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}
        << QStringLiteral(" 7₁ 7₂ 7₃ 7₄ 7₅ 7₆ 7₇ 7₈ 7₉ 7₁₀ 7₁₁\r");
    // One value more than kMostTagged: tags are still kept per slot, but no tagged log is written.
    QList<qint32> longRow(TStepLesson::kMostTagged + 1, 4);
    longRow[0] = 9;
    // Pass 1 exchanges the 9 with the first 4.
    QList<qint32> longTags{1, 0};
    for (qint32 i = 2; i <= TStepLesson::kMostTagged; ++i)
        longTags << i;
    QTest::newRow("a row too long for a tagged log") << direct << longRow << QStringList{"show"} << longTags << "";
}
// clang-format on

// Equal values are told apart by their order in the row as given, in the
// row and in the tagged log: direct exchange can change their order, binary
// insertion never does. The log itself keeps the method's own text.
void TestStepLesson::equalValuesToldApart()
{
    QFETCH(TStepMethod, method);
    QFETCH(QList<qint32>, row);
    QFETCH(QStringList, actions);
    QFETCH(QList<qint32>, tags);
    QFETCH(QString, log);

    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(method, spanOf(row));
    for (const QString &action : actions)
        act(*lesson, action);
    QList<qint32> came;
    for (qint32 slot = 1; slot <= lesson->size(); ++slot)
        came << lesson->tagOf(slot);
    QCOMPARE(came, tags);
    QCOMPARE(lesson->taggedLogText(), log);
    // The plain log never carries the subscript digits of the tagged one.
    QVERIFY(!lesson->log().text().contains(QChar(u'\u2081')));
}

void TestStepLesson::playback_data()
{
    QTest::addColumn<TStepMethod>("method");
    QTest::addColumn<TStepLevel>("level");
    QTest::addColumn<TStepMode>("mode");
    QTest::addColumn<QList<qint32>>("row");
    // For six values, the whole level has five steps, and direct exchange by comparisons has 5 + 4
    // + 3 + 2 + 1 = 15. Binary insertion by comparisons has its searches' probes over this row. A
    // test allows no playback.
    QTest::addColumn<int>("moves"); // comparisons or steps until the end

    const QList<qint32> row{5, 2, 8, 2, 9, 1};
    QTest::newRow("direct, whole steps") << TStepMethod::DirectExchange << TStepLevel::Whole << TStepMode::Practice
                                         << row << 5;
    QTest::newRow("direct, comparisons") << TStepMethod::DirectExchange << TStepLevel::Compare << TStepMode::Practice
                                         << row << 15;
    QTest::newRow("binary, whole steps") << TStepMethod::BinaryInsertion << TStepLevel::Whole << TStepMode::Practice
                                         << row << 5;
    QTest::newRow("binary, comparisons") << TStepMethod::BinaryInsertion << TStepLevel::Compare << TStepMode::Practice
                                         << row << 9;
    QTest::newRow("not in a test") << TStepMethod::BinaryInsertion << TStepLevel::Compare << TStepMode::Test << row
                                   << 0;
}

// Playback makes each comparison (or step) as the method makes it, one at a
// time, to the sorted row and the method's own log; what it makes counts
// as shown, never as right; a test has none.
void TestStepLesson::playback()
{
    QFETCH(TStepMethod, method);
    QFETCH(TStepLevel, level);
    QFETCH(TStepMode, mode);
    QFETCH(QList<qint32>, row);
    QFETCH(int, moves);

    const std::unique_ptr<TStepLesson> lesson = MakeStepLesson(method, spanOf(row), level, mode);
    int made = 0;
    while (lesson->playNext()) {
        ++made;
        // Stops at once if playback makes more moves than the method has.
        QVERIFY(made <= moves);
        // What playback makes is never counted right.
        QCOMPARE(lesson->score().right, 0);
    }
    QCOMPARE(made, moves);
    // In a test nothing was played, so there is no end state to compare.
    if (moves == 0)
        return;
    const std::unique_ptr<TStepLesson> shown = MakeStepLesson(method, spanOf(row));
    // The plain lesson is shown to its end, as the reference.
    while (shown->revealStep()) {
    }
    QVERIFY(lesson->finished());
    QCOMPARE(valuesOf(*lesson), valuesOf(*shown));
    QVERIFY(lesson->log().text() == shown->log().text());
    // All five steps are counted and none is right, at either level.
    QCOMPARE(lesson->scoreText(), QStringLiteral("Верно с первой попытки: 0 из 5"));
}

// Generates main to run the tests without a GUI application. The moc file included next supplies
// the meta-object for the class declared in this file.
QTEST_GUILESS_MAIN(TestStepLesson)
#include "tst_steplesson.moc"

/*
 * Tests the task generator against its own sorts, hand-worked rows and outside interpreters.
 * MakeTask turns a kind, a row and a step into a task with its answer, question and, for exam
 * fragments, code. GradeAnswer reads typed text back into numbers, a verdict, a rule and a
 * message. MakeVariants and WorkSettingsProblem turn a TWorkSettings into numbered variants or a
 * reason to refuse. Each data-driven slot X is fed by X_data, which adds columns and rows that X
 * reads back with QFETCH, one run per row.
 */
#include "sorting/sorts.h"
#include "tasks/tasks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

// These types go through QTest data columns, which hold values as QVariant, so they must be
// registered for QFETCH to read them back.
Q_DECLARE_METATYPE(TTaskKind)
Q_DECLARE_METATYPE(TWrongRule)
Q_DECLARE_METATYPE(TGradeVerdict)
Q_DECLARE_METATYPE(TFragmentCounter)

namespace {

// everyKind and variantsOnTheRow treat the kinds as the indices 0 to kAllKinds-1, so position p in
// a variant built from everyKind holds kind p.
constexpr std::size_t kAllKinds = kTaskKindCount;

// Tasks and grades hold std::vector while QTest rows hold QList, so this copy is what lets
// QCOMPARE set them side by side.
std::vector<qint32> vectorOf(const QList<qint32> &values)
{
    return {values.begin(), values.end()};
}

// Kinds in their index order; the tests that index variant.tasks by position rely on this order.
std::vector<TTaskKind> everyKind()
{
    std::vector<TTaskKind> kinds;
    for (std::size_t kind = 0; kind < kAllKinds; ++kind)
        kinds.push_back(TTaskKind(kind));
    return kinds;
}

// Sets only title, kinds, length, variants and seed; row and language keep whatever TWorkSettings
// starts with, and tests assign them afterwards when a case needs them.
TWorkSettings settingsOf(std::vector<TTaskKind> kinds, qint32 length, qint32 variants, quint64 seed)
{
    TWorkSettings settings;
    settings.title = QStringLiteral("Сортировка");
    settings.kinds = std::move(kinds);
    settings.length = length;
    settings.variants = variants;
    settings.seed = seed;
    return settings;
}

// The whole array after each pass of the program's direct exchange.
class TPassRows : public TPassSink
{
public:
    // Called once per pass, so rows[k] is the array after pass k+1; answersOnLongRows reads
    // rows[step - 1]. The three counts passed alongside are not kept.
    void passDone(const TItemArray &items, qint32, qint32, qint32) override
    {
        rows.emplace_back(items.values().begin(), items.values().end());
    }
    // One copied array per pass, in the order the passes were reported.
    std::vector<std::vector<qint32>> rows;
};

// Pairs of places holding values in the wrong order: binary insertion moves
// each such pair once, and never a pair of equal values.
qint64 inversions(const std::vector<qint32> &row)
{
    // Every pair is checked, so 5000 values take 12,497,500 comparisons, and the count still fits
    // the qint32 it is later cast to. For 3 2 1 the count is 3, matching "moves of reversed"; for
    // 1 1 1 it is 0, because the test is strictly greater.
    qint64 count = 0;
    for (std::size_t i = 0; i < row.size(); ++i)
        for (std::size_t j = i + 1; j < row.size(); ++j)
            count += row[i] > row[j] ? 1 : 0;
    return count;
}

// A row of n values drawn from a fixed seed, with repeats and negatives.
std::vector<qint32> longRow(qint32 n, quint32 seed)
{
    // A fixed seed gives the same row for the same (n, seed) on every run. bounded(-300, 300)
    // excludes 300, so values run from -300 to 299.
    QRandomGenerator random(seed);
    std::vector<qint32> row(static_cast<std::size_t>(n));
    for (qint32 &value : row)
        value = random.bounded(-300, 300);
    return row;
}

// The exam fragments of many works: arrays of every paper length, equal
// values, and a row with the extremes of 32 bits.
std::vector<TTask> fragments(TFragmentLanguage language)
{
    std::vector<TTask> all;
    // The length 2 + seed % 11 runs 3, 4, …, 12 for seeds 1 to 10, then 2 for seed 11 and 3 for
    // seed 12, so every paper length from 2 to 12 appears. Each work asks for five fragments over
    // ten variants.
    for (quint64 seed = 1; seed <= 12; ++seed) {
        TWorkSettings settings =
            settingsOf(std::vector<TTaskKind>(5, TTaskKind::ExamFragment), qint32(2 + seed % 11), 10, seed * 7919);
        settings.language = language;
        for (const TVariant &variant : MakeVariants(settings))
            all.insert(all.end(), variant.tasks.begin(), variant.tasks.end());
    }
    // Each counter is asked at every step 1 to 5 of this six-value row, which sets the largest and
    // smallest 32-bit values next to each other, adding 5 × kFragmentCounterCount tasks.
    const std::vector<qint32> extremes{std::numeric_limits<qint32>::max(), 0, std::numeric_limits<qint32>::min(), -1,
                                       std::numeric_limits<qint32>::min(), 7};
    for (std::size_t counter = 0; counter < kFragmentCounterCount; ++counter)
        for (qint32 step = 1; step < qint32(extremes.size()); ++step)
            all.push_back(MakeTask(TTaskKind::ExamFragment, extremes, step, TFragmentCounter(counter), language));
    return all;
}

// What each fragment prints for c when it runs, one line each.
QStringList runOutput(QProcess &process)
{
    // Waits at most 120000 ms, two minutes. A timeout, crash or nonzero exit turns into a one-line
    // list holding stderr, so the comparison that follows fails and shows the error text.
    // Otherwise stdout is split on newlines, dropping empty lines.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {QString::fromLocal8Bit(process.readAllStandardError())};
    return QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The key, one AnswerText per task in the same order the fragments were run, so it lines up with
// runOutput line by line.
QStringList answersOf(const std::vector<TTask> &tasks)
{
    QStringList answers;
    for (const TTask &task : tasks)
        answers << AnswerText(task);
    return answers;
}

} // namespace

// QTest runs the private slots in the order declared; each X_data slot supplies the rows of the X
// that follows it.
class TestTasks : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void answersOnLongRows_data();
    void answersOnLongRows();
    void questionsNameTheStep();
    void fragmentsCountWhatTheySay_data();
    void fragmentsCountWhatTheySay();
    void variantsComeFromTheSeed();
    void variantsOnTheRow();
    void arraysPupilsCanWrite();
    void settingsOutOfRange_data();
    void settingsOutOfRange();
    void reading_data();
    void reading();
    void readingAnyWriting();
    void wrongRulesNamed_data();
    void wrongRulesNamed();
    void wrongAnswersSayWhatTheyAre_data();
    void wrongAnswersSayWhatTheyAre();
    void damagedTaskGradedAsItsAnswer();
    void pythonFragmentsPrintTheAnswer();
    void pascalFragmentsPrintTheAnswer();
};

void TestTasks::answers_data()
{
    // Step is the pass or insertion step asked about; the counting kinds use 0. The answer column
    // is the full expected key.
    QTest::addColumn<TTaskKind>("kind");
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<qint32>("step");
    QTest::addColumn<QList<qint32>>("answer");

    using K = TTaskKind;
    // clang-format off
    QTest::newRow("pass 1 of 3 1 2") << K::ExchangePassRow << QList<qint32>{3, 1, 2} << 1 << QList<qint32>{1, 3, 2};
    // 3 1 2: pass 1 brings 1 to place 1, giving 1 3 2; pass 2 brings 2 to place 2, giving 1 2 3,
    // and with three values this is the last pass.
    QTest::newRow("last pass of 3 1 2") << K::ExchangePassRow << QList<qint32>{3, 1, 2} << 2 << QList<qint32>{1, 2, 3};
    // Of the two equal smallest values, the one at place 2 is taken, so 2 1 1 becomes 1 2 1 and
    // not 1 1 2.
    QTest::newRow("pass 1 takes the first of equals") << K::ExchangePassRow << QList<qint32>{2, 1, 1} << 1 << QList<qint32>{1, 2, 1};
    QTest::newRow("pass 2 of equals") << K::ExchangePassRow << QList<qint32>{2, 1, 1} << 2 << QList<qint32>{1, 1, 2};
    QTest::newRow("pass 1 exchanges with itself") << K::ExchangePassRow << QList<qint32>{-40, 59, 0} << 1 << QList<qint32>{-40, 59, 0};
    QTest::newRow("pass of the shortest row") << K::ExchangePassRow << QList<qint32>{5, -5} << 1 << QList<qint32>{-5, 5};
    // The exchange-value answer is what lands on place `step`, which is the step-th smallest: for
    // -40 59 0 the sorted row is -40 0 59, so pass 2 gives 0.
    QTest::newRow("value of pass 2, negatives") << K::ExchangePassValue << QList<qint32>{-40, 59, 0} << 2 << QList<qint32>{0};
    QTest::newRow("value of pass 3") << K::ExchangePassValue << QList<qint32>{4, 9, 2, 7} << 3 << QList<qint32>{7};
    QTest::newRow("value of pass 1, equal smallest") << K::ExchangePassValue << QList<qint32>{3, -1, 5, -1} << 1 << QList<qint32>{-1};
    // Places are counted from 1. Step s inserts the value at place s+1 into the s sorted values
    // before it: step 1 puts 2 in front of 5, place 1; step 2 leaves 8 on place 3; step 3 puts 2
    // behind the equal 2 on place 2.
    QTest::newRow("place of step 1") << K::InsertionPlace << QList<qint32>{5, 2, 8, 2} << 1 << QList<qint32>{1};
    QTest::newRow("place of step 2, stays") << K::InsertionPlace << QList<qint32>{5, 2, 8, 2} << 2 << QList<qint32>{3};
    QTest::newRow("place of step 3, after its equal") << K::InsertionPlace << QList<qint32>{5, 2, 8, 2} << 3 << QList<qint32>{2};
    QTest::newRow("place of the shortest row") << K::InsertionPlace << QList<qint32>{-3, -7} << 1 << QList<qint32>{1};
    QTest::newRow("probes of step 1") << K::InsertionProbes << QList<qint32>{5, 2, 8, 2} << 1 << QList<qint32>{5};
    // For 5 2 8 2 at step 3 the sorted part is 2 5 8 and X = 2; the search looks at 5, then 2.
    QTest::newRow("probes of step 3") << K::InsertionProbes << QList<qint32>{5, 2, 8, 2} << 3 << QList<qint32>{5, 2};
    QTest::newRow("probes of step 3 among equals") << K::InsertionProbes << QList<qint32>{1, 2, 3, 2} << 3 << QList<qint32>{2, 3};
    QTest::newRow("probes of step 4, negatives") << K::InsertionProbes << QList<qint32>{-9, -4, -1, 6, -5} << 4 << QList<qint32>{-1, -4, -9};
    // 4 is the comparisons of all three steps added together. The moves of this row, 3, are its
    // inverted pairs: 5 with each 2, and 8 with the last 2.
    QTest::newRow("comparisons of 5 2 8 2") << K::InsertionComparisons << QList<qint32>{5, 2, 8, 2} << 0 << QList<qint32>{4};
    QTest::newRow("comparisons of equals") << K::InsertionComparisons << QList<qint32>{1, 1, 1} << 0 << QList<qint32>{2};
    QTest::newRow("moves of 5 2 8 2") << K::InsertionMoves << QList<qint32>{5, 2, 8, 2} << 0 << QList<qint32>{3};
    QTest::newRow("moves of equals") << K::InsertionMoves << QList<qint32>{1, 1, 1} << 0 << QList<qint32>{0};
    QTest::newRow("moves of reversed") << K::InsertionMoves << QList<qint32>{3, 2, 1} << 0 << QList<qint32>{3};
    QTest::newRow("row after step 1") << K::InsertionStepRow << QList<qint32>{5, 2, 8, 2} << 1 << QList<qint32>{2, 5, 8, 2};
    QTest::newRow("row after the last step") << K::InsertionStepRow << QList<qint32>{5, 2, 8, 2} << 3 << QList<qint32>{2, 2, 5, 8};
    // After step 2 the first three values, 0 -3 -3, are sorted and the 4 behind them is untouched.
    QTest::newRow("row after step 2, negatives") << K::InsertionStepRow << QList<qint32>{0, -3, -3, 4} << 2 << QList<qint32>{-3, -3, 0, 4};
    // clang-format on
}

void TestTasks::answers()
{
    QFETCH(TTaskKind, kind);
    QFETCH(QList<qint32>, row);
    QFETCH(qint32, step);
    QFETCH(QList<qint32>, answer);

    // MakeTask must keep the kind and the row as given. The step is not checked here;
    // questionsNameTheStep shows the counting kinds store 0.
    const TTask task = MakeTask(kind, vectorOf(row), step);
    QCOMPARE(task.kind, kind);
    QCOMPARE(task.row, vectorOf(row));
    QCOMPARE(task.answer, vectorOf(answer));
    QStringList words;
    for (const qint32 value : answer)
        words << QString::number(value);
    // AnswerText is the answer's numbers joined by single spaces, and grading that text must give
    // Right, so the key always reads back as itself.
    QCOMPARE(AnswerText(task), words.join(QLatin1Char(' ')));
    QCOMPARE(GradeAnswer(task, AnswerText(task)).verdict, TGradeVerdict::Right);
}

void TestTasks::answersOnLongRows_data()
{
    QTest::addColumn<qint32>("length");
    QTest::addColumn<qint32>("step");

    // Steps 1, n/2 and n-1 for a long and a short row; n-1 is the last exchange pass and the last
    // insertion step.
    QTest::newRow("5000, first step") << 5000 << 1;
    QTest::newRow("5000, a middle step") << 5000 << 2500;
    QTest::newRow("5000, last step") << 5000 << 4999;
    QTest::newRow("13, first step") << 13 << 1;
    QTest::newRow("13, last step") << 13 << 12;
}

// Each kind against the sorts themselves and against what any sort must
// give: the first pass puts the smallest first, the last pass and the last
// step leave the array sorted, binary insertion moves each inverted pair once.
void TestTasks::answersOnLongRows()
{
    QFETCH(qint32, length);
    QFETCH(qint32, step);

    // The seed is length + step, so each data row draws its own array.
    const std::vector<qint32> row = longRow(length, quint32(length + step));
    std::vector<qint32> sorted = row;
    std::sort(sorted.begin(), sorted.end());

    // The sorts index items from 1, so the row is copied in starting at items[1] and fills places
    // 1 to length.
    TItemArray items(length);
    std::copy(row.begin(), row.end(), &items[1]);
    TPassRows passes;
    DirectExchangeSort(items, length, passes);
    const std::vector<qint32> &afterPass = passes.rows[std::size_t(step - 1)];
    QCOMPARE(MakeTask(TTaskKind::ExchangePassRow, row, step).answer, afterPass);
    // After pass k, place k holds the k-th smallest value, so the exchange-value answer must be
    // sorted[k-1].
    QCOMPARE(MakeTask(TTaskKind::ExchangePassValue, row, step).answer,
             std::vector<qint32>{sorted[std::size_t(step - 1)]});
    if (step == length - 1)
        QCOMPARE(afterPass, sorted);
    if (step == 1)
        QCOMPARE(afterPass.front(), sorted.front());

    const TTask stepRow = MakeTask(TTaskKind::InsertionStepRow, row, step);
    // Insertion step s has sorted the first s+1 values and left the rest where they were, so the
    // key must match the sorted prefix and then the untouched tail.
    std::vector<qint32> prefix(row.begin(), row.begin() + step + 1);
    std::sort(prefix.begin(), prefix.end());
    QVERIFY(std::equal(prefix.begin(), prefix.end(), stepRow.answer.begin()));
    QVERIFY(std::equal(row.begin() + step + 1, row.end(), stepRow.answer.begin() + step + 1));

    // X goes behind every value of the sorted part not greater than it.
    const qint32 x = row[std::size_t(step)];
    const qint32 place = MakeTask(TTaskKind::InsertionPlace, row, step).answer.front();
    std::vector<qint32> sortedPart(row.begin(), row.begin() + step);
    std::sort(sortedPart.begin(), sortedPart.end());
    // Counting the values not greater than X and adding 1 gives a 1-based place behind any equal
    // values. For 5 2 8 2 at step 3, X = 2 and the sorted part is 2 5 8: upper_bound stops at
    // index 1, so the place is 2.
    QCOMPARE(place, qint32(std::upper_bound(sortedPart.begin(), sortedPart.end(), x) - sortedPart.begin()) + 1);

    const std::vector<qint32> probes = MakeTask(TTaskKind::InsertionProbes, row, step).answer;
    QVERIFY(!probes.empty());
    // The allowed count of probes is floor(log2(step+1)) + 2: 3 at step 1, 13 at step 2500 and 14
    // at step 4999.
    QVERIFY(qint32(probes.size()) <= 1 + qint32(std::log2(step + 1)) + 1);
    for (const qint32 probe : probes)
        QVERIFY(std::binary_search(sortedPart.begin(), sortedPart.end(), probe));

    TItemArray inserted(length);
    std::copy(row.begin(), row.end(), &inserted[1]);
    // The counting kinds ignore the step and are asked with 0. Comparisons are checked against
    // BinaryInsertionSort's own count, and moves against the inversion count, since each inverted
    // pair is moved once.
    const TBinaryInsertionCost cost = BinaryInsertionSort(inserted, length);
    QCOMPARE(MakeTask(TTaskKind::InsertionComparisons, row, 0).answer, std::vector<qint32>{qint32(cost.comparisons)});
    QCOMPARE(MakeTask(TTaskKind::InsertionMoves, row, 0).answer, std::vector<qint32>{qint32(inversions(row))});
}

void TestTasks::questionsNameTheStep()
{
    // Five values, so the exchange question covers places i to 5, and step 4 inserts the value at
    // place 5, -7.
    const std::vector<qint32> row{5, 2, 8, 2, -7};
    const TTask pass = MakeTask(TTaskKind::ExchangePassRow, row, 3);
    QVERIFY2(pass.question.contains(QStringLiteral("после 3-го прохода")), qPrintable(pass.question));
    QVERIFY(pass.question.contains(QStringLiteral("с i-го по 5-е")));
    const TTask value = MakeTask(TTaskKind::ExchangePassValue, row, 2);
    QVERIFY2(value.question.contains(QStringLiteral("на место 2 на 2-м проходе")), qPrintable(value.question));
    const TTask place = MakeTask(TTaskKind::InsertionPlace, row, 4);
    QVERIFY2(place.question.contains(QStringLiteral("На 4-м шаге вставляется значение -7 (место 5)")),
             qPrintable(place.question));
    const TTask probes = MakeTask(TTaskKind::InsertionProbes, row, 3);
    QVERIFY2(probes.question.contains(QStringLiteral("На 3-м шаге вставляется значение X = 2")),
             qPrintable(probes.question));
    const TTask stepRow = MakeTask(TTaskKind::InsertionStepRow, row, 1);
    QVERIFY2(stepRow.question.contains(QStringLiteral("после 1-го шага, на котором вставляется значение 2 (место 2)")),
             qPrintable(stepRow.question));
    // Every kind must have a question. Only ExamFragment carries code, and the counting kinds
    // store step 0 whatever step is passed.
    for (const TTaskKind kind : everyKind()) {
        const TTask task = MakeTask(kind, row, 2);
        QVERIFY(!task.question.isEmpty());
        QCOMPARE(task.code.isEmpty(), kind != TTaskKind::ExamFragment);
        QCOMPARE(task.step, kind == TTaskKind::InsertionComparisons || kind == TTaskKind::InsertionMoves ? 0 : 2);
    }
    // With no counter or language passed, the fragment is written for the language the question
    // names here, indexing a[1]…a[n]; the Python form asked for next indexes a[0]…a[n-1].
    const TTask pascal = MakeTask(TTaskKind::ExamFragment, row, 2);
    QVERIFY2(pascal.question.endsWith(QStringLiteral("чему будет равно c?")), qPrintable(pascal.question));
    QVERIFY(pascal.question.contains(QStringLiteral("a[1]…a[5] (n = 5)")));
    QVERIFY(pascal.question.contains(QStringLiteral("на Паскале")));
    const TTask python =
        MakeTask(TTaskKind::ExamFragment, row, 2, TFragmentCounter::IndexSum, TFragmentLanguage::Python);
    QVERIFY(python.question.contains(QStringLiteral("a[0]…a[4] (n = 5)")));
    QCOMPARE(python.language, TFragmentLanguage::Python);
}

void TestTasks::fragmentsCountWhatTheySay_data()
{
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<TFragmentCounter>("counter");
    QTest::addColumn<TFragmentLanguage>("language");
    QTest::addColumn<qint32>("step");
    QTest::addColumn<qint32>("c");

    // The row 3 0 4 6 5 1 8 2 9 7: its passes take the smallest from slots
    // 2, 6, 8, 6, 8, 8, 8, 10, 10 (each after the exchanges before it),
    // finding a new smallest 1, 1, 2, 2, 1, 1, 1, 1, 1 times.
    const QList<qint32> exam{3, 0, 4, 6, 5, 1, 8, 2, 9, 7};
    using C = TFragmentCounter;
    const TFragmentLanguage pascal = TFragmentLanguage::Pascal;
    const TFragmentLanguage python = TFragmentLanguage::Python;
    // clang-format off
    QTest::newRow("passes that move, all") << exam << C::PassesThatMove << pascal << 9 << 9;
    QTest::newRow("passes that move, some stay") << QList<qint32>{-40, 59, 0, 70} << C::PassesThatMove << python << 3 << 1;
    QTest::newRow("new smallest, pass 1") << exam << C::NewSmallest << pascal << 1 << 1;
    QTest::newRow("new smallest, first 4") << exam << C::NewSmallest << python << 4 << 6;
    // 2 2 1 1: pass 1 finds 1 once, since the second 2 and the second 1 are not smaller; pass 2
    // over 2 2 1 finds 1 once; pass 3 over 2 2 finds nothing, so c = 2.
    QTest::newRow("new smallest, equal is not smaller") << QList<qint32>{2, 2, 1, 1} << C::NewSmallest << pascal << 3 << 2;
    // The index sum adds the slots the first three passes take from, 2 + 6 + 8 = 16. Counted from
    // 0 in Python, the same slots are 1 + 5 + 7 = 13.
    QTest::newRow("index sum, Pascal") << exam << C::IndexSum << pascal << 3 << 16;
    QTest::newRow("index sum, Python from 0") << exam << C::IndexSum << python << 3 << 13;
    // Over the first four values, 3 0 4 6, only the pair 3, 0 is out of order, so the first three
    // steps move one value.
    QTest::newRow("insertion moves, first 3") << exam << C::InsertionMoves << pascal << 3 << 1;
    QTest::newRow("insertion moves, all") << exam << C::InsertionMoves << python << 9 << 13;
    QTest::newRow("insertion comparisons, first 2") << exam << C::InsertionComparisons << pascal << 2 << 2;
    QTest::newRow("insertion comparisons, all") << exam << C::InsertionComparisons << python << 9 << 20;
    // clang-format on
}

void TestTasks::fragmentsCountWhatTheySay()
{
    QFETCH(QList<qint32>, row);
    QFETCH(TFragmentCounter, counter);
    QFETCH(TFragmentLanguage, language);
    QFETCH(qint32, step);
    QFETCH(qint32, c);

    // Fragments are asked with an explicit counter and language, and each answer is the single
    // value c.
    const TTask task = MakeTask(TTaskKind::ExamFragment, vectorOf(row), step, counter, language);
    QCOMPARE(task.answer, std::vector<qint32>{c});
    QCOMPARE(task.shape, TAnswerShape::Number);
    QVERIFY(!task.code.isEmpty());
}

void TestTasks::variantsComeFromTheSeed()
{
    // Twelve variants with every kind, length 10 and a fixed seed. Making them twice must give
    // equal results, so nothing but the seed feeds the draws.
    const TWorkSettings settings = settingsOf(everyKind(), 10, 12, 2026);
    const std::vector<TVariant> variants = MakeVariants(settings);
    QCOMPARE(variants.size(), std::size_t(12));
    QCOMPARE(MakeVariants(settings), variants);
    for (qint32 v = 0; v < 12; ++v) {
        // Variants are numbered from 1, and every task of a variant works on that variant's one
        // row.
        QCOMPARE(variants[std::size_t(v)].number, v + 1);
        QCOMPARE(variants[std::size_t(v)].tasks.size(), kAllKinds);
        for (const TTask &task : variants[std::size_t(v)].tasks)
            QCOMPARE(task.row, variants[std::size_t(v)].tasks.front().row);
    }

    // A variant is the same whatever the number of variants asked for.
    TWorkSettings fewer = settings;
    // Asking for 5 must give exactly the first 5 of the 12. std::equal walks the shorter list, so
    // this proves each variant depends on the seed and its own number and not on how many were
    // asked for.
    fewer.variants = 5;
    const std::vector<TVariant> first = MakeVariants(fewer);
    QVERIFY(std::equal(first.begin(), first.end(), variants.begin()));

    // Another seed, other arrays; another kind, the same arrays.
    TWorkSettings other = settings;
    other.seed = 2027;
    const std::vector<TVariant> reseeded = MakeVariants(other);
    // Each variant's row must differ under seed 2027.
    for (std::size_t v = 0; v < variants.size(); ++v)
        QVERIFY(reseeded[v].tasks.front().row != variants[v].tasks.front().row);
    TWorkSettings oneKind = settings;
    // A work with one kind draws the same rows, so the choice of kinds does not shift the draws.
    oneKind.kinds = {TTaskKind::InsertionMoves};
    const std::vector<TVariant> moves = MakeVariants(oneKind);
    for (std::size_t v = 0; v < variants.size(); ++v)
        QCOMPARE(moves[v].tasks.front().row, variants[v].tasks.front().row);

    // The draws are the language's own: these numbers come on every machine
    // and with every compiler, so a work printed last year is made again.
    const TWorkSettings small = settingsOf({TTaskKind::ExchangePassRow}, 6, 2, 1);
    // Two variants of length 6 from seed 1, with their rows and steps pinned to exact values; both
    // steps lie within 1 to 5, the passes a six-value row has.
    const std::vector<TVariant> known = MakeVariants(small);
    QCOMPARE(known[0].tasks[0].row, (std::vector<qint32>{73, -1, 71, 73, 41, -40}));
    QCOMPARE(known[1].tasks[0].row, (std::vector<qint32>{36, -52, -75, 54, 78, 36}));
    QCOMPARE(known[0].tasks[0].step, 5);
    QCOMPARE(known[1].tasks[0].step, 1);
}

void TestTasks::variantsOnTheRow()
{
    // Length 0 is allowed because a given row replaces drawing; settingsOutOfRange shows the
    // length is then ignored.
    TWorkSettings settings = settingsOf(everyKind(), 0, 7, 5);
    settings.row = {5, 2, 8, 2, -7, 0, 13, 2};
    const std::vector<TVariant> variants = MakeVariants(settings);
    QCOMPARE(variants.size(), std::size_t(7));
    // Each kind's tasks stay at the same position in every variant, as everyKind orders them, so
    // position is cast back to a kind.
    for (std::size_t position = 0; position < kAllKinds; ++position) {
        std::set<qint32> steps;
        for (const TVariant &variant : variants) {
            QCOMPARE(variant.tasks[position].row, settings.row);
            steps.insert(variant.tasks[position].step);
        }
        // Every step of the row once, where the kind has one.
        const TTaskKind kind = TTaskKind(position);
        // An eight-value row has steps 1 to 7, and seven variants must cover each step once. The
        // counting kinds have no step and always hold 0.
        if (kind == TTaskKind::InsertionComparisons || kind == TTaskKind::InsertionMoves)
            QCOMPARE(steps, std::set<qint32>{0});
        else
            QCOMPARE(steps, (std::set<qint32>{1, 2, 3, 4, 5, 6, 7}));
    }

    // More variants than steps: the steps come round again.
    settings.row = {4, 1, 3};
    // A three-value row has only steps 1 and 2, so across kMostVariants variants they must
    // alternate: each step repeats two variants later, and the first two differ.
    settings.variants = kMostVariants;
    settings.kinds = {TTaskKind::ExchangePassValue};
    const std::vector<TVariant> many = MakeVariants(settings);
    QCOMPARE(many.size(), std::size_t(kMostVariants));
    for (std::size_t v = 2; v < many.size(); ++v)
        QCOMPARE(many[v].tasks[0].step, many[v - 2].tasks[0].step);
    QVERIFY(many[0].tasks[0].step != many[1].tasks[0].step);
}

void TestTasks::arraysPupilsCanWrite()
{
    qint32 withEquals = 0;
    qint32 withNegatives = 0;
    // kMostVariants arrays at each of three lengths, counting how many repeat a value and how many
    // hold a negative.
    for (const qint32 length : {5, 12, 20}) {
        const std::vector<TVariant> variants = MakeVariants(settingsOf(everyKind(), length, kMostVariants, 77));
        for (const TVariant &variant : variants) {
            const std::vector<qint32> &row = variant.tasks.front().row;
            QCOMPARE(qint32(row.size()), length);
            // Short arrays keep to -99 … 99, two digits and a sign.
            QVERIFY(std::all_of(row.begin(), row.end(), [](qint32 v) { return v >= -99 && v <= 99; }));
            std::vector<qint32> sorted = row;
            std::sort(sorted.begin(), sorted.end());
            withEquals += std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end() ? 1 : 0;
            withNegatives += sorted.front() < 0 ? 1 : 0;
        }
    }
    // At least 30 and fewer than 120 of the arrays must repeat a value, and at least 100 must hold
    // a negative, so equal values and negatives are common without being forced into every array.
    QVERIFY2(withEquals >= 30 && withEquals < 120, qPrintable(QString::number(withEquals)));
    QVERIFY(withNegatives >= 100);

    // The longest arrays, every kind, as many variants as a class needs.
    const std::vector<TVariant> longest = MakeVariants(settingsOf(everyKind(), 5000, kMostVariants, 3));
    QCOMPARE(longest.size(), std::size_t(kMostVariants));
    for (const TVariant &variant : longest) {
        const std::vector<qint32> &row = variant.tasks.front().row;
        QCOMPARE(row.size(), std::size_t(5000));
        // Arrays of 5000 keep to -999 … 999. Every kind is then graded on its own key, which makes
        // the reader take 5000-number answers.
        QVERIFY(std::all_of(row.begin(), row.end(), [](qint32 v) { return v >= -999 && v <= 999; }));
        for (const TTask &task : variant.tasks)
            QCOMPARE(GradeAnswer(task, AnswerText(task)).verdict, TGradeVerdict::Right);
    }
}

void TestTasks::settingsOutOfRange_data()
{
    QTest::addColumn<qint32>("length");
    QTest::addColumn<qint32>("variants");
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<bool>("noKinds");
    QTest::addColumn<QString>("problem");

    // clang-format off
    QTest::newRow("fine") << 8 << 3 << QList<qint32>{} << false << QString();
    // The accepted range is length 2 … 5000 and variants 1 … 40; rows just outside it, 1, 5001, 0
    // and 41, are refused.
    QTest::newRow("shortest and most") << 2 << 40 << QList<qint32>{} << false << QString();
    QTest::newRow("no kinds") << 8 << 3 << QList<qint32>{} << true << QStringLiteral("Выберите хотя бы одно задание.");
    QTest::newRow("length 1") << 1 << 3 << QList<qint32>{} << false << QStringLiteral("Длина массива — от 2 до 5000.");
    QTest::newRow("length 5001") << 5001 << 3 << QList<qint32>{} << false << QStringLiteral("Длина массива — от 2 до 5000.");
    QTest::newRow("no variant") << 8 << 0 << QList<qint32>{} << false << QStringLiteral("Вариантов может быть от 1 до 40.");
    QTest::newRow("41 variants") << 8 << 41 << QList<qint32>{} << false << QStringLiteral("Вариантов может быть от 1 до 40.");
    // A given row of one number is refused even though the length 8 would be fine, because a
    // non-empty row is checked in place of the length.
    QTest::newRow("row of one") << 8 << 3 << QList<qint32>{4} << false
        << QStringLiteral("Для заданий по ряду нужен ряд от 2 до 5000 чисел, а в этом ряду 1 число.");
    // A row of two numbers with length 0 is accepted, showing the length is not checked once a row
    // is given.
    QTest::newRow("row of two, length ignored") << 0 << 3 << QList<qint32>{4, 1} << false << QString();
    // clang-format on
}

void TestTasks::settingsOutOfRange()
{
    QFETCH(qint32, length);
    QFETCH(qint32, variants);
    QFETCH(QList<qint32>, row);
    QFETCH(bool, noKinds);
    QFETCH(QString, problem);

    TWorkSettings settings = settingsOf(noKinds ? std::vector<TTaskKind>{} : everyKind(), length, variants, 1);
    settings.row = vectorOf(row);
    QCOMPARE(WorkSettingsProblem(settings), problem);
    // Refused settings make no variants at all; accepted ones make exactly the number asked for.
    QCOMPARE(MakeVariants(settings).size(), problem.isEmpty() ? std::size_t(variants) : 0);
}

void TestTasks::reading_data()
{
    QTest::addColumn<TTaskKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<TGradeVerdict>("verdict");
    QTest::addColumn<QList<qint32>>("numbers");
    QTest::addColumn<QString>("text");

    // The row 5 -2 8 -2 7 6 -1 0 at step 1: after pass 1 it is
    // -2 5 8 -2 7 6 -1 0; binary insertion puts -2 on place 1.
    using K = TTaskKind;
    using V = TGradeVerdict;
    // Pass 1 of 5 -2 8 -2 7 6 -1 0 swaps the first -2 with 5; the same task row at step 1 makes
    // InsertionPlace expect 1 and InsertionProbes expect just 5, the one value of the sorted part.
    const QList<qint32> pass{-2, 5, 8, -2, 7, 6, -1, 0};
    const QString right = QStringLiteral("Верно.");
    // clang-format off
    QTest::newRow("spaces") << K::ExchangePassRow << "-2 5 8 -2 7 6 -1 0" << V::Right << pass << right;
    QTest::newRow("commas") << K::ExchangePassRow << "-2,5,8,-2,7,6,-1,0" << V::Right << pass << right;
    QTest::newRow("commas and spaces") << K::ExchangePassRow << " -2, 5, 8, -2, 7, 6, -1, 0 " << V::Right << pass << right;
    QTest::newRow("semicolons, tabs, lines") << K::ExchangePassRow << "-2;\t5; 8;\n-2; 7; 6; -1; 0" << V::Right << pass << right;
    QTest::newRow("minus sign") << K::ExchangePassRow << u"\u22122 5 8 \u22122 7 6 \u22121 0"_qs << V::Right << pass << right;
    QTest::newRow("plus sign") << K::ExchangePassRow << "-2 +5 8 -2 7 6 -1 0" << V::Right << pass << right;
    QTest::newRow("trailing comma") << K::ExchangePassRow << "-2, 5, 8, -2, 7, 6, -1, 0," << V::Right << pass << right;
    // A wrong count is Unreadable, not Wrong, yet the numbers that were read are still reported.
    QTest::newRow("a value missing") << K::ExchangePassRow << "-2 5 8 -2 7 6 -1" << V::Unreadable
        << QList<qint32>{-2, 5, 8, -2, 7, 6, -1} << QStringLiteral("Нужно 8 чисел, введено 7.");
    QTest::newRow("one too many") << K::ExchangePassRow << "-2 5 8 -2 7 6 -1 0 0" << V::Unreadable
        << QList<qint32>{-2, 5, 8, -2, 7, 6, -1, 0, 0} << QStringLiteral("Нужно 8 чисел, введено 9.");
    // An empty field between separators stops the reading there: only -2 and 5 are reported, and a
    // leading comma reports none.
    QTest::newRow("a gap between commas") << K::ExchangePassRow << "-2, 5, , 8" << V::Unreadable
        << QList<qint32>{-2, 5} << QStringLiteral("Пропущено число: между разделителями ничего нет.");
    QTest::newRow("a leading comma") << K::InsertionPlace << ", 1" << V::Unreadable
        << QList<qint32>{} << QStringLiteral("Пропущено число: между разделителями ничего нет.");
    QTest::newRow("extra text") << K::InsertionPlace << "место 1" << V::Unreadable << QList<qint32>{}
        << QStringLiteral("«место» — не число. Запишите ответ числами через пробел или запятую.");
    QTest::newRow("text after the number") << K::InsertionPlace << "1." << V::Unreadable << QList<qint32>{}
        << QStringLiteral("«1.» — не число. Запишите ответ числами через пробел или запятую.");
    // Any word that is not a whole decimal number is quoted back to the pupil, including "1." and
    // "$1", and "- 1" fails on the lone sign.
    QTest::newRow("hexadecimal") << K::InsertionPlace << "$1" << V::Unreadable << QList<qint32>{}
        << QStringLiteral("«$1» — не число. Запишите ответ числами через пробел или запятую.");
    QTest::newRow("a sign alone") << K::InsertionPlace << "- 1" << V::Unreadable << QList<qint32>{}
        << QStringLiteral("«-» — не число. Запишите ответ числами через пробел или запятую.");
    // A number beyond 32 bits is reported by its size, not as a non-number.
    QTest::newRow("too large") << K::InsertionPlace << "99999999999999999999" << V::Unreadable << QList<qint32>{}
        << QStringLiteral("Число 99999999999999999999 слишком велико по модулю.");
    // A long word is shortened with "…" in the message. With 23 y's before the emoji the message
    // keeps only the y's, so no half of a character is shown.
    QTest::newRow("a pasted page") << K::InsertionPlace << QString(100000, QLatin1Char('x')) << V::Unreadable
        << QList<qint32>{} << QStringLiteral("«xxxxxxxxxxxxxxxxxxxxxxxx…» — не число. Запишите ответ числами через пробел или запятую.");
    QTest::newRow("a long number") << K::InsertionPlace << QString(5000, QLatin1Char('9')) << V::Unreadable
        << QList<qint32>{} << QStringLiteral("Число 999999999999999999999999… слишком велико по модулю.");
    QTest::newRow("a long word cut between characters") << K::InsertionPlace << QString(23, QLatin1Char('y')) + u"\U0001F600\U0001F600"_qs
        << V::Unreadable << QList<qint32>{} << QStringLiteral("«yyyyyyyyyyyyyyyyyyyyyyy…» — не число. Запишите ответ числами через пробел или запятую.");
    QTest::newRow("empty") << K::InsertionPlace << "" << V::Unreadable << QList<qint32>{} << QStringLiteral("Ответ не введён.");
    QTest::newRow("spaces only") << K::InsertionPlace << "  \t " << V::Unreadable << QList<qint32>{} << QStringLiteral("Ответ не введён.");
    // InsertionPlace needs exactly one number; two are reported with their count.
    QTest::newRow("two for one") << K::InsertionPlace << "1 2" << V::Unreadable << QList<qint32>{1, 2}
        << QStringLiteral("Нужно одно число, введено 2.");
    QTest::newRow("number right") << K::InsertionPlace << "1" << V::Right << QList<qint32>{1} << right;
    QTest::newRow("number wrong") << K::InsertionPlace << "2" << V::Wrong << QList<qint32>{2} << QStringLiteral("Неверно.");
    // The smallest 32-bit value is read as a number and judged Wrong, so the readable range
    // reaches it.
    QTest::newRow("the smallest 32 bits") << K::InsertionPlace << "-2147483648" << V::Wrong
        << QList<qint32>{std::numeric_limits<qint32>::min()} << QStringLiteral("Неверно.");
    // InsertionProbes takes any count, so three numbers are read and judged Wrong rather than
    // refused.
    QTest::newRow("probes, any count read") << K::InsertionProbes << "5 8 1" << V::Wrong
        << QList<qint32>{5, 8, 1} << QStringLiteral("Неверно.");
    QTest::newRow("probes right") << K::InsertionProbes << "5" << V::Right << QList<qint32>{5} << right;
    QTest::newRow("array wrong") << K::ExchangePassRow << "5 -2 8 -2 7 6 -1 1" << V::Wrong
        << QList<qint32>{5, -2, 8, -2, 7, 6, -1, 1} << QStringLiteral("Неверно.");
    // clang-format on
}

void TestTasks::reading()
{
    QFETCH(TTaskKind, kind);
    QFETCH(QString, typed);
    QFETCH(TGradeVerdict, verdict);
    QFETCH(QList<qint32>, numbers);
    QFETCH(QString, text);

    // Every row grades against the same task row at step 1.
    const TTask task = MakeTask(kind, {5, -2, 8, -2, 7, 6, -1, 0}, 1);
    const TGrade grade = GradeAnswer(task, typed);
    QCOMPARE(grade.text, text);
    QCOMPARE(grade.verdict, verdict);
    QCOMPARE(grade.typed, vectorOf(numbers));
    // None of these cases names a rule; rules are checked in wrongRulesNamed.
    QCOMPARE(grade.rule, TWrongRule::None);
}

// Numbers written every way a pupil may write them, between every mix of
// separators, read back as the numbers they are.
void TestTasks::readingAnyWriting()
{
    // Seed 34 keeps the 2000 rounds the same on every run.
    QRandomGenerator random(34);
    const QStringList gaps{QStringLiteral(" "),  QStringLiteral(", "),   QStringLiteral(","),  QStringLiteral(";"),
                           QStringLiteral("\t"), QStringLiteral(" ;  "), QStringLiteral("\n"), u"\u00a0"_qs};
    for (int round = 0; round < 2000; ++round) {
        const qint32 count = qint32(random.bounded(1, 12));
        std::vector<qint32> numbers;
        QString typed = random.bounded(2) ? QStringLiteral(" ") : QString();
        for (qint32 i = 0; i < count; ++i) {
            // One number in four is any 32-bit value; the rest lie in -999 … 999.
            const qint32 value =
                random.bounded(4) == 0 ? qint32(random.generate()) : qint32(random.bounded(-999, 1000));
            numbers.push_back(value);
            // The magnitude is taken in 64 bits, so the smallest 32-bit value has a positive form
            // to print.
            QString word = QString::number(qint64(value) < 0 ? -qint64(value) : qint64(value));
            if (random.bounded(3) == 0)
                word.prepend(QStringLiteral("00"));
            if (value < 0)
                word.prepend(random.bounded(2) ? QChar(0x2212) : QLatin1Char('-'));
            else if (random.bounded(4) == 0)
                word.prepend(QLatin1Char('+'));
            typed += word;
            if (i + 1 < count)
                typed += gaps[random.bounded(qint32(gaps.size()))];
        }
        if (random.bounded(3) == 0)
            typed += QStringLiteral(",");
        // InsertionProbes is used because it reads any count of numbers; the answer is then
        // replaced by the numbers written, so a correct reading grades Right.
        TTask task = MakeTask(TTaskKind::InsertionProbes, {5, 2, 8, 2}, 3);
        task.answer = numbers;
        const TGrade grade = GradeAnswer(task, typed);
        QVERIFY2(grade.verdict == TGradeVerdict::Right, qPrintable(typed + QStringLiteral(": ") + grade.text));
        QCOMPARE(grade.typed, numbers);
    }
}

void TestTasks::wrongRulesNamed_data()
{
    QTest::addColumn<TTaskKind>("kind");
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<qint32>("step");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<TWrongRule>("rule");

    using K = TTaskKind;
    using R = TWrongRule;
    // clang-format off
    QTest::newRow("pass: the largest") << K::ExchangePassRow << QList<qint32>{3, 1, 2} << 1 << "3 1 2" << R::Largest;
    QTest::newRow("pass: the largest further on") << K::ExchangePassRow << QList<qint32>{2, 1, 9, 4} << 2 << "1 9 2 4" << R::Largest;
    // 5 3 1: swapping place 1 with the first value smaller than 5, which is 3, gives 3 5 1, while
    // the smallest is 1.
    QTest::newRow("pass: the first smaller") << K::ExchangePassRow << QList<qint32>{5, 3, 1} << 1 << "3 5 1" << R::FirstSmaller;
    // 1 5 3 4: starting the search behind place 1 finds 3 among 5 3 4 and swaps it in, though 1 is
    // already the smallest.
    QTest::newRow("pass: begun behind its place") << K::ExchangePassRow << QList<qint32>{1, 5, 3, 4} << 1 << "3 5 1 4" << R::SkipsPlace;
    // 3 1 5 1: taking the last of the two 1s gives 1 1 5 3 instead of 1 3 5 1. The middle of three
    // equals is left without a rule.
    QTest::newRow("pass: the last of equal smallest") << K::ExchangePassRow << QList<qint32>{3, 1, 5, 1} << 1 << "1 1 5 3" << R::EqualAsSmaller;
    QTest::newRow("pass: the place kept, the largest") << K::ExchangePassRow << QList<qint32>{5, 3, 1, 2} << 1 << "5 3 1 2" << R::Largest;
    QTest::newRow("pass: a middle equal, no rule") << K::ExchangePassRow << QList<qint32>{3, 2, 1, 1, 1} << 1 << "1 2 1 3 1" << R::None;
    QTest::newRow("pass: another exchange, no rule") << K::ExchangePassRow << QList<qint32>{4, 1, 3, 2} << 1 << "3 1 4 2" << R::None;
    QTest::newRow("pass: two exchanges, no rule") << K::ExchangePassRow << QList<qint32>{4, 3, 2, 1} << 1 << "1 3 4 2" << R::None;
    // 5 1 3: the typed 3 1 5 is the last value smaller than the place's 5. For 0 4 1 4 3 at pass 2
    // the same reading of 1 4 3 against the place's 4 gives 3, so 0 3 1 4 4.
    QTest::newRow("pass: compared with the place") << K::ExchangePassRow << QList<qint32>{5, 1, 3} << 1 << "3 1 5" << R::NotSmallestSoFar;
    QTest::newRow("pass: compared with the place, equals") << K::ExchangePassRow << QList<qint32>{0, 4, 1, 4, 3} << 2 << "0 3 1 4 4" << R::NotSmallestSoFar;
    QTest::newRow("value: the largest") << K::ExchangePassValue << QList<qint32>{4, 9, 2, 7} << 1 << "9" << R::Largest;
    QTest::newRow("value: the first smaller") << K::ExchangePassValue << QList<qint32>{6, 9, 4, 2, 7} << 1 << "4" << R::FirstSmaller;
    // 5 2 1 9 7 after pass 1 is 1 2 5 9 7. Skipping place 2 and its 2, the smallest of 5 9 7 is 5.
    QTest::newRow("value: begun behind its place") << K::ExchangePassValue << QList<qint32>{5, 2, 1, 9, 7} << 2 << "5" << R::SkipsPlace;
    QTest::newRow("value: compared with the place") << K::ExchangePassValue << QList<qint32>{6, 2, 4} << 1 << "4" << R::NotSmallestSoFar;
    // At pass 2 of 4 9 2 7, the 2 was already placed by pass 1, so it is not in the rest searched
    // and no rule fits.
    QTest::newRow("value: not in the rest, no rule") << K::ExchangePassValue << QList<qint32>{4, 9, 2, 7} << 2 << "2" << R::None;
    QTest::newRow("value: another, no rule") << K::ExchangePassValue << QList<qint32>{4, 9, 2, 7} << 1 << "7" << R::None;
    // 2 5 2 at step 2: X = 2 belongs on place 2, behind the sorted 2. Place 1 puts it before its
    // equal. For 3 3 1 3 at step 3 the key is place 4, and 2 is before both 3s.
    QTest::newRow("place: before its equal") << K::InsertionPlace << QList<qint32>{2, 5, 2} << 2 << "1" << R::BeforeEqual;
    QTest::newRow("place: before two equals") << K::InsertionPlace << QList<qint32>{3, 3, 1, 3} << 3 << "2" << R::BeforeEqual;
    // In 1 5 2 the sorted part 1 5 holds no 2, so place 1 is only too far left; the smallest
    // 32-bit place is named by no rule either.
    QTest::newRow("place: too far left, no rule") << K::InsertionPlace << QList<qint32>{1, 5, 2} << 2 << "1" << R::None;
    QTest::newRow("place: outside, no rule") << K::InsertionPlace << QList<qint32>{2, 5, 2} << 2 << "-2147483648" << R::None;
    // With 1 2 3 2 at step 3 the key is 2 3. Treating the equal 2 as smaller sends the search left
    // to 1, giving 2 1.
    QTest::newRow("probes: equal taken for smaller") << K::InsertionProbes << QList<qint32>{1, 2, 3, 2} << 3 << "2 1" << R::EqualAsSmaller;
    QTest::newRow("probes: other values, no rule") << K::InsertionProbes << QList<qint32>{1, 2, 3, 2} << 3 << "2" << R::None;
    // 1 1 1 has 2 comparisons. Taking equals for smaller gives 3, and any other wrong count names
    // no rule.
    QTest::newRow("comparisons: equal taken for smaller") << K::InsertionComparisons << QList<qint32>{1, 1, 1} << 0 << "3" << R::EqualAsSmaller;
    QTest::newRow("comparisons: wrong, no rule") << K::InsertionComparisons << QList<qint32>{1, 1, 1} << 0 << "4" << R::None;
    QTest::newRow("moves: before equals") << K::InsertionMoves << QList<qint32>{1, 1, 1} << 0 << "3" << R::BeforeEqual;
    // Counting a move for every pair that is equal as well as every inverted pair gives 5 for 4 2
    // 4 1: four inversions plus the pair of 4s. For 1 1 1 it gives 3.
    QTest::newRow("moves: before equals, mixed") << K::InsertionMoves << QList<qint32>{4, 2, 4, 1} << 0 << "5" << R::BeforeEqual;
    QTest::newRow("moves: wrong, no rule") << K::InsertionMoves << QList<qint32>{4, 2, 4, 1} << 0 << "6" << R::None;
    // clang-format on
}

void TestTasks::wrongRulesNamed()
{
    QFETCH(TTaskKind, kind);
    QFETCH(QList<qint32>, row);
    QFETCH(qint32, step);
    QFETCH(QString, typed);
    QFETCH(TWrongRule, rule);

    const TTask task = MakeTask(kind, vectorOf(row), step);
    const TGrade grade = GradeAnswer(task, typed);
    QCOMPARE(grade.verdict, TGradeVerdict::Wrong);
    QCOMPARE(grade.rule, rule);
    // The message is plain when no rule fits, and otherwise names the rule through WrongRuleName.
    QCOMPARE(grade.text, rule == TWrongRule::None ? QStringLiteral("Неверно.")
                                                  : QStringLiteral("Неверно: %1.").arg(WrongRuleName(rule)));
}

void TestTasks::wrongAnswersSayWhatTheyAre_data()
{
    QTest::addColumn<TTaskKind>("kind");
    QTest::addColumn<QList<qint32>>("row");
    QTest::addColumn<qint32>("step");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    using K = TTaskKind;
    // clang-format off
    QTest::newRow("pass: the row as given") << K::ExchangePassRow << QList<qint32>{3, 5, 1, 2} << 1 << "3 5 1 2"
        << QStringLiteral("Неверно: это исходный массив.");
    QTest::newRow("pass: one pass less") << K::ExchangePassRow << QList<qint32>{5, 3, 1, 2} << 2 << "1 3 5 2"
        << QStringLiteral("Неверно: это массив после 1-го прохода.");
    QTest::newRow("pass: one pass more") << K::ExchangePassRow << QList<qint32>{5, 3, 1, 2} << 1 << "1 2 5 3"
        << QStringLiteral("Неверно: это массив после 2-го прохода.");
    // 2 1 3 5 matches no stage of the row, so the message is plain.
    QTest::newRow("pass: none after the last") << K::ExchangePassRow << QList<qint32>{5, 3, 1, 2} << 3 << "2 1 3 5"
        << QStringLiteral("Неверно.");
    QTest::newRow("step: the row as given") << K::InsertionStepRow << QList<qint32>{5, 2, 8, 1} << 1 << "5 2 8 1"
        << QStringLiteral("Неверно: это исходный массив.");
    // 5 2 8 1 at step 2 should give 2 5 8 1; 1 2 5 8 is the row after step 3.
    QTest::newRow("step: one step more") << K::InsertionStepRow << QList<qint32>{5, 2, 8, 1} << 2 << "1 2 5 8"
        << QStringLiteral("Неверно: это массив после 3-го шага.");
    QTest::newRow("step: another row") << K::InsertionStepRow << QList<qint32>{5, 2, 8, 1} << 2 << "2 8 5 1"
        << QStringLiteral("Неверно.");
    // 4 1 3 2 has 4 inverted pairs, 4 1, 4 3, 4 2 and 3 2, so typing 4 is the moves count. For 9 7
    // 5 3 1 the moves would be 10, and 8 is its count of comparisons.
    QTest::newRow("comparisons: the moves") << K::InsertionComparisons << QList<qint32>{4, 1, 3, 2} << 0 << "4"
        << QStringLiteral("Неверно: это число сдвигов, а не сравнений.");
    QTest::newRow("moves: the comparisons") << K::InsertionMoves << QList<qint32>{9, 7, 5, 3, 1} << 0 << "8"
        << QStringLiteral("Неверно: это число сравнений, а не сдвигов.");
    // clang-format on
}

void TestTasks::wrongAnswersSayWhatTheyAre()
{
    QFETCH(TTaskKind, kind);
    QFETCH(QList<qint32>, row);
    QFETCH(qint32, step);
    QFETCH(QString, typed);
    QFETCH(QString, text);

    const TGrade grade = GradeAnswer(MakeTask(kind, vectorOf(row), step), typed);
    QCOMPARE(grade.verdict, TGradeVerdict::Wrong);
    // These messages say which stage or count was typed, not a rule, so the rule stays None.
    QCOMPARE(grade.rule, TWrongRule::None);
    QCOMPARE(grade.text, text);
}

// A task read back from a file may be damaged: its step beyond its row, no
// row, a step where the kind has none. It is graded against its answer and
// names no rule, never reading past the row or stepping for ever.
void TestTasks::damagedTaskGradedAsItsAnswer()
{
    // Each kind gets four damaged copies of a sound task: a step past the row, a negative step, no
    // row and a row one value short. None may name a rule on a wrong answer.
    for (const TTaskKind kind : everyKind()) {
        const TTask sound = MakeTask(kind, {5, 2, 8, 2}, 2);
        TTask beyond = sound;
        beyond.step = 9;
        TTask before = sound;
        before.step = -1;
        TTask noRow = sound;
        noRow.row.clear();
        TTask shorter = sound;
        shorter.row.pop_back();
        for (const TTask &damaged : {beyond, before, noRow, shorter})
            QCOMPARE(GradeAnswer(damaged, QStringLiteral("2 2 5 8")).rule, TWrongRule::None);
        // The short row is left out here. The other three must still grade their own answer text
        // as Right, since the answer field alone is the key.
        for (const TTask &damaged : {beyond, before, noRow})
            QCOMPARE(GradeAnswer(damaged, AnswerText(damaged)).verdict, TGradeVerdict::Right);
    }
    // kTaskKindCount is one past the last kind, so it stands for a kind the program does not have;
    // the settings are refused and no variant is made.
    TWorkSettings unknown = settingsOf({TTaskKind(kTaskKindCount)}, 8, 1, 1);
    QCOMPARE(WorkSettingsProblem(unknown), QStringLiteral("Такого вида задания нет в этой версии программы."));
    QVERIFY(MakeVariants(unknown).empty());
}

// Each printed Python fragment, run as it stands on its array, prints the
// answer the key gives.
void TestTasks::pythonFragmentsPrintTheAnswer()
{
    // A missing python3 fails the test instead of skipping it.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QVERIFY2(!python.isEmpty(), "python3 is one of the test packages");
    const std::vector<TTask> tasks = fragments(TFragmentLanguage::Python);
    QJsonArray runs;
    for (const TTask &task : tasks) {
        QCOMPARE(task.language, TFragmentLanguage::Python);
        QJsonArray row;
        for (const qint32 value : task.row)
            row.append(value);
        // Each run pairs the row with the fragment's code; the script binds a and n = len(a), runs
        // the code and prints c.
        runs.append(QJsonObject{{QStringLiteral("a"), row}, {QStringLiteral("code"), task.code}});
    }
    QProcess process;
    process.start(python, {QStringLiteral("-c"), QStringLiteral("import json, sys\n"
                                                                "for run in json.load(sys.stdin):\n"
                                                                "    names = {'a': run['a'], 'n': len(run['a'])}\n"
                                                                "    exec(run['code'], names)\n"
                                                                "    print(names['c'])\n")});
    QVERIFY(process.waitForStarted());
    // All input is written before the write channel is closed; json.load reads to end of input, so
    // without the close the script would wait until the timeout.
    process.write(QJsonDocument(runs).toJson(QJsonDocument::Compact));
    process.closeWriteChannel();
    QCOMPARE(runOutput(process), answersOf(tasks));
}

// The same for Pascal, compiled by Free Pascal as one program that runs every
// fragment in turn.
void TestTasks::pascalFragmentsPrintTheAnswer()
{
    const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
    QVERIFY2(!fpc.isEmpty(), "fp-compiler is one of the test packages");
    const std::vector<TTask> tasks = fragments(TFragmentLanguage::Pascal);
    // One program declares a as a longint array as long as kLongestTaskRow, together with the
    // variables the fragments use, and runs every fragment in sequence.
    QString program = QStringLiteral("program fragments;\nvar\n  a: array[1..%1] of longint;\n"
                                     "  n, c, i, j, k, m, t, x, L, R: longint;\nbegin\n")
                          .arg(kLongestTaskRow);
    for (const TTask &task : tasks) {
        QCOMPARE(task.language, TFragmentLanguage::Pascal);
        // Each fragment sets n and a[1…n] from its own row before its code runs, then prints c on
        // a line of its own.
        program += QStringLiteral("n := %1;\n").arg(task.row.size());
        for (std::size_t i = 0; i < task.row.size(); ++i)
            program += QStringLiteral("a[%1] := %2;\n").arg(i + 1).arg(task.row[i]);
        program += task.code + QStringLiteral("\nwriteln(c);\n");
    }
    program += QStringLiteral("end.\n");

    // The source and the compiled program live in a temporary directory that is removed when the
    // test ends.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile source(dir.filePath(QStringLiteral("fragments.pas")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(program.toUtf8());
    source.close();
    QProcess compile;
    compile.setWorkingDirectory(dir.path());
    // -v0 silences compiler messages and -Sew makes a warning stop the compile, so a fragment that
    // draws a warning fails the test.
    compile.start(fpc, {QStringLiteral("-v0"), QStringLiteral("-Sew"), source.fileName()});
    QVERIFY(compile.waitForFinished(120000));
    // On failure, the compiler's output is shown as the message.
    QVERIFY2(compile.exitCode() == 0, compile.readAllStandardOutput().constData());
    QProcess run;
    // Free Pascal names the program after the source file, without the .pas ending.
    run.start(dir.filePath(QStringLiteral("fragments")));
    QCOMPARE(runOutput(run), answersOf(tasks));
}

// Builds main with a QCoreApplication and no GUI. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTasks)
#include "tst_tasks.moc"

/*
 * Tests a pupil's results file. ResultsFileBytes writes a TWorkResult as indented JSON, and
 * ParseResultsFile and ReadResultsFile read it back, or return a default result with a problem
 * made of a fault kind and a message. Broken documents are made by writing the sample, changing
 * one field at the top level or in its second task, and writing the JSON again. Further tests
 * cover suggested file names and saving through a scripted dialog whose message boxes are
 * recorded. They also cover the results a step-by-step test lesson produces.
 */
#include "support/recorders.h"
#include "tasks/resultsfile.h"
#include "tasks/steptest.h"
#include "tasks/tasks.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Two tasks, the first right and the second wrong with a rule, so a score of 1 agrees with them.
TWorkResult sampleResult()
{
    TWorkResult result;
    result.pupil = QStringLiteral("Иванова Мария");
    result.className = QStringLiteral("7Б");
    result.finished = QDateTime(QDate(2026, 12, 17), QTime(10, 15, 30), QTimeZone(3 * 3600));
    result.work = QStringLiteral("Прямой обмен");
    result.variant = 2;
    result.tasks = {{QStringLiteral("Каким будет массив после прохода 1? Массив: 3 0 4"), QStringLiteral("0 3 4"),
                     QStringLiteral("0 3 4"), true, QString()},
                    {QStringLiteral("Чему будет равно c?"), QStringLiteral("5"), QStringLiteral("4"), false,
                     QStringLiteral("взято первое меньшее значение вместо наименьшего")}};
    result.right = 1;
    result.seconds = 754;
    return result;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // On failure it returns a marker, so a comparison with expected content fails rather than
    // matching an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A results document with one field replaced (or removed, for an invalid
// value), as a hand or a fault would leave it.
QByteArray withField(const QString &key, const QJsonValue &value)
{
    // Starts from a document the writer produced, so every other field stays valid and only the
    // changed one can trip the reader.
    QJsonObject object = QJsonDocument::fromJson(ResultsFileBytes(sampleResult())).object();
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return QJsonDocument(object).toJson();
}

// Changes the second task, index 1, which the reader's messages call task 2.
QByteArray withTaskField(const QString &key, const QJsonValue &value)
{
    QJsonObject object = QJsonDocument::fromJson(ResultsFileBytes(sampleResult())).object();
    QJsonArray tasks = object.value(QStringLiteral("tasks")).toArray();
    QJsonObject task = tasks.at(1).toObject();
    if (value.isUndefined())
        task.remove(key);
    else
        task.insert(key, value);
    // QJsonArray and QJsonObject are values, so the changed task and array must be put back into
    // their parents.
    tasks.replace(1, task);
    object.insert(QStringLiteral("tasks"), tasks);
    return QJsonDocument(object).toJson();
}

} // namespace

// Lets QTest data columns hold these types.
Q_DECLARE_METATYPE(TWorkResult)
Q_DECLARE_METATYPE(TDocumentFault)

class TestResultsFile : public QObject
{
    Q_OBJECT

private slots:
    void readsBackWhatItWrote_data();
    void readsBackWhatItWrote();
    void writesPlainIndentedJson();
    void refusesWhatIsNotAResult_data();
    void refusesWhatIsNotAResult();
    void readsOnlyRegularFilesOfBoundedSize();
    void suggestsASafeName_data();
    void suggestsASafeName();
    void savesThroughTheDialog();
    void refusesAReadOnlyTarget();
    void keepsAStepTest();
    void keepsAStepTestByComparisons();
    void namesAStepTestByItsRow();
};

void TestResultsFile::readsBackWhatItWrote_data()
{
    QTest::addColumn<TWorkResult>("result");

    QTest::newRow("a worksheet variant") << sampleResult();

    // Quotes, a backslash, a tab, line breaks and Cyrillic, all of which JSON must escape or keep.
    TWorkResult quotes = sampleResult();
    quotes.pupil = QStringLiteral("Мария \"Маша\" «Иванова» \\ Ёж");
    quotes.work = QStringLiteral("Работа: \"c\" = 5,\tпроход\n2");
    quotes.tasks[1].question = QStringLiteral("for i := 1 to n do\n  if a[i] < a[k] then c := c + 1; { \"c\" }");
    quotes.tasks[1].pupilAnswer = QStringLiteral("  -3, 4 ,, x ");
    QTest::newRow("quotes, line breaks, Cyrillic") << quotes;

    // Variant and seconds at their upper limits, and a negative offset of −9:30. The second task
    // is made right, and the score raised to 2 to stay consistent.
    TWorkResult extremes = sampleResult();
    extremes.variant = kMostVariants;
    extremes.seconds = kMostWorkSeconds;
    extremes.finished = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0), QTimeZone(-(9 * 3600 + 30 * 60)));
    extremes.tasks[1].right = true;
    extremes.right = 2;
    QTest::newRow("the largest numbers, a western offset") << extremes;

    // A default result with no tasks and empty texts. A score of 0 then agrees with zero tasks,
    // and only the finish time is set.
    TWorkResult empty;
    empty.finished = QDateTime(QDate(2026, 9, 1), QTime(8, 0, 0), QTimeZone::utc());
    QTest::newRow("the step test with no step, nothing typed") << empty;
}

void TestResultsFile::readsBackWhatItWrote()
{
    QFETCH(TWorkResult, result);
    // On success the problem is empty with fault None, and the result compares equal field by
    // field through operator==.
    const TResultsRead read = ParseResultsFile(ResultsFileBytes(result));
    QCOMPARE(read.problem.text, QString());
    QCOMPARE(read.problem.fault, TDocumentFault::None);
    QVERIFY(read.result == result);
    // The offset the time was taken at is kept, not only the instant.
    QCOMPARE(read.result.finished.offsetFromUtc(), result.finished.offsetFromUtc());
    QCOMPARE(read.result.tasks.size(), result.tasks.size());
}

void TestResultsFile::writesPlainIndentedJson()
{
    const QByteArray bytes = ResultsFileBytes(sampleResult());
    // Four-space indentation, one key per line.
    QVERIFY2(bytes.contains("    \"format\": \"sortdemo-results\",\n"), bytes.constData());
    QVERIFY(bytes.contains("\"version\": 1"));
    // The finish time is written in ISO 8601 with its own offset, not converted to UTC.
    QVERIFY(bytes.contains("\"finished\": \"2026-12-17T10:15:30+03:00\""));
    // Cyrillic as itself, readable in any text editor.
    QVERIFY(bytes.contains(QStringLiteral("\"pupil\": \"Иванова Мария\"").toUtf8()));
}

void TestResultsFile::refusesWhatIsNotAResult_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TDocumentFault>("fault");
    QTest::addColumn<QString>("text");

    // Damaged covers broken content, Foreign covers JSON that is not a results document, and Newer
    // covers a higher format version.
    const auto damaged = TDocumentFault::Damaged;
    const auto undefined = QJsonValue(QJsonValue::Undefined);
    const QByteArray tasksFile = "{\"format\": \"sortdemo-tasks\", \"version\": 1}";
    // clang-format off
    QTest::newRow("empty file") << QByteArray() << damaged << "файл повреждён: он пуст";
    QTest::newRow("blank lines") << QByteArray("\n \r\n\t") << damaged << "файл повреждён: он пуст";
    QTest::newRow("not JSON") << QByteArray("Иванова 5 из 6") << damaged << "файл повреждён: это не документ JSON";
    // The first 200 bytes of a valid file fail as JSON, not as a missing field.
    QTest::newRow("cut short") << ResultsFileBytes(sampleResult()).left(200) << damaged << "файл повреждён: это не документ JSON";
    // An array at the top level is foreign even when it holds a results object.
    QTest::newRow("an array") << QByteArray("[{\"format\": \"sortdemo-results\"}]") << TDocumentFault::Foreign << "это не файл результатов работы";
    QTest::newRow("other JSON") << QByteArray("{\"name\": \"package\", \"version\": 1}") << TDocumentFault::Foreign << "это не файл результатов работы";
    QTest::newRow("a task file") << tasksFile << TDocumentFault::Foreign << "это не файл результатов работы";
    QTest::newRow("format as a number") << withField("format", 1) << TDocumentFault::Foreign << "это не файл результатов работы";
    // Version 2 is above the 1 this program reads, so the fault is Newer, and the message gives
    // both numbers.
    QTest::newRow("newer version") << withField("version", 2) << TDocumentFault::Newer << "файл записан более новой версией программы (версия формата 2, эта программа читает версию 1)";
    // The version must be an integer from 1 to the largest 32-bit value; 0 is out of bounds rather
    // than foreign.
    QTest::newRow("version 0") << withField("version", 0) << damaged << "файл повреждён: в поле «version» число 0 вне границ 1..2147483647";
    QTest::newRow("version as text") << withField("version", "1") << damaged << "файл повреждён: в поле «version» не целое число";
    QTest::newRow("version missing") << withField("version", undefined) << damaged << "файл повреждён: нет поля «version»";
    QTest::newRow("pupil missing") << withField("pupil", undefined) << damaged << "файл повреждён: нет поля «pupil»";
    QTest::newRow("pupil a number") << withField("pupil", 7) << damaged << "файл повреждён: в поле «pupil» не текст";
    // Null counts as not text.
    QTest::newRow("class null") << withField("class", QJsonValue::Null) << damaged << "файл повреждён: в поле «class» не текст";
    QTest::newRow("date not a date") << withField("finished", "вчера") << damaged << "файл повреждён: в поле «finished» не дата и время ISO 8601";
    // The messages show the variant bounds as 0..40, so kMostVariants + 1 is reported as 41.
    QTest::newRow("variant beyond") << withField("variant", kMostVariants + 1) << damaged << "файл повреждён: в поле «variant» число 41 вне границ 0..40";
    QTest::newRow("variant negative") << withField("variant", -1) << damaged << "файл повреждён: в поле «variant» число -1 вне границ 0..40";
    QTest::newRow("variant a fraction") << withField("variant", 1.5) << damaged << "файл повреждён: в поле «variant» не целое число";
    QTest::newRow("tasks an object") << withField("tasks", QJsonObject()) << damaged << "файл повреждён: в поле «tasks» не список";
    // The message counts tasks from 1.
    QTest::newRow("a task a number") << withField("tasks", QJsonArray{1}) << damaged << "файл повреждён: задание 1 не объект JSON";
    QTest::newRow("a task's answer missing") << withTaskField("answer", undefined) << damaged << "файл повреждён: нет поля «answer» (задание 2)";
    QTest::newRow("right as text") << withTaskField("right", "да") << damaged << "файл повреждён: в поле «right» (задание 2) не true или false";
    // The score is first bounded by the task count of 2, then checked against the tasks. A value
    // within bounds that differs from the right tasks gets its own message.
    QTest::newRow("score beyond tasks") << withField("right", 3) << damaged << "файл повреждён: в поле «right» число 3 вне границ 0..2";
    QTest::newRow("score not the tasks'") << withField("right", 2) << damaged << "файл повреждён: в поле «right» 2 верных, а в заданиях 1";
    // The upper bound 31622400 equals 366 × 86400.
    QTest::newRow("time negative") << withField("seconds", -5) << damaged << "файл повреждён: в поле «seconds» число -5 вне границ 0..31622400";
    // 1e300 lies beyond any 64-bit integer, and the message prints it as the double it was, not a
    // clipped integer.
    QTest::newRow("time past 64 bits") << withField("seconds", 1e300) << damaged << "файл повреждён: в поле «seconds» число 1.0000000000000001e+300 вне границ 0..31622400";
    // clang-format on
}

void TestResultsFile::refusesWhatIsNotAResult()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TDocumentFault, fault);
    QFETCH(QString, text);
    const TResultsRead read = ParseResultsFile(bytes);
    QCOMPARE(read.problem.fault, fault);
    QCOMPARE(read.problem.text, text);
    // On any fault the result stays default, so no partly read field leaks out.
    QVERIFY(read.result == TWorkResult());
}

// A FIFO never answers, a folder is not a file, and a file past the
// limit is not read to its end: each is told at once.
void TestResultsFile::readsOnlyRegularFilesOfBoundedSize()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo.json"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QCOMPARE(ReadResultsFile(fifo).problem.fault, TDocumentFault::Unreadable);
    // A directory is reported as a file that does not open.
    QCOMPARE(ReadResultsFile(dir.path()).problem.text, QStringLiteral("файл не открывается"));
    QCOMPARE(ReadResultsFile(dir.filePath(QStringLiteral("missing.json"))).problem.fault, TDocumentFault::Unreadable);

    const QString huge = dir.filePath(QStringLiteral("huge.json"));
    QVERIFY(writeFile(huge, ResultsFileBytes(sampleResult())));
    // truncate extends the file to one byte past kMostDocumentBytes. The reader refuses it by size
    // and reports 16 МБ.
    QCOMPARE(::truncate(QFile::encodeName(huge).constData(), kMostDocumentBytes + 1), 0);
    const TResultsRead read = ReadResultsFile(huge);
    QCOMPARE(read.problem.fault, TDocumentFault::Damaged);
    QCOMPARE(read.problem.text, QStringLiteral("файл повреждён: он больше 16 МБ"));

    const QString good = dir.filePath(QStringLiteral("good.json"));
    // A byte order mark, as a Windows editor leaves it after an edit.
    QVERIFY(writeFile(good, "\xEF\xBB\xBF" + ResultsFileBytes(sampleResult())));
    // The byte order mark is skipped, and the rest reads back equal to the sample.
    QVERIFY(ReadResultsFile(good).result == sampleResult());
}

void TestResultsFile::suggestsASafeName_data()
{
    QTest::addColumn<QString>("pupil");
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("name");

    const QString longPupil = QStringLiteral("Ж").repeated(300);
    // clang-format off
    QTest::newRow("as a teacher reads it") << "Иванова Мария" << "Прямой обмен" << "Иванова Мария — Прямой обмен — 2026-12-17.json";
    // Slashes and backslashes become hyphens, giving "..-..-etc-passwd". Then the leading dots are
    // stripped, leaving "-..-etc-passwd".
    QTest::newRow("slashes") << "../../etc/passwd" << "a/b\\c" << "-..-etc-passwd — a-b-c — 2026-12-17.json";
    // After trimming the space and the dots, " ..Петя" keeps "Петя". "..." becomes empty, so its
    // part and its dash are left out.
    QTest::newRow("leading dots") << " ..Петя" << "..." << "Петя — 2026-12-17.json";
    // NUL, line break, tab, DEL and the zero-width space become spaces, and a run such as line
    // break plus tab collapses into one space.
    QTest::newRow("control characters") << QString::fromUtf8("Пе\0тя\n\tИ\x7fв", 16) << "Работа\u200b1" << "Пе тя И в — Работа 1 — 2026-12-17.json";
    // Characters a FAT-formatted drive refuses become spaces, runs collapse and ends are trimmed:
    // "<a|b*c>" gives "a b c".
    QTest::newRow("what a memory stick refuses") << "Петя: \"лучший\"?" << "<a|b*c>" << "Петя лучший — a b c — 2026-12-17.json";
    QTest::newRow("nothing typed") << "" << "" << "2026-12-17.json";
    // "/" still becomes "-" and is kept, while the blank work is dropped.
    QTest::newRow("only separators") << "/" << "  " << "- — 2026-12-17.json";
    // clang-format on
}

void TestResultsFile::suggestsASafeName()
{
    QFETCH(QString, pupil);
    QFETCH(QString, work);
    QFETCH(QString, name);
    TWorkResult result = sampleResult();
    result.pupil = pupil;
    result.work = work;
    QCOMPARE(SuggestedResultsName(result), name);
}

void TestResultsFile::savesThroughTheDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The scripted dialogs return queued answers and record each dialog shown; with no answer
    // queued, a dialog counts as cancelled. The recorded boxes keep every information message.
    TScriptedDialogs dialogs;
    TRecordingBoxes boxes;
    TFileDialog dialog = MakeResultsDialog();

    // Long names are cut to what Linux takes, within a character: a
    // surrogate pair stands at the cut.
    TWorkResult result = sampleResult();
    // Each "Ж😀" takes 6 UTF-8 bytes and three UTF-16 units, so the cut must fall on a character
    // boundary. The name must stay within 255 bytes but above 240. Decoding its UTF-8 must also
    // give the same string, which fails if half a surrogate pair is left.
    result.pupil = QStringLiteral("Ж😀").repeated(100);
    result.work = QStringLiteral("Прямой обмен, ").repeated(30);
    const QString name = SuggestedResultsName(result);
    QVERIFY(name.endsWith(QStringLiteral(" — 2026-12-17.json")));
    QVERIFY(name.toUtf8().size() <= 255);
    QVERIFY(name.toUtf8().size() > 240);
    QCOMPARE(QString::fromUtf8(name.toUtf8()), name);

    // Cancelled: nothing written, nothing said.
    const QString taskFile = dir.filePath(QStringLiteral("работа.json"));
    QVERIFY(!SaveResultsFile(result, taskFile, dialog, dialogs, boxes));
    QCOMPARE(dialogs.shown.size(), 1);
    // The dialog starts in the task file's folder, with the suggested name, as a save dialog that
    // asks before overwriting.
    QCOMPARE(dialogs.shown[0].fileName, dir.filePath(name));
    QVERIFY(dialogs.shown[0].has(TFileDialog::ofOverwritePrompt));
    QCOMPARE(dialogs.shown[0].kind, TFileDialog::Kind::Save);
    QVERIFY(boxes.information.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(name)));

    dialogs.answers << dir.filePath(name);
    QVERIFY(SaveResultsFile(result, taskFile, dialog, dialogs, boxes));
    QCOMPARE(boxes.information, QStringList{QStringLiteral("Результаты работы сохранены!")});
    QVERIFY(ReadResultsFile(dir.filePath(name)).result == result);

    // With no task file, the folder the dialog was in last.
    TWorkResult next = sampleResult();
    // No answer is queued, so the dialog is cancelled and nothing is saved.
    QVERIFY(!SaveResultsFile(next, QString(), dialog, dialogs, boxes));
    QCOMPARE(dialogs.shown.last().fileName, dir.filePath(SuggestedResultsName(next)));
}

void TestResultsFile::refusesAReadOnlyTarget()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("result.json"));
    QVERIFY(writeFile(target, "kept"));
    // The owner may only read. The save must fail, name the path in its message, keep the old
    // content and leave no other file in the folder.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
    TScriptedDialogs dialogs;
    dialogs.answers << target;
    TRecordingBoxes boxes;
    TFileDialog dialog = MakeResultsDialog();
    QVERIFY(!SaveResultsFile(sampleResult(), QString(), dialog, dialogs, boxes));
    QCOMPARE(boxes.information, QStringList{QStringLiteral("Невозможно записать файл ") + target});
    QCOMPARE(readAll(target), QByteArray("kept"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("result.json")});
}

// A wrong answer in a test is kept as the pupil gave it, with the rule it
// followed, and the steps after it as the program corrected the row.
void TestResultsFile::keepsAStepTest()
{
    // Four values take three passes of direct exchange. The argument to answer is the chosen place
    // counted from 1: place 3 holds 4, the largest, where 0 at place 2 was right.
    const std::vector<qint32> row{3, 0, 4, 1};
    const std::unique_ptr<TStepLesson> lesson =
        MakeStepLesson(TStepMethod::DirectExchange, row, TStepLevel::Whole, TStepMode::Test);
    QCOMPARE(lesson->answer(3), TAnswerResult::Wrong);
    QCOMPARE(lesson->answer(4), TAnswerResult::Right);
    QCOMPARE(lesson->answer(4), TAnswerResult::Right);
    QVERIFY(lesson->finished());

    // The milliseconds are dropped in the result, as the comparison of the finish time shows.
    const QDateTime finished(QDate(2026, 12, 17), QTime(11, 20, 5, 678), QTimeZone(5 * 3600));
    const TWorkResult result =
        MakeStepTestResult(*lesson, QStringLiteral("Петров Пётр"), QStringLiteral("8А"), finished, 95);
    QCOMPARE(result.work, QStringLiteral("Прямой обмен, весь шаг, 3 0 4 1"));
    // Step tests have variant 0, and the score counts the two right passes.
    QCOMPARE(result.variant, 0);
    QCOMPARE(result.right, 2);
    QCOMPARE(result.seconds, 95);
    QCOMPARE(result.finished, QDateTime(QDate(2026, 12, 17), QTime(11, 20, 5), QTimeZone(5 * 3600)));
    // After the wrong first pass, the row shows 0 moved to place 1, as the program corrected it.
    const std::vector<TTaskResult> tasks{
        {QStringLiteral("Проход 1 из 3: какое значение встанет на место 1? Массив: 3 0 4 1."),
         QStringLiteral("0 (место 2)"), QStringLiteral("4 (место 3)"), false,
         QStringLiteral("взято наибольшее из оставшихся вместо наименьшего")},
        {QStringLiteral("Проход 2 из 3: какое значение встанет на место 2? Массив: 0 3 4 1."),
         QStringLiteral("1 (место 4)"), QStringLiteral("1 (место 4)"), true, QString()},
        {QStringLiteral("Проход 3 из 3: какое значение встанет на место 3? Массив: 0 1 4 3."),
         QStringLiteral("3 (место 4)"), QStringLiteral("3 (место 4)"), true, QString()}};
    QCOMPARE(result.tasks.size(), tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        QCOMPARE(result.tasks[i].question, tasks[i].question);
        QCOMPARE(result.tasks[i].rightAnswer, tasks[i].rightAnswer);
        QCOMPARE(result.tasks[i].pupilAnswer, tasks[i].pupilAnswer);
        QCOMPARE(result.tasks[i].right, tasks[i].right);
        QCOMPARE(result.tasks[i].rule, tasks[i].rule);
    }
    // A step test result also survives writing and reading back.
    QVERIFY(ParseResultsFile(ResultsFileBytes(result)).result == result);
}

// Each comparison with the pupil's answer and the right one, an equal
// value taken for a smaller one named.
void TestResultsFile::keepsAStepTestByComparisons()
{
    // Binary insertion of 1 and then 2 into 2 1 2, answered one comparison at a time. The first
    // answer "no" to 1 < 2 is wrong but names no rule. The "yes" to 2 < 2 takes an equal value for
    // a smaller one.
    const std::vector<qint32> row{2, 1, 2};
    const std::unique_ptr<TStepLesson> lesson =
        MakeStepLesson(TStepMethod::BinaryInsertion, row, TStepLevel::Compare, TStepMode::Test);
    QCOMPARE(lesson->answerComparison(false), TAnswerResult::Wrong);
    QCOMPARE(lesson->answerComparison(true), TAnswerResult::Wrong);
    QVERIFY(lesson->finished());
    // An empty pupil and class are accepted.
    const TWorkResult result = MakeStepTestResult(*lesson, {}, {}, QDateTime::currentDateTime(), 3);
    QCOMPARE(result.work, QStringLiteral("Двоичное включение, по сравнениям, 2 1 2"));
    QCOMPARE(result.right, 0);
    QCOMPARE(result.tasks.size(), 2u);
    QCOMPARE(result.tasks[0].question, QStringLiteral("Шаг 1 из 2: сравнения при поиске места для 1. Массив: 2 1 2."));
    QCOMPARE(result.tasks[0].rightAnswer, QStringLiteral("1 < 2: да"));
    QCOMPARE(result.tasks[0].pupilAnswer, QStringLiteral("1 < 2: нет"));
    QCOMPARE(result.tasks[0].rule, QString());
    QCOMPARE(result.tasks[1].question, QStringLiteral("Шаг 2 из 2: сравнения при поиске места для 2. Массив: 1 2 2."));
    QCOMPARE(result.tasks[1].rightAnswer, QStringLiteral("2 < 2: нет"));
    QCOMPARE(result.tasks[1].pupilAnswer, QStringLiteral("2 < 2: да"));
    QCOMPARE(result.tasks[1].rule, QStringLiteral("равное значение принято за меньшее"));
}

void TestResultsFile::namesAStepTestByItsRow()
{
    // kMostNamedValues + 1 values from −2 upward. The name gives the count, n = 13, then the first
    // twelve values and an ellipsis.
    std::vector<qint32> row(kMostNamedValues + 1);
    std::iota(row.begin(), row.end(), -2);
    const auto lesson = MakeStepLesson(TStepMethod::DirectExchange, row, TStepLevel::Compare, TStepMode::Test);
    QCOMPARE(StepTestWorkName(*lesson),
             QStringLiteral("Прямой обмен, по сравнениям, n = 13, -2 -1 0 1 2 3 4 5 6 7 8 9 …"));
    // In practice nothing is kept for a results file.
    const auto practice = MakeStepLesson(TStepMethod::DirectExchange, row);
    QCOMPARE(practice->answer(1), TAnswerResult::Right);
    QCOMPARE(practice->outcomes().front().question, QString());
}

QTEST_GUILESS_MAIN(TestResultsFile)
#include "tst_resultsfile.moc"

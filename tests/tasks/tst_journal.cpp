/*
 * Tests the journal, which gathers pupils' results files into one table. ReadJournalFolder turns a
 * folder into TJournalFile entries, each holding a file name, a problem and a TWorkResult.
 * TJournalModel takes those entries through setFiles and shows them by pupil or by task, sorts
 * them, and writes them out as CSV. The helpers build results with a fixed class, finish time and
 * variant, so each test changes only what it checks. Each test then reads the model's cells back
 * as strings. Files that could not be read still become rows, carrying only their name and problem
 * text.
 */
#include "tasks/journal.h"
#include "tasks/resultsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <sys/stat.h>

namespace {

// Builds one task result in the field order question, right answer, pupil's answer, right flag,
// rule. A right task answers "1 2 3" as expected; a wrong one answers it reversed, so the two
// always differ.
TTaskResult task(bool right, const QString &rule = {})
{
    return {QStringLiteral("Вопрос"), QStringLiteral("1 2 3"),
            right ? QStringLiteral("1 2 3") : QStringLiteral("3 2 1"), right, rule};
}

// Builds a whole work whose score is counted from the tasks. The reader refuses a file whose score
// disagrees with its tasks, so a hand-set score could make the fixture invalid.
TWorkResult work(const QString &pupil, const QString &title, std::vector<TTaskResult> tasks, qint64 seconds)
{
    TWorkResult result;
    result.pupil = pupil;
    result.className = QStringLiteral("7Б");
    result.finished = QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0), QTimeZone(3 * 3600));
    result.work = title;
    result.variant = 1;
    result.tasks = std::move(tasks);
    // count_if over the right flags: tasks {right, wrong, right} give 2, which the by-pupil view
    // shows as "2 из 3".
    result.right =
        qint32(std::count_if(result.tasks.begin(), result.tasks.end(), [](const auto &t) { return t.right; }));
    result.seconds = seconds;
    return result;
}

const QString kLargest = QStringLiteral("взято наибольшее из оставшихся вместо наименьшего");
const QString kEqual = QStringLiteral("равное значение принято за меньшее");

// True only when the file opens and every byte is written; a short write counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Reads display text down one column in current row order, so after a sort it shows the new order.
QStringList column(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

QStringList row(const QAbstractItemModel &model, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.index(row, column).data().toString();
    return texts;
}

// Wraps a result as a journal entry with a default problem, i.e. a file that was read without
// fault.
TJournalFile file(const QString &name, TWorkResult result)
{
    return {name, {}, std::move(result)};
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryResultOfAFolder();
    void listsAWorkByPupil();
    void sortsNumbersAsNumbers_data();
    void sortsNumbersAsNumbers();
    void gathersEachTaskOverThePupils();
    void namesTheRuleMostOften();
    void writesCsvForSpreadsheets();
};

// Damaged, foreign and newer files are rows of their own; what is not a
// regular .json file is not read at all, so a FIFO cannot hold it up.
void TestJournal::readsEveryResultOfAFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    QVERIFY(
        writeFile(folder.filePath(QStringLiteral("b.json")),
                  ResultsFileBytes(work(QStringLiteral("Борисов"), QStringLiteral("Прямой обмен"), {task(true)}, 60))));
    QVERIFY(writeFile(
        folder.filePath(QStringLiteral("a.json")),
        ResultsFileBytes(work(QStringLiteral("Алексеева"), QStringLiteral("Прямой обмен"), {task(false)}, 90))));
    // Three faulty but readable documents: JSON cut before its closing brace, an object with no
    // format field, and a results format at version 9, above the version 1 this program reads.
    QVERIFY(writeFile(folder.filePath(QStringLiteral("damaged.json")), "{\"format\": \"sortdemo-results\""));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("foreign.json")), "{\"name\": \"x\"}"));
    QVERIFY(
        writeFile(folder.filePath(QStringLiteral("newer.json")), "{\"format\": \"sortdemo-results\", \"version\": 9}"));
    // None of these four may appear in the list below: a text file, a hidden .json, a directory
    // with a .json name, and a FIFO.
    QVERIFY(writeFile(folder.filePath(QStringLiteral("notes.txt")), "не результат"));
    QVERIFY(writeFile(folder.filePath(QStringLiteral(".hidden.json")), "не результат"));
    QVERIFY(folder.mkdir(QStringLiteral("folder.json")));
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("pipe.json"))).constData(), 0644), 0);

    // The reader returns an empty optional only when the folder itself cannot be read, as the
    // check on a missing folder at the end shows.
    const std::optional<std::vector<TJournalFile>> files = ReadJournalFolder(dir.path());
    QVERIFY(files);
    TJournalModel model;
    model.setFiles(*files);
    // Column 8 holds the file name and column 9 the problem text. Rows come out in name order, so
    // a.json precedes b.json although b.json was written first.
    QCOMPARE(column(model, 8), (QStringList{"a.json", "b.json", "damaged.json", "foreign.json", "newer.json"}));
    // A faulty file has no result, so its pupil cell is empty.
    QCOMPARE(column(model, 0), (QStringList{"Алексеева", "Борисов", "", "", ""}));
    QCOMPARE(column(model, 9),
             (QStringList{"", "", "файл повреждён: это не документ JSON", "это не файл результатов работы",
                          "файл записан более новой версией программы (версия формата 9, эта программа читает "
                          "версию 1)"}));

    QVERIFY(!ReadJournalFolder(folder.filePath(QStringLiteral("missing"))));
}

void TestJournal::listsAWorkByPupil()
{
    TJournalModel model;
    TWorkResult result = work(QStringLiteral("Иванова Мария"), QStringLiteral("Прямой обмен"),
                              {task(true), task(false, kLargest), task(true)}, 3725);
    result.variant = 12;
    model.setFiles({file(QStringLiteral("ivanova.json"), result)});
    // The by-pupil view has ten columns: pupil, class, work, variant, date, score, time, most
    // named rule, file and note.
    QCOMPARE(model.columnCount(), 10);
    QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Верно"));
    // The time in the program's time zone: 10:00 at +03:00 is 07:00 UTC.
    const QString shown = QLocale().toString(result.finished.toLocalTime(), QStringLiteral("dd.MM.yyyy HH:mm"));
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, shown as "1:02:05". The rule column holds
    // the wrong task's rule, the only one named.
    QCOMPARE(row(model, 0), (QStringList{"Иванова Мария", "7Б", "Прямой обмен", "12", shown, "2 из 3", "1:02:05",
                                         kLargest, "ivanova.json", ""}));
    // The score column is right-aligned, as numbers are.
    QCOMPARE(model.index(0, 5).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
}

void TestJournal::sortsNumbersAsNumbers_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("pupils");

    // Жуков 9 из 10 in 10:00, Ёлкина 1 из 2 in 0:59, Абрамов 10 из 10 in
    // 1:05, Борисов a damaged file, Ершов 1 из 2 in 2:00.
    // clang-format off
    QTest::newRow("pupils, Russian order") << 0 << Qt::AscendingOrder << QStringList{"", "Абрамов", "Ёлкина", "Ершов", "Жуков"};
    // Ascending by share right: the damaged row sorts lowest, then 1/2, 1/2, 9/10 and 10/10. The
    // two half-right pupils keep their input order in both directions, and the damaged row goes
    // last when descending.
    QTest::newRow("score, share right") << 5 << Qt::AscendingOrder << QStringList{"", "Ёлкина", "Ершов", "Жуков", "Абрамов"};
    QTest::newRow("score, descending") << 5 << Qt::DescendingOrder << QStringList{"Абрамов", "Жуков", "Ёлкина", "Ершов", ""};
    // By seconds: 59 < 65 < 120 < 600. As text, "10:00" would sort before "2:00".
    QTest::newRow("time, seconds") << 6 << Qt::AscendingOrder << QStringList{"", "Ёлкина", "Абрамов", "Ершов", "Жуков"};
    // File names compare as numbers, 10 > 4 > 3 > 2 > 1. As text, "10.json" would come before
    // "2.json".
    QTest::newRow("files, numbers in names") << 8 << Qt::DescendingOrder << QStringList{"", "Жуков", "Ершов", "Ёлкина", "Абрамов"};
    // clang-format on
}

void TestJournal::sortsNumbersAsNumbers()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, pupils);
    // Ten tasks with the fourth wrong: 9 of 10 right.
    std::vector<TTaskResult> nine(10, task(true));
    nine[3] = task(false);
    TJournalModel model;
    model.setFiles({file(QStringLiteral("4.json"), work(QStringLiteral("Жуков"), QStringLiteral("Р"), nine, 600)),
                    file(QStringLiteral("2.json"),
                         work(QStringLiteral("Ёлкина"), QStringLiteral("Р"), {task(true), task(false)}, 59)),
                    file(QStringLiteral("1.json"),
                         work(QStringLiteral("Абрамов"), QStringLiteral("Р"), std::vector(10, task(true)), 65)),
                    {QStringLiteral("10.json"), {TDocumentFault::Damaged, QStringLiteral("файл повреждён")}, {}},
                    file(QStringLiteral("3.json"),
                         work(QStringLiteral("Ершов"), QStringLiteral("Р"), {task(false), task(true)}, 120))});
    // A persistent index to the second row. After the sort it must still point at the same pupil,
    // which only holds if the model moves persistent indexes as it reorders rows.
    const QPersistentModelIndex kept = model.index(1, 0);
    model.sort(column, order);
    // The global scope operator reaches the helper, which is hidden here by the fetched int named
    // column.
    QCOMPARE(::column(model, 0), pupils);
    // A view's selection follows its row.
    QCOMPARE(kept.data().toString(), QStringLiteral("Ёлкина"));
}

void TestJournal::gathersEachTaskOverThePupils()
{
    TJournalModel model;
    model.setFiles(
        {file(QStringLiteral("a.json"), work(QStringLiteral("Алексеева"), QStringLiteral("Прямой обмен"),
                                             {task(true), task(false, kLargest)}, 60)),
         file(QStringLiteral("b.json"),
              work(QStringLiteral("Борисов"), QStringLiteral("Прямой обмен"), {task(false, kEqual), task(false)}, 60)),
         {QStringLiteral("c.json"), {TDocumentFault::Foreign, QStringLiteral("это не файл результатов работы")}, {}},
         file(QStringLiteral("d.json"),
              work(QStringLiteral("Власова"), QStringLiteral("Двоичное включение"), {task(true)}, 60))});
    model.setView(TJournalView::ByTask);
    // The by-task view has eight columns: work, task number, question, score over pupils, most
    // named rule, pupils who answered wrongly, file and note. Tasks group by work title, in the
    // order works first appear, and faulty files come after them.
    QCOMPARE(model.columnCount(), 8);
    QCOMPARE(model.rowCount(), 4);
    // Task 1 of the first work: one pupil right and one wrong with the equal-value rule, so "1 из
    // 2". Only the wrong pupil is named.
    QCOMPARE(row(model, 0), (QStringList{"Прямой обмен", "1", "Вопрос", "1 из 2", kEqual, "Борисов", "", ""}));
    // Task 2: both pupils are wrong, and only one of them named a rule, so that rule is shown. The
    // wrong pupils are joined with ", " in file order.
    QCOMPARE(row(model, 1),
             (QStringList{"Прямой обмен", "2", "Вопрос", "0 из 2", kLargest, "Алексеева, Борисов", "", ""}));
    QCOMPARE(row(model, 2), (QStringList{"Двоичное включение", "1", "Вопрос", "1 из 1", "", "", "", ""}));
    QCOMPARE(row(model, 3), (QStringList{"", "", "", "", "", "", "c.json", "это не файл результатов работы"}));

    model.sort(3, Qt::AscendingOrder);
    // By share right: the foreign row sorts lowest, then 0/2, 1/2 and 1/1.
    QCOMPARE(column(model, 1), (QStringList{"", "2", "1", "1"}));
    model.setView(TJournalView::ByPupil);
    QCOMPARE(model.rowCount(), 4);
    // Back in the by-pupil view, rows are in file order again; the sort made in the task view does
    // not carry over.
    QCOMPARE(column(model, 0), (QStringList{"Алексеева", "Борисов", "", "Власова"}));
}

void TestJournal::namesTheRuleMostOften()
{
    // With no tasks, or no rule named, the result is an empty string.
    QCOMPARE(MostNamedRule({}), QString());
    QCOMPARE(MostNamedRule({task(true), task(false)}), QString());
    // Of rules named as often, the first; a right answer names none.
    QCOMPARE(MostNamedRule({task(false, kEqual), task(false, kLargest), task(true, kLargest)}), kEqual);
    // A rule named twice beats a rule named once, whatever the order.
    QCOMPARE(MostNamedRule({task(false, kEqual), task(false, kLargest), task(false, kLargest)}), kLargest);
}

void TestJournal::writesCsvForSpreadsheets()
{
    // The records cover the separator inside a field, both kinds of quotes, a line break, fields
    // starting with =, - and @, and a semicolon.
    const std::vector<QStringList> records{{QStringLiteral("Ученик"), QStringLiteral("Работа")},
                                           {QStringLiteral("Иванова, Мария"), QStringLiteral("«Прямой» \"обмен\"")},
                                           {QStringLiteral("строка\nдве"), QStringLiteral("=1+1")},
                                           {QStringLiteral("-2"), QStringLiteral("@SUM(A1)")},
                                           {QStringLiteral("7;Б"), QStringLiteral("3 из 4")}};
    // Output starts with the UTF-8 byte order mark and ends each record with CRLF. Fields holding
    // the separator, a double quote or a line break are quoted, with inner quotes doubled, and a
    // line break stays raw inside the quotes. Fields starting with =, - or @ get an apostrophe in
    // front.
    QCOMPARE(CsvText(records, QLatin1Char(',')), QByteArray("\xEF\xBB\xBF"
                                                            "Ученик,Работа\r\n"
                                                            "\"Иванова, Мария\",\"«Прямой» \"\"обмен\"\"\"\r\n"
                                                            "\"строка\nдве\",'=1+1\r\n"
                                                            "'-2,'@SUM(A1)\r\n"
                                                            "7;Б,3 из 4\r\n"));
    // For Excel where the list separator is a semicolon: a comma needs no
    // quotes then, a semicolon does.
    QCOMPARE(CsvText(records, QLatin1Char(';')), QByteArray("\xEF\xBB\xBF"
                                                            "Ученик;Работа\r\n"
                                                            "Иванова, Мария;\"«Прямой» \"\"обмен\"\"\"\r\n"
                                                            "\"строка\nдве\";'=1+1\r\n"
                                                            "'-2;'@SUM(A1)\r\n"
                                                            "\"7;Б\";3 из 4\r\n"));

    TJournalModel model;
    model.setFiles(
        {file(QStringLiteral("a.json"), work(QStringLiteral("Иванова, Мария"), QStringLiteral("Р"), {task(true)}, 5))});
    // The model's CSV holds the header row and then one record per row, in the same format.
    const QByteArray bytes = model.csv(QLatin1Char(','));
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the byte order mark before decoding.
    const QString text = QString::fromUtf8(bytes.mid(3));
    QVERIFY2(text.startsWith(QStringLiteral("Ученик,Класс,Работа,Вариант,Дата,Верно,Время,Чаще всего,Файл,"
                                            "Примечание\r\n\"Иванова, Мария\",7Б,Р,1,")),
             qPrintable(text));
    // 5 seconds shows as "0:05"; the rule and note fields are empty, leaving adjacent commas.
    QVERIFY(text.endsWith(QStringLiteral(",1 из 1,0:05,,a.json,\r\n")));
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"

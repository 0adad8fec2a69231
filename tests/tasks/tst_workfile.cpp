/*
 * Tests the task file format and the open and save flows around it. WorkFileBytes and
 * ParseWorkFile must round-trip settings exactly, and each kind keeps a fixed file name. Malformed
 * input must come back with a fault class, a message and default settings. OpenWorkFile and
 * SaveWorkFile are driven by TScriptedDialogs, which hands out queued answers in order and logs
 * each dialog shown. TRecordingBoxes collects the information boxes. One TFileDialog is reused
 * across calls, so it carries state from one call to the next.
 */
#include "support/recorders.h"
#include "tasks/resultsfile.h"
#include "tasks/workfile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Baseline settings for most rows; the title mixes Cyrillic, guillemets and double quotes, so JSON
// string escaping is exercised on every round trip.
TWorkSettings sampleSettings()
{
    TWorkSettings settings;
    settings.title = QStringLiteral("Контрольная «Сортировки», 8 \"А\"");
    settings.kinds = {TTaskKind::ExchangePassRow, TTaskKind::ExamFragment, TTaskKind::InsertionProbes};
    settings.length = 10;
    settings.variants = 25;
    settings.seed = 20261217;
    return settings;
}

// Starts from a valid file and changes one key, overwriting it if present, so each refusal row
// differs from an accepted file in that field alone.
QByteArray withField(const QString &key, const QJsonValue &value)
{
    QJsonObject object = QJsonDocument::fromJson(WorkFileBytes(sampleSettings())).object();
    object.insert(key, value);
    return QJsonDocument(object).toJson();
}

// Counts a short write as failure, not only a failed open.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// QTest::addColumn and QFETCH need these custom types registered as metatypes.
Q_DECLARE_METATYPE(TWorkSettings)
Q_DECLARE_METATYPE(TDocumentFault)

class TestWorkFile : public QObject
{
    Q_OBJECT

private slots:
    void readsBackWhatItWrote_data();
    void readsBackWhatItWrote();
    void namesEveryKind();
    void refusesWhatIsNotATaskFile_data();
    void refusesWhatIsNotATaskFile();
    void opensThroughTheDialog();
    void savesThroughTheDialog();
};

void TestWorkFile::readsBackWhatItWrote_data()
{
    QTest::addColumn<TWorkSettings>("settings");

    QTest::newRow("from a seed") << sampleSettings();

    // Pushes each field to its extreme: every kind in enumeration order, both qint32 ends in the
    // row, and the Python language.
    TWorkSettings everything = sampleSettings();
    everything.kinds.clear();
    for (std::size_t kind = 0; kind < kTaskKindCount; ++kind)
        everything.kinds.push_back(TTaskKind(kind));
    // A seed past what a JSON number keeps exactly.
    everything.seed = std::numeric_limits<quint64>::max();
    everything.variants = kMostVariants;
    everything.length = 5;
    everything.row = {std::numeric_limits<qint32>::min(), -1, 0, 7, std::numeric_limits<qint32>::max()};
    everything.language = TFragmentLanguage::Python;
    QTest::newRow("every kind on a row, the largest seed") << everything;

    // The other end of the ranges: an empty title, the largest length the reader accepts (5000),
    // one variant and seed 0.
    TWorkSettings screen = sampleSettings();
    screen.title.clear();
    screen.length = 5000;
    screen.variants = 1;
    screen.seed = 0;
    QTest::newRow("on screen, untitled") << screen;
}

void TestWorkFile::readsBackWhatItWrote()
{
    QFETCH(TWorkSettings, settings);
    const QByteArray bytes = WorkFileBytes(settings);
    // Matches the marker with a space after the colon, so the test expects indented JSON output.
    QVERIFY(bytes.contains("\"format\": \"sortdemo-tasks\""));
    const TWorkFileRead read = ParseWorkFile(bytes);
    // An empty problem text is how a successful parse is told apart from a refusal.
    QCOMPARE(read.problem.text, QString());
    // Whole-struct equality, so the largest quint64 seed must survive exactly; the refusal rows
    // show the seed is stored as text.
    QVERIFY(read.settings == settings);
    // What the file is for: the pupil's program makes the teacher's variants.
    QVERIFY(MakeVariants(read.settings) == MakeVariants(settings));
    // Keeps the comparison above from passing on two empty lists.
    QVERIFY(!MakeVariants(settings).empty());
}

// The names in the file are the file's, not the enumeration's order.
void TestWorkFile::namesEveryKind()
{
    QStringList names;
    for (std::size_t kind = 0; kind < kTaskKindCount; ++kind) {
        names << TaskKindName(TTaskKind(kind));
        // Each name must map back to the same kind, so names are unique and invertible.
        QCOMPARE(TaskKindNamed(names.last()), std::optional(TTaskKind(kind)));
    }
    // The index order here pins the on-disk spelling; renaming or reordering kinds would make old
    // files unreadable.
    QCOMPARE(names, (QStringList{"exchange-pass-row", "exchange-pass-value", "insertion-place", "insertion-probes",
                                 "insertion-comparisons", "insertion-moves", "insertion-step-row", "exam-fragment"}));
    // Name lookup is case-sensitive.
    QCOMPARE(TaskKindNamed(QStringLiteral("Exchange-Pass-Row")), std::nullopt);
}

void TestWorkFile::refusesWhatIsNotATaskFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TDocumentFault>("fault");
    QTest::addColumn<QString>("text");

    const auto damaged = TDocumentFault::Damaged;
    // clang-format off
    QTest::newRow("empty") << QByteArray() << damaged << "файл повреждён: он пуст";
    QTest::newRow("not JSON") << QByteArray("варианты: 25") << damaged << "файл повреждён: это не документ JSON";
    QTest::newRow("an array") << QByteArray("[]") << TDocumentFault::Foreign << "это не файл заданий";
    // Valid JSON of another format is Foreign, not Damaged.
    QTest::newRow("a results file") << ResultsFileBytes(TWorkResult{}) << TDocumentFault::Foreign << "это не файл заданий";
    // Version 3 is above the supported version 1, so it is classed Newer and both numbers are
    // quoted.
    QTest::newRow("newer") << withField("version", 3) << TDocumentFault::Newer << "файл записан более новой версией программы (версия формата 3, эта программа читает версию 1)";
    QTest::newRow("no kinds") << withField("kinds", QJsonArray()) << damaged << "файл повреждён: в поле «kinds» не от 1 до 100 видов заданий";
    QTest::newRow("an unknown kind") << withField("kinds", QJsonArray{"exchange-pass-row", "bubble"}) << damaged << "файл повреждён: в поле «kinds» неизвестный вид задания (2-й)";
    // A kind must be its name; a numeric index is refused, and positions in messages count from 1.
    QTest::newRow("a kind by number") << withField("kinds", QJsonArray{0}) << damaged << "файл повреждён: в поле «kinds» неизвестный вид задания (1-й)";
    QTest::newRow("length 1") << withField("length", 1) << damaged << "файл повреждён: в поле «length» число 1 вне границ 2..5000";
    QTest::newRow("length 5001") << withField("length", 5001) << damaged << "файл повреждён: в поле «length» число 5001 вне границ 2..5000";
    QTest::newRow("variants 0") << withField("variants", 0) << damaged << "файл повреждён: в поле «variants» число 0 вне границ 1..40";
    QTest::newRow("seed a number") << withField("seed", 5) << damaged << "файл повреждён: в поле «seed» не текст";
    QTest::newRow("seed negative") << withField("seed", "-1") << damaged << "файл повреждён: в поле «seed» не число от 0 до 18446744073709551615";
    QTest::newRow("seed past 64 bits") << withField("seed", "18446744073709551616") << damaged << "файл повреждён: в поле «seed» не число от 0 до 18446744073709551615";
    QTest::newRow("seed with a sign") << withField("seed", "+5") << damaged << "файл повреждён: в поле «seed» не число от 0 до 18446744073709551615";
    QTest::newRow("row not a list") << withField("row", "3 0 4") << damaged << "файл повреждён: в поле «row» не список";
    // 2147483648 is one past qint32's maximum; the message gives the 1-based position and both
    // bounds.
    QTest::newRow("row past 32 bits") << withField("row", QJsonArray{1, 2147483648.0}) << damaged << "файл повреждён: в поле «row» (значение 2) число 2147483648 вне границ -2147483648..2147483647";
    QTest::newRow("language unknown") << withField("language", "basic") << damaged << "файл повреждён: в поле «language» не pascal и не python";
    // Every field is well-formed, yet the refusal comes from building the work; the inner reason
    // is wrapped in parentheses.
    QTest::newRow("a row of one value") << withField("row", QJsonArray{5}) << damaged << "файл повреждён: по нему не составить работу (Для заданий по ряду нужен ряд от 2 до 5000 чисел, а в этом ряду 1 число)";
    QTest::newRow("row of texts") << withField("row", QJsonArray{"1", "2"}) << damaged << "файл повреждён: в поле «row» (значение 1) не целое число";
    // clang-format on
}

void TestWorkFile::refusesWhatIsNotATaskFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TDocumentFault, fault);
    QFETCH(QString, text);
    const TWorkFileRead read = ParseWorkFile(bytes);
    QCOMPARE(read.problem.fault, fault);
    QCOMPARE(read.problem.text, text);
    // On any refusal the settings stay default-constructed, with no partly read fields.
    QVERIFY(read.settings == TWorkSettings());
}

// A FIFO picked in the dialog is refused at once, as a file past the
// reader's limit is: neither can hang the program or fill its memory.
void TestWorkFile::opensThroughTheDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("работа.json"));
    QVERIFY(writeFile(good, WorkFileBytes(sampleSettings())));
    const QString fifo = dir.filePath(QStringLiteral("fifo.json"));
    // A FIFO opens with no writer on the other end, so a blocking read would hang.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString huge = dir.filePath(QStringLiteral("huge.json"));
    QVERIFY(writeFile(huge, "{"));
    // Truncating extends the one-byte file to 1 GiB without writing the data, well past the 16 MB
    // limit.
    QCOMPARE(::truncate(QFile::encodeName(huge).constData(), qint64(1) << 30), 0);

    TScriptedDialogs dialogs;
    // Answers are used one per call: the good file, the FIFO, the huge file, then an empty string
    // that stands for cancel.
    dialogs.answers << good << fifo << huge << QString();
    TRecordingBoxes boxes;
    TFileDialog dialog = MakeWorkOpenDialog();
    const std::optional<TOpenedWork> opened = OpenWorkFile(dialog, dialogs, boxes);
    QVERIFY(opened);
    QCOMPARE(opened->path, good);
    QVERIFY(opened->settings == sampleSettings());
    QVERIFY(boxes.information.isEmpty());
    // Only the first dialog shown is checked for the must-exist flag.
    QVERIFY(dialogs.shown[0].has(TFileDialog::ofFileMustExist));

    QVERIFY(!OpenWorkFile(dialog, dialogs, boxes));
    QVERIFY(!OpenWorkFile(dialog, dialogs, boxes));
    // The third call is the cancel; it shows no box, so exactly two messages are expected.
    QVERIFY(!OpenWorkFile(dialog, dialogs, boxes));
    QCOMPARE(boxes.information,
             (QStringList{
                 QStringLiteral("Невозможно открыть файл заданий %1: файл не открывается.").arg(fifo),
                 QStringLiteral("Невозможно открыть файл заданий %1: файл повреждён: он больше 16 МБ.").arg(huge)}));
}

void TestWorkFile::savesThroughTheDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TScriptedDialogs dialogs;
    TRecordingBoxes boxes;
    TFileDialog dialog = MakeWorkSaveDialog();
    TWorkSettings settings = sampleSettings();
    settings.title = QStringLiteral("../8/А");
    // With no answer queued the dialog cancels and nothing is saved, but the suggested name is
    // still recorded.
    QVERIFY(!SaveWorkFile(settings, dialog, dialogs, boxes));
    // Traced: "../8/А" loses the leading ".." and its "/" becomes "-", giving "-8-А".
    QCOMPARE(dialogs.shown[0].fileName, QStringLiteral("-8-А.json"));
    QVERIFY(dialogs.shown[0].has(TFileDialog::ofOverwritePrompt));

    const QString target = dir.filePath(QStringLiteral("8А.json"));
    // The target already holds other bytes, so the save must replace them.
    QVERIFY(writeFile(target, "старое"));
    dialogs.answers << target;
    QVERIFY(SaveWorkFile(settings, dialog, dialogs, boxes));
    QCOMPARE(boxes.information, QStringList{QStringLiteral("Задания сохранены!")});
    // Reading through the file path must give the same settings as the in-memory value.
    QVERIFY(ReadWorkFile(target).settings == settings);
    // Next time the dialog opens in the folder it was in.
    QVERIFY(!SaveWorkFile(settings, dialog, dialogs, boxes));
    // The same dialog object remembers the folder of the last save and prefixes it to the
    // suggested name.
    QCOMPARE(dialogs.shown.last().fileName, dir.filePath(QStringLiteral("-8-А.json")));
}

// Runs with a QCoreApplication only, since no widget is created.
QTEST_GUILESS_MAIN(TestWorkFile)
#include "tst_workfile.moc"

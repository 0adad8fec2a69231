// The tasks window as a teacher and a pupil meet it: opened from "Задания",
// variants made from the settings or the main row, a variant done on screen
// and graded, answers and results never dropped unasked, the worksheet
// written through the save dialog and printed, and read back as text with
// pdftotext.
#include "platform/commandmessages.h"
#include "platform/countlimit.h"
#include "qtprompts/qtmessageboxes.h"
#include "support/nextmodal.h"
#include "support/windowfixture.h"
#include "support/writefaults.h"
#include "taskform/journalform.h"
#include "taskform/taskform.h"
#include "taskform/worksheet.h"
#include "tasks/resultsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The order fixes the check box numbers: the first kind is TaskKind1 and the eighth TaskKind8.
const std::vector<TTaskKind> kAllKinds{TTaskKind::ExchangePassRow,      TTaskKind::ExchangePassValue,
                                       TTaskKind::InsertionPlace,       TTaskKind::InsertionProbes,
                                       TTaskKind::InsertionComparisons, TTaskKind::InsertionMoves,
                                       TTaskKind::InsertionStepRow,     TTaskKind::ExamFragment};

// The number of the kind's check box, TaskKind1..8.
int kindBox(TTaskKind kind)
{
    // The place in kAllKinds counted from 1; for example InsertionProbes, at index 3, is
    // TaskKind4.
    return int(std::find(kAllKinds.begin(), kAllKinds.end(), kind) - kAllKinds.begin()) + 1;
}

// The text of a PDF by pdftotext, with "-" as its output so the text comes on standard output. A
// run that times out after 60 s or ends with a nonzero code gives "pdftotext failed: " and its
// errors, which then fails any check of content.
QString pdfText(const QString &path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!text.waitForFinished(60'000) || text.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + QString::fromUtf8(text.readAllStandardError());
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The page count from the "Pages:" line pdfinfo prints; -1 on a timeout or when no such line is
// found.
int pdfPages(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished(60'000))
        return -1;
    // Multiline, so ^ and $ match at each line of the output.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// The numbers in order with only white space between them, as pdftotext
// gives the cells of a row.
QRegularExpression numbersInOrder(const std::vector<qint32> &values)
{
    QStringList numbers;
    // Escaped so that each value's characters match as they are.
    for (const qint32 value : values)
        numbers << QRegularExpression::escape(QString::number(value));
    // For {5, -2, 8} the pattern is (^|\s)5\s+\-2\s+8(\s|$); the outer groups keep 15 from
    // matching as 5, or 80 as 8.
    return QRegularExpression(QStringLiteral("(^|\\s)") + numbers.join(QStringLiteral("\\s+"))
                              + QStringLiteral("(\\s|$)"));
}

// Answers the print dialog with a PDF file in place of a printer, so that the
// printed pages can be read back; or cancels it. Its printer is set up as Qt's
// print dialogs set theirs up, and what the job asked is kept.
class TPrintToFile : public TPrintDialogs
{
public:
    TOutcome print(QWidget *, const TPrintJob &job) override
    {
        // Counted and titled even when the dialog is cancelled.
        ++shown;
        dialogTitle = job.dialogTitle;
        // Pages are prepared on the printer before the answer is known, so a cancel goes through
        // the same setup as a print.
        QPrinter printer(QPrinter::HighResolution);
        job.preparePages(printer);
        printer.setDocName(job.documentName);
        // An empty path stands for a cancelled dialog: nothing is painted.
        if (path.isEmpty())
            return TOutcome::Cancelled;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // A paint that fails is reported as Refused, not Printed.
        return job.paintPages(printer) ? TOutcome::Printed : TOutcome::Refused;
    }

    // Where the pages go; left empty, the dialog is cancelled.
    QString path;
    // How many times a print dialog was asked for.
    int shown = 0;
    QString dialogTitle;
};

} // namespace

// Lets a list of kinds be a column in the data-driven tests.
Q_DECLARE_METATYPE(std::vector<TTaskKind>)

class TestTaskForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonAmongTheActions();
    void opensOnceAndClosesWithTheForm();
    void fitsTheScreen();
    void makesWhatTheSettingsSay_data();
    void makesWhatTheSettingsSay();
    void makesFromTheRow();
    void refusesToMake_data();
    void refusesToMake();
    void checkGradesTheAnswers();
    void checkNeedsTheName();
    void askedBeforeWorkIsLost_data();
    void askedBeforeWorkIsLost();
    void variantChangedMeanwhileIsTakenBack();
    void questionIsARealBoxOverTheWindow_data();
    void questionIsARealBoxOverTheWindow();
    void tabGoesDownTheTasks();
    void verdictNamesTheWrongRule();
    void taskFileGivesTheSameVariants();
    void journalOpensAFolderOfResults();
    void longArrayOnScreen();
    void worksheetHasEveryVariantAndTheKey();
    void printedPagesAreTheWorksheet();
    void printerThatRefusesSaysSo();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();

private:
    // Found by name under the main form: null before «Задания» is opened and once the window has
    // been deleted.
    TTaskForm *tasks() const { return m_window.form->findChild<TTaskForm *>(QStringLiteral("TaskForm")); }
    template <typename T>
    T *part(const QString &name) const
    {
        // A child of the tasks window, by name.
        return child<T>(tasks(), name);
    }
    void open();
    // Sets the teacher's page and presses «Создать».
    void make(const std::vector<TTaskKind> &kinds, int length, int variants, quint64 seed);
    void clickPart(const QString &name) const { QTest::mouseClick(part<QPushButton>(name), Qt::LeftButton); }
    QString savedPdf(const QString &path);

    // The main window the tasks window opens from, restarted for each test.
    TWindowFixture m_window;
};

void TestTaskForm::init()
{
    // Scripted file dialogs, so each test queues the answers its saves and opens take.
    m_window.start();
}

void TestTaskForm::cleanup()
{
    if (TTaskForm *shown = tasks()) {
        // What a test left typed or unsaved goes with the window.
        m_window.boxes.yesNoAnswers = {true};
        m_window.boxes.saveAnswers = {TSaveAnswer::Discard};
        shown->close();
    }
    // Waits for the deletion that the close is expected to bring, before the main window is
    // checked and closed.
    QTRY_VERIFY(!tasks());
    m_window.finish();
}

void TestTaskForm::open()
{
    // Button9 first shows the actions; «Задания» (Button11) stays hidden until then.
    m_window.click(QStringLiteral("Button9"));
    m_window.click(QStringLiteral("Button11"));
    QVERIFY(tasks());
    QVERIFY(QTest::qWaitForWindowExposed(tasks()));
}

void TestTaskForm::make(const std::vector<TTaskKind> &kinds, int length, int variants, quint64 seed)
{
    for (const TTaskKind kind : kAllKinds)
        part<QCheckBox>(QStringLiteral("TaskKind%1").arg(kindBox(kind)))
            ->setChecked(std::find(kinds.begin(), kinds.end(), kind) != kinds.end());
    part<QSpinBox>(QStringLiteral("TaskLength"))->setValue(length);
    part<QSpinBox>(QStringLiteral("TaskVariants"))->setValue(variants);
    // Typed as text, so even the largest quint64 goes in whole.
    part<QLineEdit>(QStringLiteral("TaskSeed"))->setText(QString::number(seed));
    clickPart(QStringLiteral("TaskMake"));
}

QString TestTaskForm::savedPdf(const QString &path)
{
    // The path is queued for the save dialog the PDF button shows.
    m_window.dialogs.answers << path;
    // If pdftotext fails, its message comes back in place of the text and fails the checks on it.
    clickPart(QStringLiteral("TaskPdf"));
    return pdfText(path);
}

// "Задания" stands with the other action controls, under "По шагам" and
// before "Сравнение методов" in Tab order.
void TestTaskForm::buttonAmongTheActions()
{
    auto *button = m_window.child<QPushButton>(QStringLiteral("Button11"));
    // Hidden until the actions are shown.
    QVERIFY(button->isHidden());
    m_window.click(QStringLiteral("Button9"));
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Задания"));
    // The button's place is fixed in the window's layout.
    QCOMPARE(button->geometry(), QRect(256, 248, 113, 25));
    auto *before = m_window.child<QPushButton>(QStringLiteral("Button10"));
    // Tab from the button before it reaches «Задания», then Button12.
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_window.child<QWidget>(QStringLiteral("Button12")));
}

// The window needs no row to open (its tasks come from a seed); opened
// again, it is the same window; it goes with the main window.
void TestTaskForm::opensOnceAndClosesWithTheForm()
{
    // A count that is not a number: the window must open all the same, with no error box.
    m_window.typeCount(QStringLiteral("x"));
    open();
    QVERIFY(m_window.boxes.errors.isEmpty());
    QCOMPARE(tasks()->windowTitle(), QStringLiteral("Задания"));
    QVERIFY(tasks()->isWindow());
    QCOMPARE(tasks()->windowModality(), Qt::NonModal);
    // Guarded, so the test can see the window deleted when the form closes.
    QPointer<TTaskForm> first = tasks();
    m_window.click(QStringLiteral("Button11"));
    // A second click shows the same window and makes no other.
    QCOMPARE(tasks(), first.data());
    QCOMPARE(m_window.form->findChildren<TTaskForm *>().size(), 1);
    // Nothing to check before variants are made.
    QVERIFY(!part<QPushButton>(QStringLiteral("TaskCheck"))->isEnabled());

    m_window.form->close();
    // Closing the main form deletes the tasks window.
    QTRY_VERIFY(!first);
}

// On the screens of a classroom, small or much enlarged, the window fits:
// what does not fit scrolls, rather than the window outgrowing the screen.
void TestTaskForm::fitsTheScreen()
{
    open();
    // All eight kinds, 12 values and 2 variants, a full page.
    make(kAllKinds, 12, 2, 3);
    const QRect room = tasks()->screen()->availableGeometry();
    // The whole frame, title bar included, must lie within the screen's free area.
    QVERIFY2(room.contains(tasks()->frameGeometry()),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(tasks()->frameGeometry().width())
                            .arg(tasks()->frameGeometry().height())
                            .arg(room.width())
                            .arg(room.height())));
    // Page 0 is the teacher's settings and page 1 the pupil's work; each page's least size must
    // fit as well.
    for (int page = 0; page < 2; ++page) {
        part<QTabWidget>(QStringLiteral("TaskPages"))->setCurrentIndex(page);
        const QSize least = tasks()->minimumSizeHint();
        QVERIFY2(least.width() <= room.width() && least.height() <= room.height(),
                 qPrintable(QStringLiteral("page %1 needs %2x%3").arg(page).arg(least.width()).arg(least.height())));
    }
}

void TestTaskForm::makesWhatTheSettingsSay_data()
{
    QTest::addColumn<std::vector<TTaskKind>>("kinds");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("variants");
    QTest::addColumn<quint64>("seed");
    // Chooses Python rather than Pascal for the program fragments.
    QTest::addColumn<bool>("python");

    QTest::newRow("one kind, one variant") << std::vector{TTaskKind::ExchangePassRow} << 5 << 1 << quint64(1) << false;
    QTest::newRow("every kind") << kAllKinds << 12 << 3 << quint64(20261217) << false;
    // Two kinds, the largest number of variants allowed.
    QTest::newRow("the most variants, Python") << std::vector{TTaskKind::InsertionPlace, TTaskKind::ExamFragment} << 8
                                               << int(kMostVariants) << quint64(7) << true;
    // The largest quint64 as the seed.
    QTest::newRow("largest seed") << std::vector{TTaskKind::InsertionMoves} << 30 << 2
                                  << std::numeric_limits<quint64>::max() << false;
}

// «Создать» makes the variants of exactly what the page says, the same
// ones each time, and the pupil's page offers each of them.
void TestTaskForm::makesWhatTheSettingsSay()
{
    QFETCH(std::vector<TTaskKind>, kinds);
    QFETCH(int, length);
    QFETCH(int, variants);
    QFETCH(quint64, seed);
    QFETCH(bool, python);

    open();
    // Spaces before, after and inside the title: the window keeps one space between words, as the
    // title below shows.
    part<QLineEdit>(QStringLiteral("TaskTitle"))->setText(QStringLiteral("  Контрольная   по сортировке "));
    auto *language = part<QComboBox>(QStringLiteral("TaskLanguage"));
    // The language is chosen by its shown name.
    language->setCurrentIndex(language->findText(python ? QStringLiteral("Python") : QStringLiteral("Паскаль")));
    make(kinds, length, variants, seed);
    QVERIFY(m_window.boxes.errors.isEmpty());

    TWorkSettings settings;
    settings.title = QStringLiteral("Контрольная по сортировке");
    settings.kinds = kinds;
    settings.length = length;
    settings.variants = variants;
    settings.seed = seed;
    settings.language = python ? TFragmentLanguage::Python : TFragmentLanguage::Pascal;
    // The variants the same settings make outside the window; the window's must equal them
    // exactly.
    const std::vector<TVariant> expected = MakeVariants(settings);
    QCOMPARE(tasks()->variants().size(), std::size_t(variants));
    QVERIFY(tasks()->variants() == expected);
    // The note that such arrays are done on screen is added only when length is above
    // kLongestPrintedRow.
    QCOMPARE(part<QLabel>(QStringLiteral("TaskMade"))->text(),
             QStringLiteral("Создано вариантов: %1. Заданий в каждом: %2. Значений в массиве: %3.%4")
                 .arg(variants)
                 .arg(kinds.size())
                 .arg(length)
                 .arg(length > kLongestPrintedRow ? QStringLiteral(" Такие массивы решают на экране, не на листе.")
                                                  : QString()));
    auto *variant = part<QSpinBox>(QStringLiteral("TaskVariant"));
    // The pupil may pick any variant made, from 1 to variants.
    QCOMPARE(variant->maximum(), variants);
    variant->setValue(variants);
    QCOMPARE(part<QLabel>(QStringLiteral("TaskVariantTitle"))->text(),
             QStringLiteral("Контрольная по сортировке. Вариант %1").arg(variants));
    // Each question label is numbered from 1 and holds the last variant's question.
    for (std::size_t k = 0; k < kinds.size(); ++k)
        QCOMPARE(part<QLabel>(QStringLiteral("TaskQuestion%1").arg(k + 1))->text(),
                 QStringLiteral("%1. ").arg(k + 1) + expected.back().tasks[k].question);

    // A second make from unchanged settings gives the same variants.
    clickPart(QStringLiteral("TaskMake"));
    QVERIFY(tasks()->variants() == expected);
}

// "From the row": every variant on the main row as it stands, read as the
// sorts read it.
void TestTaskForm::makesFromTheRow()
{
    // Six values, with a negative one and a repeated one.
    m_window.enterRow({"5", "2", "8", "-2", "9", "2"});
    open();
    part<QCheckBox>(QStringLiteral("TaskFromRow"))->setChecked(true);
    // From the row, the length comes from the row and its box is disabled.
    QVERIFY(!part<QSpinBox>(QStringLiteral("TaskLength"))->isEnabled());
    // The length 10 given here is not used.
    make({TTaskKind::ExchangePassRow, TTaskKind::InsertionProbes}, 10, 3, 5);
    QVERIFY(m_window.boxes.errors.isEmpty());
    QCOMPARE(tasks()->variants().size(), std::size_t(3));
    for (const TVariant &variant : tasks()->variants())
        for (const TTask &task : variant.tasks)
            QCOMPARE(task.row, (std::vector<qint32>{5, 2, 8, -2, 9, 2}));
    // The length box shows the row's count, 6.
    QCOMPARE(part<QSpinBox>(QStringLiteral("TaskLength"))->value(), 6);
    // The row is read as it stands now, not as it was when the window opened.
    m_window.setCells({"1", "0", "3", "3", "4", "7"});
    clickPart(QStringLiteral("TaskMake"));
    // The next make reads the changed row.
    QCOMPARE(tasks()->variants().front().tasks.front().row, (std::vector<qint32>{1, 0, 3, 3, 4, 7}));
}

void TestTaskForm::refusesToMake_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("anyKind");
    QTest::addColumn<QStringList>("row"); // empty: from the seed
    // An empty error is filled below from the box the main window itself raises for that row.
    QTest::addColumn<QString>("error"); // empty: the sorts' own error for that row

    // The problems the tasks' own check names.
    TWorkSettings noKind;
    TWorkSettings oneValue;
    oneValue.kinds = {TTaskKind::InsertionMoves};
    // A row of a single value.
    oneValue.row = {3};
    QTest::newRow("no kind") << "Работа" << false << QStringList() << WorkSettingsProblem(noKind);
    // A title of spaces only counts as no title.
    QTest::newRow("no title") << "   " << true << QStringList()
                              << "Впишите название работы: оно будет на листе и в результатах.";
    // A row with a cell that is not a number.
    QTest::newRow("a bad cell") << "Работа" << true << QStringList{"3", "x", "1"} << "";
    QTest::newRow("one value") << "Работа" << true << QStringList{"3"} << WorkSettingsProblem(oneValue);
}

// What cannot be made says why and leaves the variants made before.
void TestTaskForm::refusesToMake()
{
    QFETCH(QString, title);
    QFETCH(bool, anyKind);
    QFETCH(QStringList, row);
    QFETCH(QString, error);

    QString expected = error;
    // Only the rows that have cells enter them in the main window.
    if (!row.isEmpty()) {
        m_window.enterRow(row);
        if (expected.isEmpty()) {
            // Button2 is clicked on the bad row so that the main window raises its own error; that
            // box's text, one box only, is what the tasks window must show.
            m_window.click(QStringLiteral("Button2"));
            QCOMPARE(m_window.boxes.errors.size(), 1);
            expected = m_window.boxes.errors.takeFirst();
        } else {
            // A text from the settings' check is wrapped as an error box shows it.
            expected = ErrorBoxText(expected);
        }
    } else {
        expected = ErrorBoxText(expected);
    }
    open();
    // A first make that succeeds: 2 variants of one kind, seed 9.
    make({TTaskKind::ExchangePassRow}, 6, 2, 9);
    const std::vector<TVariant> before = tasks()->variants();
    QCOMPARE(before.size(), std::size_t(2));

    part<QLineEdit>(QStringLiteral("TaskTitle"))->setText(title);
    // From the row only when the case has one.
    part<QCheckBox>(QStringLiteral("TaskFromRow"))->setChecked(!row.isEmpty());
    // Length 7, 3 variants and seed 10 all differ from the first make, so a make that went part of
    // the way would show.
    make(anyKind ? std::vector{TTaskKind::InsertionMoves} : std::vector<TTaskKind>{}, 7, 3, 10);
    QCOMPARE(m_window.boxes.errors, QStringList{expected});
    // The variants made before are still there, unchanged.
    QVERIFY(tasks()->variants() == before);
}

// «Проверить» grades every answer as typed and shows each verdict, the
// score and the time; the work is then closed to new answers.
void TestTaskForm::checkGradesTheAnswers()
{
    open();
    part<QLineEdit>(QStringLiteral("TaskTitle"))->setText(QStringLiteral("Проходы"));
    // Three kinds, 7 values and 2 variants, seed 33.
    make({TTaskKind::ExchangePassRow, TTaskKind::ExchangePassValue, TTaskKind::InsertionComparisons}, 7, 2, 33);
    // Page 1 is the pupil's page.
    part<QTabWidget>(QStringLiteral("TaskPages"))->setCurrentIndex(1);
    part<QSpinBox>(QStringLiteral("TaskVariant"))->setValue(2);
    // Nothing of the first variant's list stays to be typed into.
    QCOMPARE(tasks()->findChildren<QLineEdit *>(QStringLiteral("TaskAnswer1")).size(), 1);
    // Index 1 is variant 2.
    const TVariant &variant = tasks()->variants()[1];
    // QTest types Latin-1 only.
    part<QLineEdit>(QStringLiteral("TaskPupil"))->setText(QStringLiteral("Иванова Мария"));
    part<QLineEdit>(QStringLiteral("TaskClass"))->setText(QStringLiteral("7Б"));
    QTemporaryDir dir;
    // The results save is offered right after the check, and takes this path.
    const QString saved = dir.filePath(QStringLiteral("результат.json"));
    m_window.dialogs.answers << saved;
    // Right with commas for spaces, wrong by one, and nothing at all.
    const QStringList typed{AnswerText(variant.tasks[0]).replace(QLatin1Char(' '), QStringLiteral(", ")),
                            QString::number(variant.tasks[1].answer.front() + 1), QString()};
    // TaskAnswer1 to TaskAnswer3 in order; the empty string types nothing.
    for (int k = 0; k < typed.size(); ++k)
        QTest::keyClicks(part<QLineEdit>(QStringLiteral("TaskAnswer%1").arg(k + 1)), typed[k]);
    clickPart(QStringLiteral("TaskCheck"));
    QVERIFY(m_window.boxes.errors.isEmpty());

    // The save is offered at once, under the name the results file takes.
    QCOMPARE(m_window.dialogs.shown.size(), 1);
    // The one save taken at the check is reported once.
    QCOMPARE(m_window.boxes.information, QStringList{"Результаты работы сохранены!"});
    for (int k = 0; k < typed.size(); ++k) {
        // Each verdict equals GradeAnswer's text for the same typed answer.
        const TGrade grade = GradeAnswer(variant.tasks[std::size_t(k)], typed[k]);
        QCOMPARE(part<QLabel>(QStringLiteral("TaskVerdict%1").arg(k + 1))->text(), grade.text);
        auto *answer = part<QLineEdit>(QStringLiteral("TaskAnswer%1").arg(k + 1));
        QVERIFY(answer->isReadOnly());
        // The verdict also serves as the answer field's accessible description.
        QCOMPARE(QAccessible::queryAccessibleInterface(answer)->text(QAccessible::Description), grade.text);
    }
    // Only the first 15 characters: the time that follows changes from run to run.
    QCOMPARE(part<QLabel>(QStringLiteral("TaskScore"))->text().left(15), QStringLiteral("Верно: 1 из 3. "));
    QVERIFY(!part<QPushButton>(QStringLiteral("TaskCheck"))->isEnabled());

    const std::optional<TWorkResult> &result = tasks()->result();
    QVERIFY(result);
    QCOMPARE(result->pupil, QStringLiteral("Иванова Мария"));
    QCOMPARE(result->className, QStringLiteral("7Б"));
    QCOMPARE(result->work, QStringLiteral("Проходы"));
    QCOMPARE(result->variant, 2);
    QCOMPARE(result->right, 1);
    // The time taken and the moment finished are checked within ten minutes.
    QVERIFY(result->seconds >= 0 && result->seconds < 600);
    QVERIFY(qAbs(result->finished.secsTo(QDateTime::currentDateTime())) < 600);
    QCOMPARE(result->tasks.size(), std::size_t(3));
    for (int k = 0; k < typed.size(); ++k) {
        const TTaskResult &task = result->tasks[std::size_t(k)];
        QCOMPARE(task.pupilAnswer, typed[k]);
        QCOMPARE(task.rightAnswer, AnswerText(variant.tasks[std::size_t(k)]));
        // Only the first answer is right: the second is off by one and the third is empty.
        QCOMPARE(task.right, k == 0);
        // The stored question may carry more than the task's own text after it.
        QVERIFY(task.question.startsWith(variant.tasks[std::size_t(k)].question));
    }
    // The name offered is the one the results file suggests for this result.
    QCOMPARE(QFileInfo(m_window.dialogs.shown.front().fileName).fileName(), SuggestedResultsName(*result));
    // The file written at the check reads back with the same tasks.
    const TResultsRead read = ReadResultsFile(saved);
    QVERIFY2(!read.problem.failed(), qPrintable(read.problem.text));
    QCOMPARE(read.result.pupil, result->pupil);
    QCOMPARE(read.result.variant, 2);
    QCOMPARE(read.result.right, 1);
    QCOMPARE(read.result.tasks, result->tasks);

    // The button offers the save again, as after a cancelled one.
    QVERIFY(part<QPushButton>(QStringLiteral("TaskSaveResult"))->isEnabled());
    clickPart(QStringLiteral("TaskSaveResult"));
    // The second save shows a second dialog; no answer is queued for it.
    QCOMPARE(m_window.dialogs.shown.size(), 2);

    // «Заново» opens the variant again, empty, for a new try.
    clickPart(QStringLiteral("TaskAgain"));
    // Again drops the result and the typed answers and opens the variant for checking.
    QVERIFY(!tasks()->result());
    QCOMPARE(part<QLineEdit>(QStringLiteral("TaskAnswer1"))->text(), QString());
    QVERIFY(part<QPushButton>(QStringLiteral("TaskCheck"))->isEnabled());
    // Nothing to save until the next check.
    QVERIFY(!part<QPushButton>(QStringLiteral("TaskSaveResult"))->isEnabled());
}

void TestTaskForm::checkNeedsTheName()
{
    open();
    make({TTaskKind::InsertionMoves}, 6, 1, 2);
    QTest::keyClicks(part<QLineEdit>(QStringLiteral("TaskAnswer1")), QStringLiteral("3"));
    // Spaces only count as no name.
    part<QLineEdit>(QStringLiteral("TaskPupil"))->setText(QStringLiteral("   "));
    clickPart(QStringLiteral("TaskCheck"));
    QCOMPARE(m_window.boxes.errors,
             QStringList{ErrorBoxText(QStringLiteral("Впишите фамилию и имя: они пойдут в результат."))});
    // A refused check grades nothing: no result and no verdict, and the answer stays open to
    // typing.
    QVERIFY(!tasks()->result());
    QCOMPARE(part<QLabel>(QStringLiteral("TaskVerdict1"))->text(), QString());
    QVERIFY(!part<QLineEdit>(QStringLiteral("TaskAnswer1"))->isReadOnly());
}

// clang-format off
void TestTaskForm::askedBeforeWorkIsLost_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("work"); // what the pupil has done on variant 2
    QTest::addColumn<QString>("answer"); // to the question, when one is asked
    // The whole text of the question: a prefix telling what would be lost, then the question of
    // the way taken.
    QTest::addColumn<QString>("question"); // empty: nothing is asked
    QTest::addColumn<bool>("goesOn");

    // The prefix for answers typed and not checked.
    const QString typed = QStringLiteral("Ответы ещё не проверены и пропадут. ");
    // The prefix for a result that is not saved.
    const QString unsaved = QStringLiteral("Результат работы не сохранён и пропадёт. ");
    // Closing with a result not saved asks this instead, with three answers.
    const QString offer = QStringLiteral("Результат работы не сохранён. Сохранить его перед закрытием окна «Задания»?");
    // Each way of leaving the variant and the question it ends with.
    const QList<std::pair<QString, QString>> ways{
        {"wheel", "Перейти к варианту 3?"}, {"arrow key", "Перейти к варианту 3?"},
        {"typed number", "Перейти к варианту 3?"}, {"again", "Начать вариант заново?"},
        {"open", "Открыть выбранное задание?"}, {"make", "Создать новые варианты?"},
        {"close", "Закрыть окно «Задания»?"}, {"form close", "Закрыть окно «Задания»?"}};
    // For each way, typed answers with "yes", which goes on, and with "no", which keeps all.
    for (const auto &[way, then] : ways) {
        QTest::addRow("%s, typed, yes", qPrintable(way)) << way << "typed" << "yes" << typed + then << true;
        QTest::addRow("%s, typed, no", qPrintable(way)) << way << "typed" << "no" << typed + then << false;
    }
    // With nothing typed nothing would be lost, so nothing is asked.
    for (const char *way : {"wheel", "open", "close", "form close"})
        QTest::addRow("%s, nothing typed", way) << way << "empty" << "" << "" << true;
    // Spaces only count as nothing typed.
    QTest::newRow("again, only spaces typed") << "again" << "spaces" << "" << "" << true;
    // A result already saved is not asked about.
    for (const char *way : {"again", "make", "close", "form close"})
        QTest::addRow("%s, result saved", way) << way << "saved" << "" << "" << true;
    QTest::newRow("again, result not saved, no") << "again" << "unsaved" << "no" << unsaved + "Начать вариант заново?" << false;
    QTest::newRow("wheel, result not saved, yes") << "wheel" << "unsaved" << "yes" << unsaved + "Перейти к варианту 3?" << true;
    // "save" chooses Save and answers its dialog with a path; "save cancelled" chooses Save but
    // leaves the dialog with no answer, and the window stays.
    QTest::newRow("close, result not saved, save") << "close" << "unsaved" << "save" << offer << true;
    QTest::newRow("close, result not saved, save cancelled") << "close" << "unsaved" << "save cancelled" << offer << false;
    QTest::newRow("close, result not saved, don't save") << "close" << "unsaved" << "discard" << offer << true;
    QTest::newRow("close, result not saved, cancel") << "close" << "unsaved" << "cancel" << offer << false;
    // The save at the check went to a folder that does not exist, so the result is still not
    // saved.
    QTest::newRow("close, save failed, cancel") << "close" << "failed save" << "cancel" << offer << false;
    QTest::newRow("form close, result not saved, cancel") << "form close" << "unsaved" << "cancel" << offer << false;
    QTest::newRow("form close, result not saved, don't save") << "form close" << "unsaved" << "discard" << offer << true;
}
// clang-format on

// Whatever would drop answers typed and not checked, or a result not saved,
// asks first; "no" leaves the variant, its answers and its result as they
// were (the spin box back on its variant, the window and the program open),
// and nothing is asked where nothing would be lost.
void TestTaskForm::askedBeforeWorkIsLost()
{
    QFETCH(QString, way);
    QFETCH(QString, work);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(bool, goesOn);

    open();
    QTemporaryDir dir;
    const QString taskFile = dir.filePath(QStringLiteral("работа.json"));
    // Three variants, so 2 can step up to 3; two kinds, seed 21.
    make({TTaskKind::InsertionMoves, TTaskKind::InsertionPlace}, 6, 3, 21);
    // Reopening needs a task file, saved here from the same settings.
    if (way == QLatin1String("open")) {
        m_window.dialogs.answers << taskFile;
        clickPart(QStringLiteral("TaskSaveWork"));
        QVERIFY(QFileInfo::exists(taskFile));
    }
    part<QTabWidget>(QStringLiteral("TaskPages"))->setCurrentIndex(1);
    auto *variant = part<QSpinBox>(QStringLiteral("TaskVariant"));
    variant->setValue(2);
    // A name, so that the check can grade.
    part<QLineEdit>(QStringLiteral("TaskPupil"))->setText(QStringLiteral("Смирнова Ольга"));
    if (work != QLatin1String("empty"))
        QTest::keyClicks(part<QLineEdit>(QStringLiteral("TaskAnswer1")),
                         work == QLatin1String("spaces") ? QStringLiteral("   ") : QStringLiteral("3"));
    if (work == QLatin1String("saved") || work == QLatin1String("unsaved") || work == QLatin1String("failed save")) {
        // A path for «saved», a path in a missing folder for «failed save», and an empty answer
        // for «unsaved».
        m_window.dialogs.answers << (work == QLatin1String("saved") ? dir.filePath(QStringLiteral("итог.json"))
                                     : work == QLatin1String("failed save")
                                         ? dir.filePath(QStringLiteral("нет/итог.json"))
                                         : QString());
        clickPart(QStringLiteral("TaskCheck"));
        QVERIFY(tasks()->result());
    }
    // Nothing has been asked before the way is taken.
    QVERIFY(m_window.boxes.questions.isEmpty());
    // Kept, to show that a refusal leaves the result and the answer as they were.
    const std::optional<TWorkResult> resultBefore = tasks()->result();
    const QString typedBefore = part<QLineEdit>(QStringLiteral("TaskAnswer1"))->text();
    const QString savedOnClose = dir.filePath(QStringLiteral("при закрытии.json"));
    // The reply queued for the one question the way is expected to ask.
    if (answer == QLatin1String("yes") || answer == QLatin1String("no"))
        m_window.boxes.yesNoAnswers << (answer == QLatin1String("yes"));
    else if (answer == QLatin1String("save") || answer == QLatin1String("save cancelled"))
        m_window.boxes.saveAnswers << TSaveAnswer::Save;
    else if (answer == QLatin1String("discard"))
        m_window.boxes.saveAnswers << TSaveAnswer::Discard;
    else if (answer == QLatin1String("cancel"))
        m_window.boxes.saveAnswers << TSaveAnswer::Cancel;
    // Only "save" gets a path for the save dialog the offer brings.
    if (answer == QLatin1String("save"))
        m_window.dialogs.answers << savedOnClose;
    // Errors from the check's failed save are cleared, so only those of the way count below.
    m_window.boxes.errors.clear();

    QPointer<TTaskForm> window = tasks();
    // The variant shown if the way goes on: 3 for the three ways up, 1 after open or make, 2 again
    // for «Заново».
    int variantAfter = 2;
    if (way == QLatin1String("wheel")) {
        const QPoint at = variant->rect().center();
        // One notch up: an angle delta of 120 on the vertical, sent straight to the spin box.
        QWheelEvent wheel(at, variant->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(variant, &wheel);
        variantAfter = 3;
    } else if (way == QLatin1String("arrow key")) {
        QTest::keyClick(variant, Qt::Key_Up);
        variantAfter = 3;
    } else if (way == QLatin1String("typed number")) {
        // The whole number is selected so that the 3 typed replaces the 2.
        variant->setFocus(Qt::OtherFocusReason);
        variant->selectAll();
        QTest::keyClick(variant, Qt::Key_3);
        // Taken at Enter, not digit by digit.
        QVERIFY(m_window.boxes.questions.isEmpty());
        QTest::keyClick(variant, Qt::Key_Return);
        variantAfter = 3;
    } else if (way == QLatin1String("again")) {
        clickPart(QStringLiteral("TaskAgain"));
    } else if (way == QLatin1String("open")) {
        // The task file saved above, reopened.
        m_window.dialogs.answers << taskFile;
        clickPart(QStringLiteral("TaskOpen"));
        variantAfter = 1;
    } else if (way == QLatin1String("make")) {
        clickPart(QStringLiteral("TaskMake"));
        variantAfter = 1;
    } else if (way == QLatin1String("close")) {
        // «close» closes the tasks window only; «form close» closes the main form.
        window->close();
    } else {
        m_window.form->close();
    }

    // Exactly one question, or none.
    QCOMPARE(m_window.boxes.questions, question.isEmpty() ? QStringList() : QStringList{question});
    if (way.endsWith(QLatin1String("close"))) {
        if (goesOn) {
            QTRY_VERIFY(!window);
        } else {
            // Deletions posted by the close run now, so a window wrongly deleted shows up before
            // the check.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(window && window->isVisible());
            QCOMPARE(tasks()->result(), resultBefore);
            QCOMPARE(part<QLineEdit>(QStringLiteral("TaskAnswer1"))->text(), typedBefore);
        }
        // The main form stays for «close»; for «form close» only when the closing was refused.
        QCOMPARE(m_window.form->isVisible(), way == QLatin1String("close") || !goesOn);
        // A file is written on close only when the offer was answered with a path.
        QCOMPARE(QFileInfo::exists(savedOnClose), answer == QLatin1String("save"));
        return;
    }
    QVERIFY2(m_window.boxes.errors.isEmpty(), qPrintable(m_window.boxes.errors.join(QLatin1Char('\n'))));
    // For example, «wheel, typed, no» stays on 2 with "3" still in the answer.
    const int shown = goesOn ? variantAfter : 2;
    QCOMPARE(variant->value(), shown);
    // The text as well as the value, so the shown number is put back too.
    QCOMPARE(variant->text(), QString::number(shown));
    QVERIFY(part<QLabel>(QStringLiteral("TaskVariantTitle"))->text().endsWith(QStringLiteral("Вариант %1").arg(shown)));
    // Going on leaves the first answer empty; a refusal keeps what was typed.
    QCOMPARE(part<QLineEdit>(QStringLiteral("TaskAnswer1"))->text(), goesOn ? QString() : typedBefore);
    QCOMPARE(tasks()->result(), goesOn ? std::nullopt : resultBefore);
    // «Проверить» is enabled after going on, or when there was no result before.
    QCOMPARE(part<QPushButton>(QStringLiteral("TaskCheck"))->isEnabled(), goesOn || !resultBefore);
}

// A variant chosen while a box is open (an assistive tool sets the spin box
// whatever is modal) begins nothing and asks nothing: the box goes back to
// the variant shown.
void TestTaskForm::variantChangedMeanwhileIsTakenBack()
{
    open();
    // One kind, three variants, seed 21.
    make({TTaskKind::InsertionMoves}, 6, 3, 21);
    auto *variant = part<QSpinBox>(QStringLiteral("TaskVariant"));
    variant->setValue(2);
    QTest::keyClicks(part<QLineEdit>(QStringLiteral("TaskAnswer1")), QStringLiteral("3"));
    // Runs while the question is shown and moves the spin box to 3 behind it.
    m_window.boxes.whileShown = [variant] { variant->setValue(3); };
    clickPart(QStringLiteral("TaskAgain"));
    // Only «Заново»'s question is asked; the change made meanwhile asks nothing.
    QCOMPARE(m_window.boxes.questions.size(), 1);
    // The spin box is back on 2, its title on variant 2, and the answer kept.
    QCOMPARE(variant->value(), 2);
    QVERIFY(part<QLabel>(QStringLiteral("TaskVariantTitle"))->text().endsWith(QStringLiteral("Вариант 2")));
    QCOMPARE(part<QLineEdit>(QStringLiteral("TaskAnswer1"))->text(), QStringLiteral("3"));
}

void TestTaskForm::questionIsARealBoxOverTheWindow_data()
{
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("defaultButton");

    QTest::newRow("answers not checked, «Заново»")
        << false << "Ответы ещё не проверены и пропадут. Начать вариант заново?" << QStringList{"&Да", "&Нет"}
        << "&Нет";
    QTest::newRow("result not saved, the window closed")
        << true << "Результат работы не сохранён. Сохранить его перед закрытием окна «Задания»?"
        << QStringList{"Сохранить", "Не сохранять", "Отмена"} << "Сохранить";
}

// The real question stands over the tasks window, not over the form, with
// Russian buttons and the safe one the default; Escape keeps everything.
void TestTaskForm::questionIsARealBoxOverTheWindow()
{
    QFETCH(bool, closing);
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);
    QFETCH(QString, defaultButton);

    QWidget main; // stands for the form, whose boxes stand over its windows
    TQtMessageBoxes boxes(&main);
    TScriptedDialogs dialogs;
    TLinkedKits kits;
    // The row source gives no row, so variants come from the seed only.
    QPointer<TTaskForm> form = new TTaskForm(
        boxes, dialogs, [] { return std::nullopt; }, kits, &main);
    main.show();
    form->showWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Made from the page's settings as they stand when the window opens.
    QTest::mouseClick(child<QPushButton>(form, QStringLiteral("TaskMake")), Qt::LeftButton);
    child<QLineEdit>(form, QStringLiteral("TaskPupil"))->setText(QStringLiteral("Смирнова Ольга"));
    QTest::keyClicks(child<QLineEdit>(form, QStringLiteral("TaskAnswer1")), QStringLiteral("3"));
    if (closing) {
        // The offered save is cancelled.
        QTest::mouseClick(child<QPushButton>(form, QStringLiteral("TaskCheck")), Qt::LeftButton);
        QVERIFY(form->result());
    }
    const std::optional<TWorkResult> before = form->result();

    QWidget *owner = nullptr;
    QString shownText;
    QStringList shownButtons;
    QString shownDefault;
    // Escape answers the box; the buttons are read in the fixed order Yes, No, Save, Discard,
    // Cancel, and only those the box has.
    const TNextModal<QMessageBox> next([&](QMessageBox *box) {
        owner = box->parentWidget();
        shownText = box->text();
        for (const QMessageBox::StandardButton button :
             {QMessageBox::Yes, QMessageBox::No, QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel})
            if (QAbstractButton *shown = box->button(button))
                shownButtons << shown->text();
        shownDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // A refused close returns false.
    if (closing)
        QVERIFY(!form->close());
    else
        QTest::mouseClick(child<QPushButton>(form, QStringLiteral("TaskAgain")), Qt::LeftButton);

    QCOMPARE(next.failure(), QString());
    // The box's parent is the tasks window, not main.
    QCOMPARE(owner, form.data());
    QCOMPARE(shownText, text);
    QCOMPARE(shownButtons, buttons);
    QCOMPARE(shownDefault, defaultButton);
    QVERIFY(form->isVisible());
    // Escape keeps the answer and the result.
    QCOMPARE(child<QLineEdit>(form, QStringLiteral("TaskAnswer1"))->text(), QStringLiteral("3"));
    QCOMPARE(form->result(), before);
}

// Tab goes from the pupil's fields down each task, its array, its program
// and its answer, to «Проверить», as the page is read.
void TestTaskForm::tabGoesDownTheTasks()
{
    open();
    // The second kind, ExamFragment, has a program (TaskCode2); the first has none.
    make({TTaskKind::ExchangePassRow, TTaskKind::ExamFragment}, 6, 2, 8);
    part<QSpinBox>(QStringLiteral("TaskVariant"))->setValue(2);
    const QStringList expected{"TaskOpen", "TaskRow1",    "TaskAnswer1", "TaskCode2",
                               "TaskRow2", "TaskAnswer2", "TaskCheck"};
    // The walk starts at TaskOpen and follows the focus chain, passing over widgets that take no
    // Tab focus or are disabled.
    QStringList reached{QStringLiteral("TaskOpen")};
    QWidget *at = part<QWidget>(expected.front());
    while (reached.size() < expected.size()) {
        at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isEnabled())
            at = at->nextInFocusChain();
        reached << at->objectName();
    }
    QCOMPARE(reached, expected);
}

// A wrong answer a known wrong rule gives is named in its verdict and kept
// with the result, named as the journal counts it.
void TestTaskForm::verdictNamesTheWrongRule()
{
    open();
    // Six variants of one kind, 8 values each, so at least one value of some row meets a wrong
    // rule.
    make({TTaskKind::ExchangePassValue}, 8, 6, 12);
    part<QLineEdit>(QStringLiteral("TaskPupil"))->setText(QStringLiteral("Кузнецов Олег"));
    // The first variant with a value of its array that a wrong rule takes.
    std::optional<std::pair<int, qint32>> found;
    TGrade expected;
    // Each value of each first task's row is graded as an answer; the first that a wrong rule
    // gives is kept.
    for (const TVariant &variant : tasks()->variants())
        for (const qint32 value : variant.tasks.front().row)
            if (!found) {
                const TGrade grade = GradeAnswer(variant.tasks.front(), QString::number(value));
                if (grade.rule != TWrongRule::None) {
                    found.emplace(variant.number, value);
                    expected = grade;
                }
            }
    QVERIFY(found);
    // That variant is chosen and its value typed as the answer.
    part<QSpinBox>(QStringLiteral("TaskVariant"))->setValue(found->first);
    QTest::keyClicks(part<QLineEdit>(QStringLiteral("TaskAnswer1")), QString::number(found->second));
    clickPart(QStringLiteral("TaskCheck"));
    const QString verdict = part<QLabel>(QStringLiteral("TaskVerdict1"))->text();
    QCOMPARE(verdict, expected.text);
    QVERIFY(tasks()->result());
    const TTaskResult &task = tasks()->result()->tasks.front();
    QVERIFY(!task.right);
    // The result names the rule with WrongRuleName, as the journal counts it.
    QCOMPARE(task.rule, WrongRuleName(expected.rule));
    QVERIFY(!task.rule.isEmpty());
}

// «Сохранить задание…» keeps the settings; «Открыть…» of that file makes
// the same variants, shows the settings, and the result is offered beside
// the task file.
void TestTaskForm::taskFileGivesTheSameVariants()
{
    open();
    part<QLineEdit>(QStringLiteral("TaskTitle"))->setText(QStringLiteral("Вставки"));
    // Two kinds, 9 values, 5 variants, seed 404.
    make({TTaskKind::InsertionPlace, TTaskKind::InsertionStepRow}, 9, 5, 404);
    const std::vector<TVariant> made = tasks()->variants();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("вставки.json"));
    m_window.dialogs.answers << file;
    clickPart(QStringLiteral("TaskSaveWork"));
    QVERIFY(QFileInfo::exists(file));

    // A different make, so reopening has something to undo.
    make({TTaskKind::InsertionMoves}, 6, 2, 1);
    QVERIFY(tasks()->variants() != made);
    m_window.dialogs.answers << file;
    clickPart(QStringLiteral("TaskOpen"));
    QVERIFY2(m_window.boxes.errors.isEmpty(), qPrintable(m_window.boxes.errors.join(QLatin1Char('\n'))));
    QVERIFY(tasks()->variants() == made);
    QCOMPARE(part<QLineEdit>(QStringLiteral("TaskTitle"))->text(), QStringLiteral("Вставки"));
    QCOMPARE(part<QLineEdit>(QStringLiteral("TaskSeed"))->text(), QStringLiteral("404"));
    QCOMPARE(part<QSpinBox>(QStringLiteral("TaskVariants"))->value(), 5);
    // The kinds' boxes are set from the file: the saved kind checked, the later one not.
    QVERIFY(part<QCheckBox>(QStringLiteral("TaskKind%1").arg(kindBox(TTaskKind::InsertionStepRow)))->isChecked());
    QVERIFY(!part<QCheckBox>(QStringLiteral("TaskKind%1").arg(kindBox(TTaskKind::InsertionMoves)))->isChecked());

    part<QLineEdit>(QStringLiteral("TaskPupil"))->setText(QStringLiteral("Орлова Анна"));
    // The check's save dialog is offered in the task file's folder.
    clickPart(QStringLiteral("TaskCheck"));
    QCOMPARE(QFileInfo(m_window.dialogs.shown.back().fileName).absolutePath(), QFileInfo(file).absolutePath());
}

// «Журнал…» lists the folder the teacher picks, the result just saved
// among its files; it goes with the tasks window.
void TestTaskForm::journalOpensAFolderOfResults()
{
    open();
    make({TTaskKind::InsertionMoves}, 6, 1, 3);
    part<QLineEdit>(QStringLiteral("TaskPupil"))->setText(QStringLiteral("Сидоров Пётр"));
    QTemporaryDir dir;
    // The results path for the save at the check, then the folder for the journal's folder dialog.
    m_window.dialogs.answers << dir.filePath(QStringLiteral("работа.json")) << dir.path();
    clickPart(QStringLiteral("TaskCheck"));
    clickPart(QStringLiteral("TaskJournal"));
    // The journal is a child of the tasks window and lists the one file just saved.
    QPointer<TJournalForm> journal = tasks()->findChild<TJournalForm *>(QStringLiteral("JournalForm"));
    QVERIFY(journal);
    QVERIFY(journal->isVisible());
    QCOMPARE(journal->model().files().size(), std::size_t(1));
    QCOMPARE(journal->model().index(0, 0).data().toString(), QStringLiteral("Сидоров Пётр"));
    clickPart(QStringLiteral("TaskJournal"));
    // A second click makes no second journal.
    QCOMPARE(tasks()->findChildren<TJournalForm *>().size(), 1);
    tasks()->close();
    // The journal goes with the tasks window.
    QTRY_VERIFY(!journal);
}

// An array of the count limit is done on screen, but not put on paper.
void TestTaskForm::longArrayOnScreen()
{
    open();
    // MaxCount values in one variant.
    make({TTaskKind::ExchangePassRow}, MaxCount, 1, 4);
    const TTask &task = tasks()->variants().front().tasks.front();
    QCOMPARE(task.row.size(), std::size_t(MaxCount));
    auto *row = part<QPlainTextEdit>(QStringLiteral("TaskRow1"));
    QVERIFY(row->isReadOnly());
    // Every value is there, counted between white spaces.
    QCOMPARE(row->toPlainText().split(QRegularExpression(QStringLiteral("\\s")), Qt::SkipEmptyParts).size(), MaxCount);
    // Laid out as lines of their own, only as far as it is shown.
    QVERIFY(row->document()->blockCount() > 1);
    QVERIFY(numbersInOrder(task.row).match(row->toPlainText()).hasMatch());
    part<QLineEdit>(QStringLiteral("TaskPupil"))->setText(QStringLiteral("Петров Илья"));
    // AnswerText gives the right answer, so 1 of 1.
    part<QLineEdit>(QStringLiteral("TaskAnswer1"))->setText(AnswerText(task));
    clickPart(QStringLiteral("TaskCheck"));
    QVERIFY(tasks()->result());
    QCOMPARE(tasks()->result()->right, 1);

    // The worksheet refuses such variants, and says why.
    const std::optional<QString> refusal = WorksheetRefusal(tasks()->variants());
    QVERIFY(refusal);
    // Cleared, so that the results save at the check does not count.
    m_window.dialogs.shown.clear();
    for (const char *button : {"TaskPdf", "TaskPrint"})
        clickPart(QLatin1String(button));
    // PDF and print each raise the same error box, and neither shows a dialog.
    QCOMPARE(m_window.boxes.errors, QStringList(2, ErrorBoxText(*refusal)));
    QVERIFY(m_window.dialogs.shown.isEmpty());
}

// The PDF holds a page for each variant with its arrays and then the key
// with every answer, as text a reader can copy.
void TestTaskForm::worksheetHasEveryVariantAndTheKey()
{
    open();
    part<QLineEdit>(QStringLiteral("TaskTitle"))->setText(QStringLiteral("Сортировка: проходы и шаги"));
    // All kinds, 10 values, 3 variants, seed 2018.
    make(kAllKinds, 10, 3, 2018);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("задания.pdf"));
    const QString text = savedPdf(path);
    QCOMPARE(m_window.boxes.information, QStringList{"Задания сохранены!"});
    QCOMPARE(m_window.dialogs.shown.size(), 1);
    QCOMPARE(m_window.dialogs.shown.front().defaultExt, QStringLiteral("pdf"));
    // At least four pages: three variants and the key.
    QVERIFY2(pdfPages(path) >= 4, qPrintable(QString::number(pdfPages(path))));

    // The key's heading splits the text: the sheets before it, the answers after.
    const qsizetype key = text.indexOf(QStringLiteral("Ключ: Сортировка: проходы и шаги"));
    QVERIFY2(key > 0, qPrintable(text.left(2000)));
    const QString sheets = text.left(key);
    const QString answers = text.mid(key);
    QVERIFY(sheets.contains(QStringLiteral("Фамилия, имя:")));
    for (const TVariant &variant : tasks()->variants()) {
        const QString head = QStringLiteral("Вариант %1").arg(variant.number);
        QVERIFY2(sheets.contains(head), qPrintable(head));
        QVERIFY2(answers.contains(head), qPrintable(head));
        for (const TTask &task : variant.tasks) {
            // Each task's row is on the sheets, its answer in the key, and each line of its
            // program, trimmed, on the sheets.
            QVERIFY2(numbersInOrder(task.row).match(sheets).hasMatch(), qPrintable(head + QStringLiteral(": row")));
            QVERIFY2(numbersInOrder(task.answer).match(answers).hasMatch(),
                     qPrintable(head + QStringLiteral(": ") + AnswerText(task)));
            for (const QString &line : task.code.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                QVERIFY2(sheets.contains(line.trimmed()), qPrintable(line));
        }
    }
}

// «Печать…» prints the pages the PDF holds; a cancelled dialog prints
// nothing.
void TestTaskForm::printedPagesAreTheWorksheet()
{
    open();
    // Three kinds, 9 values, 2 variants, seed 77.
    make({TTaskKind::ExchangePassRow, TTaskKind::InsertionPlace, TTaskKind::ExamFragment}, 9, 2, 77);
    TPrintToFile printer;
    m_window.kits.printer = &printer;
    // With no path, the print dialog is cancelled and nothing is painted.
    clickPart(QStringLiteral("TaskPrint"));
    QCOMPARE(printer.shown, 1);
    QCOMPARE(printer.dialogTitle, QStringLiteral("Печать заданий"));

    QTemporaryDir dir;
    // The second print goes to a PDF, read back and compared with the saved worksheet.
    printer.path = dir.filePath(QStringLiteral("печать.pdf"));
    clickPart(QStringLiteral("TaskPrint"));
    QCOMPARE(printer.shown, 2);
    QVERIFY(m_window.boxes.errors.isEmpty());
    const QString printed = pdfText(printer.path);
    const QString saved = savedPdf(dir.filePath(QStringLiteral("лист.pdf")));
    QVERIFY(printed.contains(QStringLiteral("Вариант 2")));
    // The same text and the same number of pages.
    QCOMPARE(printed, saved);
    QCOMPARE(pdfPages(printer.path), pdfPages(dir.filePath(QStringLiteral("лист.pdf"))));
}

// A printer that takes no pages (here a file in a folder that is not
// there) is said so in a box, not taken for a print.
void TestTaskForm::printerThatRefusesSaysSo()
{
    open();
    make({TTaskKind::InsertionMoves}, 6, 1, 5);
    TPrintToFile printer;
    QTemporaryDir dir;
    // A file in a folder that does not exist.
    printer.path = dir.filePath(QStringLiteral("нет такой папки/печать.pdf"));
    m_window.kits.printer = &printer;
    // Expected once; without this, failOnWarning would fail the test.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    clickPart(QStringLiteral("TaskPrint"));
    QCOMPARE(m_window.boxes.errors,
             QStringList{ErrorBoxText(QStringLiteral("Не удалось напечатать задания: принтер не принял страницы."))});
    // No file is left in its place.
    QVERIFY(!QFileInfo::exists(printer.path));
}

void TestTaskForm::failedWriteLeavesNothing_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new file") << false;
    QTest::newRow("over a file") << true;
}

// A disk that refuses the PDF part-way leaves no file, nor a temporary
// beside it, and an existing file as it was; the box says so.
void TestTaskForm::failedWriteLeavesNothing()
{
    QFETCH(bool, existing);

    open();
    // All kinds, 12 values and 5 variants, a PDF large enough to pass the limit.
    make(kAllKinds, 12, 5, 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("задания.pdf"));
    const QByteArray before("an earlier worksheet");
    // The earlier file is written before the limit, so it is left whole.
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    m_window.dialogs.answers << path;
    {
        // 16 × 1024 = 16384 bytes for the length of this block only; a write past it fails.
        const TFileSizeLimit limit(16 * 1024);
        // False when the limit could not be set.
        QVERIFY(limit.limited());
        clickPart(QStringLiteral("TaskPdf"));
    }
    // The box names the path that could not be written.
    QCOMPARE(m_window.boxes.information, QStringList{QStringLiteral("Невозможно записать файл ") + path});
    // Hidden files are listed too, so a leftover temporary would show.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             existing ? QStringList{"задания.pdf"} : QStringList());
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The earlier worksheet is left exactly as it was.
        QCOMPARE(file.readAll(), before);
    }
}

QTEST_MAIN(TestTaskForm)
#include "tst_taskform.moc"

// The class journal's window as a teacher meets it: a folder chosen in the
// folder dialog, its table sorted by a click on a heading, switched to
// tasks, saved as CSV; each dialog through the seam, the folder dialog also
// as the real Qt one.
#include "qtprompts/qtfiledialogs.h"
#include "support/findchild.h"
#include "support/nextmodal.h"
#include "support/recorders.h"
#include "taskform/journalform.h"
#include "tasks/resultsfile.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// Builds a result for a pupil of class 7Б with total tasks, the first right of them graded right:
// each task's right answer is "1", the pupil's "1" while i < right and "2" after. For example
// result("Жуков", 3, 4) gives tasks 1 to 3 right and task 4 wrong, with right = 3.
TWorkResult result(const QString &pupil, qint32 right, qint32 total)
{
    TWorkResult work;
    work.pupil = pupil;
    work.className = QStringLiteral("7Б");
    // A fixed moment with a fixed offset of three hours (3 * 3600 seconds) rather than the current
    // time, so the files written from it are the same on each run.
    work.finished = QDateTime(QDate(2026, 12, 17), QTime(9, 30), QTimeZone(3 * 3600));
    work.work = QStringLiteral("Прямой обмен");
    work.variant = 1;
    // Questions are numbered from 1, "Вопрос 1" to "Вопрос total"; the fifth field of each task is
    // left empty.
    for (qint32 i = 0; i < total; ++i)
        work.tasks.push_back({QStringLiteral("Вопрос %1").arg(i + 1), QStringLiteral("1"),
                              i < right ? QStringLiteral("1") : QStringLiteral("2"), i < right, QString()});
    // Kept by hand, so it must agree with the count of tasks marked right in the loop above.
    work.right = right;
    work.seconds = 300;
    return work;
}

// True only when the file opens and every byte is written; a short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as "<unreadable>", not as empty, so it never passes a compare
// against an empty or emptied file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Takes the folder typed into a real folder dialog.
void acceptFolder(QFileDialog *dialog, const QString &folder)
{
    // The children named listView and fileNameEdit are those of Qt's own widget dialog. The
    // selection is cleared first so that accept takes the typed folder, not an entry highlighted
    // in the list.
    dialog->findChild<QListView *>(QStringLiteral("listView"))->selectionModel()->clear();
    dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(folder);
    static_cast<QDialog *>(dialog)->accept();
}

} // namespace

// Each test gets a fresh journal window from init(); the results files in m_dir are written once
// for the whole case and shared by every test.
class TestJournalForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsTheFolderChosen();
    void sortsByTheHeadingClicked();
    void switchesToTasks();
    void savesCsv();
    void savesCsvForExcelInTheRealDialog();
    void tabGoesAsTheEyeDoes();
    void keepsTheTableOnACancelOrAnUnreadableFolder();
    void choosesAFolderInTheRealDialog();
    void resultsAskBeforeReplacing();

private:
    // Cells are read through the model at its current row order, so after a sort cell(0, 0) is the
    // first row shown.
    QTableView *table() const { return child<QTableView>(m_form, QStringLiteral("JournalTable")); }
    QString cell(int row, int column) const { return table()->model()->index(row, column).data().toString(); }
    // Queues the folder answer and then starts the window, whose first step is the folder dialog.
    void startOn(const QString &folder);
    // A journal window of its own on Qt's real file dialogs.
    void showOnRealDialogs(TQtFileDialogs &real);

    // Holds 1.json, 2.json and 3.json for every test; a test that writes more here has to remove
    // it again.
    QTemporaryDir m_dir;
    TRecordingBoxes m_boxes;
    TScriptedDialogs m_dialogs;
    // Guarded pointer: it turns null once the form is deleted, which cleanup() waits for.
    QPointer<TJournalForm> m_form;
};

// Three files: two readable results and a third that claims version 2 of the format, which the
// journal lists as a row it could not read.
void TestJournalForm::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir folder(m_dir.path());
    QVERIFY(
        writeFile(folder.filePath(QStringLiteral("1.json")), ResultsFileBytes(result(QStringLiteral("Жуков"), 3, 4))));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("2.json")),
                      ResultsFileBytes(result(QStringLiteral("Абрамов"), 1, 4))));
    // Only the format and version fields, with nothing of a result.
    QVERIFY(writeFile(folder.filePath(QStringLiteral("3.json")), "{\"format\": \"sortdemo-results\", \"version\": 2}"));
}

// Each test starts with empty recorders and a form built but not yet shown.
void TestJournalForm::init()
{
    // The negative lookahead lets every warning fail the test except those that begin with the
    // platform plugin's notice.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )")));
    m_boxes = {};
    m_dialogs = {};
    // The form is built on the recorders reset just above; start() is left to each test.
    m_form = new TJournalForm(m_boxes, m_dialogs);
}

void TestJournalForm::cleanup()
{
    // The test expects the close to delete the form, so the guarded pointer must turn null.
    if (m_form)
        m_form->close();
    QTRY_VERIFY(!m_form);
    // Nothing may outlive the form: not a box, nor a dialog.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestJournalForm::startOn(const QString &folder)
{
    // Queued before start(), since start() shows the folder dialog at once and takes the first
    // answer.
    m_dialogs.answers << folder;
    m_form->start();
    // Exposed rather than active: the test only needs the window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

// The form init() made is deleted and the guarded pointer follows the new one; it is shown without
// start(), so no folder is chosen until the test asks.
void TestJournalForm::showOnRealDialogs(TQtFileDialogs &real)
{
    delete m_form;
    m_form = new TJournalForm(m_boxes, real);
    // The real dialogs are given the form as their owner.
    real.setOwner(m_form);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestJournalForm::listsTheFolderChosen()
{
    // The rows come in file order: 1.json, 2.json, then 3.json.
    startOn(m_dir.path());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Журнал"));
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.shown[0].kind, TFileDialog::Kind::Folder);
    QCOMPARE(table()->model()->rowCount(), 3);
    QCOMPARE(cell(0, 0), QStringLiteral("Жуков"));
    // Column 5 holds the score as right out of total; Жуков has 3 of 4.
    QCOMPARE(cell(0, 5), QStringLiteral("3 из 4"));
    // The file that was not read still has a row, with its name in column 8 and the reason in
    // column 9.
    QCOMPARE(cell(2, 8), QStringLiteral("3.json"));
    QVERIFY(cell(2, 9).startsWith(QStringLiteral("файл записан более новой версией программы")));
    // Three files counted and one of them unread, after the folder in native separators.
    QCOMPARE(child<QLabel>(m_form, QStringLiteral("JournalPath"))->text(),
             QDir::toNativeSeparators(m_dir.path()) + QStringLiteral(": 3 файла, не прочитано: 1"));
    // A folder with an unreadable file raises no box; the problem stays in its row.
    QVERIFY(m_boxes.information.isEmpty());
}

void TestJournalForm::sortsByTheHeadingClicked()
{
    startOn(m_dir.path());
    // Sorting is driven through real clicks on the header, not through the model.
    QHeaderView *header = table()->horizontalHeader();
    // Clicks 4 pixels into the section, past its left edge, at half the header's height, in the
    // header viewport's coordinates.
    const auto clickHeading = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 4, header->height() / 2));
    };
    clickHeading(5);
    // Ascending by score: the unread file with no score first, then Абрамов with 1 of 4, then
    // Жуков with 3 of 4.
    QCOMPARE(QStringList({cell(0, 0), cell(1, 0), cell(2, 0)}), (QStringList{"", "Абрамов", "Жуков"}));
    clickHeading(5);
    // A second click on the same heading reverses the order, the unread file now last.
    QCOMPARE(QStringList({cell(0, 0), cell(1, 0), cell(2, 0)}), (QStringList{"Жуков", "Абрамов", ""}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

void TestJournalForm::switchesToTasks()
{
    startOn(m_dir.path());
    // By task, the rows are the questions of all files together rather than one row for each file.
    QTest::mouseClick(child<QRadioButton>(m_form, QStringLiteral("JournalByTask")), Qt::LeftButton);
    // The by-task view has 8 columns, against 10 by pupil.
    QCOMPARE(table()->model()->columnCount(), 8);
    // Four tasks and the file that was not read.
    QCOMPARE(table()->model()->rowCount(), 5);
    // Task 1 is right in both files: Жуков has 3 right, Абрамов 1, and i = 0 is below both.
    QCOMPARE(cell(0, 3), QStringLiteral("2 из 2"));
    // Task 4 (i = 3) is wrong for both, since 3 < 3 and 3 < 1 both fail.
    QCOMPARE(cell(3, 3), QStringLiteral("0 из 2"));
    // Those who got it wrong, in file order.
    QCOMPARE(cell(3, 5), QStringLiteral("Жуков, Абрамов"));
    QTest::mouseClick(child<QRadioButton>(m_form, QStringLiteral("JournalByPupil")), Qt::LeftButton);
    // Back by pupil, the ten columns come back.
    QCOMPARE(table()->model()->columnCount(), 10);
}

void TestJournalForm::savesCsv()
{
    auto *save = child<QPushButton>(m_form, QStringLiteral("JournalExport"));
    // Nothing to export before a folder is read.
    QVERIFY(!save->isEnabled());
    startOn(m_dir.path());
    QVERIFY(save->isEnabled());
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // The file goes to a folder of its own, not to m_dir.
    const QString path = out.filePath(QStringLiteral("журнал.csv"));
    m_dialogs.answers << path;
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(m_dialogs.shown.last().kind, TFileDialog::Kind::Save);
    // The name offered is "журнал.csv" beside the results, whatever the answer.
    QCOMPARE(m_dialogs.shown.last().fileName, QDir(m_dir.path()).filePath(QStringLiteral("журнал.csv")));
    QVERIFY(m_dialogs.shown.last().has(TFileDialog::ofOverwritePrompt));
    QCOMPARE(m_boxes.information, QStringList{QStringLiteral("Журнал сохранён!")});
    const QByteArray csv = readAll(path);
    // The bytes are exactly the model's CSV with commas.
    QCOMPARE(csv, m_form->model().csv(QLatin1Char(',')));
    // A UTF-8 byte order mark before the header.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF" + QStringLiteral("Ученик,Класс,").toUtf8()));
    // Four line ends: the header and one for each of the three rows, each ending in CR LF.
    QCOMPARE(csv.count("\r\n"), 4);

    // The file type for Excel with Russian settings writes semicolons, and
    // is offered again next time; the every-file entry is not.
    const QStringList types = m_dialogs.shown.last().filter.split(QLatin1Char('|'));
    QCOMPARE(types.size(), 6);
    QCOMPARE(types[2], QStringLiteral("таблица CSV для Excel, через точку с запятой (*.csv)"));
    // Three saves follow; the first takes type 2 and the second type 3, both 1-based, and the
    // third answers no type.
    m_dialogs.answers << path << path << path;
    m_dialogs.filterAnswers << 2 << 3;
    QTest::mouseClick(save, Qt::LeftButton);
    // The first save offers type 1, commas, and is answered with type 2.
    QCOMPARE(m_dialogs.shown.last().filterIndex, 1);
    // Type 2 writes semicolons.
    QCOMPARE(readAll(path), m_form->model().csv(QLatin1Char(';')));
    QVERIFY(readAll(path).startsWith("\xEF\xBB\xBF" + QStringLiteral("Ученик;Класс;").toUtf8()));
    QTest::mouseClick(save, Qt::LeftButton);
    // Type 2 chosen last time is offered again, and is answered with type 3.
    QCOMPARE(m_dialogs.shown.last().filterIndex, 2);
    // Type 3, every file, writes commas.
    QCOMPARE(readAll(path), m_form->model().csv(QLatin1Char(',')));
    QTest::mouseClick(save, Qt::LeftButton);
    // Type 3 is not remembered, so the next save offers type 1 again.
    QCOMPARE(m_dialogs.shown.last().filterIndex, 1);
}

// The real save dialog names both types and gives the one chosen: the type
// for Excel writes semicolons, and is the one shown the next time. The name
// is the one the journal offers, "журнал.csv" beside the results, so that
// nothing typed races the dialog's own choice of it; the second save
// replaces the first.
void TestJournalForm::savesCsvForExcelInTheRealDialog()
{
    // Real dialogs for this test only; the form init() made is replaced.
    TQtFileDialogs real;
    showOnRealDialogs(real);
    {
        // Answers the next folder dialog with m_dir; the block ends the wait before the save.
        const TNextModal<QFileDialog> folder([&](QFileDialog *dialog) { acceptFolder(dialog, m_dir.path()); });
        m_form->chooseFolder();
        // An empty failure means the dialog came and was answered.
        QCOMPARE(folder.failure(), QString());
    }
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("журнал.csv"));
    const QString excel = QStringLiteral("таблица CSV для Excel, через точку с запятой (*.csv)");
    QStringList types;
    QString shownFirst;
    QString replaceFailure;
    // chooseExcel is captured by value because the dialog's callback runs after the call to
    // answer() has returned. The replace question is set up before accept(), since accepting a
    // name that exists raises it during the accept.
    const auto answer = [&](bool chooseExcel) {
        return TNextModal<QFileDialog>([&, chooseExcel](QFileDialog *dialog) {
            types = dialog->nameFilters();
            shownFirst = dialog->selectedNameFilter();
            if (chooseExcel)
                dialog->selectNameFilter(types.value(1));
            const TNextModal<QMessageBox> replace([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
            static_cast<QDialog *>(dialog)->accept();
            // Only the second save meets an existing file, so only its replace question is
            // checked.
            if (!chooseExcel)
                replaceFailure = replace.failure();
        });
    };
    {
        const TNextModal<QFileDialog> next = answer(true);
        QTest::mouseClick(child<QPushButton>(m_form, QStringLiteral("JournalExport")), Qt::LeftButton);
        QCOMPARE(next.failure(), QString());
    }
    // The real dialog shows the same three types.
    QCOMPARE(types.size(), 3);
    QVERIFY2(types[1].startsWith(excel), qPrintable(types[1]));
    // The first save wrote semicolons, as the Excel type asks.
    QVERIFY(readAll(path).startsWith("\xEF\xBB\xBF" + QStringLiteral("Ученик;Класс;").toUtf8()));
    // Emptied, so the second save's content shows that it really wrote; the file stays, so the
    // replace question comes.
    QVERIFY(QFile::resize(path, 0));
    {
        const TNextModal<QFileDialog> next = answer(false);
        QTest::mouseClick(child<QPushButton>(m_form, QStringLiteral("JournalExport")), Qt::LeftButton);
        QCOMPARE(next.failure(), QString());
    }
    QCOMPARE(replaceFailure, QString());
    // The dialog opened with the Excel type already chosen, the one taken last time.
    QVERIFY2(shownFirst.startsWith(excel), qPrintable(shownFirst));
    // The second save, with the type left as offered, writes semicolons again.
    QCOMPARE(readAll(path), m_form->model().csv(QLatin1Char(';')));
    // Removed so that m_dir holds only the results files for the tests that follow.
    QVERIFY(QFile::remove(path));
}

// Tab goes as the eye does: the folder, the switch (one stop for the two),
// the save, the table, and round again.
void TestJournalForm::tabGoesAsTheEyeDoes()
{
    startOn(m_dir.path());
    // Active, so that the application has a focus widget to follow.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    child<QPushButton>(m_form, QStringLiteral("JournalFolder"))->setFocus(Qt::TabFocusReason);
    QStringList visited;
    // Five presses: four stops, and the fifth name shows the round back to the first.
    for (int press = 0; press < 5; ++press) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The switch is a single stop, named by the By-pupil button.
    QCOMPARE(visited,
             (QStringList{"JournalFolder", "JournalByPupil", "JournalExport", "JournalTable", "JournalFolder"}));
}

void TestJournalForm::keepsTheTableOnACancelOrAnUnreadableFolder()
{
    startOn(m_dir.path());
    // The folder dialog is shown again with no answer queued, and the table keeps its three rows.
    QTest::mouseClick(child<QPushButton>(m_form, QStringLiteral("JournalFolder")), Qt::LeftButton);
    QCOMPARE(m_dialogs.shown.size(), 2);
    QCOMPARE(table()->model()->rowCount(), 3);

    // A folder under m_dir that is never made.
    const QString missing = m_dir.filePath(QStringLiteral("missing"));
    m_dialogs.answers << missing;
    QTest::mouseClick(child<QPushButton>(m_form, QStringLiteral("JournalFolder")), Qt::LeftButton);
    // The box names the folder exactly as it was answered.
    QCOMPARE(m_boxes.information, QStringList{QStringLiteral("Невозможно прочитать папку ") + missing});
    QCOMPARE(table()->model()->rowCount(), 3);
}

// The real folder dialog lists folders and gives the one chosen.
void TestJournalForm::choosesAFolderInTheRealDialog()
{
    TQtFileDialogs real;
    showOnRealDialogs(real);
    QString name;
    bool onlyFolders = false;
    const TNextModal<QFileDialog> next([&](QFileDialog *dialog) {
        name = dialog->objectName();
        // The dialog must take folders only: directory mode with only folders listed.
        onlyFolders = dialog->fileMode() == QFileDialog::Directory && dialog->testOption(QFileDialog::ShowDirsOnly);
        acceptFolder(dialog, m_dir.path());
    });
    // Called directly, since showOnRealDialogs() does not choose a folder.
    m_form->chooseFolder();
    QCOMPARE(next.failure(), QString());
    QCOMPARE(name, QStringLiteral("FolderDialog"));
    QVERIFY(onlyFolders);
    QCOMPARE(table()->model()->rowCount(), 3);
    QVERIFY(m_boxes.information.isEmpty());
}

// A results file saved over another through the real save dialog: it
// offers the suggested name, asks, and "Нет" keeps the old file.
void TestJournalForm::resultsAskBeforeReplacing()
{
    // The dialogs' owner is the form init() made, which is never shown here.
    TQtFileDialogs real(m_form);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A result of 2 right out of 3.
    const TWorkResult work = result(QStringLiteral("Иванова Мария"), 2, 3);
    // The file the save is expected to offer, written beforehand so that the save meets an
    // existing file.
    const QString target = dir.filePath(SuggestedResultsName(work));
    QVERIFY(writeFile(target, "old"));
    TFileDialog dialog = MakeResultsDialog();

    // What each save met: the name offered, the replace question and how the question's wait
    // ended.
    struct Asked
    {
        QString offered;
        QString question;
        QString failure;
    };
    // The Asked is captured by reference and must outlive the save; the reply is copied, since the
    // callback runs later.
    const auto answer = [](Asked &asked, QMessageBox::StandardButton reply) {
        return TNextModal<QFileDialog>([&asked, reply](QFileDialog *shown) {
            asked.offered = shown->selectedFiles().value(0);
            const TNextModal<QMessageBox> box([&asked, reply](QMessageBox *box) {
                asked.question = box->text();
                box->button(reply)->click();
            });
            // Accepting a name that exists raises the replace question during the accept, so the
            // box's wait is built first.
            static_cast<QDialog *>(shown)->accept();
            asked.failure = box.failure();
        });
    };
    Asked refused;
    const auto refusing = answer(refused, QMessageBox::No);
    // The path given is "работа.json", yet the dialog offers the suggested name in that folder;
    // "Нет" makes the save return false.
    QVERIFY(!SaveResultsFile(work, dir.filePath(QStringLiteral("работа.json")), dialog, real, m_boxes));
    QCOMPARE(refusing.failure(), QString());
    QCOMPARE(refused.failure, QString());
    QCOMPARE(refused.offered, target);
    // The question begins with the file's name.
    QVERIFY2(refused.question.startsWith(SuggestedResultsName(work)), qPrintable(refused.question));
    // The refused save leaves the old bytes in place.
    QCOMPARE(readAll(target), QByteArray("old"));
    QVERIFY(m_boxes.information.isEmpty());

    Asked replaced;
    const auto replacing = answer(replaced, QMessageBox::Yes);
    // With an empty path the save still lands on target, as the read-back below shows.
    QVERIFY(SaveResultsFile(work, QString(), dialog, real, m_boxes));
    QCOMPARE(replacing.failure(), QString());
    QCOMPARE(replaced.failure, QString());
    QCOMPARE(m_boxes.information, QStringList{QStringLiteral("Результаты работы сохранены!")});
    // The file read back holds the whole result, equal field by field.
    QVERIFY(ReadResultsFile(target).result == work);
}

QTEST_MAIN(TestJournalForm)
#include "tst_journalform.moc"

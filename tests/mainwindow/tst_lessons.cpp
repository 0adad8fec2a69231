// What the window adds for teaching: the marks of direct exchange's passes in
// the log's layout, the cost of a sort in the log's tool tip and the saved
// file, and data files dropped on the window.
#include "support/windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace {

const QString kDirectCost = QStringLiteral("Сравнений: 3, обменов: 2.");

// One character a text character: what the layout draws it with, "b" bold,
// "u" underlined, "B" both, " " neither.
QString markPattern(const QTextBlock &block)
{
    QString pattern(block.length() - 1, QLatin1Char(' '));
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        const bool bold = range.format.fontWeight() >= QFont::Bold;
        const bool underlined = range.format.fontUnderline();
        for (int i = range.start; i < range.start + range.length && i < pattern.size(); ++i)
            pattern[i] = bold && underlined ? u'B' : bold ? u'b' : underlined ? u'u' : u' ';
    }
    return pattern;
}

QStringList markPatterns(const QTextDocument *document)
{
    QStringList patterns;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        patterns << markPattern(block);
    return patterns;
}

} // namespace

class TestLessons : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void passMarksInLayout();
    void marksStayDisplayOnly();
    void costInToolTip();
    void savedFileEndsWithCost();
    void dropOpensFile_data();
    void dropOpensFile();
    void dropRefused_data();
    void dropRefused();
    void dropRunsTheOpenChecks();
    void textDragStillReachesField();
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
    // Count and cells typed in by hand, then the actions shown.
    void enterRow(const QStringList &cells)
    {
        child<QLineEdit>("Edit3")->setText(QString::number(cells.size()));
        click("Button3");
        for (int c = 0; c < cells.size(); ++c)
            grid()->setData(grid()->index(0, c), cells[c]);
        click("Button9");
    }
    QPlainTextEdit *log() const { return child<QPlainTextEdit>("Label3"); }
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Drags data over the widget and drops it there, as the desktop delivers
    // a drag: to the window's native window. Returns whether the window took it.
    bool dragAndDrop(QMimeData *data, const QString &over);

    std::unique_ptr<QTemporaryDir> m_dir;
    TWindowFixture m_window;
};

void TestLessons::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_window.start();
}

void TestLessons::cleanup()
{
    // A hidden tool tip is deleted later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window.finish();
}

// Pass i of direct exchange: slots 1..i bold, the exchanged values underlined;
// the empty line, the notice and binary insertion's line carry nothing.
void TestLessons::passMarksInLayout()
{
    enterRow({"3", "1", "2"});
    click("Button2");
    QCOMPARE(log()->toPlainText(), QStringLiteral(" 1 3 2\n 1 2 3\n\nМассив отсортирован."));
    QCOMPARE(markPatterns(log()->document()),
             (QStringList{"bB u  ", "bbbB u", "", QString(20, QLatin1Char(' '))}));

    // A pass whose smallest value already stood in place exchanges it with
    // itself: one value underlined.
    enterRow({"-40", "59", "0"});
    click("Button2");
    QCOMPARE(markPattern(log()->document()->firstBlock()), QStringLiteral("bBBB     "));

    click("Button1");
    for (const QString &pattern : markPatterns(log()->document()))
        QCOMPARE(pattern.trimmed(), QString());
}

// The marks change what is drawn only: the text, what is copied (also as
// rich text) stay plain, and the marks survive the lines being wrapped anew.
void TestLessons::marksStayDisplayOnly()
{
    QStringList cells;
    for (int v = 40; v > 0; --v)
        cells << QString::number(v);
    enterRow(cells);
    click("Button2");
    const QTextBlock first = log()->document()->firstBlock();
    const QString before = markPattern(first);
    QVERIFY(before.startsWith(QStringLiteral("bB ")));
    QTRY_VERIFY(first.layout()->lineCount() > 1); // the pass line wraps

    log()->selectAll();
    log()->copy();
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QCOMPARE(copied->text(), log()->toPlainText());
    QVERIFY2(!copied->html().contains(QLatin1String("font-weight")), qPrintable(copied->html().left(400)));
    QVERIFY(!copied->html().contains(QLatin1String("underline")));

    const int linesBefore = first.layout()->lineCount();
    log()->resize(log()->width() + 90, log()->height());
    QTRY_VERIFY(first.layout()->lineCount() != 0 && first.layout()->lineCount() < linesBefore);
    QCOMPARE(markPattern(first), before);
}

// After a sort the log's tool tip says what it cost; a failed sort leaves it,
// as it leaves the log; clearing takes it away.
void TestLessons::costInToolTip()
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

    grid()->setData(grid()->index(0, 1), QStringLiteral("x"));
    click("Button2");
    QCOMPARE(m_window.boxes.errors, QStringList{"'x' is not a valid integer value."});
    QCOMPARE(log()->toolTip(), QStringLiteral("Сравнений: 4, сдвигов: 3."));

    click("Button5");
    QCOMPARE(log()->toolTip(), QString());
}

void TestLessons::savedFileEndsWithCost()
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

bool TestLessons::dragAndDrop(QMimeData *data, const QString &over)
{
    QWidget *target = child<QWidget>(over);
    if (target->isHidden())
        qFatal("%s is hidden", qPrintable(over));
    const QPoint at = target->mapTo(m_window.form.get(), target->rect().center());
    QWindow *window = m_window.form->windowHandle();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;

    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    const bool taken = enter.isAccepted() && move.isAccepted();
    if (taken && (enter.dropAction() != Qt::CopyAction || move.dropAction() != Qt::CopyAction))
        qFatal("a dropped file must be copied, never moved");
    QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    QCoreApplication::processEvents();
    return taken;
}

void TestLessons::dropOpensFile_data()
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
void TestLessons::dropOpensFile()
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

void TestLessons::dropRefused_data()
{
    QTest::addColumn<QString>("what");

    QTest::newRow("two files") << "two files";
    QTest::newRow("web address") << "web address";
    QTest::newRow("folder") << "folder";
    QTest::newRow("missing file") << "missing file";
}

// Several files or anything that is not a local file: the drag is refused
// everywhere and a drop changes nothing, not even the field under it.
void TestLessons::dropRefused()
{
    QFETCH(QString, what);

    enterRow({"8", "9"});
    const QString one = writeFile(QStringLiteral("one.dat"), "1 2\n");
    const QString two = writeFile(QStringLiteral("two.dat"), "3 4\n");
    QList<QUrl> urls;
    if (what == "two files")
        urls = {QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)};
    else if (what == "web address")
        urls = {QUrl(QStringLiteral("https://example.org/data.dat"))};
    else if (what == "folder")
        urls = {QUrl::fromLocalFile(m_dir->path())};
    else
        urls = {QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("missing.dat")))};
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

// The open command's own checks run on a dropped file: its message names it.
void TestLessons::dropRunsTheOpenChecks()
{
    enterRow({"8", "9"});
    const QString file = writeFile(QStringLiteral("words.txt"), "hello 1 2\n");
    const auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(file)});
    QVERIFY(dragAndDrop(data.get(), QStringLiteral("Label3")));
    QTRY_COMPARE(m_window.boxes.information, QStringList{"Невозможно считать данные из файла " + file});
    QCOMPARE(gridCells(), (QStringList{"8", "9"}));
}

// A drag of plain text is no file: it still goes to the field under it.
void TestLessons::textDragStillReachesField()
{
    const auto data = std::make_unique<QMimeData>();
    data->setText(QStringLiteral("12"));
    QVERIFY(dragAndDrop(data.get(), QStringLiteral("Edit3")));
    QVERIFY(m_window.boxes.information.isEmpty());
    QVERIFY(m_window.dialogs.shown.isEmpty());
}

void TestLessons::fileOnStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("refused");

    QTest::newRow("data") << QByteArray("4 -2 9 7\nrest\n") << QStringList{"4", "-2", "9", "7"} << false;
    QTest::newRow("words") << QByteArray("hello 1 2\n") << QStringList{""} << true;
    QTest::newRow("missing") << QByteArray() << QStringList{""} << true;
}

// A file named on the command line: opened once the window is up, with the
// open command's checks and message, and offered by the dialog next time.
void TestLessons::fileOnStart()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, cells);
    QFETCH(bool, refused);

    const QString file = content.isEmpty() ? m_dir->filePath(QStringLiteral("нет.dat"))
                                           : writeFile(QStringLiteral("числа.dat"), content);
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

QTEST_MAIN(TestLessons)
#include "tst_lessons.moc"

// The window's kits as the program has them: its two modules loaded from the
// build folder, Qt Charts and Qt Print Support mapped only then, the chart
// made and drawn and the print dialog answered through the loaded code; and
// the modules that cannot be had (no file, a file that is no library, a
// library without the entry point), each an error box naming the file and
// Qt's reason, with nothing made.
#include "mainwindow/loadedkits.h"
#include "mainwindow/unit1.h"
#include "platform/commandmessages.h"
#include "platform/errors.h"
#include "support/findchild.h"
#include "support/nextmodal.h"
#include "support/recorders.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kModules = QStringLiteral(SORTDEMO_MODULE_DIR);

// Whether a library whose file name starts so is mapped in this process.
bool mapped(const QByteArray &library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains('/' + library);
}

QString pdfOutput(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return tool + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What the print dialog's answer did, and what the job was asked.
struct TPrintRecord
{
    int prepared = 0;
    int painted = 0;
};

TPrintJob recordingJob(TPrintRecord &record, bool paintTakes = true)
{
    return {QStringLiteral("Печать проверки"), QStringLiteral("Лист проверки"),
            [&record](QPagedPaintDevice &device) {
                ++record.prepared;
                device.setPageSize(QPageSize(QPageSize::A5));
            },
            [&record, paintTakes](QPagedPaintDevice &device) {
                ++record.painted;
                QPainter painter;
                if (!paintTakes || !painter.begin(&device))
                    return false;
                painter.drawText(QPointF(100, 100), QStringLiteral("Лист проверки напечатан"));
                return painter.end();
            }};
}

} // namespace

class TestLoadedKits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startHasNeitherLibrary();
    void chartModuleMakesAndDrawsTheChart();
    void printModuleShowsQtsDialog();
    void moduleThatCannotBeHad_data();
    void moduleThatCannotBeHad();
    void laterCallLoadsOnceTheFileIsThere();
    void windowsSayWhyAndMakeNothing();
};

// Any Qt warning fails the test, as in the window's other tests; the
// platform plugin's notices about features it lacks are not the program's.
void TestLoadedKits::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )")));
}

// The program's libraries bring in neither Qt Charts nor Qt Print Support:
// this test links them as the program does and has loaded nothing yet.
void TestLoadedKits::startHasNeitherLibrary()
{
    QVERIFY(mapped("libQt6Widgets"));
    QVERIFY(!mapped("libQt6Charts"));
    QVERIFY(!mapped("libQt6OpenGL"));
    QVERIFY(!mapped("libQt6PrintSupport"));
}

void TestLoadedKits::chartModuleMakesAndDrawsTheChart()
{
    TLoadedKits kits({kModules});
    TChartKit &kit = kits.chartKit();
    QVERIFY(mapped("libQt6Charts"));
    QVERIFY(!mapped("libQt6PrintSupport"));
    QCOMPARE(&kits.chartKit(), &kit);

    QWidget window;
    TSweepChart &chart = kit.makeChart(&window);
    QCOMPARE(chart.widget()->parentWidget(), &window);
    QStringList views;
    for (const QWidget *child : chart.widget()->findChildren<QWidget *>())
        if (child->inherits("QChartView"))
            views << child->accessibleName();
    QCOMPARE(views, (QStringList{QStringLiteral("Сравнения"), QStringLiteral("Обмены и сдвиги")}));

    std::vector<TSweepPoint> points;
    for (const qint32 n : {2, 50, 100}) {
        TItemArray row = MakeShapedRow(TDataShape::Reversed, n, 1);
        points.push_back({n, MeasureCosts(row, n)});
    }
    chart.startShape(TDataShape::Reversed, 100);
    chart.append(points);

    QImage picture(TChartKit::kPictureSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    kit.draw(TDataShape::Reversed, points, painter, QRectF(picture.rect()));
    painter.end();
    // Both methods' lines are drawn in their colours.
    int direct = 0;
    int binary = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            const QRgb pixel = picture.pixel(x, y);
            direct += pixel == qRgb(0, 90, 181);
            binary += pixel == qRgb(200, 90, 0);
        }
    QVERIFY2(direct > 100 && binary > 100, qPrintable(QStringLiteral("%1 and %2 pixels").arg(direct).arg(binary)));
}

// Qt's own print dialog on the module's printer: a cancel paints nothing, a
// print to a file paints the job's pages there under its document's name.
void TestLoadedKits::printModuleShowsQtsDialog()
{
    TLoadedKits kits({kModules});
    TPrintDialogs &dialogs = kits.printDialogs();
    QVERIFY(mapped("libQt6PrintSupport"));

    QWidget owner;
    TPrintRecord cancelled;
    QString title;
    {
        const TNextModal<QDialog> next([&title](QDialog *dialog) {
            title = dialog->windowTitle();
            dialog->reject();
        });
        QCOMPARE(dialogs.print(&owner, recordingJob(cancelled)), TPrintDialogs::TOutcome::Cancelled);
        QCOMPARE(next.failure(), QString());
    }
    QCOMPARE(title, QStringLiteral("Печать проверки"));
    QCOMPARE(cancelled.prepared, 1);
    QCOMPARE(cancelled.painted, 0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("лист.pdf"));
    for (const bool paintTakes : {true, false}) {
        TPrintRecord printed;
        QString fileField;
        const TNextModal<QDialog> next([&path, &fileField](QDialog *dialog) {
            // Without a print server the dialog prints to a file, named in
            // its field for it.
            if (auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"))) {
                fileField = file->objectName();
                file->setText(path);
            }
            dialog->accept();
        });
        const TPrintDialogs::TOutcome outcome = dialogs.print(&owner, recordingJob(printed, paintTakes));
        QCOMPARE(next.failure(), QString());
        QCOMPARE(fileField, QStringLiteral("filename"));
        QCOMPARE(printed.painted, 1);
        QCOMPARE(outcome, paintTakes ? TPrintDialogs::TOutcome::Printed : TPrintDialogs::TOutcome::Refused);
    }
    // What the refused print left is the pages printed before it.
    QVERIFY(pdfOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})
                .contains(QStringLiteral("Лист проверки напечатан")));
    const QString info = pdfOutput(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QStringLiteral("Лист проверки")), qPrintable(info));
}

void TestLoadedKits::moduleThatCannotBeHad_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("chartReason");
    QTest::addColumn<QString>("printReason");
    const QString noFile = QStringLiteral("No such file");
    const QString notElf = QStringLiteral("invalid ELF header");
    QTest::newRow("no file") << QString() << noFile << noFile;
    QTest::newRow("not a library") << QStringLiteral("text") << notElf << notElf;
    QTest::newRow("no entry point") << QStringLiteral(SORTDEMO_NO_ENTRY_MODULE)
                                    << QStringLiteral("в нём нет точки входа sortdemo_chart_kit")
                                    << QStringLiteral("в нём нет точки входа sortdemo_print_dialogs");
}

// The box names the module and its file, then gives Qt's reason; and the
// kit is refused each time it is asked for.
void TestLoadedKits::moduleThatCannotBeHad()
{
    QFETCH(QString, file);
    QFETCH(QString, chartReason);
    QFETCH(QString, printReason);

    QTemporaryDir dir;
    const QString chartPath = dir.filePath(TLoadedKits::chartModuleName());
    const QString printPath = dir.filePath(TLoadedKits::printModuleName());
    for (const QString &path : {chartPath, printPath}) {
        if (file == QLatin1String("text")) {
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            // Longer than an ELF header, so that the loader reads it as one.
            text.write(QByteArray("not a library, though named as one\n").repeated(4));
        } else if (!file.isEmpty()) {
            QVERIFY(QFile::copy(file, path));
        }
    }
    TLoadedKits kits({dir.path()});
    const auto refusal = [](auto ask) -> QString {
        try {
            ask();
        } catch (const ECommandError &error) {
            return error.message();
        }
        return QStringLiteral("no error");
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString chart = refusal([&kits] { kits.chartKit(); });
        const QString print = refusal([&kits] { kits.printDialogs(); });
        const QString chartStart = QStringLiteral("Не удалось загрузить модуль графика «%1»: ").arg(chartPath);
        const QString printStart = QStringLiteral("Не удалось загрузить модуль печати «%1»: ").arg(printPath);
        QVERIFY2(chart.startsWith(chartStart) && chart.contains(chartReason), qPrintable(chart));
        QVERIFY2(print.startsWith(printStart) && print.contains(printReason), qPrintable(print));
    }
}

// A module missing at the first try is loaded at a later one.
void TestLoadedKits::laterCallLoadsOnceTheFileIsThere()
{
    QTemporaryDir dir;
    TLoadedKits kits({dir.path()});
    QVERIFY_THROWS_EXCEPTION(ECommandError, kits.printDialogs());
    QVERIFY(QFile::copy(QDir(kModules).filePath(TLoadedKits::printModuleName()),
                        dir.filePath(TLoadedKits::printModuleName())));
    kits.printDialogs();
}

// Through the window: «Сравнение методов» with no chart module opens no
// window, and «Печать…» with no print module shows no dialog; each says why
// in the error box.
void TestLoadedKits::windowsSayWhyAndMakeNothing()
{
    QTemporaryDir empty;
    TLoadedKits kits({empty.path()});
    TRecordingBoxes boxes;
    TScriptedDialogs dialogs;
    TScriptedRandom random;
    TForm1 form(boxes, dialogs, random, kits);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    child<QLineEdit>(&form, "Edit3")->setText(QStringLiteral("3"));
    for (const char *button : {"Button4", "Button9", "Button12"})
        QTest::mouseClick(child<QPushButton>(&form, button), Qt::LeftButton);
    const QString missingChart = QDir(empty.path()).filePath(TLoadedKits::chartModuleName());
    QCOMPARE(boxes.errors.size(), 1);
    QVERIFY2(boxes.errors[0].startsWith(QStringLiteral("Не удалось загрузить модуль графика «%1»: ").arg(missingChart)),
             qPrintable(boxes.errors[0]));
    QVERIFY(!form.findChild<QWidget *>(QStringLiteral("CompareForm")));
    QCOMPARE(QApplication::topLevelWidgets(), QWidgetList{&form});

    QTest::mouseClick(child<QPushButton>(&form, "Button11"), Qt::LeftButton);
    auto *tasks = form.findChild<QWidget *>(QStringLiteral("TaskForm"));
    QVERIFY(tasks);
    QTest::mouseClick(child<QPushButton>(tasks, "TaskMake"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(tasks, "TaskPrint"), Qt::LeftButton);
    QCOMPARE(boxes.errors.size(), 2);
    QVERIFY2(boxes.errors[1].startsWith(QStringLiteral("Не удалось загрузить модуль печати «%1»: ")
                                            .arg(QDir(empty.path()).filePath(TLoadedKits::printModuleName()))),
             qPrintable(boxes.errors[1]));
}

QTEST_MAIN(TestLoadedKits)
#include "tst_loadedkits.moc"

// Opening a data file never freezes the window: a file whose reads do not
// answer (here on a FUSE file system whose daemon is stopped) is read off the
// window's thread, a progress dialog with "Отмена" comes after a moment, and
// cancelling changes nothing, also once the read ends after all.
#include "platform/apptitle.h"
#include "support/fusefolder.h"
#include "support/windowfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The reads left running: threads that carry the process's own name, as the
// detached thread of a read does (Qt names the threads it starts).
int readsLeftRunning()
{
    const auto name = [](const QString &task) {
        QFile comm(task + QStringLiteral("/comm"));
        return comm.open(QIODevice::ReadOnly) ? comm.readAll() : QByteArray();
    };
    const QByteArray own = name(QStringLiteral("/proc/self"));
    int reads = -1; // the main thread carries the name too
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (name(QStringLiteral("/proc/self/task/") + task) == own)
            ++reads;
    return reads;
}

QProgressDialog *shownProgress()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QProgressDialog *>(window); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class TestQtBackgroundWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cancelChangesNothing();
    void finishesBehindTheDialog();

private:
    // Clicks "Открыть из Файла" on the file and, inside the command's wait,
    // runs onProgress on the progress dialog once it shows; then lets the
    // read answer. Checks that the window served events during the wait and
    // that the dialog did not come at once.
    void openWhileStopped(const QString &file, std::function<void(QProgressDialog *)> onProgress);

    TWindowFixture m_window;
    std::unique_ptr<TFuseFolder> m_files;
};

void TestQtBackgroundWork::init()
{
    m_files = std::make_unique<TFuseFolder>();
    if (const QString why = m_files->start(); !why.isEmpty())
        QSKIP(qPrintable(why));
    m_window.start();
    m_window.click(QStringLiteral("Button9"));
    m_window.typeCount(QStringLiteral("2"));
    m_window.click(QStringLiteral("Button3"));
    m_window.setCells({QStringLiteral("8"), QStringLiteral("9")});
}

void TestQtBackgroundWork::cleanup()
{
    m_files.reset();
    m_window.finish();
}

void TestQtBackgroundWork::openWhileStopped(const QString &file, std::function<void(QProgressDialog *)> onProgress)
{
    const QString notStopped = m_files->stop();
    QVERIFY2(notStopped.isEmpty(), qPrintable(notStopped));
    bool served = false;
    bool progressAtOnce = false;
    bool progressSeen = false;
    // The first event the window serves after the click: the command is
    // already waiting on the read, with no dialog yet.
    QTimer::singleShot(0, m_window.form.get(), [&] {
        served = true;
        progressAtOnce = shownProgress() != nullptr;
    });
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QProgressDialog *progress = shownProgress()) {
            poll.stop();
            progressSeen = true;
            onProgress(progress);
            m_files->resume();
        } else if (waited.elapsed() > 10000) {
            poll.stop();
            m_files->resume();
        }
    });
    poll.start(20);
    m_window.dialogs.answers << file;
    m_window.click(QStringLiteral("Button6"));
    m_files->resume();
    QVERIFY2(served, "the window served no event while the file was read");
    QVERIFY2(!progressAtOnce, "the progress dialog came at once");
    QVERIFY2(progressSeen, "no progress dialog while the read waited");
}

void TestQtBackgroundWork::cancelChangesNothing()
{
    QString title, label, button;
    int readsWaiting = 0;
    openWhileStopped(m_files->write(QStringLiteral("числа.dat"), "5 6 7\n"), [&](QProgressDialog *progress) {
        readsWaiting = readsLeftRunning();
        title = progress->windowTitle();
        label = progress->findChild<QLabel *>()->text();
        auto *cancel = progress->findChild<QPushButton *>();
        button = cancel->text();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    QCOMPARE(readsWaiting, 1);
    QCOMPARE(title, ApplicationTitle());
    QCOMPARE(label, QStringLiteral("Чтение данных из файла числа.dat"));
    QCOMPARE(button, QStringLiteral("Отмена"));
    QCOMPARE(m_window.gridCells(), (QStringList{"8", "9"}));
    QVERIFY(m_window.boxes.information.isEmpty());
    QVERIFY(!shownProgress());

    // The read that was left goes on to its end, and still changes nothing.
    QTRY_COMPARE(readsLeftRunning(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(m_window.gridCells(), (QStringList{"8", "9"}));
    QCOMPARE(m_window.child<QLineEdit>(QStringLiteral("Edit3"))->text(), QStringLiteral("2"));
    QVERIFY(m_window.boxes.information.isEmpty());

    // The next open starts clean.
    m_window.dialogs.answers << m_files->write(QStringLiteral("next.dat"), "1 2 3 4\n");
    m_window.click(QStringLiteral("Button6"));
    QCOMPARE(m_window.gridCells(), (QStringList{"1", "2", "3", "4"}));
}

// A read that answers after the dialog came loads the file as ever, and the
// dialog goes away with the wait.
void TestQtBackgroundWork::finishesBehindTheDialog()
{
    openWhileStopped(m_files->write(QStringLiteral("числа.dat"), "5 6 7\n"), [](QProgressDialog *) {});
    QCOMPARE(m_window.gridCells(), (QStringList{"5", "6", "7"}));
    QCOMPARE(m_window.child<QLineEdit>(QStringLiteral("Edit3"))->text(), QStringLiteral("3"));
    QVERIFY(m_window.boxes.information.isEmpty());
    QVERIFY(!shownProgress());
}

QTEST_MAIN(TestQtBackgroundWork)
#include "tst_qtbackgroundwork.moc"

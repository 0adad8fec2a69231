// The program's two progress dialogs on the real Qt dialog, the open's wait
// for its reading off the window's thread and the save's steps on it, under
// one policy: nothing for the first moments, then a dialog titled as every
// box, window-modal over the window, with "Отмена"; the button, Escape and
// the window's close button each stop the command.
#include "platform/apptitle.h"
#include "qtprompts/qtbackgroundwork.h"
#include "qtprompts/qtprogressdialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <memory>
#include <thread>

namespace {

QProgressDialog *shownProgress()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QProgressDialog *>(window); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// What the dialog showed when it came, and how long after the command began.
struct TSeen
{
    qint64 shownAfterMs = -1;
    QString title;
    QString label;
    QString button;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget *parent = nullptr;
};

} // namespace

class TestQtProgressDialog : public QObject
{
    Q_OBJECT

private slots:
    void cancelledAsByTheButton_data();
    void cancelledAsByTheButton();
    void quickCommandShowsNothing();
};

void TestQtProgressDialog::cancelledAsByTheButton_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("way");

    for (const bool open : {true, false})
        for (const char *way : {"Отмена", "Escape", "close"})
            QTest::addRow("%s, %s", open ? "open" : "save", way) << open << QString::fromUtf8(way);
}

void TestQtProgressDialog::cancelledAsByTheButton()
{
    QFETCH(bool, open);
    QFETCH(QString, way);

    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    const QString text = open ? QStringLiteral("Чтение данных из файла урок.txt")
                              : QStringLiteral("Сохранение результатов в файл урок.txt");

    // Once the dialog shows, from inside the command's wait: what it shows is
    // kept, then it is answered the way of the row.
    QElapsedTimer clock;
    TSeen seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QProgressDialog *dialog = shownProgress();
        if (!dialog)
            return;
        poll.stop();
        seen = {clock.elapsed(), dialog->windowTitle(),    dialog->labelText(),
                QString(),       dialog->windowModality(), dialog->parentWidget()};
        auto *cancel = dialog->findChild<QPushButton *>();
        seen.button = cancel ? cancel->text() : QString();
        if (way == QStringLiteral("Отмена") && cancel) {
            QTest::mouseClick(cancel, Qt::LeftButton);
        } else if (way == QLatin1String("Escape")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (way == QLatin1String("close")) {
            // What the window manager's close button sends.
            QCloseEvent close;
            QCoreApplication::sendEvent(dialog->windowHandle(), &close);
        }
    });
    poll.start(10);
    clock.start();

    bool stopped = false;
    if (open) {
        // A read that goes on until it is told nobody waits for it any more
        // (or, should the answer not cancel, for half a minute).
        const auto ended = std::make_shared<std::atomic<bool>>(false);
        TQtBackgroundWork work(&owner);
        stopped = !work.run(text, [ended](const std::atomic<bool> &cancelled) {
            const QDeadlineTimer deadline(30000);
            while (!cancelled && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            *ended = true;
        });
        QTRY_VERIFY2_WITH_TIMEOUT(*ended, "the read left behind did not end", 35000);
    } else {
        TQtProgressDialog progress(&owner);
        progress.begin(text, 1000000);
        for (qint64 step = 1; !stopped && clock.elapsed() < 30000; ++step) {
            stopped = !progress.advance(step);
            QTest::qSleep(1);
        }
        progress.end();
        QVERIFY(!progress.dialog());
    }

    QVERIFY2(stopped, "the command went on");
    QVERIFY2(seen.shownAfterMs >= 400, qPrintable(QString::number(seen.shownAfterMs)));
    QCOMPARE(seen.title, ApplicationTitle());
    QCOMPARE(seen.label, text);
    QCOMPARE(seen.button, QStringLiteral("Отмена"));
    QCOMPARE(seen.modality, Qt::WindowModal);
    QCOMPARE(seen.parent, &owner);
    QVERIFY(!shownProgress());
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 1);
}

void TestQtProgressDialog::quickCommandShowsNothing()
{
    QWidget owner;
    TQtProgressDialog progress(&owner);
    progress.begin(QStringLiteral("Сохранение результатов в файл урок.txt"), 100);
    for (qint64 step = 1; step <= 100; ++step)
        QVERIFY(progress.advance(step));
    QVERIFY(!progress.dialog()->isVisible());
    progress.end();
}

QTEST_MAIN(TestQtProgressDialog)
#include "tst_qtprogressdialog.moc"

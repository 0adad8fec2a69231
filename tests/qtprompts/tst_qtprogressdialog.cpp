// The program's progress dialogs on the real Qt dialog, the open's wait for
// its reading and the save's for its writing, both off the window's thread,
// under one policy: nothing for the first moments, then a dialog titled as every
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
    int maximum = -1; // 0: a busy bar, with no measure of the work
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
        seen.maximum = dialog->maximum();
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

    // Work that goes on until it is told nobody waits for it any more (or,
    // should the answer not cancel, for half a minute); the save's counts its
    // steps.
    const auto ended = std::make_shared<std::atomic<bool>>(false);
    const auto steps = open ? nullptr : std::make_shared<TBackgroundWork::TSteps>(1000000);
    TQtBackgroundWork work(&owner);
    const bool stopped = !work.run(
        text,
        [ended, steps](const std::atomic<bool> &cancelled) {
            const QDeadlineTimer deadline(30000);
            while (!cancelled && !deadline.hasExpired()) {
                if (steps)
                    ++steps->done;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            *ended = true;
        },
        steps);
    QTRY_VERIFY2_WITH_TIMEOUT(*ended, "the work left behind did not end", 35000);

    QVERIFY2(stopped, "the command went on");
    QVERIFY2(seen.shownAfterMs >= 400, qPrintable(QString::number(seen.shownAfterMs)));
    QCOMPARE(seen.title, ApplicationTitle());
    QCOMPARE(seen.label, text);
    QCOMPARE(seen.button, QStringLiteral("Отмена"));
    QCOMPARE(seen.modality, Qt::WindowModal);
    QCOMPARE(seen.parent, &owner);
    QCOMPARE(seen.maximum, open ? 0 : 1000);
    QVERIFY(!shownProgress());
    QTRY_COMPARE(QApplication::topLevelWidgets().size(), 1);
}

// Work that ends within the delay never flashes a dialog, also when it counts
// its steps.
void TestQtProgressDialog::quickCommandShowsNothing()
{
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] { shown = shown || shownProgress(); });
    poll.start(1);
    const auto steps = std::make_shared<TBackgroundWork::TSteps>(100);
    TQtBackgroundWork work(&owner);
    QVERIFY(work.run(
        QStringLiteral("Сохранение результатов в файл урок.txt"),
        [steps](const std::atomic<bool> &) { steps->done = steps->total; }, steps));
    QVERIFY(!shown);
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
}

QTEST_MAIN(TestQtProgressDialog)
#include "tst_qtprogressdialog.moc"

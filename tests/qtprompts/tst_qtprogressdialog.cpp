// The progress of a long command on the real Qt dialog: nothing for the
// first moments, then a modal dialog over the window with "Отмена", which
// stops the command.
#include "qtprompts/qtprogressdialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

class TestQtProgressDialog : public QObject
{
    Q_OBJECT

private slots:
    void dialogAfterHalfSecondThenCancel();
    void quickCommandShowsNothing();
};

void TestQtProgressDialog::dialogAfterHalfSecondThenCancel()
{
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    TQtProgressDialog progress(&owner);
    progress.begin(QStringLiteral("Сохранение результатов в файл урок.txt"), 1000);

    QElapsedTimer clock;
    clock.start();
    qint64 step = 0;
    qint64 shownAfter = -1;
    while (clock.elapsed() < 3000) {
        QVERIFY(progress.advance(++step));
        if (progress.dialog()->isVisible()) {
            shownAfter = clock.elapsed();
            break;
        }
        QTest::qSleep(10);
    }
    QVERIFY2(shownAfter >= 400, qPrintable(QString::number(shownAfter)));
    QProgressDialog *dialog = progress.dialog();
    QCOMPARE(dialog->labelText(), QStringLiteral("Сохранение результатов в файл урок.txt"));
    QCOMPARE(dialog->parentWidget(), &owner);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    auto *cancel = dialog->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Отмена"));

    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!progress.advance(++step));
    progress.end();
    QVERIFY(!progress.dialog());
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

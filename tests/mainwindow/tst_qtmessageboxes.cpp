// The real message boxes with messages taller or wider than the screen: the
// box fits on the screen with its button reachable, the message is cut with
// "…" and the whole of it is in the details.
#include "mainwindow/qtmessageboxes.h"
#include "platform/boxtexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

QString column(int values)
{
    QStringList lines;
    for (int v = 1; v <= values; ++v)
        lines << QString::number(v);
    return lines.join(QLatin1Char('\n'));
}

// What a shown box looked like, and whether it stayed on the screen.
struct TSeenBox
{
    QString text;
    QString details;
    bool fits = false;
    bool buttonOnScreen = false;
    bool fitsWithDetails = false;
};

bool onScreen(const QWidget *box)
{
    return box->screen()->availableGeometry().contains(box->frameGeometry());
}

QAbstractButton *detailsButton(QMessageBox *box)
{
    for (QAbstractButton *button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::ActionRole)
            return button;
    return nullptr;
}

} // namespace

class TestQtMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void longMessageFits_data();
    void longMessageFits();
    void shortMessageWhole();
    void wideWordBrokenNotCut();
};

void TestQtMessageBoxes::cleanup()
{
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

void TestQtMessageBoxes::longMessageFits_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("fewestLines"); // the cut keeps at least these

    QTest::newRow("pasted column of 100") << true << "'" + column(100) + "' is not a valid integer value." << 8;
    QTest::newRow("pasted column of 5000") << true << "'" + column(5000) + "' is not a valid integer value." << 8;
    QTest::newRow("million characters") << true << "'" + QString(1000000, QLatin1Char('7')) + "' is not a valid integer value."
                                        << 8;
    QTest::newRow("crlf column") << false << column(300).replace(QLatin1Char('\n'), QLatin1String("\r\n")) << 8;
    QTest::newRow("very long path") << false
                                    << "Невозможно считать данные из файла " + QString(400, QLatin1Char('/')).replace(
                                           QLatin1String("/"), QLatin1String("/каталог")) + "/data.dat"
                                    << 3;
}

void TestQtMessageBoxes::longMessageFits()
{
    QFETCH(bool, error);
    QFETCH(QString, message);
    QFETCH(int, fewestLines);

    TSeenBox seen;
    QTimer::singleShot(0, this, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.text = box->text();
        seen.details = box->detailedText();
        seen.fits = onScreen(box);
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        QVERIFY(ok);
        seen.buttonOnScreen = ok->isVisible()
                              && box->screen()->availableGeometry().contains(QRect(ok->mapToGlobal(QPoint()), ok->size()));
        QAbstractButton *details = detailsButton(box);
        QVERIFY(details);
        details->click();
        QCoreApplication::processEvents();
        seen.fitsWithDetails = onScreen(box);
        ok->click();
    });
    TQtMessageBoxes boxes;
    if (error)
        boxes.showError(message);
    else
        boxes.showInformation(message);

    QVERIFY(seen.fits);
    QVERIFY(seen.buttonOnScreen);
    QVERIFY(seen.fitsWithDetails);
    QVERIFY2(seen.text.endsWith(QChar(0x2026)), qPrintable(seen.text.right(40)));
    // The lines shown are the message's start, broken where it wraps.
    const auto joined = [](QString text) { return text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); };
    QVERIFY(joined(message).startsWith(joined(seen.text.chopped(1))));
    QVERIFY2(seen.text.count(QLatin1Char('\n')) + 1 >= fewestLines || seen.text.size() > 80 * fewestLines,
             qPrintable(seen.text));
    // The details hold the whole message, up to a length their pane can lay
    // out at once (the pane reads a carriage return and line feed as one).
    QCOMPARE(seen.details, CutWithEllipsis(message, 65536).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void TestQtMessageBoxes::shortMessageWhole()
{
    QString text;
    QString details = QStringLiteral("unset");
    int buttons = 0;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        details = box->detailedText();
        buttons = int(box->buttons().size());
        box->accept();
    });
    TQtMessageBoxes boxes;
    const QString message = "'" + column(5) + "' is not a valid integer value.";
    boxes.showError(message);
    QCOMPARE(text, message);
    QCOMPARE(details, QString());
    QCOMPARE(buttons, 1);
}

// A word wider than the box that fits once broken into lines is shown whole:
// broken, with no "…" and no details, and the box no wider than the screen.
void TestQtMessageBoxes::wideWordBrokenNotCut()
{
    const QString message = "'" + QString(300, QLatin1Char('9')) + "' is not a valid integer value.";
    QString text;
    QString details = QStringLiteral("unset");
    bool fits = false;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        details = box->detailedText();
        fits = onScreen(box);
        box->accept();
    });
    TQtMessageBoxes boxes;
    boxes.showError(message);
    QVERIFY(fits);
    QCOMPARE(details, QString()); // nothing left out: OK is the only button
    QVERIFY(!text.endsWith(QChar(0x2026)));
    QVERIFY(text.contains(QLatin1Char('\n')));
    QCOMPARE(QString(text).remove(QLatin1Char('\n')), message);
}

QTEST_MAIN(TestQtMessageBoxes)
#include "tst_qtmessageboxes.moc"

// The real message boxes, run once for each of several screen sizes: a
// message that can be shown is shown exactly as given, within the box's
// edges; one taller than the screen is cut with "…" and whole in the
// details, the box on the screen with its button reachable.
#include "platform/boxtexts.h"
#include "qtprompts/qtmessageboxes.h"
#include "support/nextmodal.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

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
    QString cutOff;
    QString cutOffWithDetails;
    bool fits = false;
    bool buttonOnScreen = false;
    bool fitsWithDetails = false;
};

bool onScreen(const QWidget *box)
{
    return box->screen()->availableGeometry().contains(box->frameGeometry());
}

// What of the box's text its label cuts off, as drawn: nothing when every
// line is within the label's edges.
QString cutOff(const QMessageBox *box)
{
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QTextDocument *drawn = label ? label->findChild<QTextDocument *>() : nullptr;
    if (!drawn)
        return QStringLiteral("no label document");
    const_cast<QLabel *>(label)->grab(); // lays the text out as the label draws it
    const QSizeF size = drawn->documentLayout()->documentSize();
    const QRect room = label->contentsRect();
    if (drawn->idealWidth() > room.width() || size.height() > room.height())
        return QStringLiteral("text %1x%2 in a label of %3x%4")
            .arg(drawn->idealWidth())
            .arg(size.height())
            .arg(room.width())
            .arg(room.height());
    return QString();
}

QAbstractButton *detailsButton(QMessageBox *box)
{
    for (QAbstractButton *button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::ActionRole)
            return button;
    return nullptr;
}

// Counts the paints of the object it watches.
class TPaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestQtMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void exactText_data();
    void exactText();
    void longMessageFits_data();
    void longMessageFits();
    void shortMessageWhole();
    void rightToLeftValue();
    void asWideAsTitle();
    void stopsPainting_data();
    void stopsPainting();
};

void TestQtMessageBoxes::initTestCase()
{
    const QSize size = QGuiApplication::primaryScreen()->size();
    qInfo("screen %dx%d", size.width(), size.height());
}

void TestQtMessageBoxes::cleanup()
{
    QCOMPARE(QApplication::topLevelWidgets().size(), 0);
}

// clang-format off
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
                                    << "Невозможно считать данные из файла " + QString(1000, QLatin1Char('/')).replace(
                                           QLatin1String("/"), QLatin1String("/каталог")) + "/data.dat"
                                    << 3;
}
// clang-format on

void TestQtMessageBoxes::longMessageFits()
{
    QFETCH(bool, error);
    QFETCH(QString, message);
    QFETCH(int, fewestLines);

    TSeenBox seen;
    const TNextModal<QMessageBox> next([&seen](QMessageBox *box) {
        seen.text = box->text();
        seen.details = box->detailedText();
        seen.cutOff = cutOff(box);
        seen.fits = onScreen(box);
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        seen.buttonOnScreen =
            ok && ok->isVisible()
            && box->screen()->availableGeometry().contains(QRect(ok->mapToGlobal(QPoint()), ok->size()));
        QAbstractButton *details = detailsButton(box);
        if (!details)
            return;
        details->click();
        QCoreApplication::processEvents();
        seen.fitsWithDetails = onScreen(box);
        seen.cutOffWithDetails = cutOff(box);
    });
    TQtMessageBoxes boxes;
    if (error)
        boxes.showError(message);
    else
        boxes.showInformation(message);

    QCOMPARE(next.failure(), QString());
    QVERIFY(seen.fits);
    QCOMPARE(seen.cutOff, QString());
    QVERIFY(seen.buttonOnScreen);
    QVERIFY(seen.fitsWithDetails);
    QCOMPARE(seen.cutOffWithDetails, QString());
    QVERIFY2(seen.text.endsWith(QChar(0x2026)), qPrintable(seen.text.right(40)));
    // The lines shown are the message's start.
    QVERIFY(message.startsWith(seen.text.chopped(1)));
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
    const TNextModal<QMessageBox> next([&](QMessageBox *box) {
        text = box->text();
        details = box->detailedText();
        buttons = int(box->buttons().size());
    });
    TQtMessageBoxes boxes;
    const QString message = "'" + column(5) + "' is not a valid integer value.";
    boxes.showError(message);
    QCOMPARE(next.failure(), QString());
    QCOMPARE(text, message);
    QCOMPARE(details, QString());
    QCOMPARE(buttons, 1);
}

// A message the box can show is its text exactly (a copy or a screen reader
// gets the command's message), laid out by Qt's word wrap and, where a word
// is wider than the box, broken inside it: every line is within the label.
void TestQtMessageBoxes::exactText_data()
{
    QTest::addColumn<QString>("message");

    const auto path = [](const QString &folder, int length) {
        QString path = QStringLiteral("/tmp");
        while (path.size() < length - 21)
            path += QLatin1Char('/') + folder;
        return (path + QLatin1String("/number_then_letters.dat")).right(length).prepend(QLatin1Char('/'));
    };
    const QString reading = QStringLiteral("Невозможно считать данные из файла ");
    for (int length : {40, 60, 100, 250}) {
        QTest::addRow("ascii folders, %d", length) << reading + path(QStringLiteral("data-files"), length);
        QTest::addRow("cyrillic folders, %d", length) << reading + path(QStringLiteral("каталог-данных"), length);
    }
    QTest::newRow("one folder of 250") << QStringLiteral("Невозможно записать результаты в файл /tmp/")
                                              + QString(250, QChar(0x0436)) + QStringLiteral(".txt");
    QTest::newRow("number of 300 digits") << "'" + QString(300, QLatin1Char('9')) + "' is not a valid integer value.";
}

void TestQtMessageBoxes::exactText()
{
    QFETCH(QString, message);
    QString text;
    QString details = QStringLiteral("unset");
    QString cut = QStringLiteral("unchecked");
    bool fits = false;
    const TNextModal<QMessageBox> next([&](QMessageBox *box) {
        text = box->text();
        details = box->detailedText();
        fits = onScreen(box);
        cut = cutOff(box);
    });
    TQtMessageBoxes boxes;
    boxes.showInformation(message);
    QCOMPARE(next.failure(), QString());
    QCOMPARE(text, message);
    QCOMPARE(details, QString()); // nothing left out: OK is the only button
    QVERIFY(fits);
    QCOMPARE(cut, QString());
}

// A value in a right-to-left script: the box's paragraph runs left to right,
// the value keeps its own direction isolated inside it, the box's text is
// the message all the same, and every letter has a glyph (from a fallback
// font where the box's own lacks it).
void TestQtMessageBoxes::rightToLeftValue()
{
    const QString message = QStringLiteral("'שלום 12' is not a valid integer value.");
    QString text;
    QString drawnText;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    bool rightToLeftParagraph = true;
    QList<QString> missing;
    const TNextModal<QMessageBox> next([&](QMessageBox *box) {
        text = box->text();
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        const QTextDocument *drawn = label ? label->findChild<QTextDocument *>() : nullptr;
        if (!drawn)
            return;
        drawnText = drawn->toPlainText();
        direction = drawn->defaultTextOption().textDirection();
        const QTextBlock block = drawn->firstBlock();
        rightToLeftParagraph = block.layout()->lineAt(0).isValid() && block.textDirection() == Qt::RightToLeft;
        for (const QGlyphRun &run : block.layout()->glyphRuns())
            if (run.glyphIndexes().contains(0))
                missing << run.rawFont().familyName();
    });
    TQtMessageBoxes boxes;
    boxes.showError(message);
    QCOMPARE(next.failure(), QString());
    QCOMPARE(text, message);
    QCOMPARE(drawnText, BoxDisplayText(message));
    QCOMPARE(direction, Qt::LeftToRight);
    QVERIFY(!rightToLeftParagraph);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
}

// A window manager cuts a title longer than its title bar: the box is at
// least as wide as its title in a bold face, with room for the bar's icon
// and buttons, and still within the screen.
void TestQtMessageBoxes::asWideAsTitle()
{
    const QString title = QStringLiteral("Сохранить результаты в файл...");
    int width = 0;
    bool fits = false;
    const TNextModal<QMessageBox> next([&](QMessageBox *box) {
        width = box->width();
        fits = onScreen(box);
    });
    AskInBox(nullptr, QMessageBox::Warning, title, QStringLiteral("a.txt уже существует.\nЗаменить?"),
             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    QCOMPARE(next.failure(), QString());
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    QVERIFY2(width >= metrics.horizontalAdvance(title) + 4 * metrics.height(), qPrintable(QString::number(width)));
    QVERIFY(fits);
}

QTEST_MAIN(TestQtMessageBoxes)
#include "tst_qtmessageboxes.moc"

// A shown box paints once more at most, then waits: a box that asked for a
// paint from its own painting would keep the processor busy for as long as
// it stands, unseen by the user.
// clang-format off
void TestQtMessageBoxes::stopsPainting_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("a failed save") << QStringLiteral("Невозможно записать результаты в файл /tmp/tmp.Ab3dEf6hIj/results.txt");
    QTest::newRow("a long path") << QStringLiteral("Невозможно считать данные из файла /tmp") + QStringLiteral("/data-files").repeated(20);
    QTest::newRow("a long number") << "'" + QString(300, QLatin1Char('9')) + "' is not a valid integer value.";
    QTest::newRow("a short message") << QStringLiteral("Результаты сохранены!");
}
// clang-format on

void TestQtMessageBoxes::stopsPainting()
{
    QFETCH(QString, message);
    int paints = -1;
    const TNextModal<QMessageBox> next([&paints](QMessageBox *box) {
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!label || !QTest::qWaitForWindowExposed(box))
            return;
        label->grab(); // laid out and painted as when it first shows
        TPaintCounter counter;
        label->installEventFilter(&counter);
        // Each round serves the paint the one before asked for.
        for (int round = 0; round < 20; ++round)
            QCoreApplication::processEvents();
        label->removeEventFilter(&counter);
        paints = counter.paints;
    });
    TQtMessageBoxes boxes;
    boxes.showInformation(message);
    QCOMPARE(next.failure(), QString());
    QVERIFY2(paints >= 0, "the box's label was not found or not shown");
    QVERIFY2(paints <= 2, qPrintable(QStringLiteral("%1 paints").arg(paints)));
}

#include "datafiles/datafiles.h"
#include "mainwindow/unit1.h"
#include "platform/apptitle.h"
#include "qtprompts/qtfiledialogs.h"
#include "qtprompts/qtmessageboxes.h"
#include "startup/russiantexts.h"
#include "widgetkit/announcer.h"
#include "support/nextmodal.h"
#include "support/windowfixture.h"

#include <QAbstractProxyModel>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIcon>
#include <QHelpEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <memory>
#include <sys/stat.h>

namespace {

const QStringList kActionControls{"Button2", "Button1",  "Button7",  "Label3",   "Button8",
                                  "Button6", "Button10", "Button11", "Button12", "Label5"};
const QStringList kAlwaysShown{"Label4", "Edit3", "Button3", "Button4", "Button5", "Button9", "Label1", "StringGrid1"};

// The form's controls as designed: the caption, or what the control shows
// at start (one empty cell, an empty log), and the rectangle in the window's
// client coordinates.
struct TDesignedControl
{
    const char *name;
    const char *caption;
    QRect rect;
};
// clang-format off
const TDesignedControl kDesignedControls[] = {
    {"Label4",      "Кол строк",           QRect(8, 8, 51, 13)},
    {"Edit3",       "",                    QRect(0, 32, 121, 21)},
    {"Button3",     "В ручную",            QRect(144, 8, 75, 25)},
    {"Button4",     "рандом",              QRect(144, 40, 75, 25)},
    {"Button5",     "Очистка",             QRect(232, 8, 75, 25)},
    {"Button9",     "Действия",            QRect(232, 40, 73, 25)},
    {"Label1",      "Массив",              QRect(16, 88, 39, 13)},
    {"StringGrid1", "",                    QRect(72, 80, 289, 25)},
    {"Button2",     "Прямой обмен",        QRect(16, 112, 91, 25)},
    {"Button1",     "Сортировка Шейкером", QRect(16, 144, 129, 25)},
    {"Button7",     "Двоичное включение",  QRect(16, 176, 113, 25)},
    {"Button6",     "Открыть из Файла",    QRect(256, 112, 105, 41)},
    {"Button8",     "Сохранить в файл",    QRect(256, 168, 113, 33)},
    {"Label3",      "",                    QRect(16, 216, 225, 105)},
    {"Button10",    "По шагам",            QRect(256, 216, 113, 25)},
    {"Button11",    "Задания",             QRect(256, 248, 113, 25)},
    {"Button12",    "Сравнение методов",   QRect(256, 280, 113, 25)},
    {"Label5",      "",                    QRect(16, 325, 225, 13)},
};
// clang-format on

} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsCollapsed();
    void actionsExpandTwice();
    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void everyControlDesigned();
    void captionsFit();
    void fillFromButtons_data();
    void fillFromButtons();
    void refusedCountSelectsText();
    void clearing();
    void sortsFromButtons_data();
    void sortsFromButtons();
    void badCellShowsErrorBox();
    void commandsHeard_data();
    void commandsHeard();
    void openedFileHeard();
    void failedInputFocused_data();
    void failedInputFocused();
    void failedCellFocusedAfterRealBox();
    void wideValuesElided_data();
    void wideValuesElided();
    void tabWrapsAroundRow();
    void arrowsLeaveCellAtItsEnds_data();
    void arrowsLeaveCellAtItsEnds();
    void halfTypedCellCounts();
    void startsInFirstCell();
    void fileOnStartKeepsFirstCell();
    void rowHeardAsTable();
    void ctrlTabLeavesRow_data();
    void ctrlTabLeavesRow();
    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
    void enterExpands();
    void labelsNameTheirFields_data();
    void labelsNameTheirFields();
    void editorKeepsCellSize();
    void pastedLineBreaksBecomeSpaces_data();
    void pastedLineBreaksBecomeSpaces();
    void keyboardTourWarnsNothing();
    void clickBackIntoRow();
    void windowHasProgramIcon_data();
    void windowHasProgramIcon();
    void realBoxes_data();
    void realBoxes();
    void realFileDialogs();
    void saveDialogRefusesMissingFolder();
    void saveDialogAsksBeforeReplacing();
    void fileDialogListsByNameInRussian();
    void fileDialogOnProc();
    void fileButtonsRunTheirCommands();

private:
    std::unique_ptr<TRussianTexts> m_russian;
    TWindowFixture m_window;
};

void TestForm1::initTestCase()
{
    // The file dialogs remember folders in the user's configuration; the
    // tests keep theirs apart.
    QStandardPaths::setTestModeEnabled(true);
    m_russian = std::make_unique<TRussianTexts>();
}

void TestForm1::init()
{
    m_window.start();
}

void TestForm1::cleanup()
{
    m_window.finish();
}

void TestForm1::startsCollapsed()
{
    QCOMPARE(m_window.form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m_window.form->windowTitle(), QStringLiteral("Form1"));
    // The outer size, frame and title bar included; the frame where the form puts it.
    QCOMPARE(m_window.form->frameGeometry(), QRect(230, 179, 396, 150));
    for (const QString &name : kActionControls)
        QVERIFY2(m_window.child<QWidget>(name)->isHidden(), qPrintable(name));
    for (const QString &name : kAlwaysShown)
        QVERIFY2(m_window.child<QWidget>(name)->isVisible(), qPrintable(name));
}

void TestForm1::actionsExpandTwice()
{
    for (int i = 0; i < 2; ++i) {
        m_window.click("Button9");
        QCOMPARE(m_window.form->frameGeometry(), QRect(230, 179, 396, 375));
        for (const QString &name : kActionControls)
            QVERIFY2(m_window.child<QWidget>(name)->isVisible(), qPrintable(name));
    }
}

void TestForm1::controlsAsDesigned_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("rect");

    for (const TDesignedControl &control : kDesignedControls)
        QTest::newRow(control.name) << QString::fromUtf8(control.caption) << control.rect;
}

// Each control where the form puts it, with its caption or what it shows
// at start.
void TestForm1::controlsAsDesigned()
{
    QFETCH(QString, caption);
    QFETCH(QRect, rect);

    auto *control = m_window.child<QWidget>(QString::fromLatin1(QTest::currentDataTag()));
    QString shown;
    if (auto *button = qobject_cast<QPushButton *>(control))
        shown = button->text();
    else if (auto *label = qobject_cast<QLabel *>(control))
        shown = label->text();
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        shown = edit->text();
    else if (control == m_window.gridView())
        shown = m_window.gridCells().join(QLatin1Char('|'));
    else if (control == m_window.logView())
        shown = m_window.logText();
    else
        QFAIL("a control of a kind the table does not know");
    QCOMPARE(shown, caption);
    QCOMPARE(control->geometry(), rect);
}

// The table of the designed controls holds every control of the window.
void TestForm1::everyControlDesigned()
{
    QStringList designed;
    for (const TDesignedControl &control : kDesignedControls)
        designed << QString::fromLatin1(control.name);
    QStringList controls;
    // The announcer is for the ear only, of no extent.
    for (const QWidget *control : m_window.form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<const TAnnouncer *>(control))
            controls << control->objectName();
    designed.sort();
    controls.sort();
    QCOMPARE(controls, designed);
}

// Every caption is drawn whole in its button or label, in the face the form
// falls back to where "MS Sans Serif" is missing, as it is here.
void TestForm1::captionsFit()
{
    QStringList cut;
    const auto check = [&cut](const QWidget *widget, const QString &caption, const QRect &room) {
        const QSize needed = widget->fontMetrics().size(Qt::TextShowMnemonic, caption);
        if (needed.width() > room.width() || needed.height() > room.height())
            cut << QStringLiteral("%1 \"%2\": %3x%4 in %5x%6 (%7)")
                       .arg(widget->objectName(), caption)
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(room.width())
                       .arg(room.height())
                       .arg(QFontInfo(widget->font()).family());
    };
    const QList<QPushButton *> buttons = m_window.form->findChildren<QPushButton *>();
    const QList<QLabel *> labels = m_window.form->findChildren<QLabel *>();
    QVERIFY(!buttons.isEmpty() && !labels.isEmpty());
    for (const QPushButton *button : buttons) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        check(button, button->text(), button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button));
    }
    for (const QLabel *label : labels)
        check(label, label->text(), label->contentsRect());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("; "))));
}

// clang-format off
void TestForm1::fillFromButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("countFocused");

    // The row starts as two columns "11", "12"; the random source draws 7
    // (cell -33) and 99 (cell 59) in turn.
    const QStringList kept{"11", "12"};
    const QString incorrect = QStringLiteral("введено некорректное значение");
    QTest::newRow("by hand 5") << "Button3" << "5" << QStringList() << QStringList(5, QString()) << false;
    QTest::newRow("random 5") << "Button4" << "5" << QStringList() << QStringList{"-33", "59", "-33", "59", "-33"} << false;
    QTest::newRow("by hand hex") << "Button3" << "$A" << QStringList() << QStringList(10, QString()) << false;
    QTest::newRow("random two zeros") << "Button4" << "00" << QStringList() << QStringList{"11"} << false;
    QTest::newRow("by hand zero") << "Button3" << "0" << QStringList{incorrect} << kept << true;
    QTest::newRow("random empty") << "Button4" << "" << QStringList{"задайте количество строк"} << kept << true;
    QTest::newRow("random letters") << "Button4" << "abc" << QStringList{incorrect} << kept << true;
    QTest::newRow("by hand limit") << "Button3" << "5001"
                                   << QStringList{"количество элементов не должно превышать 5000"} << kept << true;
}
// clang-format on

void TestForm1::fillFromButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, count);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, cells);
    QFETCH(bool, countFocused);

    m_window.enterRow({"11", "12"});
    m_window.random.script = {7, 99};

    m_window.typeCount(count);
    m_window.click(button);
    QCOMPARE(m_window.boxes.information, boxes);
    QCOMPARE(m_window.gridCells(), cells);
    QCOMPARE(m_window.child<QLineEdit>("Edit3")->hasFocus(), countFocused);
}

void TestForm1::refusedCountSelectsText()
{
    QLineEdit *edit = m_window.child<QLineEdit>("Edit3");
    m_window.typeCount("12x");
    m_window.click("Button4");
    QCOMPARE(m_window.boxes.information, QStringList{"введено некорректное значение"});
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), QStringLiteral("12x"));

    m_window.typeCount("");
    m_window.click("Button3");
    QVERIFY(edit->hasFocus());
    QCOMPARE(m_window.boxes.information.last(), QStringLiteral("задайте количество строк"));
}

void TestForm1::clearing()
{
    m_window.enterRow({"3", "1", "2"});
    m_window.click("Button2");
    QVERIFY(!m_window.logText().isEmpty());

    m_window.click("Button5");
    QCOMPARE(m_window.child<QLineEdit>("Edit3")->text(), QString());
    QCOMPARE(m_window.logText(), QString());
    QCOMPARE(m_window.gridCells(), QStringList{" "});
}

// clang-format off
void TestForm1::sortsFromButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("log");

    QTest::newRow("direct exchange") << "Button2" << " 1 3 2\n 1 2 3\n\nМассив отсортирован.";
    QTest::newRow("binary insertion") << "Button1" << " 1 2 3\n\nМассив отсортирован.";
    QTest::newRow("binary insertion second button") << "Button7" << " 1 2 3\n\nМассив отсортирован.";
}
// clang-format on

void TestForm1::sortsFromButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, log);

    m_window.enterRow({"3", "1", "2"});
    m_window.click(button);

    QCOMPARE(m_window.logText(), log);
    QCOMPARE(m_window.gridCells(), (QStringList{"3", "1", "2"}));
    QVERIFY(m_window.boxes.errors.isEmpty());
}

namespace {

// What a screen reader reads of the announcer: its notification's name.
QString heardNotice(TAnnouncer *announcer)
{
    QAccessibleInterface *notice = QAccessible::queryAccessibleInterface(announcer)->child(0);
    if (!notice || notice->role() != QAccessible::Notification)
        return QStringLiteral("(no notification)");
    return notice->text(QAccessible::Name);
}

const QString kNothingNew = QStringLiteral("(nothing new)");

} // namespace

// clang-format off
void TestForm1::commandsHeard_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("heard");
    QTest::addColumn<bool>("withCost");

    // The row holds 3 1 2 beforehand; a command that fails or is refused
    // tells nothing (its box is heard).
    QTest::newRow("random") << "5" << "Button4" << "Ряд: 5 случайных значений." << false;
    QTest::newRow("by hand") << "1" << "Button3" << "Ряд: 1 пустая ячейка для ввода." << false;
    QTest::newRow("refused count") << "0" << "Button4" << kNothingNew << false;
    QTest::newRow("clearing") << "3" << "Button5" << "Окно очищено." << false;
    QTest::newRow("actions") << "3" << "Button9" << "Действия показаны." << false;
    QTest::newRow("direct exchange") << "3" << "Button2" << "Отсортировано прямым обменом: 2 прохода." << true;
    QTest::newRow("binary insertion") << "3" << "Button1" << "Отсортировано двоичным включением: 2 шага." << true;
    QTest::newRow("count 1 sorted") << "1" << "Button7" << "Отсортировано двоичным включением: 0 шагов." << true;
    QTest::newRow("failed sort") << "4" << "Button2" << kNothingNew << false;
}
// clang-format on

void TestForm1::commandsHeard()
{
    QFETCH(QString, count);
    QFETCH(QString, button);
    QFETCH(QString, heard);
    QFETCH(bool, withCost);

    m_window.enterRow({"3", "1", "2"});
    m_window.typeCount(count);
    auto *announcer = m_window.form->findChild<TAnnouncer *>();
    announcer->announce(kNothingNew);
    m_window.click(button);
    if (withCost)
        heard += QLatin1Char(' ') + m_window.child<QLabel>("Label5")->text();
    QCOMPARE(heardNotice(announcer), heard);
    QVERIFY(announcer->findChild<QWidget *>()->isVisible());
    QCOMPARE(announcer->size(), QSize(0, 0));
}

void TestForm1::openedFileHeard()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("row.txt"));
    QFile data(file);
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write("7 -2 9 4\n");
    data.close();
    auto *announcer = m_window.form->findChild<TAnnouncer *>();

    m_window.click("Button9");
    m_window.dialogs.answers << file;
    m_window.click("Button6");
    QCOMPARE(heardNotice(announcer), QStringLiteral("Из файла: 4 значения."));

    // A dialog cancelled loads nothing and tells nothing.
    announcer->announce(kNothingNew);
    m_window.click("Button6");
    QCOMPARE(heardNotice(announcer), kNothingNew);
}

void TestForm1::badCellShowsErrorBox()
{
    m_window.enterRow({"1", "x"});
    m_window.click("Button2");
    QCOMPARE(m_window.boxes.errors, QStringList{"'x' is not a valid integer value."});

    m_window.setCells({"1", "2"});
    m_window.typeCount("4");
    m_window.click("Button1");
    QCOMPARE(m_window.boxes.errors.last(), QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(m_window.grid()->columnCount(), 4);
    QCOMPARE(m_window.logText(), QString());

    m_window.typeCount("5001");
    m_window.click("Button2");
    QCOMPARE(m_window.boxes.errors.last(), QStringLiteral("количество элементов не должно превышать 5000."));
    QCOMPARE(m_window.grid()->columnCount(), 4);
}

// clang-format off
void TestForm1::failedInputFocused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("column"); // -1: the count field
    QTest::addColumn<QString>("selected");

    QStringList far(40, QStringLiteral("1"));
    far[36] = QStringLiteral("1,5");
    QTest::newRow("a cell") << "Button2" << "3" << QStringList{"1", "x", "3"} << 1 << "x";
    QTest::newRow("an empty cell") << "Button1" << "2" << QStringList{"1", ""} << 1 << "";
    QTest::newRow("the first of two bad") << "Button7" << "3" << QStringList{"1", "a", "b"} << 1 << "a";
    QTest::newRow("a cell scrolled away") << "Button2" << "40" << far << 36 << "1,5";
    QTest::newRow("the step window's check") << "Button10" << "2" << QStringList{"7", "-"} << 1 << "-";
    QTest::newRow("the count") << "Button2" << "3x" << QStringList{"1", "2", "3"} << -1 << "3x";
}
// clang-format on

// Once the conversion error box is closed, the text it named has the focus,
// all of it selected, and the cell is in view.
void TestForm1::failedInputFocused()
{
    QFETCH(QString, button);
    QFETCH(QString, count);
    QFETCH(QStringList, cells);
    QFETCH(int, column);
    QFETCH(QString, selected);

    m_window.enterRow(cells);
    m_window.typeCount(count);
    m_window.click(button);
    QCOMPARE(m_window.boxes.errors.size(), 1);

    QLineEdit *field = nullptr;
    QTRY_VERIFY((field = qobject_cast<QLineEdit *>(QApplication::focusWidget())));
    if (column < 0) {
        QCOMPARE(field, m_window.child<QLineEdit>("Edit3"));
    } else {
        QTableView *view = m_window.gridView();
        QCOMPARE(view->currentIndex().column(), column);
        QTRY_COMPARE(field, view->indexWidget(view->currentIndex()));
        QVERIFY(view->viewport()->rect().contains(view->visualRect(view->currentIndex())));
    }
    QTRY_COMPARE(field->selectedText(), selected);
    QCOMPARE(field->text(), selected);
}

// With Qt's own box: once its OK has closed it and the window is active
// again, the focus is on the failing cell, not back on the button clicked.
void TestForm1::failedCellFocusedAfterRealBox()
{
    m_window.finish();
    TQtMessageBoxes boxes;
    TScriptedRandom random;
    TScriptedDialogs dialogs;
    auto form = std::make_unique<TForm1>(boxes, dialogs, random, m_window.kits);
    boxes.setOwner(form.get());
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto *edit = child<QLineEdit>(form.get(), "Edit3");
    edit->setText("3");
    QTest::mouseClick(child<QPushButton>(form.get(), "Button3"), Qt::LeftButton);
    auto *view = child<QTableView>(form.get(), "StringGrid1");
    view->model()->setData(view->model()->index(0, 0), "1");
    view->model()->setData(view->model()->index(0, 1), "2");
    view->model()->setData(view->model()->index(0, 2), "drei");
    QTest::mouseClick(child<QPushButton>(form.get(), "Button9"), Qt::LeftButton);

    QString text;
    const TNextModal<QMessageBox> next([&text](QMessageBox *box) {
        text = box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    auto *sort = child<QPushButton>(form.get(), "Button2");
    sort->setFocus();
    QTest::mouseClick(sort, Qt::LeftButton);
    QCOMPARE(next.failure(), QString());
    QCOMPARE(text, QStringLiteral("'drei' is not a valid integer value."));
    // A window manager gives the window back its activation once the box has
    // gone; the offscreen platform leaves that to the program.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), view->indexWidget(view->model()->index(0, 2)));
    QTRY_COMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->selectedText(), QStringLiteral("drei"));
    form.reset();
    m_window.start();
}

// clang-format off
void TestForm1::wideValuesElided_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("elided");

    // What "рандом" draws always fits.
    QTest::newRow("-40") << "-40" << false;
    QTest::newRow("59") << "59" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("12345") << "12345" << true;
    QTest::newRow("-1000") << "-1000" << true;
    QTest::newRow("-2147483648") << "-2147483648" << true;
    QTest::newRow("hex") << "$7FFFFFFF" << true;
}
// clang-format on

// A value wider than its cell is drawn as its start and an ellipsis, never
// cut silently; its tool tip and what a screen reader hears give it whole.
void TestForm1::wideValuesElided()
{
    QFETCH(QString, value);
    QFETCH(bool, elided);

    m_window.enterRow({value, "1"});
    // Away from the row, so that no editor covers the cell.
    m_window.child<QPushButton>("Button9")->setFocus();
    QTableView *view = m_window.gridView();
    QTRY_VERIFY(!view->indexWidget(view->model()->index(0, 0)));
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    const auto drawnCell = [&](const QString &text) {
        view->model()->setData(view->model()->index(0, 0), text);
        return view->viewport()->grab(cell).toImage();
    };

    const QImage shown = drawnCell(value);
    bool asEllipsis = false;
    for (qsizetype kept = 0; kept < value.size() && !asEllipsis; ++kept)
        asEllipsis = drawnCell(value.left(kept) + QChar(0x2026)) == shown;
    QCOMPARE(asEllipsis, elided);
    if (!elided)
        QCOMPARE(shown, drawnCell(value));
    view->model()->setData(view->model()->index(0, 0), value);

    QHelpEvent help(QEvent::ToolTip, cell.center(), view->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(view->viewport(), &help);
    if (elided)
        QTRY_COMPARE(QToolTip::text(), value);
    else
        QVERIFY(!QToolTip::isVisible());
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // The hidden tool tip is deleted later, and must be gone when the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    QCOMPARE(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Description), value);
}

void TestForm1::tabWrapsAroundRow()
{
    m_window.typeCount("3");
    m_window.click("Button3");
    QTableView *view = m_window.child<QTableView>("StringGrid1");
    view->setFocus();
    view->setCurrentIndex(m_window.grid()->index(0, 0));
    QTRY_VERIFY(QApplication::focusWidget() && view->isAncestorOf(QApplication::focusWidget()));

    const QList<int> forward{1, 2, 0};
    for (int expected : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(view->currentIndex().column(), expected);
        QVERIFY(view->isAncestorOf(QApplication::focusWidget()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(view->currentIndex().column(), 2);
    QVERIFY(view->isAncestorOf(QApplication::focusWidget()));
}

// clang-format off
void TestForm1::arrowsLeaveCellAtItsEnds_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("caret"); // -1: the whole text selected, as after Tab
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("toColumn");
    QTest::addColumn<int>("toCaret");

    QTest::newRow("right at the end") << 0 << 2 << int(Qt::Key_Right) << 1 << 0;
    QTest::newRow("right inside") << 0 << 1 << int(Qt::Key_Right) << 0 << 2;
    QTest::newRow("right into a cell with text") << 1 << 0 << int(Qt::Key_Right) << 2 << 0;
    QTest::newRow("left at the start") << 2 << 0 << int(Qt::Key_Left) << 1 << 0;
    QTest::newRow("left into a cell with text") << 1 << 0 << int(Qt::Key_Left) << 0 << 2;
    QTest::newRow("left inside") << 0 << 2 << int(Qt::Key_Left) << 0 << 1;
    QTest::newRow("first cell does not wrap") << 0 << 0 << int(Qt::Key_Left) << 0 << 0;
    QTest::newRow("last cell does not wrap") << 2 << 1 << int(Qt::Key_Right) << 2 << 1;
    QTest::newRow("selection let go first") << 0 << -1 << int(Qt::Key_Right) << 0 << 2;
}
// clang-format on

// In a cell, Left at its text's start and Right at its end go to the cell
// beside it, the caret at the near end of that cell's text and nothing
// selected; the row's first and last cells keep the caret.
void TestForm1::arrowsLeaveCellAtItsEnds()
{
    QFETCH(int, column);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(int, toColumn);
    QFETCH(int, toCaret);
    m_window.typeCount("3");
    m_window.click("Button3");
    m_window.setCells({"12", "", "7"});
    QTableView *view = m_window.gridView();
    view->setFocus();
    view->setCurrentIndex(m_window.grid()->index(0, column));
    const auto editorOn = [view](int at) {
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return editor && view->currentIndex().column() == at && view->isAncestorOf(editor)
                       && editor->text() == view->currentIndex().data().toString()
                   ? editor
                   : nullptr;
    };
    QTRY_VERIFY(editorOn(column));
    if (caret >= 0)
        editorOn(column)->setCursorPosition(caret);
    else
        QCOMPARE(editorOn(column)->selectedText(), m_window.gridCells().at(column));

    QTest::keyClick(editorOn(column), Qt::Key(key));
    QTRY_VERIFY(editorOn(toColumn));
    QTRY_COMPARE(editorOn(toColumn)->cursorPosition(), toCaret);
    QCOMPARE(editorOn(toColumn)->selectedText(), QString());
    QCOMPARE(m_window.gridCells(), (QStringList{"12", "", "7"}));
}

// The row has the focus at start, its editor open on the first cell: a
// digit typed at once goes there, and Space does not press "Действия".
void TestForm1::startsInFirstCell()
{
    QTableView *view = m_window.gridView();
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QVERIFY(view->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(view->currentIndex().column(), 0);
    QTest::keyClicks(QApplication::focusWidget(), "7 ");
    QVERIFY(m_window.child<QWidget>("Label3")->isHidden());
    m_window.click("Button9");
    QCOMPARE(m_window.gridCells(), QStringList{"7 "});
}

// A file named on the command line grows the row before the window is
// first shown, so before the row first has the focus; the focus then comes
// to the first cell (Qt's first focus asks the row for the cell after none).
void TestForm1::fileOnStartKeepsFirstCell()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile data(dir.filePath(QStringLiteral("row.txt")));
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write("54 -7 8 1\n");
    data.close();
    m_window.form->close();
    TForm1 form(m_window.boxes, m_window.dialogs, m_window.random, m_window.kits);
    form.OpenFileOnStart(data.fileName());
    auto *view = form.findChild<QTableView *>(QStringLiteral("StringGrid1"));
    QTRY_COMPARE(view->model()->columnCount(), 4);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QCOMPARE(view->currentIndex().column(), 0);
    QTRY_COMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), QStringLiteral("54"));
}

// What a screen reader reads of the row: the table "Массив" of its cells,
// each named by its place, and the open editor named after its cell, with a
// line of parents that leads back to the table.
void TestForm1::rowHeardAsTable()
{
    m_window.child<QLineEdit>("Edit3")->setText("3");
    m_window.click("Button3");
    QTableView *view = m_window.gridView();
    view->model()->setData(view->model()->index(0, 1), "54");
    view->setFocus();
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), "Массив");
    QVERIFY(table->tableInterface());
    QCOMPARE(table->tableInterface()->columnCount(), 3);
    QCOMPARE(table->tableInterface()->rowCount(), 1);
    QAccessibleInterface *second = table->tableInterface()->cellAt(0, 1);
    QCOMPARE(second->text(QAccessible::Name), "столбец 2 из 3");
    QCOMPARE(second->text(QAccessible::Description), "54");
    QCOMPARE(table->tableInterface()->cellAt(0, 2)->text(QAccessible::Description), "пусто");

    QAccessibleInterface *editor = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    QCOMPARE(editor->text(QAccessible::Name), "столбец 1 из 3");
    QCOMPARE(editor->text(QAccessible::Description), "пусто");
    QCOMPARE(table->focusChild(), editor);
    QAccessibleInterface *child = editor;
    for (int depth = 0; child != table; ++depth) {
        QVERIFY2(depth < 3, "the editor does not lead back to the table");
        QAccessibleInterface *parent = child->parent();
        const int index = parent->indexOfChild(child);
        QVERIFY(index >= 0);
        QCOMPARE(parent->child(index), child);
        child = parent;
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name),
                 "столбец 2 из 3");
    QTRY_COMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), "54");
    QCOMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Description),
             QString());

    // A row that grows while the editor is open: a new editor takes the
    // focus, named anew (an open one renamed is not heard), on the same text.
    QPointer<QWidget> before = QApplication::focusWidget();
    qobject_cast<TGridRow *>(view->model())->setColCount(7);
    QTRY_COMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name),
                 "столбец 2 из 7");
    QVERIFY(QApplication::focusWidget() != before);
    QTRY_COMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), "54");
    QCOMPARE(table->tableInterface()->cellAt(0, 6)->text(QAccessible::Name), "столбец 7 из 7");
}

void TestForm1::ctrlTabLeavesRow_data()
{
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focused");

    const int ctrl = int(Qt::ControlModifier);
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    // Tab order: StringGrid1, Button1, Button2, Button3, Button4, Edit3,
    // Button5, Button6, Button7, Button8, Button9, Button10, Button11,
    // Button12, then for Ctrl+Tab alone the log, Label3; hidden ones are
    // passed by.
    QTest::newRow("collapsed ctrl+tab") << false << int(Qt::Key_Tab) << ctrl << "Button3";
    QTest::newRow("collapsed ctrl+shift+tab") << false << int(Qt::Key_Tab) << ctrlShift << "Button9";
    QTest::newRow("collapsed ctrl+shift+backtab") << false << int(Qt::Key_Backtab) << ctrlShift << "Button9";
    QTest::newRow("expanded ctrl+tab") << true << int(Qt::Key_Tab) << ctrl << "Button1";
    QTest::newRow("expanded ctrl+shift+tab") << true << int(Qt::Key_Backtab) << ctrlShift << "Label3";
}

// Ctrl+Tab and Ctrl+Shift+Tab lead out of the row to the next or previous
// shown control; what was typed in the cell is kept.
void TestForm1::ctrlTabLeavesRow()
{
    QFETCH(bool, expanded);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focused);

    if (expanded) {
        m_window.click("Button9");
        m_window.gridView()->setFocus();
    }
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), "42");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(QApplication::focusWidget(), m_window.child<QWidget>(focused));
    QCOMPARE(m_window.gridCells(), QStringList{"42"});

    // The grid itself, with no editor open, lets the keys out just the same.
    m_window.gridView()->setFocus();
    QTest::keyClick(m_window.gridView(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(QApplication::focusWidget(), m_window.child<QWidget>(focused));
}

// clang-format off
void TestForm1::enterPressesFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    for (const char *name : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7", "Button8", "Button9"})
        QTest::newRow(name) << QString::fromLatin1(name);
}
// clang-format on

// Return and the keypad's Enter click the focused button, each once.
void TestForm1::enterPressesFocusedButton()
{
    QFETCH(QString, button);
    m_window.click("Button9");
    auto *pressed = m_window.child<QPushButton>(button);
    QSignalSpy clicks(pressed, &QPushButton::clicked);
    pressed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pressed, Qt::Key_Return);
    QCOMPARE(clicks.size(), 1);
    QTest::keyClick(pressed, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(clicks.size(), 2);
}

// "Действия" by Return does what its click does.
void TestForm1::enterExpands()
{
    auto *actions = m_window.child<QPushButton>("Button9");
    actions->setFocus(Qt::TabFocusReason);
    QTest::keyClick(actions, Qt::Key_Return);
    QVERIFY(m_window.child<QWidget>("Label3")->isVisible());
    QCOMPARE(m_window.form->frameGeometry().height(), 375);
}

// A screen reader names the count field and the row by their labels.
// clang-format off
void TestForm1::labelsNameTheirFields_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");

    QTest::newRow("count") << "Label4" << "Edit3" << "Кол строк";
    QTest::newRow("row") << "Label1" << "StringGrid1" << "Массив";
}
// clang-format on

void TestForm1::labelsNameTheirFields()
{
    QFETCH(QString, label);
    QFETCH(QString, field);
    QFETCH(QString, name);

    QWidget *control = m_window.child<QWidget>(field);
    QCOMPARE(m_window.child<QLabel>(label)->buddy(), control);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

// A long text stays inside its cell and scrolls there; the editor does not
// grow over the neighbours.
void TestForm1::editorKeepsCellSize()
{
    m_window.typeCount("3");
    m_window.click("Button3");
    QTableView *view = m_window.gridView();
    view->setFocus();
    view->setCurrentIndex(m_window.grid()->index(0, 1));
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    const QRect cell = view->visualRect(m_window.grid()->index(0, 1));
    QVERIFY(cell.contains(editor->geometry()));
    QTest::keyClicks(editor, QStringLiteral("-1234567890123456789"));
    QCoreApplication::processEvents();
    QVERIFY2(cell.contains(editor->geometry()), qPrintable(QStringLiteral("editor %1,%2 %3x%4")
                                                               .arg(editor->x())
                                                               .arg(editor->y())
                                                               .arg(editor->width())
                                                               .arg(editor->height())));
    QCOMPARE(editor->text(), QStringLiteral("-1234567890123456789"));
}

// clang-format off
void TestForm1::pastedLineBreaksBecomeSpaces_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("cell");

    QTest::newRow("line feed") << "1\n2" << "1 2";
    QTest::newRow("carriage return and line feed") << "1\r\n2\r\n" << "1 2 ";
    QTest::newRow("carriage return") << "\r3" << " 3";
}
// clang-format on

// A cell is one line: a pasted line break becomes a space.
void TestForm1::pastedLineBreaksBecomeSpaces()
{
    QFETCH(QString, pasted);
    QFETCH(QString, cell);

    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), cell);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(m_window.gridCells(), QStringList{cell});
}

// Every key the row knows, in turn; the fixture fails the test on any Qt
// warning, such as an editor that could not be opened.
void TestForm1::keyboardTourWarnsNothing()
{
    m_window.typeCount("3");
    m_window.click("Button3");
    QTableView *view = m_window.gridView();
    view->setFocus();
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    const QList<QPair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {Qt::Key_1, Qt::NoModifier},      {Qt::Key_Tab, Qt::NoModifier},       {Qt::Key_2, Qt::NoModifier},
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier},    {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::NoModifier},  {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Tab, Qt::NoModifier},
        {Qt::Key_F2, Qt::NoModifier},     {Qt::Key_Escape, Qt::NoModifier},    {Qt::Key_Tab, Qt::NoModifier},
    };
    for (const auto &[key, modifiers] : keys) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
        QVERIFY(view->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == view);
    }
    QCOMPARE(m_window.gridCells(), (QStringList{"1", "2", ""}));
}

// Back into the row with a click on its current, selected cell, once and
// twice: the editor opens there (the view itself opens it a moment later,
// in case the click becomes a double click), and Qt has nothing to warn about.
// QTest stamps its clicks a double-click interval apart, so the second round
// is a click of its own without waiting for the interval.
void TestForm1::clickBackIntoRow()
{
    m_window.typeCount("2");
    m_window.click("Button3");
    m_window.click("Button5");
    QTableView *view = m_window.gridView();
    const QPoint firstCell = view->visualRect(m_window.grid()->index(0, 0)).center();
    for (int round = 0; round < 2; ++round) {
        view->setCurrentIndex(m_window.grid()->index(0, 0));
        QVERIFY(view->selectionModel()->isSelected(m_window.grid()->index(0, 0)));
        m_window.child<QLineEdit>("Edit3")->setFocus();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, firstCell);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QVERIFY(view->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(view->currentIndex().column(), 0);
    }
}

// Task bars and window switchers show the program's own icon.
void TestForm1::windowHasProgramIcon_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("16") << 16;
    QTest::newRow("32") << 32;
    QTest::newRow("64") << 64;
}

// The built-in icon is the one installed for the desktop, drawn at any size a
// task bar asks for.
void TestForm1::windowHasProgramIcon()
{
    QFETCH(int, size);
    const QImage shown = m_window.form->windowIcon().pixmap(size, size).toImage();
    const QImage installed = QIcon(QStringLiteral(SORTDEMO_INSTALLED_ICON)).pixmap(size, size).toImage();
    QVERIFY(!installed.isNull());
    QCOMPARE(shown, installed);
    // Inside the icon's orange bar: drawn, not an empty picture.
    QCOMPARE(shown.pixelColor(size * 52 / 64, size * 33 / 64).name(), QStringLiteral("#d9822b"));
}

// A value typed into a cell but not yet confirmed is what the sort sees.
void TestForm1::halfTypedCellCounts()
{
    m_window.enterRow({"5", "4"});

    QTableView *view = m_window.child<QTableView>("StringGrid1");
    view->setFocus();
    view->setCurrentIndex(m_window.grid()->index(0, 1));
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    editor->selectAll();
    QTest::keyClicks(editor, "9");

    // A click that does not move the focus (as a shortcut would) must still commit.
    QMetaObject::invokeMethod(m_window.child<QPushButton>("Button1"), "click");
    QCOMPARE(m_window.logText(), QStringLiteral(" 5 9\n\nМассив отсортирован."));
    QCOMPARE(m_window.gridCells(), (QStringList{"5", "9"}));
}

void TestForm1::realBoxes_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("icon");

    QTest::newRow("information") << false << int(QMessageBox::NoIcon);
    QTest::newRow("error") << true << int(QMessageBox::Critical);
}

// The real modal box opens, and a timer armed before it closes it.
void TestForm1::realBoxes()
{
    QFETCH(bool, error);
    QFETCH(int, icon);

    TQtMessageBoxes boxes(m_window.form.get());
    QString title, text;
    int shownIcon = -1;
    QList<QMessageBox::StandardButton> buttons;
    bool centred = false;
    const TNextModal<QMessageBox> next([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        shownIcon = int(box->icon());
        for (QAbstractButton *b : box->buttons())
            buttons << box->standardButton(b);
        const QPoint screenCentre = box->screen()->availableGeometry().center();
        centred = (box->frameGeometry().center() - screenCentre).manhattanLength() <= 2;
        box->accept();
    });
    if (error)
        boxes.showError(QStringLiteral("'x' is not a valid integer value."));
    else
        boxes.showInformation(QStringLiteral("задайте количество строк"));
    QCOMPARE(next.failure(), QString());

    QCOMPARE(title, QStringLiteral("tst_form1"));
    QCOMPARE(title, ApplicationTitle());
    QCOMPARE(text,
             error ? QStringLiteral("'x' is not a valid integer value.") : QStringLiteral("задайте количество строк"));
    QCOMPARE(shownIcon, icon);
    QCOMPARE(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(centred);
}

namespace {

// Writes `file` into the dialog's name field over what the dialog offered,
// and accepts it as its own OK button does. Not selectFile(): on a shown
// dialog whose field has the focus it leaves the field as it was, and
// whether the field has the focus yet depends on how soon the window was
// activated. The offered file's row is let go first, as the field itself
// does only while it has the focus.
void choose(QFileDialog *dialog, const QString &file)
{
    auto *files = dialog->findChild<QListView *>(QStringLiteral("listView"));
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(files && name);
    files->selectionModel()->clear();
    name->setText(file);
    static_cast<QDialog *>(dialog)->accept(); // runs the file dialog's own checks
}

// The file dialog's model has listed `folder`.
bool listed(QFileDialog *dialog, const QString &folder)
{
    auto *files = dialog->findChild<QFileSystemModel *>();
    // Long enough for /proc with its hundreds of entries.
    return files
           && QTest::qWaitFor(
               [&] {
                   const QModelIndex root = files->index(folder);
                   return files->rootPath() == folder && !files->canFetchMore(root) && files->rowCount(root) > 0;
               },
               30000);
}

// What a folder's entry shows in the dialog's detail view: name, size, type, date.
QStringList shownEntry(QFileDialog *dialog, const QString &path)
{
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *files = dialog->findChild<QFileSystemModel *>();
    if (!view || !files)
        return {};
    auto *shown = qobject_cast<QAbstractProxyModel *>(view->model());
    const QModelIndex entry = shown ? shown->mapFromSource(files->index(path)) : files->index(path);
    QStringList texts;
    for (int column = 0; column < 4; ++column)
        texts << entry.siblingAtColumn(column).data().toString();
    return texts;
}

// What the file dialog's Russian names of sizes, types and buttons need from
// the system besides the program, by the Debian package that brings it.
QString missingDialogTexts()
{
    QStringList missing;
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")))
        missing << QStringLiteral("Qt's Russian texts, qtbase_ru.qm (Debian package qt6-translations-l10n)");
    if (QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime/packages/freedesktop.org.xml"))
            .isEmpty())
        missing << QStringLiteral(
            "the file types' names, mime/packages/freedesktop.org.xml (Debian package shared-mime-info)");
    return missing.isEmpty() ? QString() : QStringLiteral("missing here: ") + missing.join(QLatin1String("; "));
}

} // namespace

// Both dialog components through their commands and the real Qt file
// dialog: the settings each command gives it, the default extension, and
// the last name offered again.
void TestForm1::realFileDialogs()
{
    m_window.restart(TWindowFixture::Dialogs::RealQt);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    m_window.enterRow({"4", "-2", "9"});

    struct Seen
    {
        QString title;
        QStringList shownFilters;
        int filterPosition = -1;
        QString suffix;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
        bool sizeGrip = false;
        QStringList preselected;
    };
    const auto answerWith = [](Seen &seen, const QString &file) {
        return TNextModal<QFileDialog>([&seen, file](QFileDialog *dialog) {
            seen.title = dialog->windowTitle();
            if (auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
                for (int i = 0; i < types->count(); ++i)
                    seen.shownFilters << types->itemText(i);
                seen.filterPosition = types->currentIndex() + 1;
            }
            seen.suffix = dialog->defaultSuffix();
            seen.mode = dialog->acceptMode();
            seen.fileMode = dialog->fileMode();
            seen.sizeGrip = dialog->isSizeGripEnabled();
            seen.preselected = dialog->selectedFiles();
            choose(dialog, file);
        });
    };
    const QStringList filters{"все файлы (*.*)", "файлы данных (*.dat)", "текстовые файлы (*.txt)"};

    Seen saving;
    const auto savingDialog = answerWith(saving, dir.filePath(QStringLiteral("results")));
    m_window.click("Button8");
    QCOMPARE(savingDialog.failure(), QString());
    QCOMPARE(saving.title, QStringLiteral("Сохранить результаты в файл..."));
    QCOMPARE(saving.shownFilters, filters);
    QCOMPARE(saving.filterPosition, 3);
    QCOMPARE(saving.suffix, QStringLiteral("txt"));
    QCOMPARE(saving.mode, QFileDialog::AcceptSave);
    QVERIFY(saving.sizeGrip);
    QCOMPARE(m_window.boxes.information, QStringList{"Результаты сохранены!"});
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("results.txt"))));

    m_window.click("Button5");
    Seen opening;
    const auto openingDialog = answerWith(opening, dir.filePath(QStringLiteral("results.txt")));
    m_window.click("Button6");
    QCOMPARE(openingDialog.failure(), QString());
    QCOMPARE(opening.title, QStringLiteral("Открыть файл с данными..."));
    QCOMPARE(opening.shownFilters, filters);
    QCOMPARE(opening.filterPosition, 1);
    QCOMPARE(opening.mode, QFileDialog::AcceptOpen);
    QCOMPARE(opening.fileMode, QFileDialog::ExistingFile);
    QVERIFY(opening.sizeGrip);
    QCOMPARE(m_window.gridCells(), (QStringList{"4", "-2", "9"}));

    Seen again;
    const auto againDialog = answerWith(again, dir.filePath(QStringLiteral("results.txt")));
    m_window.click("Button6");
    QCOMPARE(againDialog.failure(), QString());
    QCOMPARE(again.preselected, QStringList{dir.filePath(QStringLiteral("results.txt"))});
    QCOMPARE(m_window.boxes.information.size(), 1);
}

// A name in a folder that does not exist: the save dialog says so in a
// Russian box of its own and stays open; nothing is written.
void TestForm1::saveDialogRefusesMissingFolder()
{
    m_window.restart(TWindowFixture::Dialogs::RealQt);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing"));
    m_window.click("Button9");

    QString refusal;
    QString refusalFailure;
    bool stayedOpen = false;
    const TNextModal<QFileDialog> next([&](QFileDialog *dialog) {
        const TNextModal<QMessageBox> box([&](QMessageBox *box) {
            refusal = box->text();
            box->accept();
        });
        choose(dialog, missing + QStringLiteral("/results.txt"));
        refusalFailure = box.failure();
        stayedOpen = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
        dialog->reject();
    });
    m_window.click("Button8");

    QCOMPARE(next.failure(), QString());
    QCOMPARE(refusalFailure, QString());
    QCOMPARE(refusal,
             QStringLiteral("%1\nКаталог не найден.\nПроверьте правильность указанного имени каталога.").arg(missing));
    QVERIFY(stayedOpen);
    QCOMPARE(m_window.boxes.information, QStringList());
    QVERIFY(!QFileInfo::exists(missing));
}

// Saving over a file asks first, in a Russian box as wide as the dialog's
// title: "No" keeps the dialog open and the file as it was, "Yes" saves.
void TestForm1::saveDialogAsksBeforeReplacing()
{
    m_window.restart(TWindowFixture::Dialogs::RealQt);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("results.txt"));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();
    m_window.click("Button9");

    struct Asked
    {
        QString text;
        int width = 0;
        bool stayedOpen = false;
        QString failure;
    };
    const auto answer = [&target](Asked &asked, QMessageBox::StandardButton reply) {
        return TNextModal<QFileDialog>([&asked, &target, reply](QFileDialog *dialog) {
            const TNextModal<QMessageBox> box([&asked, reply](QMessageBox *box) {
                asked.text = box->text();
                asked.width = box->width();
                if (QAbstractButton *button = box->button(reply))
                    button->click();
            });
            choose(dialog, target);
            asked.failure = box.failure();
            asked.stayedOpen = QApplication::activeModalWidget() == dialog;
        });
    };
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The title in a bold face, with room for a title bar's icon and buttons.
    const QFontMetrics metrics(bold);
    const int titleWidth =
        metrics.horizontalAdvance(QStringLiteral("Сохранить результаты в файл...")) + 4 * metrics.height();

    Asked refused;
    const auto refusing = answer(refused, QMessageBox::No);
    m_window.click("Button8");
    QCOMPARE(refusing.failure(), QString());
    QCOMPARE(refused.failure, QString());
    QVERIFY2(refused.text.startsWith(QStringLiteral("results.txt "))
                 && !refused.text.contains(QStringLiteral("exists")),
             qPrintable(refused.text));
    QVERIFY2(refused.width >= titleWidth, qPrintable(QStringLiteral("%1 < %2").arg(refused.width).arg(titleWidth)));
    QVERIFY(refused.stayedOpen);
    QCOMPARE(m_window.boxes.information, QStringList());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old\n"));
    old.close();

    Asked replaced;
    const auto replacing = answer(replaced, QMessageBox::Yes);
    m_window.click("Button8");
    QCOMPARE(replacing.failure(), QString());
    QCOMPARE(replaced.failure, QString());
    QVERIFY(!replaced.stayedOpen);
    QCOMPARE(m_window.boxes.information, QStringList{"Результаты сохранены!"});
}

// A folder is listed from the names alone: a file whose content would say
// "PDF" is typed by its name, and sizes, dates and types are Russian and
// shown whole, every column within the view.
void TestForm1::fileDialogListsByNameInRussian()
{
    if (const QString missing = missingDialogTexts(); !missing.isEmpty())
        QFAIL(qPrintable(missing));
    m_window.restart(TWindowFixture::Dialogs::RealQt);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFile probe(dir.filePath(QStringLiteral("probe")));
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.write("%PDF-1.4\n");
    probe.close();
    QFile six(dir.filePath(QStringLiteral("six.txt")));
    QVERIFY(six.open(QIODevice::WriteOnly));
    six.write("1 2 3\n");
    six.close();
    QFile two(dir.filePath(QStringLiteral("two.dat")));
    QVERIFY(two.open(QIODevice::WriteOnly));
    two.write("1\n");
    two.close();
    const QString sixDate = QLocale(QLocale::Russian).toString(QFileInfo(six).lastModified(), QLocale::ShortFormat);
    QFile big(dir.filePath(QStringLiteral("big.dat")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(4550, '1'));
    big.close();
    m_window.click("Button9");

    QStringList probeShown, sixShown, twoShown, bigShown, subShown, buttons;
    QString cut = QStringLiteral("unchecked");
    const TNextModal<QFileDialog> next([&](QFileDialog *dialog) {
        dialog->setViewMode(QFileDialog::Detail);
        dialog->setDirectory(dir.path());
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        if (!listed(dialog, dir.path()) || !view) {
            cut = QStringLiteral("the folder was not listed");
            return;
        }
        const auto cutColumns = [view] {
            QStringList cut;
            const QHeaderView *header = view->header();
            for (int column = 1; column < header->count(); ++column) {
                const int needed = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(column);
                if (header->sectionSize(column) < needed)
                    cut << QStringLiteral("column %1: %2 < %3")
                               .arg(column)
                               .arg(header->sectionSize(column))
                               .arg(needed);
            }
            if (header->length() > view->viewport()->width())
                cut << QStringLiteral("columns %1 wide in %2").arg(header->length()).arg(view->viewport()->width());
            return cut.join(QLatin1String("; "));
        };
        cut = QTest::qWaitFor([&] { return cutColumns().isEmpty(); }, 2000) ? QString() : cutColumns();
        probeShown = shownEntry(dialog, probe.fileName());
        sixShown = shownEntry(dialog, six.fileName());
        twoShown = shownEntry(dialog, two.fileName());
        bigShown = shownEntry(dialog, big.fileName());
        subShown = shownEntry(dialog, dir.filePath(QStringLiteral("sub")));
        if (auto *box = dialog->findChild<QDialogButtonBox *>())
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
    });
    m_window.click("Button6");

    QCOMPARE(next.failure(), QString());
    QCOMPARE(cut, QString());
    QCOMPARE(probeShown,
             (QStringList{"probe", "9 байт", "Неизвестно",
                          QLocale(QLocale::Russian).toString(QFileInfo(probe).lastModified(), QLocale::ShortFormat)}));
    QCOMPARE(sixShown, (QStringList{"six.txt", "6 байт", "Текстовый документ", sixDate}));
    QCOMPARE(twoShown.at(1), QStringLiteral("2 байта"));
    QCOMPARE(bigShown.at(1), QStringLiteral("4,44 кБ"));
    QCOMPARE(subShown.mid(0, 3), (QStringList{"sub", "", "Папка"}));
    QCOMPARE(buttons, (QStringList{"&Открыть", "Отмена"}));
}

// /proc holds files that never answer a read (kmsg): the dialog lists the
// folder and can be answered, and the next open of a real file works.
void TestForm1::fileDialogOnProc()
{
    if (!QFileInfo(QStringLiteral("/proc/version")).isReadable())
        QSKIP("no readable /proc/version here");
    // Containers mount /dev/null over it; the kernel's own is a regular file
    // whose read never answers.
    struct stat kmsg;
    if (::stat("/proc/kmsg", &kmsg) != 0 || !S_ISREG(kmsg.st_mode))
        QFAIL("this /proc has no /proc/kmsg of the kernel's own (a container masks it): run where /proc is unmasked");
    m_window.restart(TWindowFixture::Dialogs::RealQt);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile data(dir.filePath(QStringLiteral("row.dat")));
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write("5 -1 7\n");
    data.close();
    m_window.click("Button9");

    QStringList kmsgShown;
    bool procListed = false;
    const TNextModal<QFileDialog> procDialog([&](QFileDialog *dialog) {
        dialog->setViewMode(QFileDialog::Detail);
        dialog->setDirectory(QStringLiteral("/proc"));
        procListed = listed(dialog, QStringLiteral("/proc"));
        kmsgShown = shownEntry(dialog, QStringLiteral("/proc/kmsg"));
        choose(dialog, QStringLiteral("/proc/version"));
    });
    m_window.click("Button6");
    QCOMPARE(procDialog.failure(), QString());
    QVERIFY2(procListed, "/proc was not listed");
    QCOMPARE(kmsgShown.mid(0, 3), (QStringList{"kmsg", "0 байт", "Неизвестно"}));
    const qsizetype before = m_window.boxes.information.size();

    const TNextModal<QFileDialog> dataDialog([&](QFileDialog *dialog) { choose(dialog, data.fileName()); });
    m_window.click("Button6");
    QCOMPARE(dataDialog.failure(), QString());
    QCOMPARE(m_window.gridCells(), (QStringList{"5", "-1", "7"}));
    QCOMPARE(m_window.boxes.information.size(), before);
    QVERIFY(m_window.boxes.errors.isEmpty());
}

void TestForm1::fileButtonsRunTheirCommands()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("row.txt"));
    m_window.enterRow({"4", "-2", "9"});
    m_window.dialogs.answers << file;
    m_window.click("Button8");
    QCOMPARE(m_window.boxes.information, QStringList{"Результаты сохранены!"});

    m_window.click("Button5");
    m_window.dialogs.answers << file;
    m_window.click("Button6");
    QCOMPARE(m_window.child<QLineEdit>("Edit3")->text(), QStringLiteral("3"));
    QCOMPARE(m_window.gridCells(), (QStringList{"4", "-2", "9"}));
    QCOMPARE(m_window.boxes.information.size(), 1);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"

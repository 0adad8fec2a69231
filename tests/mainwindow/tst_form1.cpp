#include "datafiles/datafiles.h"
#include "mainwindow/qtfiledialogs.h"
#include "mainwindow/qtmessageboxes.h"
#include "mainwindow/unit1.h"
#include "platform/boxtexts.h"
#include "support/windowfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QStringList kActionControls{"Button2", "Button1", "Button7", "Label3", "Button8", "Button6"};
const QStringList kAlwaysShown{"Label4", "Edit3", "Button3", "Button4", "Button5", "Button9", "Label1", "StringGrid1"};

} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsCollapsed();
    void actionsExpandTwice();
    void layoutAndCaptions_data();
    void layoutAndCaptions();
    void fillFromButtons_data();
    void fillFromButtons();
    void refusedCountSelectsText();
    void clearing();
    void sortsFromButtons_data();
    void sortsFromButtons();
    void badCellShowsErrorBox();
    void tabWrapsAroundRow();
    void halfTypedCellCounts();
    void realBoxes_data();
    void realBoxes();
    void realFileDialogs();
    void fileButtonsRunTheirCommands();

private:
    TWindowFixture m_window;
};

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
    QCOMPARE(m_window.form->frameGeometry().height(), 150);
    QCOMPARE(m_window.form->width(), 396);
    for (const QString &name : kActionControls)
        QVERIFY2(m_window.child<QWidget>(name)->isHidden(), qPrintable(name));
    for (const QString &name : kAlwaysShown)
        QVERIFY2(m_window.child<QWidget>(name)->isVisible(), qPrintable(name));
}

void TestForm1::actionsExpandTwice()
{
    for (int i = 0; i < 2; ++i) {
        m_window.click("Button9");
        QCOMPARE(m_window.form->frameGeometry().height(), 375);
        QCOMPARE(m_window.form->width(), 396);
        for (const QString &name : kActionControls)
            QVERIFY2(m_window.child<QWidget>(name)->isVisible(), qPrintable(name));
    }
}

void TestForm1::layoutAndCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Label4") << "Label4" << QRect(8, 8, 51, 13) << "Кол строк";
    QTest::newRow("Edit3") << "Edit3" << QRect(0, 32, 121, 21) << "";
    QTest::newRow("Button3") << "Button3" << QRect(144, 8, 75, 25) << "В ручную";
    QTest::newRow("Button4") << "Button4" << QRect(144, 40, 75, 25) << "рандом";
    QTest::newRow("Button5") << "Button5" << QRect(232, 8, 75, 25) << "Очистка";
    QTest::newRow("Button9") << "Button9" << QRect(232, 40, 73, 25) << "Действия";
    QTest::newRow("Label1") << "Label1" << QRect(16, 88, 39, 13) << "Массив";
    QTest::newRow("StringGrid1") << "StringGrid1" << QRect(72, 80, 289, 25) << "";
    QTest::newRow("Button2") << "Button2" << QRect(16, 112, 91, 25) << "Прямой обмен";
    QTest::newRow("Button1") << "Button1" << QRect(16, 144, 129, 25) << "Сортировка Шейкером";
    QTest::newRow("Button7") << "Button7" << QRect(16, 176, 113, 25) << "Двоичное включение";
    QTest::newRow("Button6") << "Button6" << QRect(256, 112, 105, 41) << "Открыть из Файла";
    QTest::newRow("Button8") << "Button8" << QRect(256, 168, 113, 33) << "Сохранить в файл";
    QTest::newRow("Label3") << "Label3" << QRect(16, 216, 225, 105) << "";
}

void TestForm1::layoutAndCaptions()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    QWidget *widget = m_window.child<QWidget>(name);
    QCOMPARE(widget->geometry(), geometry);
    const QVariant text = widget->property("text");
    if (text.isValid())
        QCOMPARE(text.toString(), caption);
}

void TestForm1::fillFromButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("columns");

    QTest::newRow("by hand 5") << "Button3" << "5" << "" << 5;
    QTest::newRow("random 5") << "Button4" << "5" << "" << 5;
    QTest::newRow("by hand hex") << "Button3" << "$A" << "" << 10;
    QTest::newRow("random two zeros") << "Button4" << "00" << "" << 1;
    QTest::newRow("by hand zero") << "Button3" << "0" << "введено некорректное значение" << 2;
    QTest::newRow("random empty") << "Button4" << "" << "задайте количество строк" << 2;
    QTest::newRow("random letters") << "Button4" << "abc" << "введено некорректное значение" << 2;
    QTest::newRow("by hand limit") << "Button3" << "5001" << "количество элементов не должно превышать 5000" << 2;
}

void TestForm1::fillFromButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, count);
    QFETCH(QString, message);
    QFETCH(int, columns);

    // Start from a two-column row so a refused count visibly changes nothing.
    m_window.typeCount("2");
    m_window.click("Button3");
    m_window.setCells({"11", "12"});

    m_window.typeCount(count);
    m_window.click(button);
    QCOMPARE(m_window.grid()->columnCount(), columns);
    if (message.isEmpty()) {
        QVERIFY(m_window.boxes.information.isEmpty());
        if (columns > 1 || count != "00")
            for (const QString &cell : m_window.gridCells())
                QVERIFY(button == "Button4" ? !cell.isEmpty() : cell.isEmpty());
    } else {
        QCOMPARE(m_window.boxes.information, QStringList{message});
        QCOMPARE(m_window.gridCells(), (QStringList{"11", "12"}));
        QVERIFY(m_window.child<QLineEdit>("Edit3")->hasFocus());
    }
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
    m_window.click("Button9");
    m_window.typeCount("3");
    m_window.click("Button3");
    m_window.setCells({"3", "1", "2"});
    m_window.click("Button2");
    QVERIFY(!m_window.logText().isEmpty());

    m_window.click("Button5");
    QCOMPARE(m_window.child<QLineEdit>("Edit3")->text(), QString());
    QCOMPARE(m_window.logText(), QString());
    QCOMPARE(m_window.gridCells(), QStringList{" "});
}

void TestForm1::sortsFromButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("log");

    QTest::newRow("direct exchange") << "Button2" << " 1 3 2\n 1 2 3\n\nМассив отсортирован.";
    QTest::newRow("binary insertion") << "Button1" << " 1 2 3\n\nМассив отсортирован.";
    QTest::newRow("binary insertion second button") << "Button7" << " 1 2 3\n\nМассив отсортирован.";
}

void TestForm1::sortsFromButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, log);

    m_window.click("Button9");
    m_window.typeCount("3");
    m_window.click("Button3");
    m_window.setCells({"3", "1", "2"});
    m_window.click(button);

    QCOMPARE(m_window.logText(), log);
    QCOMPARE(m_window.gridCells(), (QStringList{"3", "1", "2"}));
    QVERIFY(m_window.boxes.errors.isEmpty());
}

void TestForm1::badCellShowsErrorBox()
{
    m_window.click("Button9");
    m_window.typeCount("2");
    m_window.click("Button3");
    m_window.setCells({"1", "x"});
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

// A value typed into a cell but not yet confirmed is what the sort sees.
void TestForm1::halfTypedCellCounts()
{
    m_window.click("Button9");
    m_window.typeCount("2");
    m_window.click("Button3");
    m_window.setCells({"5", "4"});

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
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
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

    QCOMPARE(title, QStringLiteral("tst_form1"));
    QCOMPARE(title, DefaultApplicationTitle(QApplication::applicationFilePath()));
    QCOMPARE(text, error ? QStringLiteral("'x' is not a valid integer value.") : QStringLiteral("задайте количество строк"));
    QCOMPARE(shownIcon, icon);
    QCOMPARE(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(centred);
}

// Both dialog components through the real Qt file dialog: its settings as
// shown, the default extension, and the last name offered again.
void TestForm1::realFileDialogs()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TQtFileDialogs dialogs(m_window.form.get());

    struct Seen
    {
        QString title;
        QStringList shownFilters;
        int filterPosition = -1;
        QString suffix;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
        bool confirmsOverwrite = false;
        QStringList preselected;
    };
    const auto answerWith = [](Seen &seen, const QString &file) {
        QTimer::singleShot(0, [&seen, file] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen.title = dialog->windowTitle();
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            for (int i = 0; i < types->count(); ++i)
                seen.shownFilters << types->itemText(i);
            seen.filterPosition = types->currentIndex() + 1;
            seen.suffix = dialog->defaultSuffix();
            seen.mode = dialog->acceptMode();
            seen.fileMode = dialog->fileMode();
            seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            seen.preselected = dialog->selectedFiles();
            dialog->selectFile(file);
            static_cast<QDialog *>(dialog)->accept(); // runs the file dialog's own checks
        });
    };
    const QStringList filters{"все файлы (*.*)", "файлы данных (*.dat)", "текстовые файлы (*.txt)"};

    TFileDialog save = MakeSaveDlg1();
    save.options |= TFileDialog::ofOverwritePrompt | TFileDialog::ofPathMustExist;
    save.filterIndex = 3;
    Seen saving;
    answerWith(saving, dir.filePath(QStringLiteral("results")));
    QVERIFY(dialogs.execute(save));
    QCOMPARE(saving.title, QStringLiteral("Сохранить результаты в файл..."));
    QCOMPARE(saving.shownFilters, filters);
    QCOMPARE(saving.filterPosition, 3);
    QCOMPARE(saving.suffix, QStringLiteral("txt"));
    QCOMPARE(saving.mode, QFileDialog::AcceptSave);
    QVERIFY(saving.confirmsOverwrite);
    QCOMPARE(save.fileName, dir.filePath(QStringLiteral("results.txt")));
    QCOMPARE(save.filterIndex, 3);

    QFile data(dir.filePath(QStringLiteral("numbers")));
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.close();
    TFileDialog open = MakeOpenDialog1();
    open.options |= TFileDialog::ofPathMustExist | TFileDialog::ofFileMustExist;
    Seen opening;
    answerWith(opening, data.fileName());
    QVERIFY(dialogs.execute(open));
    QCOMPARE(opening.title, QStringLiteral("Открыть файл с данными..."));
    QCOMPARE(opening.shownFilters, filters);
    QCOMPARE(opening.filterPosition, 1);
    QCOMPARE(opening.fileMode, QFileDialog::ExistingFile);
    QCOMPARE(open.fileName, data.fileName());

    Seen again;
    answerWith(again, data.fileName());
    QVERIFY(dialogs.execute(open));
    QCOMPARE(again.preselected, QStringList{data.fileName()});
}

void TestForm1::fileButtonsRunTheirCommands()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("row.txt"));
    m_window.click("Button9");
    m_window.typeCount("3");
    m_window.click("Button3");
    m_window.setCells({"4", "-2", "9"});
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

#pragma once

#include "controls/controls.h"
#include "mainwindow/filedrops.h"
#include "mainwindow/windowframe.h"
#include "mainwindow/windowkits.h"
#include "platform/filedialogs.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "qtprompts/qtbackgroundwork.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class TForm1;
}
class TAnnouncer;
class TCompareForm;
class TStepForm;
class TTaskForm;

// The program's one window. Its handlers run the commands on the control
// models and then bring the widgets up to date; the state lives in the models.
//
// Its components (unit1.ui; each name is also the widget's objectName):
//
//   component    caption                 handler        command
//   Label4       "Кол строк"             -              labels Edit3
//   Edit3        -                       -              the count field
//   Button3      "В ручную"              Button3Click   FillRowByHand
//   Button4      "рандом"                Button4Click   FillRowRandomly
//   Button5      "Очистка"               Button5Click   ClearWindow
//   Button9      "Действия"              Button9Click   shows the action controls
//   Label1       "Массив"                -              labels StringGrid1
//   StringGrid1  -                       -              the row
//   Button2      "Прямой обмен"          Button2Click   RunDirectExchange
//   Button1      "Сортировка Шейкером"   Button1Click   RunBinaryInsertion
//   Button7      "Двоичное включение"    Button1Click   RunBinaryInsertion
//   Button6      "Открыть из Файла"      Button6Click   OpenDataFile
//   Button8      "Сохранить в файл"      Button8Click   SaveResults
//   Button10     "По шагам"              Button10Click  the step window (TStepForm)
//   Button11     "Задания"               Button11Click  the tasks window (TTaskForm)
//   Button12     "Сравнение методов"     Button12Click  the comparison (TCompareForm)
//   Label3       -                       -              the log (TLogView)
//   Label5       -                       -              the last sort's cost
//
// "Сортировка Шейкером" runs binary insertion, not a shaker sort: the
// program has no shaker sort, and the button keeps both the caption its
// users know and the command it has always run. Button7, whose caption
// names the method, runs the same command.
class TForm1 : public QWidget, private TCountFocus
{
    Q_OBJECT

public:
    // The comparison's chart and the tasks' print dialogs come from `kits`
    // when those windows first need them.
    TForm1(TMessageBoxes &boxes, TFileDialogs &fileDialogs, TRandomSource &random, TWindowKits &kits,
           QWidget *parent = nullptr);
    ~TForm1() override;

    // The program's icon, built into the program.
    static QIcon programIcon();

    // Opens a data file named on the command line as if it had been chosen
    // in the open dialog, once the window is up, so that a box it brings
    // stands over the window.
    void OpenFileOnStart(const QString &path);

private:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void DropFile(const QString &path);

    // The one place commands run: commits a half-typed cell first, turns an
    // error the command did not catch into the error box, keeps what the
    // command already changed, and copies the models into the widgets
    // afterwards; then opens a file that came meanwhile. A command may
    // return a sentence for a screen reader about what it changed, which is
    // told unless it failed.
    template <typename Command>
    void runCommand(Command command);
    void openWaitingFile();
    QString loadedFileNews() const;
    void focusFailedInput(int column);
    // Brings the widgets up to date with the models; what fails there (a log
    // too long for the memory left) is returned as the error box's message,
    // never thrown.
    std::optional<QString> copyModelsToWidgets();
    // The log, its cost and whether they are out of date, from the log model.
    void showLogControls();
    // Dims the log and the cost, with a note, while the count or the row
    // differs from what the last sort read.
    void showLogCurrency();

    bool event(QEvent *event) override;
    void rehearseCostGlyphs();
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    // A window manager frames the window only after it is shown, and may
    // change the frame later; the form's width and each state's height count
    // frame and title bar.
    void keepOuterSize();
    // What shows every control of a state, which shows the action controls
    // or not.
    QSize controlsExtent(bool actionsShown) const;
    QList<QWidget *> actionControls() const;
    void setActionControlsVisible(bool visible);
    void focusCountField(bool selectAll) override;

    std::unique_ptr<Ui::TForm1> ui;
    TFormControls m_controls;
    TFileDialog m_openDialog1;
    TFileDialog m_saveDlg1;
    TMessageBoxes &m_boxes;
    TFileDialogs &m_fileDialogs;
    TRandomSource &m_random;
    TWindowKits &m_kits;
    TFileDrops m_fileDrops;
    bool m_costGlyphsRehearsed = false;
    // A file dropped, or named on the command line, while a command runs.
    TWaitingFile m_waitingFile;
    // Reads and writes data files off the window's thread.
    TQtBackgroundWork m_fileWork;
    // Made when first asked for; it goes when it is closed.
    QPointer<TStepForm> m_stepForm;
    TWindowFrame m_windowFrame;
    QPointer<TCompareForm> m_compareForm;
    TAnnouncer *m_announcer;
    QPointer<TTaskForm> m_taskForm;
};

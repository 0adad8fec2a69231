#pragma once

#include "platform/filedialogs.h"
#include "platform/prompts.h"
#include "taskform/printdialogs.h"
#include "tasks/tasks.h"
#include "tasks/workresult.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class TJournalForm;

// The tasks window, "Задания": the teacher makes variants of a work and
// prints them with their key; a pupil does a variant on screen and has it
// graded. A window of its own beside the form, not modal; it goes when it
// is closed.
//
// Its controls (each name is also the widget's objectName):
//
//   TaskPages        the two pages, "Учитель" and "Ученик"
//   TaskTitle        the work's title
//   TaskKind1..8     the task kinds, checkable, in the order of TTaskKind
//   TaskLength       the length of each variant's array
//   TaskVariants     how many variants
//   TaskSeed         the code the variants are made from
//   TaskLanguage     the language of the exam fragments: Pascal or Python
//   TaskFromRow      every variant on the main window's row as it stands
//   TaskMake         "Создать"
//   TaskMade         what was made
//   TaskPdf          "PDF…": the worksheet and its key written to a file
//   TaskPrint        "Печать…": the same pages printed
//   TaskSaveWork     "Сохранить задание…": the settings as a task file
//   TaskJournal      "Журнал…": the results files of a folder (TJournalForm)
//   TaskPupil        the pupil's name
//   TaskClass        the pupil's class
//   TaskVariant      the variant the pupil does
//   TaskAgain        "Заново": the variant begun again, its answers empty
//   TaskOpen         "Открыть…": a task file the teacher gave
//   TaskVariantTitle the work's title and the variant's number
//   TaskList         the variant's tasks; for task k TaskQuestionk,
//                    TaskRowk (its array), TaskCodek (an exam fragment),
//                    TaskAnswerk and TaskVerdictk
//   TaskCheck        "Проверить": every answer graded, then the result
//                    offered for saving at once
//   TaskScore        the score once checked
//   TaskSaveResult   "Сохранить результат…": the result saved (again)
//
// Answers typed and not checked, or a result not saved, are never dropped
// unasked: another variant, «Заново», «Открыть…», «Создать» and closing
// the window ask first, and "no" leaves everything as it was.
class TTaskForm : public QWidget
{
    Q_OBJECT

public:
    // The main window's row as it stands, read as the sorts read it; nothing
    // when it could not be read (the main window has said why).
    using TRowSource = std::function<std::optional<std::vector<qint32>>()>;

    // «Печать…» asks `printers` for the print dialogs each time it prints.
    TTaskForm(TMessageBoxes &boxes, TFileDialogs &dialogs, TRowSource mainRow, TPrintDialogsSource &printers,
              QWidget *parent = nullptr);

    // Shows the window and brings it to the front.
    void showWindow();

    const std::vector<TVariant> &variants() const { return m_variants; }
    // The last work checked, until another variant is begun.
    const std::optional<TWorkResult> &result() const { return m_result; }

private:
    QWidget *makeTeacherPage();
    QWidget *makePupilPage();
    TWorkSettings chosenSettings() const;
    void make();
    // The variants of the settings from now on, for the sheet and the pupil.
    void takeWork(TWorkSettings settings, const QString &taskFile);
    void showSettings(const TWorkSettings &settings);
    void openWork();
    void saveWork();
    void savePdf();
    void print();
    // The variants as the sheet prints them, or an error when they cannot be.
    void checkPrintable() const;
    // The pupil's page shows the variant chosen, its answers empty, and its
    // time starts.
    void beginVariant();
    // The variant the spin box now names begun, once the work of the one
    // begun may go; otherwise the box goes back to that one.
    void chooseVariant();
    // The spin box on the variant, without beginning it.
    void showVariantNumber(int number);
    // What beginning anew would lose, as the first sentence of the question:
    // answers typed and not checked, or a result not saved; empty when
    // nothing would be lost.
    QString workAtStake() const;
    // Whether the pupil's work may go: nothing would be lost, or the person
    // answers "Да" to what is at stake and then `question` ("Начать вариант
    // заново?").
    bool mayDropWork(const QString &question);
    // Whether the window may close, asked as mayDropWork asks; a result not
    // saved is offered for saving first, and the window stays when it is
    // not saved after all.
    bool mayClose();
    // The variant's tasks into the list: each question, its program and its
    // array, and a field for the answer with its verdict under it.
    void addTasks(QVBoxLayout &layout, const TVariant &variant);
    void check();
    void saveResult();
    void openJournal();
    void closeEvent(QCloseEvent *event) override;
    // Runs what the person asked for; what fails there becomes the error box.
    // One at a time: a dialog's wait does not let a second one start.
    template <typename Action>
    void runAction(Action action);

    TMessageBoxes &m_boxes;
    TFileDialogs &m_dialogs;
    TRowSource m_mainRow;
    TPrintDialogsSource &m_printers;
    TFileDialog m_pdfDialog;
    TFileDialog m_resultsDialog;
    TFileDialog m_workOpenDialog;
    TFileDialog m_workSaveDialog;
    // The task file the variants came from; empty when made here.
    QString m_taskFile;
    QPointer<TJournalForm> m_journal;
    bool m_acting = false;

    TWorkSettings m_settings;
    std::vector<TVariant> m_variants;
    std::optional<TWorkResult> m_result;
    bool m_resultSaved = false;
    // The variant on the pupil's page, which the spin box names but for the
    // moment a change of it is being asked about.
    int m_variantBegun = 1;
    QElapsedTimer m_begun;

    QTabWidget *m_pages;
    QLineEdit *m_titleEdit;
    std::array<QCheckBox *, kTaskKindCount> m_kinds{};
    QSpinBox *m_length;
    QSpinBox *m_variantCount;
    QLineEdit *m_seed;
    QCheckBox *m_fromRow;
    QComboBox *m_language;
    QLabel *m_made;
    QLineEdit *m_pupil;
    QLineEdit *m_className;
    QSpinBox *m_variant;
    QPushButton *m_openWork;
    QLabel *m_variantTitle;
    QScrollArea *m_taskScroll;
    QPushButton *m_check;
    QLabel *m_score;
    QPushButton *m_saveResult;
    struct TAnswerFields
    {
        QLineEdit *answer;
        QLabel *verdict;
    };
    std::vector<TAnswerFields> m_answers;
};

#pragma once

#include "platform/filedialogs.h"
#include "platform/prompts.h"
#include "sorting/steplesson.h"
#include "steps/stepgrid.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QWidget>

#include <memory>
#include <span>
#include <vector>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TLogView;
class TStepOverview;

// What a screen reader is told after a change to the lesson.
enum class TTold {
    Answer, // an answer or a comparison given
    Shown, // "Показать шаг"
    Back, // "Назад"
    Restart, // "Сначала"
};

// What was done, in words, then where the lesson now stands: the next
// question, or at the end the score, the cost and the summary. `stepped`
// says whether a step was made or taken back.
QString ToldText(const TStepLesson &lesson, TTold what, bool stepped);

// The step-by-step window, "Пошаговая сортировка": a pupil predicts each step
// of either method on a copy of the main row, steps back and forth, and
// sees the verdict, the score, the cost and the log of the steps so far. A
// window of its own beside the form, not modal; it goes when it is closed.
//
// Its controls (each name is also the widget's objectName):
//
//   StepDirect, StepBinary  the method: "Прямой обмен", "Двоичное включение"
//   StepWhole, StepCompare  the level: "Весь шаг", "По сравнениям"
//   StepPrompt              the question of the step
//   StepGrid                the row after the steps so far (TStepGrid)
//   StepOverview            under a row too wide for the window, the whole
//                           of it (TStepOverview); last in Tab order
//   StepYes, StepNo         "Да", "Нет": the answer to a comparison
//   StepShow                "Показать шаг": the step made without an answer
//   StepBack                "Назад": the last step taken back
//   StepRestart             "Сначала"; in a test, back to practice
//   StepPlay, StepSpeed     "Показ": the steps, or the comparisons, made one
//                           after another at the speed chosen (moves a
//                           second); pressed again, it stops
//   StepTest                "Контрольная": a test on the method and level
//                           chosen, with no show and no back
//   StepVerdict             the verdict on the last answer
//   StepScore, StepCost     the score and the cost so far
//   StepSummary             at the end, the wrong rule followed most often,
//                           and after a test each step's answer
//   StepPupil, StepClass    after a test, the pupil's name and class
//   StepSaveResult          after a test, "Сохранить результат…": the
//                           results file, through the save dialog
//   StepProbes              the values binary insertion's search compared
//   StepTags                "Различать равные": equal values told apart in the
//                           row and the step log, on rows they can be followed in
//   StepLog                 the log of the steps (TLogView)
class TStepForm : public QWidget
{
    Q_OBJECT

public:
    // `boxes` shows what goes wrong here, as the form's error box does;
    // `dialogs` asks where a test's results file goes.
    TStepForm(TMessageBoxes &boxes, TFileDialogs &dialogs, QWidget *parent = nullptr);
    ~TStepForm() override;

    // Starts again on a copy of `row` with the method chosen, shows the
    // window and brings it to the front. Throws, with nothing changed, when
    // the memory for the new lesson is not there.
    void startOn(std::span<const qint32> row);
    const TStepLesson &lesson() const { return *m_lesson; }

private:
    // The window on the screen of the form, never larger than its free
    // area, beside the form where there is room.
    void placeOnScreen();
    TStepMethod chosenMethod() const;
    TStepLevel chosenLevel() const;
    // A method or a level chosen starts the lesson again on it.
    void lessonChosen(QRadioButton *toggled);
    void answer(qint32 choice);
    void compare(bool smaller);
    void revealStep();
    void stepBack();
    void restart();
    void startTest();
    // A test that has reached its end keeps when it ended and how long it took.
    void noteTestEnd();
    void saveTestResult();
    void play(bool on);
    void playNext();
    // Runs what the pupil asked for; what fails there becomes the error box
    // and leaves the lesson as it was.
    template <typename Change>
    void runStep(Change change);
    void setLesson(std::unique_ptr<TStepLesson> lesson);
    void showLesson(TLessonChanges changes);
    void tell(TTold what, bool stepped);
    void showLog();

    TMessageBoxes &m_boxes;
    TFileDialogs &m_dialogs;
    TFileDialog m_resultsDialog;
    std::vector<qint32> m_row;
    // Shared with the grid, which shows it.
    std::shared_ptr<TStepLesson> m_lesson;
    QRadioButton *m_direct;
    QRadioButton *m_binary;
    QRadioButton *m_whole;
    QRadioButton *m_compare;
    QLabel *m_prompt;
    TStepGrid *m_grid;
    QPushButton *m_yes;
    QPushButton *m_no;
    QPushButton *m_show;
    QPushButton *m_back;
    QPushButton *m_restart;
    QPushButton *m_test;
    QPushButton *m_play;
    QSpinBox *m_speed;
    QTimer *m_player;
    QLabel *m_verdict;
    QLabel *m_score;
    QLabel *m_cost;
    QLabel *m_summary;
    QLabel *m_probes;
    QCheckBox *m_tags;
    QWidget *m_resultRow;
    QLineEdit *m_pupil;
    QLineEdit *m_class;
    QPushButton *m_saveResult;
    // From the test's start; when it ended, and how long it took, once it has.
    QElapsedTimer m_testClock;
    QDateTime m_testEnded;
    qint64 m_testSeconds = 0;
    // The step log with equal values told apart, while they are.
    TLogCaption m_taggedLog;
    TLogView *m_log;
    TStepOverview *m_overview;
};

#pragma once

#include "log/logcaption.h"
#include "sorting/itemarray.h"

#include <QString>

#include <array>
#include <memory>
#include <span>
#include <vector>

enum class TStepMethod { DirectExchange, BinaryInsertion };

enum class TAnswerResult {
    Ignored, // not something the step can be answered with
    Wrong,
    Right, // and the step is made
};

// A step's score as the pupil earns it: each step counts once, by its first
// answer.
struct TStepScore
{
    qint32 right = 0;
    qint32 counted = 0;
    friend bool operator==(const TStepScore &, const TStepScore &) = default;
};

// How the last change moved the row's values, so that they can be seen on
// their way: the value in a slot afterwards stood in `from(slot)` before.
struct TRowMovement
{
    enum class TKind {
        None,
        Exchange, // of slots first and last
        Insertion, // the value of slot last went to slot first, those between one slot up
        Removal, // the value of slot first went back to slot last, those between one slot down
    };
    TKind kind = TKind::None;
    qint32 first = 0;
    qint32 last = 0;

    qint32 from(qint32 slot) const;
};

// One sort of a row made step by step as a pupil predicts each step: the
// question of the step, which answers are right and the verdict on them,
// the score, the cost so far and the log of the steps made, which reads as
// the method's own log of those steps. A step can be made without an
// answer, taken back, and the whole sort started again; the lesson keeps
// its own copy of the row.
class TStepLesson
{
public:
    virtual ~TStepLesson() = default;
    TStepLesson(const TStepLesson &) = delete;
    TStepLesson &operator=(const TStepLesson &) = delete;

    virtual TStepMethod method() const = 0;
    qint32 size() const { return qint32(m_row.size()); }
    // N values take N - 1 steps; one value or none takes none.
    qint32 stepCount() const { return std::max(size() - 1, 0); }
    qint32 stepsDone() const { return qint32(m_done.size()); }
    bool finished() const { return stepsDone() == stepCount(); }
    // The row as it stands after the steps so far.
    qint32 value(qint32 slot) const { return m_items[slot]; }

    // The question of the next step, or "Массив отсортирован." at the end.
    QString prompt() const;
    // The verdict on the last answer; empty before the first, after a step
    // made without an answer and after a step back or a new start.
    const QString &verdict() const { return m_verdict; }
    TStepScore score() const { return m_score; }
    // "Верно с первой попытки: X из Y".
    QString scoreText() const;
    // The cost of the steps so far in the words of the log's tool tip.
    virtual QString costText() const = 0;
    // The values the last step's search compared ("Сравнивались: 5, 8.");
    // empty where the method has no search or no step was made.
    virtual QString probesText() const { return {}; }
    const TLogCaption &log() const { return m_log; }

    // What the next step is answered with, from firstChoice() to
    // lastChoice(): the slot of a cell, or a gap of the sorted part (gap g
    // after slot g, gap 0 before slot 1). Nothing once finished.
    virtual bool choosesGaps() const = 0;
    virtual qint32 firstChoice() const = 0;
    virtual qint32 lastChoice() const = 0;
    bool isChoice(qint32 choice) const { return !finished() && choice >= firstChoice() && choice <= lastChoice(); }
    // The wrong answers given to the next step so far.
    const std::vector<qint32> &wrongChoices() const { return m_wrong; }

    // A right answer makes the step; a wrong one leaves the row as it is.
    // Either way the step is counted if it is its first answer.
    TAnswerResult answer(qint32 choice);
    // Makes the next step without an answer; false at the end.
    bool revealStep();
    // Takes the last step back with the score and cost it found; false
    // when no step was made.
    bool back();
    void restart();

    // The marks of the row: slots 1..boldSlots() in bold, the underlined
    // slots (0 for none) those the last step moved.
    virtual qint32 boldSlots() const = 0;
    virtual std::array<qint32, 2> underlinedSlots() const = 0;
    const TRowMovement &lastMovement() const { return m_movement; }

protected:
    // A step as it was made: the slot its log records, its cost, what its
    // search compared, and the score before its first answer.
    struct TDoneStep
    {
        qint32 slot = 0;
        qint64 comparisons = 0;
        qint64 moves = 0; // exchanges or moves of a value one slot up
        std::vector<qint32> probes;
        TStepScore scoreBefore;
    };
    struct TVerdict
    {
        bool right = false;
        QString text;
    };
    using TLogStart = void (TLogCaption::*)(std::span<const qint32>);

    // Starts the log with `startLog`, and ends it at once when there is no step.
    TStepLesson(std::span<const qint32> row, TLogStart startLog);

    // The step being asked, from 1.
    qint32 nextStep() const { return stepsDone() + 1; }
    const TDoneStep *lastStep() const { return m_done.empty() ? nullptr : &m_done.back(); }
    TItemArray &items() { return m_items; }
    const TItemArray &items() const { return m_items; }
    qint64 comparisons() const { return m_comparisons; }
    qint64 moves() const { return m_moves; }

    virtual QString stepPrompt() const = 0;
    virtual TVerdict judge(qint32 choice) const = 0;
    // The next step as the method makes it, not yet made.
    virtual TDoneStep planStep() const = 0;
    // Makes step `step` on the row, or takes it back, and says how the
    // values moved. Allocates nothing.
    virtual TRowMovement moveValues(qint32 step, const TDoneStep &done, bool forward) = 0;

private:
    void copyRow();
    void makeStep();
    void beginStep();

    std::vector<qint32> m_row;
    TLogStart m_startLog;
    TItemArray m_items;
    TLogCaption m_log;
    std::vector<TDoneStep> m_done;
    qint64 m_comparisons = 0;
    qint64 m_moves = 0;
    TStepScore m_score;
    TStepScore m_scoreAtStepStart;
    bool m_answered = false;
    std::vector<qint32> m_wrong;
    QString m_verdict;
    TRowMovement m_movement;
};

// A lesson of either method on a copy of `row`: direct exchange's step k is
// its pass k, answered with a cell whose value goes to slot k; binary
// insertion's step k takes the value of slot k + 1 into the sorted slots
// 1..k, answered with the gap it goes to.
std::unique_ptr<TStepLesson> MakeStepLesson(TStepMethod method, std::span<const qint32> row);

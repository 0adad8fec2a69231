#pragma once

#include "log/logcaption.h"
#include "sorting/itemarray.h"

#include <QString>

#include <array>
#include <memory>
#include <span>
#include <vector>

enum class TStepMethod { DirectExchange, BinaryInsertion };

// The wrong rules a pupil is known to follow, named when a wrong answer is
// what one of them gives.
enum class TWrongRule : quint8 {
    None,
    Largest, // the largest of the rest taken for the smallest
    FirstSmaller, // the first value smaller than the place's taken for the smallest
    SkipsPlace, // the search for the smallest begun behind the place it fills
    EqualAsSmaller, // an equal value taken for a smaller one
    BeforeEqual, // a value inserted before the values equal to it
    NotSmallestSoFar, // compared with the place's value, not the smallest seen
};
constexpr std::size_t kWrongRuleCount = 7;

// A wrong rule as a summary names it ("равное значение принято за
// меньшее"); empty for None.
QString WrongRuleName(TWrongRule rule);

// How a lesson is taken: as practice, with show and back, or as a test
// ("Контрольная"), where a wrong answer is corrected by the program.
enum class TStepMode { Practice, Test };

// What became of a step, for the end of a test and its results file.
struct TStepOutcome
{
    bool answered = false;
    bool right = false;
    TWrongRule rule = TWrongRule::None; // the first wrong rule followed in it
    bool corrected = false; // made by the program after a wrong answer
    // In a test, what the step asked with the row as it stood, its right
    // answer and the pupil's, as a results file keeps them; in "По
    // сравнениям" each comparison with its answer ("5 < 3: нет; 1 < 3: да").
    // Empty in practice and for a step not yet answered.
    QString question;
    QString rightAnswer;
    QString answer;
    friend bool operator==(const TStepOutcome &, const TStepOutcome &) = default;
};

// What a step is answered with: its outcome ("Весь шаг"), or each of the
// comparisons the method makes in it ("По сравнениям").
enum class TStepLevel { Whole, Compare };

enum class TAnswerResult {
    Ignored, // not something the step can be answered with
    Wrong,
    Right, // and the step is made
};

// The score as the pupil earns it: each step counts once, by its first
// answer, for the whole lesson.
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

// The comparison a step of the "По сравнениям" level asks about: the value
// of slot `slot` against that of slot `against`. Direct exchange compares
// the value of slot j with the smallest seen so far in the pass, in slot k;
// binary insertion compares the value it places, in slot `against`, with
// the middle m of the part still searched, slots left..right - 1.
struct TComparison
{
    qint32 slot = 0; // 0: no comparison is asked
    qint32 against = 0;
    qint32 left = 0;
    qint32 right = 0;
    friend bool operator==(const TComparison &, const TComparison &) = default;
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
    TStepLevel level() const { return m_level; }
    TStepMode mode() const { return m_mode; }
    qint32 size() const { return qint32(m_row.size()); }
    // The row as it was given, before any step.
    const std::vector<qint32> &givenRow() const { return m_row; }
    // N values take N - 1 steps; one value or none takes none.
    qint32 stepCount() const { return std::max(size() - 1, 0); }
    qint32 stepsDone() const { return qint32(m_done.size()); }
    bool finished() const { return stepsDone() == stepCount(); }
    // The row as it stands after the steps so far.
    qint32 value(qint32 slot) const { return m_items[slot]; }

    // Equal values told apart: the number of the value now in `slot` among
    // the values equal to it, counted in the order of the row as it was
    // given (2₁, 2₂); 0 for a value that has no equal.
    qint32 tagOf(qint32 slot) const { return m_tagNumbers[std::size_t(m_origins[std::size_t(slot - 1)] - 1)]; }
    // The log of the steps so far with equal values told apart, as plain
    // text; only for rows of up to kMostTagged values, where a pupil can
    // follow them, and empty for longer ones.
    static constexpr qint32 kMostTagged = 100;
    QString taggedLogText() const;

    // The question of the next step, or "Массив отсортирован." at the end.
    QString prompt() const;
    // The verdict on the last answer; empty before the first, after a step
    // made without an answer and after a step back or a new start.
    const QString &verdict() const { return m_verdict; }
    // A step counts from its first answer, right when it is right; in the
    // "По сравнениям" level a wrong comparison before the step is made the
    // first time makes it wrong. A step made without an answer, or before
    // its comparisons were all answered, counts as not right. Once made,
    // nothing changes what it counted: neither "Назад" nor answering it
    // again. Only a new start begins a new score.
    TStepScore score() const { return m_score; }
    // "Верно с первой попытки: X из Y".
    QString scoreText() const;
    // At the end, the wrong rule followed most often, if any ("Чаще всего:
    // равное значение принято за меньшее (2 раза)."); empty before.
    QString summaryText() const;
    // Each step's outcome so far, by step from 1.
    std::vector<TStepOutcome> outcomes() const;
    // At the end of a test, each step's answer, right or wrong, with the
    // rule named ("Проход 2: неверно — …, исправлено."); empty before.
    QString testReport() const;
    // Whether the last step was made by the program after a wrong answer.
    bool lastStepCorrected() const;
    // How often each wrong rule was followed in this lesson.
    qint32 ruleCount(TWrongRule rule) const { return m_ruleCounts[std::size_t(rule)]; }
    // The cost of the steps so far in the words of the log's tool tip.
    virtual QString costText() const = 0;
    // The values the last step's search compared ("Сравнивались: 5, 8.");
    // empty where the method has no search or no step was made.
    virtual QString probesText() const { return {}; }
    // Where the values the last step's search compared stand now, for the
    // row to mark them; none where the method has no search.
    virtual std::vector<qint32> probedSlots() const { return {}; }
    const TLogCaption &log() const { return m_log; }

    // What the next step is answered with, from firstChoice() to
    // lastChoice(): the slot of a cell, or a gap of the sorted part (gap g
    // after slot g, gap 0 before slot 1). Nothing once finished. In the
    // "По сравнениям" level the one choice is the cell being compared,
    // which is there to be pointed at, not answered with.
    bool choosesGaps() const { return m_level == TStepLevel::Whole && stepChoosesGaps(); }
    qint32 firstChoice() const { return m_level == TStepLevel::Whole ? firstStepChoice() : m_comparison.slot; }
    qint32 lastChoice() const { return m_level == TStepLevel::Whole ? lastStepChoice() : m_comparison.slot; }
    bool isChoice(qint32 choice) const { return !finished() && choice >= firstChoice() && choice <= lastChoice(); }
    // The wrong rule that `choice` as the answer to the next step at the
    // "Весь шаг" level follows, as its verdict would name it; None for a
    // right answer, one no known rule gives, and no choice of the step.
    TWrongRule ruleOf(qint32 choice) const;
    // The wrong answers given to the next step so far; in the "По
    // сравнениям" level the compared cell, once answered wrong.
    const std::vector<qint32> &wrongChoices() const { return m_wrong; }
    // The comparison being asked; none in the "Весь шаг" level and at the end.
    const TComparison &comparison() const { return m_comparison; }

    // A right answer makes the step; a wrong one leaves the row as it is,
    // or in a test says only "Нет" and makes the right step itself.
    // Either way the step is counted if it is its first answer. Ignored in
    // the "По сравнениям" level.
    TAnswerResult answer(qint32 choice);
    // Answers the comparison asked, "Да" or "Нет": a right answer goes on
    // to the next comparison, and after the step's last one makes the step;
    // a wrong one changes nothing, or in a test says only "Нет" and goes on
    // as the right one would. Ignored in the "Весь шаг" level.
    TAnswerResult answerComparison(bool smaller);
    // Makes the next step without an answer; false at the end and in a test.
    bool revealStep();
    // Playback for the teacher: makes the next comparison at the "По
    // сравнениям" level, the next step at "Весь шаг", as the method makes
    // it; a step made so counts as shown. False at the end and in a test.
    bool playNext();
    // Takes the last step back with the cost it found, leaving the score as
    // it is; false when no step was made, and in a test. In the middle of
    // a step's comparisons it goes back to the step's first comparison
    // instead.
    bool back();
    bool canGoBack() const;
    void restart();

    // The marks of the row: slots 1..boldSlots() in bold, the underlined
    // slots (0 for none) those the last step moved.
    virtual qint32 boldSlots() const = 0;
    virtual std::array<qint32, 2> underlinedSlots() const = 0;
    const TRowMovement &lastMovement() const { return m_movement; }
    // What the last step made did to the row, for a pupil who cannot see
    // it move ("Обмен: 33 и −24.", "22 встаёт на место 2, 33 сдвигается.").
    // Meant for a step made forward; empty before the first.
    QString movementText() const;

protected:
    // A step as it was made: the slot its log records, its cost and what
    // its search compared.
    struct TDoneStep
    {
        qint32 slot = 0;
        qint64 comparisons = 0;
        qint64 moves = 0; // exchanges or moves of a value one slot up
        std::vector<qint32> probes;
        std::vector<qint32> probedSlots; // as they stood when compared
    };
    struct TVerdict
    {
        bool right = false;
        QString text;
        TWrongRule rule = TWrongRule::None;
    };
    using TLogStart = void (TLogCaption::*)(std::span<const qint32>);

    // Where a step's comparisons stand: direct exchange's j and k, binary
    // insertion's left and right.
    struct TSearch
    {
        qint32 first = 0;
        qint32 second = 0;
        friend bool operator==(const TSearch &, const TSearch &) = default;
    };

    // Starts the log with `startLog`, and ends it at once when there is no step.
    TStepLesson(std::span<const qint32> row, TLogStart startLog, TStepLevel level, TStepMode mode);
    // Asks the first comparison; to be called by the constructor of the method.
    void beginLesson() { beginStep(); }

    // The step being asked, from 1.
    qint32 nextStep() const { return stepsDone() + 1; }
    const TDoneStep *lastStep() const { return m_done.empty() ? nullptr : &m_done.back(); }
    TItemArray &items() { return m_items; }
    const TItemArray &items() const { return m_items; }
    qint64 comparisons() const { return m_comparisons; }
    qint64 moves() const { return m_moves; }

    virtual bool stepChoosesGaps() const = 0;
    virtual qint32 firstStepChoice() const = 0;
    virtual qint32 lastStepChoice() const = 0;
    virtual QString stepPrompt() const = 0;
    virtual TVerdict judge(qint32 choice) const = 0;
    // For a test's record: the next step's question without the keys that
    // answer it, a choice as words ("4 (место 3)"), the right choice, and
    // a comparison as "5 < 3".
    virtual QString testQuestion() const = 0;
    virtual QString choiceText(qint32 choice) const = 0;
    virtual qint32 rightChoice() const = 0;
    virtual QString comparisonText(const TComparison &comparison) const = 0;
    // The row as it stands, for a test's question: " Массив: 3 0 4." on
    // rows a pupil can follow, nothing on longer ones.
    QString rowText() const;
    // The comparisons of the next step, as the method makes them: where they
    // start, what the one at `search` compares, its question, whether its
    // right answer is "Да", the verdict on a wrong answer, where the search
    // goes after the right one and whether the step ends there.
    virtual TSearch startSearch() const = 0;
    virtual TComparison compared(const TSearch &search) const = 0;
    virtual QString comparisonPrompt(const TComparison &comparison) const = 0;
    virtual bool isSmaller(const TComparison &comparison) const = 0;
    virtual TVerdict wrongComparison(const TComparison &comparison, bool smaller) const = 0;
    virtual TSearch advance(const TSearch &search, bool smaller) const = 0;
    virtual bool searchEnds(const TSearch &search) const = 0;
    // The next step as the method makes it, not yet made.
    virtual TDoneStep planStep() const = 0;
    // Makes step `step` on the row, or takes it back, and says how the
    // values moved. Allocates nothing.
    virtual TRowMovement moveValues(qint32 step, const TDoneStep &done, bool forward) = 0;
    // How step `step`, as it was made, moved the values.
    virtual TRowMovement movementOf(qint32 step, const TDoneStep &done) const = 0;

private:
    void copyRow();
    void numberEqualValues();
    void makeStep();
    void beginStep();
    void askComparison();
    // Some of the next step's comparisons are answered.
    bool searchBegun() const;
    // Counts the answer and the step if it is the step's first answer, and
    // on a right answer goes on with `go`; what fails there counts nothing.
    // In a test, an answer and the right one, for the step's record.
    struct TTestNote
    {
        QString given;
        QString right;
    };
    template <typename Go>
    TAnswerResult count(TVerdict verdict, qint32 choice, const TTestNote &note, Go go);
    void noteTestAnswer(const TTestNote &note);

    TStepLevel m_level;
    TStepMode m_mode;
    std::vector<qint32> m_row;
    TLogStart m_startLog;
    TItemArray m_items;
    // The slot of the given row each value now in a slot came from, and
    // the number of each given slot's value among its equals.
    std::vector<qint32> m_origins;
    std::vector<qint32> m_tagNumbers;
    TLogCaption m_log;
    std::vector<TDoneStep> m_done;
    qint64 m_comparisons = 0;
    qint64 m_moves = 0;
    // What each step counted, by step from 1: nothing yet, right or not;
    // and whether it has been made once, after which it stays.
    enum class TMark : quint8 { None, Right, Wrong };
    struct TStepRecord
    {
        TMark mark = TMark::None;
        bool made = false;
        TWrongRule rule = TWrongRule::None;
        bool corrected = false;
        QString question;
        QString rightAnswer;
        QString answer;
    };
    TStepRecord &record() { return m_records[std::size_t(nextStep() - 1)]; }
    // Marks the next step wrong, unless it has been made before.
    void markNotRight();
    std::vector<TStepRecord> m_records;
    TStepScore m_score;
    std::array<qint32, kWrongRuleCount> m_ruleCounts{};
    std::vector<qint32> m_wrong;
    QString m_verdict;
    TRowMovement m_movement;
    TSearch m_search;
    TComparison m_comparison;
};

// "2₁": a value with its number among its equals as a subscript; the value
// alone for 0.
QString TaggedValueText(qint32 value, qint32 tag);

// A lesson of either method on a copy of `row`: direct exchange's step k is
// its pass k, answered with a cell whose value goes to slot k; binary
// insertion's step k takes the value of slot k + 1 into the sorted slots
// 1..k, answered with the gap it goes to. At the "По сравнениям" level each
// step is answered comparison by comparison instead.
std::unique_ptr<TStepLesson> MakeStepLesson(TStepMethod method, std::span<const qint32> row,
                                            TStepLevel level = TStepLevel::Whole, TStepMode mode = TStepMode::Practice);

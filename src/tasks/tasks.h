#pragma once

#include "platform/countlimit.h"
#include "sorting/steplesson.h"

#include <QString>

#include <vector>

// What a task on the row asks. Every answer is found by running the
// program's own sort steps on the task's array, never by a second sort.
enum class TTaskKind : quint8 {
    ExchangePassRow, // the array after pass k of direct exchange
    ExchangePassValue, // the value pass k of direct exchange puts in its place
    InsertionPlace, // the place step k of binary insertion puts its value X in
    InsertionProbes, // the values the binary search compares X with at step k, in order
    InsertionComparisons, // how many comparisons binary insertion makes in all
    InsertionMoves, // how many moves binary insertion makes in all
    InsertionStepRow, // the array after step k of binary insertion
    ExamFragment, // a short program with a counter: "чему будет равно c?"
};
constexpr std::size_t kTaskKindCount = 8;

// The language an exam fragment is printed in.
enum class TFragmentLanguage : quint8 { Pascal, Python };

// An answer is one number or numbers in order (an array, the probed values).
enum class TAnswerShape : quint8 { Number, Numbers };

struct TTask
{
    TTaskKind kind = TTaskKind::ExchangePassRow;
    QString question; // the whole wording of the task, in Russian, without the array
    std::vector<qint32> row; // the array the task is on, as given to the pupil
    qint32 step = 0; // k: the pass or step asked about; 0 when the kind has none
    TFragmentLanguage language = TFragmentLanguage::Pascal; // for ExamFragment
    QString code; // the fragment's program text for ExamFragment, empty otherwise
    TAnswerShape shape = TAnswerShape::Number;
    std::vector<qint32> answer; // the right answer: one number, or the numbers in order
    friend bool operator==(const TTask &, const TTask &) = default;
};

struct TVariant
{
    qint32 number = 1; // from 1, as printed: "Вариант 1"
    std::vector<TTask> tasks;
    friend bool operator==(const TVariant &, const TVariant &) = default;
};

// What the teacher chose. The same settings always make the same variants.
struct TWorkSettings
{
    QString title; // the work's name, on the sheet and in each result
    std::vector<TTaskKind> kinds; // the tasks of every variant, in this order
    qint32 length = 8; // of each variant's array: 2..5000 (5..12 fit on paper)
    qint32 variants = 1; // 1..kMostVariants
    quint64 seed = 0; // TaskSeed
    std::vector<qint32> row; // when not empty, every variant is on this row (made from the row)
    TFragmentLanguage language = TFragmentLanguage::Pascal; // of every exam fragment: the class learns one
    friend bool operator==(const TWorkSettings &, const TWorkSettings &) = default;
};
constexpr qint32 kMostVariants = 40;
constexpr qint32 kShortestTaskRow = 2; // the shortest array a task can be on: one pass, one step
constexpr qint32 kLongestTaskRow = MaxCount; // the longest row

// What keeps the settings from making a work, as the teacher reads it
// ("Выберите хотя бы одно задание."); empty when they make one.
// MakeVariants makes no variant of such settings.
QString WorkSettingsProblem(const TWorkSettings &settings);

// A kind as the teacher picks it from a list: "Массив после k-го прохода
// прямого обмена".
QString TaskKindTitle(TTaskKind kind);

// Makes every variant of a work from its settings: the arrays from the seed
// (or the row), the steps asked about, and each answer from the sorts.
// Variant v is the same whatever the number of variants asked for, and the
// same on every machine: the seed feeds a generator whose every output the
// language defines, reduced to ranges by the program itself. Every task of
// a variant is on the variant's one array; the steps asked about differ
// from variant to variant as far as the array has steps. Empty when
// WorkSettingsProblem names a problem.
std::vector<TVariant> MakeVariants(const TWorkSettings &settings);

// The counter an exam fragment keeps, over the first k passes of a
// selection or the first k steps of a binary insertion.
enum class TFragmentCounter : quint8 {
    PassesThatMove, // passes whose exchange really moves a value
    NewSmallest, // comparisons that find a new smallest value
    IndexSum, // the sum of the indices of the smallest values found
    InsertionMoves, // moves of a value one slot up
    InsertionComparisons, // comparisons of the binary search
};
constexpr std::size_t kFragmentCounterCount = 5;

// One task of `kind` on `row` (kShortestTaskRow..kLongestTaskRow values)
// about step `step` (1..n - 1; ignored by kinds without one), its answer
// from the sorts; the counter and the language are an exam fragment's. A
// task of kind ExchangePassRow with no question when the row or step is
// out of range.
TTask MakeTask(TTaskKind kind, std::vector<qint32> row, qint32 step,
               TFragmentCounter counter = TFragmentCounter::PassesThatMove,
               TFragmentLanguage language = TFragmentLanguage::Pascal);

// The right answer as it is printed in the key: "5", "0 1 3 4".
QString AnswerText(const TTask &task);

// How many numbers the pupil knows the answer has, for the cells of a sheet:
// 1 for a number, the array's length for an array; 0 for the values a
// search compares, whose count is part of the answer.
qint32 KnownAnswerCount(const TTask &task);

// How a typed answer was judged.
enum class TGradeVerdict : quint8 {
    Right,
    Wrong,
    Unreadable, // not an answer of the task's shape: empty, extra text, too few or too many numbers
};

struct TGrade
{
    TGradeVerdict verdict = TGradeVerdict::Unreadable;
    std::vector<qint32> typed; // the numbers read from the answer
    TWrongRule rule = TWrongRule::None; // the known wrong rule whose answer this is
    QString text; // the verdict as the pupil reads it, with the rule named
};

// Reads an answer typed as numbers separated by spaces and/or commas and
// grades it against the task's answer, naming the wrong rule where one gives it.
// Semicolons separate too, and the minus sign U+2212 counts as "-". An
// array's answer must have as many numbers as the array; how many values a
// search compares is part of the answer, so any count of them is read. The
// rule is named only when its answer is exactly what was typed; where none
// is, the text may say what the answer is instead ("Неверно: это массив
// после 2-го прохода.").
TGrade GradeAnswer(const TTask &task, const QString &typed);

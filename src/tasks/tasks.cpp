#include "tasks.h"

#include "platform/intconv.h"
#include "sorting/sorts.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <random>

namespace {

// ---------------------------------------------------------------------------
// Draws

// splitmix64's mixer: neighbouring seeds and variants start the generator far
// apart, so variant 2 is no shifted copy of variant 1.
quint64 Spread(quint64 x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// What the draws of a work are for; each part of each variant or task has a
// stream of its own, so that a change to one leaves the others as they were.
enum class TDrawPart : quint64 { Rows = 1, Steps = 2, Counters = 3 };

// The numbers drawn for one part. std::mt19937_64's raw output is defined by
// the language, the standard distributions are not, so ranges are reduced
// here and the same seed draws the same numbers with every compiler.
class TDraws
{
public:
    TDraws(quint64 seed, TDrawPart part, quint64 index) : m_engine(Spread(Spread(seed ^ Spread(quint64(part))) + index))
    {}

    // Uniform over first..last: raw numbers below 2^64 mod span would make
    // the low values likelier, so they are drawn again.
    qint32 between(qint32 first, qint32 last)
    {
        const quint64 span = quint64(qint64(last) - qint64(first)) + 1;
        const quint64 uneven = (0 - span) % span;
        quint64 raw = m_engine();
        while (raw < uneven)
            raw = m_engine();
        return qint32(qint64(first) + qint64(raw % span));
    }

    // The first `count` entries of a random order of `values`: a partial
    // Fisher–Yates shuffle, whose first entries do not depend on `count`.
    template <typename T>
    std::vector<T> firstOfShuffled(std::vector<T> values, std::size_t count)
    {
        count = std::min(count, values.size());
        for (std::size_t i = 0; i < count; ++i)
            std::swap(values[i], values[std::size_t(between(qint32(i), qint32(values.size() - 1)))]);
        values.resize(count);
        return values;
    }

private:
    std::mt19937_64 m_engine;
};

// A row of values a pupil can write: two digits on a short array, three on a
// long one. Some rows get two equal values on purpose, since how a method
// treats equal values is where pupils go wrong.
std::vector<qint32> RandomRow(quint64 seed, qint32 variant, qint32 n)
{
    TDraws draws(seed, TDrawPart::Rows, quint64(variant));
    const qint32 reach = n <= 20 ? 99 : 999;
    std::vector<qint32> row(static_cast<std::size_t>(n));
    for (qint32 &value : row)
        value = draws.between(-reach, reach);
    if (draws.between(0, 2) == 0) {
        const qint32 from = draws.between(0, n - 1);
        qint32 to = draws.between(0, n - 2);
        to += to >= from ? 1 : 0;
        row[std::size_t(to)] = row[std::size_t(from)];
    }
    return row;
}

// ---------------------------------------------------------------------------
// Exam fragments

bool IsSelection(TFragmentCounter counter)
{
    return counter == TFragmentCounter::PassesThatMove || counter == TFragmentCounter::NewSmallest
           || counter == TFragmentCounter::IndexSum;
}

QString PascalFragment(TFragmentCounter counter, qint32 steps)
{
    QStringList lines{QStringLiteral("c := 0;")};
    if (IsSelection(counter)) {
        lines << QStringLiteral("for i := 1 to %1 do begin").arg(steps) << QStringLiteral("  k := i;")
              << QStringLiteral("  for j := i + 1 to n do");
        if (counter == TFragmentCounter::NewSmallest)
            lines << QStringLiteral("    if a[j] < a[k] then begin") << QStringLiteral("      k := j;")
                  << QStringLiteral("      c := c + 1") << QStringLiteral("    end;");
        else
            lines << QStringLiteral("    if a[j] < a[k] then") << QStringLiteral("      k := j;");
        if (counter == TFragmentCounter::PassesThatMove)
            lines << QStringLiteral("  if k <> i then begin")
                  << QStringLiteral("    t := a[i]; a[i] := a[k]; a[k] := t;") << QStringLiteral("    c := c + 1")
                  << QStringLiteral("  end");
        else if (counter == TFragmentCounter::IndexSum)
            lines << QStringLiteral("  t := a[i]; a[i] := a[k]; a[k] := t;") << QStringLiteral("  c := c + k");
        else
            lines << QStringLiteral("  t := a[i]; a[i] := a[k]; a[k] := t");
        lines << QStringLiteral("end;");
        return lines.join(QLatin1Char('\n'));
    }
    const bool comparisons = counter == TFragmentCounter::InsertionComparisons;
    lines << QStringLiteral("for i := 2 to %1 do begin").arg(steps + 1) << QStringLiteral("  x := a[i];")
          << QStringLiteral("  L := 1;") << QStringLiteral("  R := i;") << QStringLiteral("  while L < R do begin")
          << QStringLiteral("    m := (L + R) div 2;");
    if (comparisons)
        lines << QStringLiteral("    c := c + 1;");
    lines << QStringLiteral("    if x < a[m] then") << QStringLiteral("      R := m") << QStringLiteral("    else")
          << QStringLiteral("      L := m + 1") << QStringLiteral("  end;");
    if (comparisons)
        lines << QStringLiteral("  for j := i downto R + 1 do") << QStringLiteral("    a[j] := a[j - 1];");
    else
        lines << QStringLiteral("  for j := i downto R + 1 do begin") << QStringLiteral("    a[j] := a[j - 1];")
              << QStringLiteral("    c := c + 1") << QStringLiteral("  end;");
    lines << QStringLiteral("  a[R] := x") << QStringLiteral("end;");
    return lines.join(QLatin1Char('\n'));
}

// The same programs over a list indexed from 0.
QString PythonFragment(TFragmentCounter counter, qint32 steps)
{
    QStringList lines{QStringLiteral("c = 0")};
    if (IsSelection(counter)) {
        lines << QStringLiteral("for i in range(%1):").arg(steps) << QStringLiteral("    k = i")
              << QStringLiteral("    for j in range(i + 1, n):") << QStringLiteral("        if a[j] < a[k]:")
              << QStringLiteral("            k = j");
        if (counter == TFragmentCounter::NewSmallest)
            lines << QStringLiteral("            c += 1");
        if (counter == TFragmentCounter::PassesThatMove)
            lines << QStringLiteral("    if k != i:") << QStringLiteral("        a[i], a[k] = a[k], a[i]")
                  << QStringLiteral("        c += 1");
        else
            lines << QStringLiteral("    a[i], a[k] = a[k], a[i]");
        if (counter == TFragmentCounter::IndexSum)
            lines << QStringLiteral("    c += k");
        return lines.join(QLatin1Char('\n'));
    }
    const bool comparisons = counter == TFragmentCounter::InsertionComparisons;
    lines << QStringLiteral("for i in range(1, %1):").arg(steps + 1) << QStringLiteral("    x = a[i]")
          << QStringLiteral("    left, right = 0, i") << QStringLiteral("    while left < right:")
          << QStringLiteral("        m = (left + right) // 2");
    if (comparisons)
        lines << QStringLiteral("        c += 1");
    lines << QStringLiteral("        if x < a[m]:") << QStringLiteral("            right = m")
          << QStringLiteral("        else:") << QStringLiteral("            left = m + 1")
          << QStringLiteral("    for j in range(i, right, -1):") << QStringLiteral("        a[j] = a[j - 1]");
    if (!comparisons)
        lines << QStringLiteral("        c += 1");
    lines << QStringLiteral("    a[right] = x");
    return lines.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------
// Answers from the sorts

// The number of times a pass of direct exchange from slot `from` finds a new
// smallest value. The last one found is the pass's smallest; the one before
// it the smallest of the slots before that one, and so on back to `from`.
qint32 NewSmallestCount(const TItemArray &items, qint32 from, qint32 n)
{
    qint32 count = 0;
    for (qint32 k = SmallestSlotFrom(items, from, n); k != from; k = SmallestSlotFrom(items, from, k - 1))
        ++count;
    return count;
}

// What direct exchange did to a variant's array, pass by pass: the slot each
// pass exchanged, how often the first `counted` passes found a new smallest
// value, and the whole array after the passes the tasks ask about.
class TPassTrace : public TPassSink
{
public:
    TPassTrace(std::span<const qint32> row, std::vector<qint32> captured, qint32 counted)
        : m_captured(std::move(captured)), m_counted(counted)
    {
        const qint32 n = qint32(row.size());
        TItemArray items(n);
        std::copy(row.begin(), row.end(), &items[1]);
        if (m_counted >= 1)
            m_newSmallest.push_back(NewSmallestCount(items, 1, n));
        DirectExchangeSort(items, n, *this);
    }

    void passDone(const TItemArray &items, qint32 n, qint32 pass, qint32 exchanged) override
    {
        m_exchanged.push_back(exchanged);
        // The next pass starts from this array.
        if (pass + 1 <= m_counted)
            m_newSmallest.push_back(NewSmallestCount(items, pass + 1, n));
        if (std::find(m_captured.begin(), m_captured.end(), pass) != m_captured.end())
            m_rows.emplace_back(pass, std::vector<qint32>(items.values().begin(), items.values().end()));
    }

    qint32 exchanged(qint32 pass) const { return m_exchanged[std::size_t(pass - 1)]; }
    qint32 newSmallest(qint32 pass) const { return m_newSmallest[std::size_t(pass - 1)]; }
    const std::vector<qint32> &rowAfter(qint32 pass) const
    {
        return std::find_if(m_rows.begin(), m_rows.end(), [pass](const auto &row) { return row.first == pass; })
            ->second;
    }

private:
    std::vector<qint32> m_captured;
    qint32 m_counted;
    std::vector<qint32> m_exchanged;
    std::vector<qint32> m_newSmallest;
    std::vector<std::pair<qint32, std::vector<qint32>>> m_rows;
};

// A value that takes an equal value for a smaller one: the program's binary
// insertion run on such values follows that wrong rule, and puts each value
// before its equals.
struct TEqualAsSmaller
{
    explicit TEqualAsSmaller(qint32 v) : value(v) {}
    friend bool operator<(TEqualAsSmaller a, TEqualAsSmaller b) { return a.value <= b.value; }
    qint32 value;
};

qint32 ValueOf(qint32 value)
{
    return value;
}
qint32 ValueOf(TEqualAsSmaller value)
{
    return value.value;
}

// The slots of a row, numbered from 1, holding values of type T: the
// program's binary insertion runs on them as on the sort's own array.
template <typename T>
class TSlots
{
public:
    explicit TSlots(std::span<const qint32> row) : m_values(row.begin(), row.end()) {}
    T &operator[](qint32 slot) { return m_values[std::size_t(slot - 1)]; }
    const T &operator[](qint32 slot) const { return m_values[std::size_t(slot - 1)]; }
    std::vector<qint32> values() const
    {
        std::vector<qint32> plain;
        plain.reserve(m_values.size());
        for (const T &value : m_values)
            plain.push_back(ValueOf(value));
        return plain;
    }

private:
    std::vector<T> m_values;
};

// The row after the first `steps` steps of binary insertion, which touch
// only slots 1..steps + 1: the sort of those slots.
template <typename T = qint32>
TSlots<T> InsertionAfter(std::span<const qint32> row, qint32 steps, TBinaryInsertionCost *cost = nullptr)
{
    TSlots<T> sorted(row);
    const TBinaryInsertionCost made = BinaryInsertionSortSlots(sorted, steps + 1);
    if (cost)
        *cost = made;
    return sorted;
}

// The values step `step` of binary insertion compares its value with, in
// order, and the slot it puts it in.
template <typename T = qint32>
std::pair<std::vector<qint32>, qint32> InsertionProbes(std::span<const qint32> row, qint32 step)
{
    TSlots<T> before = InsertionAfter<T>(row, step - 1);
    std::vector<qint32> probes;
    const qint32 slot = BinaryInsertionSlot(before, step + 1, [&](qint32 m) { probes.push_back(ValueOf(before[m])); });
    return {std::move(probes), slot};
}

template <typename T = qint32>
TBinaryInsertionCost InsertionCost(std::span<const qint32> row, qint32 steps)
{
    TBinaryInsertionCost cost;
    InsertionAfter<T>(row, steps, &cost);
    return cost;
}

// ---------------------------------------------------------------------------
// Questions

QString ExchangeRule(qint32 n)
{
    return QStringLiteral(
               "Массив упорядочивают по возрастанию прямым обменом: на i-м проходе наименьшее из значений на "
               "местах с i-го по %1-е (из равных — первое) меняется местами со значением на месте i.")
        .arg(n);
}

QString InsertionRule()
{
    return QStringLiteral(
        "Массив упорядочивают по возрастанию двоичными вставками: на k-м шаге значение с места k\u00A0+\u00A01 "
        "вставляется в упорядоченную часть (места с 1-го по k-е) за всеми значениями, не большими "
        "его, а значения правее сдвигаются на одно место вправо.");
}

QString SearchRule()
{
    return QStringLiteral("Место ищется так: вначале L\u00A0=\u00A01, R\u00A0=\u00A0k\u00A0+\u00A01; пока "
                          "L\u00A0<\u00A0R, вставляемое значение X сравнивается "
                          "со значением на месте m\u00A0=\u00A0(L\u00A0+\u00A0R)\u00A0div\u00A02 (деление нацело): "
                          "если X меньше, то R\u00A0=\u00A0m, иначе "
                          "L\u00A0=\u00A0m\u00A0+\u00A01.");
}

QString FragmentQuestion(TFragmentLanguage language, qint32 n)
{
    if (language == TFragmentLanguage::Python)
        return QStringLiteral("Массив задания записан в список a: a[0]…a[%1] (n = %2). После выполнения фрагмента "
                              "программы на Python чему будет равно c?")
            .arg(n - 1)
            .arg(n);
    return QStringLiteral("Массив задания записан в a[1]…a[%1] (n = %1). После выполнения фрагмента программы на "
                          "Паскале чему будет равно c?")
        .arg(n);
}

bool HasStep(TTaskKind kind)
{
    return kind != TTaskKind::InsertionComparisons && kind != TTaskKind::InsertionMoves;
}

bool UsesPasses(TTaskKind kind)
{
    return kind == TTaskKind::ExchangePassRow || kind == TTaskKind::ExchangePassValue;
}

// What a position of the work asks each variant: its step, from a random
// order of all the array's steps so that neighbours get different ones, and
// for a fragment its counter.
struct TTaskPlan
{
    std::vector<qint32> steps;
    std::vector<TFragmentCounter> counters;

    qint32 step(qint32 variant) const { return steps.empty() ? 0 : steps[std::size_t(variant - 1) % steps.size()]; }
    TFragmentCounter counter(qint32 variant) const { return counters[std::size_t(variant - 1) % counters.size()]; }
};

TTaskPlan PlanTask(const TWorkSettings &settings, std::size_t position, qint32 n)
{
    TTaskPlan plan;
    const TTaskKind kind = settings.kinds[position];
    if (HasStep(kind)) {
        std::vector<qint32> steps(std::size_t(n - 1));
        std::iota(steps.begin(), steps.end(), 1);
        plan.steps = TDraws(settings.seed, TDrawPart::Steps, position)
                         .firstOfShuffled(std::move(steps), std::size_t(settings.variants));
    }
    std::vector<TFragmentCounter> counters(kFragmentCounterCount);
    for (std::size_t counter = 0; counter < kFragmentCounterCount; ++counter)
        counters[counter] = TFragmentCounter(counter);
    plan.counters = TDraws(settings.seed, TDrawPart::Counters, position)
                        .firstOfShuffled(std::move(counters), kFragmentCounterCount);
    return plan;
}

// What one task of a variant asks: its kind, its step (0 for none) and an
// exam fragment's counter.
struct TAskedTask
{
    TTaskKind kind;
    qint32 step;
    TFragmentCounter counter;
};

// One variant's tasks on its array, each answer from the sorts; direct
// exchange runs once for all the tasks that need it.
class TVariantMaker
{
public:
    TVariantMaker(std::vector<qint32> row, std::vector<TAskedTask> asked, TFragmentLanguage language)
        : m_row(std::move(row)), m_asked(std::move(asked)), m_language(language)
    {
        tracePasses();
    }

    std::vector<TTask> make()
    {
        std::vector<TTask> tasks;
        tasks.reserve(m_asked.size());
        for (const TAskedTask &asked : m_asked)
            tasks.push_back(task(asked));
        return tasks;
    }

private:
    qint32 n() const { return qint32(m_row.size()); }

    void tracePasses()
    {
        std::vector<qint32> captured;
        bool passes = false;
        qint32 counted = 0;
        for (const TAskedTask &asked : m_asked) {
            if (UsesPasses(asked.kind)) {
                passes = true;
                captured.push_back(asked.step);
            } else if (asked.kind == TTaskKind::ExamFragment && IsSelection(asked.counter)) {
                passes = true;
                if (asked.counter == TFragmentCounter::NewSmallest)
                    counted = std::max(counted, asked.step);
            }
        }
        if (passes)
            m_passes.emplace(m_row, std::move(captured), counted);
    }

    const TBinaryInsertionCost &wholeInsertion()
    {
        if (!m_wholeInsertion)
            m_wholeInsertion = InsertionCost(m_row, n() - 1);
        return *m_wholeInsertion;
    }

    TTask task(const TAskedTask &asked)
    {
        TTask made;
        made.kind = asked.kind;
        made.row = m_row;
        made.step = HasStep(asked.kind) ? asked.step : 0;
        const qint32 k = made.step;
        const QString x = k > 0 ? IntToStr(m_row[std::size_t(k)]) : QString();
        switch (made.kind) {
        case TTaskKind::ExchangePassRow:
            made.question = ExchangeRule(n()) + QStringLiteral(" Запишите массив после %1-го прохода.").arg(k);
            made.shape = TAnswerShape::Numbers;
            made.answer = m_passes->rowAfter(k);
            break;
        case TTaskKind::ExchangePassValue:
            made.question =
                ExchangeRule(n()) + QStringLiteral(" Какое значение встанет на место %1 на %1-м проходе?").arg(k);
            made.answer = {m_passes->rowAfter(k)[std::size_t(k - 1)]};
            break;
        case TTaskKind::InsertionPlace:
            made.question = InsertionRule()
                            + QStringLiteral(" На %1-м шаге вставляется значение %2 (место %3). На "
                                             "какое место оно встанет?")
                                  .arg(k)
                                  .arg(x)
                                  .arg(k + 1);
            made.answer = {InsertionProbes(m_row, k).second};
            break;
        case TTaskKind::InsertionProbes:
            made.question = InsertionRule() + QLatin1Char(' ') + SearchRule()
                            + QStringLiteral(" На %1-м шаге вставляется значение X = %2. С какими значениями будет "
                                             "сравниваться X? Запишите их по порядку.")
                                  .arg(k)
                                  .arg(x);
            made.shape = TAnswerShape::Numbers;
            made.answer = InsertionProbes(m_row, k).first;
            break;
        case TTaskKind::InsertionComparisons:
            made.question = InsertionRule() + QLatin1Char(' ') + SearchRule()
                            + QStringLiteral(" Сколько всего сравнений будет сделано за всю сортировку?");
            made.answer = {qint32(wholeInsertion().comparisons)};
            break;
        case TTaskKind::InsertionMoves:
            made.question =
                InsertionRule()
                + QStringLiteral(" Сколько всего сдвигов значений на одно место вправо будет сделано за всю "
                                 "сортировку?");
            made.answer = {qint32(wholeInsertion().moves)};
            break;
        case TTaskKind::InsertionStepRow:
            made.question = InsertionRule()
                            + QStringLiteral(" Запишите массив после %1-го шага, на котором "
                                             "вставляется значение %2 (место %3).")
                                  .arg(k)
                                  .arg(x)
                                  .arg(k + 1);
            made.shape = TAnswerShape::Numbers;
            made.answer = InsertionAfter(m_row, k).values();
            break;
        case TTaskKind::ExamFragment:
            fragment(made, asked.counter);
            break;
        }
        return made;
    }

    void fragment(TTask &made, TFragmentCounter counter)
    {
        const qint32 steps = made.step;
        made.language = m_language;
        const bool python = made.language == TFragmentLanguage::Python;
        made.question = FragmentQuestion(made.language, n());
        made.code = python ? PythonFragment(counter, steps) : PascalFragment(counter, steps);
        qint64 c = 0;
        switch (counter) {
        case TFragmentCounter::PassesThatMove:
            for (qint32 pass = 1; pass <= steps; ++pass)
                c += m_passes->exchanged(pass) != pass ? 1 : 0;
            break;
        case TFragmentCounter::NewSmallest:
            for (qint32 pass = 1; pass <= steps; ++pass)
                c += m_passes->newSmallest(pass);
            break;
        case TFragmentCounter::IndexSum:
            // Python counts its indices from 0.
            for (qint32 pass = 1; pass <= steps; ++pass)
                c += m_passes->exchanged(pass) - (python ? 1 : 0);
            break;
        case TFragmentCounter::InsertionMoves:
            c = InsertionCost(m_row, steps).moves;
            break;
        case TFragmentCounter::InsertionComparisons:
            c = InsertionCost(m_row, steps).comparisons;
            break;
        }
        made.answer = {qint32(c)};
    }

    std::vector<qint32> m_row;
    std::vector<TAskedTask> m_asked;
    TFragmentLanguage m_language;
    std::optional<TPassTrace> m_passes;
    std::optional<TBinaryInsertionCost> m_wholeInsertion;
};

// ---------------------------------------------------------------------------
// Reading typed answers

// "1 число", "3 числа", "8 чисел", "21 число".
QString NumbersText(qint64 count)
{
    const qint64 lastTwo = count % 100;
    const qint64 last = count % 10;
    if (last == 1 && lastTwo != 11)
        return QStringLiteral("%1 число").arg(count);
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return QStringLiteral("%1 числа").arg(count);
    return QStringLiteral("%1 чисел").arg(count);
}

struct TReading
{
    std::vector<qint32> numbers;
    QString problem; // empty when the text is numbers and separators only
};

bool IsSeparator(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char(';');
}

// A word of the answer as a decimal number with an optional sign; a pupil
// writes no hexadecimal, so "$10" is not a number here.
std::optional<qint64> ReadWord(QStringView word)
{
    qsizetype at = 0;
    bool negative = false;
    if (word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('+'))) {
        negative = word.front() == QLatin1Char('-');
        at = 1;
    }
    if (at == word.size())
        return std::nullopt;
    qint64 value = 0;
    for (; at < word.size(); ++at) {
        const QChar c = word[at];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Anything past 32 bits is too large; stop before 64 overflow.
        value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), qint64(1) << 40);
    }
    return negative ? -value : value;
}

// A word of the answer as a message quotes it: whole when short, its start
// and an ellipsis when a paste made it longer than a line.
QString Quoted(QStringView word)
{
    constexpr qsizetype kLongest = 24;
    if (word.size() <= kLongest)
        return word.toString();
    // Never half of a character that takes two.
    qsizetype end = kLongest;
    if (word[end - 1].isHighSurrogate())
        --end;
    return word.left(end).toString() + QChar(0x2026);
}

TReading ReadNumbers(const QString &typed)
{
    TReading reading;
    QString text = typed;
    text.replace(QChar(0x2212), QLatin1Char('-'));
    bool numberSinceSeparator = false;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text[at];
        if (c.isSpace()) {
            ++at;
            continue;
        }
        if (IsSeparator(c)) {
            if (!numberSinceSeparator) {
                reading.problem = QStringLiteral("Пропущено число: между разделителями ничего нет.");
                return reading;
            }
            numberSinceSeparator = false;
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (at < text.size() && !text[at].isSpace() && !IsSeparator(text[at]))
            ++at;
        const QStringView word = QStringView(text).mid(start, at - start);
        const std::optional<qint64> value = ReadWord(word);
        if (!value) {
            reading.problem =
                QStringLiteral("«%1» — не число. Запишите ответ числами через пробел или запятую.").arg(Quoted(word));
            return reading;
        }
        if (*value < std::numeric_limits<qint32>::min() || *value > std::numeric_limits<qint32>::max()) {
            reading.problem = QStringLiteral("Число %1 слишком велико по модулю.").arg(Quoted(word));
            return reading;
        }
        reading.numbers.push_back(qint32(*value));
        numberSinceSeparator = true;
    }
    if (reading.numbers.empty())
        reading.problem = QStringLiteral("Ответ не введён.");
    return reading;
}

// ---------------------------------------------------------------------------
// Wrong rules

// The trainer's lesson of the task's method at the step the task asks about,
// for it to judge a choice there.
std::unique_ptr<TStepLesson> LessonAt(TStepMethod method, const TTask &task)
{
    std::unique_ptr<TStepLesson> lesson = MakeStepLesson(method, task.row);
    while (lesson->stepsDone() + 1 < task.step && lesson->revealStep()) {
    }
    return lesson;
}

// What is wrong with a wrong answer: the known rule that gives exactly it,
// or else what it is instead ("это массив после 2-го прохода").
struct TWrongness
{
    TWrongRule rule = TWrongRule::None;
    QString instead;
};

std::vector<qint32> ValuesOf(const TStepLesson &lesson)
{
    std::vector<qint32> values(static_cast<std::size_t>(lesson.size()));
    for (qint32 slot = 1; slot <= lesson.size(); ++slot)
        values[std::size_t(slot - 1)] = lesson.value(slot);
    return values;
}

// Where pass k's scan ends when it follows one of the rules the trainer
// names at its comparisons: taking an equal value for a smaller one ends on
// the last of the equal smallest values; comparing with the place's value
// instead of the smallest so far, on the last value smaller than the place's.
struct TScanEnds
{
    qint32 smallest = 0;
    qint32 lastOfSmallest = 0;
    qint32 lastSmallerThanPlace = 0; // 0 when none is smaller
};

TScanEnds ScanEnds(const TStepLesson &lesson, qint32 k)
{
    TItemArray before(lesson.size());
    for (qint32 slot = 1; slot <= lesson.size(); ++slot)
        before[slot] = lesson.value(slot);
    TScanEnds ends;
    ends.smallest = SmallestSlotFrom(before, k, lesson.size());
    for (qint32 slot = k; slot <= lesson.size(); ++slot) {
        if (before[slot] == before[ends.smallest])
            ends.lastOfSmallest = slot;
        if (before[slot] < before[k])
            ends.lastSmallerThanPlace = slot;
    }
    return ends;
}

// The rule choosing `choice` for the smallest of pass k follows: the one the
// trainer's verdict names, or that of a scan ending there.
TWrongRule PassChoiceRule(const TStepLesson &lesson, qint32 k, qint32 choice)
{
    if (const TWrongRule rule = lesson.ruleOf(choice); rule != TWrongRule::None)
        return rule;
    const TScanEnds ends = ScanEnds(lesson, k);
    if (choice == ends.lastOfSmallest && choice != ends.smallest)
        return TWrongRule::EqualAsSmaller;
    if (choice == ends.lastSmallerThanPlace && lesson.value(choice) != lesson.value(ends.smallest))
        return TWrongRule::NotSmallestSoFar;
    return TWrongRule::None;
}

// "это исходный массив", "это массив после 2-го прохода": a row typed as it
// stands one step before or after the one asked about.
QString NeighbourRow(std::unique_ptr<TStepLesson> lesson, const std::vector<qint32> &typed, const QString &stepsName)
{
    const qint32 before = lesson->stepsDone();
    if (ValuesOf(*lesson) == typed)
        return before == 0 ? QStringLiteral("это исходный массив")
                           : QStringLiteral("это массив после %1-го %2").arg(before).arg(stepsName);
    if (before + 2 <= lesson->stepCount()) {
        lesson->revealStep();
        lesson->revealStep();
        if (ValuesOf(*lesson) == typed)
            return QStringLiteral("это массив после %1-го %2").arg(before + 2).arg(stepsName);
    }
    return {};
}

// Pass k made with one slot chosen for the smallest: the row before it with
// slots k and the choice exchanged.
TWrongness ExchangePassRowWrongness(const TTask &task, const std::vector<qint32> &typed)
{
    std::unique_ptr<TStepLesson> lesson = LessonAt(TStepMethod::DirectExchange, task);
    const qint32 k = task.step;
    std::vector<qint32> differ;
    for (qint32 slot = 1; slot <= lesson->size() && differ.size() <= 2; ++slot)
        if (typed[std::size_t(slot - 1)] != lesson->value(slot))
            differ.push_back(slot);
    qint32 choice = 0;
    if (differ.empty())
        choice = k;
    else if (differ.size() == 2 && differ[0] == k && typed[std::size_t(k - 1)] == lesson->value(differ[1])
             && typed[std::size_t(differ[1] - 1)] == lesson->value(k))
        choice = differ[1];
    if (choice != 0)
        if (const TWrongRule rule = PassChoiceRule(*lesson, k, choice); rule != TWrongRule::None)
            return {rule, {}};
    return {TWrongRule::None, NeighbourRow(std::move(lesson), typed, QStringLiteral("прохода"))};
}

TWrongRule ExchangePassValueRule(const TTask &task, qint32 typed)
{
    const std::unique_ptr<TStepLesson> lesson = LessonAt(TStepMethod::DirectExchange, task);
    for (qint32 slot = task.step; slot <= lesson->size(); ++slot)
        if (lesson->value(slot) == typed)
            if (const TWrongRule rule = PassChoiceRule(*lesson, task.step, slot); rule != TWrongRule::None)
                return rule;
    return TWrongRule::None;
}

// Whether the task is one MakeTask could have made, so that its row has the
// step it asks about: a task read back from a file need not be.
bool IsSound(const TTask &task)
{
    const qint64 n = qint64(task.row.size());
    if (n < kShortestTaskRow || n > kLongestTaskRow || qint64(task.answer.size()) < 1)
        return false;
    if (!HasStep(task.kind))
        return task.step == 0;
    return task.step >= 1 && task.step < n;
}

TWrongness WrongnessOf(const TTask &task, const std::vector<qint32> &typed)
{
    if (!IsSound(task))
        return {};
    const qint32 lastStep = qint32(task.row.size()) - 1;
    switch (task.kind) {
    case TTaskKind::ExchangePassRow:
        return ExchangePassRowWrongness(task, typed);
    case TTaskKind::ExchangePassValue:
        return {ExchangePassValueRule(task, typed.front()), {}};
    case TTaskKind::InsertionPlace: {
        // The place typed stands after gap place - 1.
        const qint64 gap = qint64(typed.front()) - 1;
        if (gap >= 0 && gap <= task.step)
            return {LessonAt(TStepMethod::BinaryInsertion, task)->ruleOf(qint32(gap)), {}};
        return {};
    }
    case TTaskKind::InsertionProbes:
        if (typed == InsertionProbes<TEqualAsSmaller>(task.row, task.step).first)
            return {TWrongRule::EqualAsSmaller, {}};
        return {};
    case TTaskKind::InsertionComparisons:
        if (typed.front() == InsertionCost<TEqualAsSmaller>(task.row, lastStep).comparisons)
            return {TWrongRule::EqualAsSmaller, {}};
        if (typed.front() == InsertionCost(task.row, lastStep).moves)
            return {TWrongRule::None, QStringLiteral("это число сдвигов, а не сравнений")};
        return {};
    case TTaskKind::InsertionMoves:
        if (typed.front() == InsertionCost<TEqualAsSmaller>(task.row, lastStep).moves)
            return {TWrongRule::BeforeEqual, {}};
        if (typed.front() == InsertionCost(task.row, lastStep).comparisons)
            return {TWrongRule::None, QStringLiteral("это число сравнений, а не сдвигов")};
        return {};
    case TTaskKind::InsertionStepRow:
        // A value put before its equals leaves the same numbers in the row,
        // so no rule shows in it.
        return {TWrongRule::None,
                NeighbourRow(LessonAt(TStepMethod::BinaryInsertion, task), typed, QStringLiteral("шага"))};
    case TTaskKind::ExamFragment:
        break;
    }
    return {};
}

} // namespace

QString WorkSettingsProblem(const TWorkSettings &settings)
{
    if (settings.kinds.empty())
        return QStringLiteral("Выберите хотя бы одно задание.");
    if (std::any_of(settings.kinds.begin(), settings.kinds.end(),
                    [](TTaskKind kind) { return std::size_t(kind) >= kTaskKindCount; }))
        return QStringLiteral("Такого вида задания нет в этой версии программы.");
    if (!settings.row.empty()
        && (qint64(settings.row.size()) < kShortestTaskRow || qint64(settings.row.size()) > kLongestTaskRow))
        return QStringLiteral("Для заданий по ряду нужен ряд от %1 до %2 чисел, а в этом ряду %3.")
            .arg(kShortestTaskRow)
            .arg(kLongestTaskRow)
            .arg(NumbersText(qint64(settings.row.size())));
    if (settings.row.empty() && (settings.length < kShortestTaskRow || settings.length > kLongestTaskRow))
        return QStringLiteral("Длина массива — от %1 до %2.").arg(kShortestTaskRow).arg(kLongestTaskRow);
    if (settings.variants < 1 || settings.variants > kMostVariants)
        return QStringLiteral("Вариантов может быть от 1 до %1.").arg(kMostVariants);
    return {};
}

QString TaskKindTitle(TTaskKind kind)
{
    switch (kind) {
    case TTaskKind::ExchangePassRow:
        return QStringLiteral("Массив после k-го прохода прямого обмена");
    case TTaskKind::ExchangePassValue:
        return QStringLiteral("Значение, которое k-й проход прямого обмена ставит на место");
    case TTaskKind::InsertionPlace:
        return QStringLiteral("Место, куда k-й шаг двоичных вставок ставит значение X");
    case TTaskKind::InsertionProbes:
        return QStringLiteral("Значения, с которыми двоичный поиск сравнивает X на k-м шаге");
    case TTaskKind::InsertionComparisons:
        return QStringLiteral("Число сравнений за всю сортировку двоичными вставками");
    case TTaskKind::InsertionMoves:
        return QStringLiteral("Число сдвигов за всю сортировку двоичными вставками");
    case TTaskKind::InsertionStepRow:
        return QStringLiteral("Массив после k-го шага двоичных вставок");
    case TTaskKind::ExamFragment:
        return QStringLiteral("Фрагмент программы со счётчиком c, как на экзамене");
    }
    return {};
}

std::vector<TVariant> MakeVariants(const TWorkSettings &settings)
{
    if (!WorkSettingsProblem(settings).isEmpty())
        return {};
    const qint32 n = settings.row.empty() ? settings.length : qint32(settings.row.size());
    std::vector<TTaskPlan> plans;
    for (std::size_t position = 0; position < settings.kinds.size(); ++position)
        plans.push_back(PlanTask(settings, position, n));
    std::vector<TVariant> variants;
    variants.reserve(std::size_t(settings.variants));
    for (qint32 variant = 1; variant <= settings.variants; ++variant) {
        std::vector<TAskedTask> asked;
        for (std::size_t position = 0; position < settings.kinds.size(); ++position)
            asked.push_back(
                {settings.kinds[position], plans[position].step(variant), plans[position].counter(variant)});
        std::vector<qint32> row = settings.row.empty() ? RandomRow(settings.seed, variant, n) : settings.row;
        variants.push_back({variant, TVariantMaker(std::move(row), std::move(asked), settings.language).make()});
    }
    return variants;
}

TTask MakeTask(TTaskKind kind, std::vector<qint32> row, qint32 step, TFragmentCounter counter,
               TFragmentLanguage language)
{
    const qint64 n = qint64(row.size());
    if (n < kShortestTaskRow || n > kLongestTaskRow || (HasStep(kind) && (step < 1 || step >= n)))
        return {};
    return TVariantMaker(std::move(row), {{kind, step, counter}}, language).make().front();
}

QString AnswerText(const TTask &task)
{
    QStringList numbers;
    for (const qint32 value : task.answer)
        numbers << IntToStr(value);
    return numbers.join(QLatin1Char(' '));
}

qint32 KnownAnswerCount(const TTask &task)
{
    if (task.kind == TTaskKind::InsertionProbes)
        return 0;
    return task.shape == TAnswerShape::Number ? 1 : qint32(task.row.size());
}

TGrade GradeAnswer(const TTask &task, const QString &typed)
{
    TGrade grade;
    TReading reading = ReadNumbers(typed);
    grade.typed = std::move(reading.numbers);
    if (!reading.problem.isEmpty()) {
        grade.text = reading.problem;
        return grade;
    }
    const qint32 needed = KnownAnswerCount(task);
    if (needed > 0 && qint64(grade.typed.size()) != needed) {
        grade.text = needed == 1
                         ? QStringLiteral("Нужно одно число, введено %1.").arg(grade.typed.size())
                         : QStringLiteral("Нужно %1, введено %2.").arg(NumbersText(needed)).arg(grade.typed.size());
        return grade;
    }
    if (grade.typed == task.answer) {
        grade.verdict = TGradeVerdict::Right;
        grade.text = QStringLiteral("Верно.");
        return grade;
    }
    grade.verdict = TGradeVerdict::Wrong;
    const TWrongness wrongness = WrongnessOf(task, grade.typed);
    grade.rule = wrongness.rule;
    if (grade.rule != TWrongRule::None)
        grade.text = QStringLiteral("Неверно: %1.").arg(WrongRuleName(grade.rule));
    else if (!wrongness.instead.isEmpty())
        grade.text = QStringLiteral("Неверно: %1.").arg(wrongness.instead);
    else
        grade.text = QStringLiteral("Неверно.");
    return grade;
}

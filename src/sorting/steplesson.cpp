/*
 * Runs a sort as a lesson, one step at a time: at the Whole level the pupil names each step's
 * result, and at the Compare level answers each comparison the step's search makes. TStepLesson
 * holds the working row, the done steps, one record per step, the score and rule counts, and
 * writes the log. Each method's class plans a step, judges choices, walks its search and moves
 * values forward and back. Every answer goes through count(), which marks the record and, when
 * right or in a test, makes the step, so a test always goes on from the right state.
 */
#include "steplesson.h"

#include "platform/intconv.h"
#include "sorting/sorts.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kRight = QStringLiteral("Верно.");

// Why a wrong "Да" or "Нет" on "x меньше y?" is wrong, where no wrong rule
// is to blame.
QString notSmallerVerdict(qint32 x, qint32 y)
{
    // Names the true relation, so 3 against 3 gives "Нет: 3 равно 3." and then the reminder that
    // an equal value is not smaller.
    const QString relation = x < y   ? QStringLiteral("меньше")
                             : x > y ? QStringLiteral("больше")
                                     : QStringLiteral("равно");
    QString text = QStringLiteral("Нет: %1 %2 %3.").arg(IntToStr(x), relation, IntToStr(y));
    if (x == y)
        text += QStringLiteral(" Равное значение не меньше.");
    return text;
}

// Moves the entries of 1-based slots as `movement` moved the values, in
// place, so that it cannot fail once the values have moved.
void moveAlong(std::vector<qint32> &bySlot, const TRowMovement &movement)
{
    // Slots are 1-based and the vector 0-based. Insertion rotates slots first..last so the entry
    // at last comes to first and the rest move up one: {a,b,c,d} with first 2 and last 4 gives
    // {a,d,b,c}. Removal undoes it.
    const auto at = [&](qint32 slot) { return bySlot.begin() + (slot - 1); };
    switch (movement.kind) {
    case TRowMovement::TKind::None:
        break;
    case TRowMovement::TKind::Exchange:
        std::iter_swap(at(movement.first), at(movement.last));
        break;
    case TRowMovement::TKind::Insertion:
        std::rotate(at(movement.first), at(movement.last), at(movement.last) + 1);
        break;
    case TRowMovement::TKind::Removal:
        std::rotate(at(movement.first), at(movement.first) + 1, at(movement.last) + 1);
        break;
    }
}

// "1 раз", "2 раза", "5 раз", "12 раз", "22 раза".
QString timesText(qint32 n)
{
    // Russian takes "раза" after a last digit of 2 to 4, except after 12 to 14: 22 is few, but 12
    // (last 2, lastTwo 12) is not.
    const qint32 lastTwo = n % 100;
    const qint32 last = n % 10;
    const bool few = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
    return QStringLiteral("%1 %2").arg(n).arg(few ? QStringLiteral("раза") : QStringLiteral("раз"));
}

// Direct exchange as a lesson. Step k is pass k, which settles slot k, and a choice is a slot from
// k to the end. The step's search walks the rest of the pass, keeping the smallest value seen.
class TDirectExchangeSteps : public TStepLesson
{
public:
    TDirectExchangeSteps(std::span<const qint32> row, TStepLevel level, TStepMode mode)
        : TStepLesson(row, &TLogCaption::startPasses, level, mode)
    {
        beginLesson();
    }

    TStepMethod method() const override { return TStepMethod::DirectExchange; }
    QString costText() const override { return CostSentence(TDirectExchangeCost{comparisons(), moves()}); }
    // The passes done have settled slots 1 to stepsDone().
    qint32 boldSlots() const override { return stepsDone(); }

    std::array<qint32, 2> underlinedSlots() const override
    {
        // These are the two slots the last pass exchanged: its own place, numbered stepsDone(),
        // and the smallest's slot.
        if (const TDoneStep *last = lastStep())
            return {stepsDone(), last->slot};
        return {0, 0};
    }

protected:
    bool stepChoosesGaps() const override { return false; }
    qint32 firstStepChoice() const override { return nextStep(); }
    qint32 lastStepChoice() const override { return size(); }

    QString stepPrompt() const override
    {
        return QStringLiteral("Проход %1 из %2: какое значение встанет на место %1? Выберите его стрелками и нажмите "
                              "Enter, или щёлкните.")
            .arg(nextStep())
            .arg(stepCount());
    }

    // The checks run in order, so a choice that fits two wrong rules is named by the first. For
    // row 5 3 1 4 at place 1, choosing 3 (slot 2) is not the largest, 5, but slot 2 holds the
    // first value below 5, so the rule is FirstSmaller.
    TVerdict judge(qint32 choice) const override
    {
        const qint32 place = nextStep();
        const qint32 smallest = SmallestSlotFrom(items(), place, size());
        const qint32 v = value(choice);
        // Compared by value, so an equal copy of the smallest counts as right, with a note when it
        // is not the first one.
        if (v == value(smallest))
            return {true,
                    choice == smallest ? kRight : QStringLiteral("Верно. Метод берёт первое из равных значений.")};
        qint32 largest = place;
        qint32 firstSmaller = 0;
        for (qint32 slot = place + 1; slot <= size(); ++slot) {
            // Strict > keeps the first of equal largest values; firstSmaller is the first slot
            // whose value is below the place's own.
            largest = value(slot) > value(largest) ? slot : largest;
            if (firstSmaller == 0 && value(slot) < value(place))
                firstSmaller = slot;
        }
        if (v == value(largest))
            return {false,
                    QStringLiteral("Нет: это наибольшее из оставшихся, а на место %1 встаёт наименьшее.").arg(place),
                    TWrongRule::Largest};
        if (choice == firstSmaller)
            return {false,
                    QStringLiteral("Нет: это первое значение меньше %1, а на место %2 встаёт наименьшее из оставшихся.")
                        .arg(IntToStr(value(place)))
                        .arg(place),
                    TWrongRule::FirstSmaller};
        // The smallest already in its place, and the smallest behind it chosen.
        if (smallest == place && v == value(SmallestSlotFrom(items(), place + 1, size())))
            return {false,
                    QStringLiteral("Нет: поиск начинается с места %1, а наименьшее уже стоит на нём.").arg(place),
                    TWrongRule::SkipsPlace};
        return {
            false,
            QStringLiteral("Нет: на место %1 встаёт наименьшее из значений с %1-го по %2-е.").arg(place).arg(size())};
    }

    QString testQuestion() const override
    {
        const QString asked = level() == TStepLevel::Whole
                                  ? QStringLiteral("какое значение встанет на место %1?")
                                  : QStringLiteral("сравнения при поиске наименьшего для места %1.");
        // rowText() adds the whole row only for short rows; above kMostTagged it is empty.
        return QStringLiteral("Проход %1 из %2: ").arg(nextStep()).arg(stepCount()) + asked.arg(nextStep()) + rowText();
    }
    QString choiceText(qint32 choice) const override
    {
        return QStringLiteral("%1 (место %2)").arg(IntToStr(value(choice))).arg(choice);
    }
    qint32 rightChoice() const override { return SmallestSlotFrom(items(), nextStep(), size()); }
    QString comparisonText(const TComparison &c) const override
    {
        return QStringLiteral("%1 < %2").arg(IntToStr(value(c.slot)), IntToStr(value(c.against)));
    }

    TDoneStep planStep() const override
    {
        TDoneStep step;
        step.slot = SmallestSlotFrom(items(), nextStep(), size());
        // A pass over slots k..n compares each of the n - k later values once with the smallest so
        // far. It always makes one exchange, even of a slot with itself.
        step.comparisons = size() - nextStep();
        step.moves = 1;
        return step;
    }

    TRowMovement moveValues(qint32 step, const TDoneStep &done, bool) override
    {
        // An exchange undoes itself, so going back runs the same swap and the direction flag is
        // not needed.
        std::swap(items()[step], items()[done.slot]);
        return movementOf(step, done);
    }
    TRowMovement movementOf(qint32 step, const TDoneStep &done) const override
    {
        return {TRowMovement::TKind::Exchange, step, done.slot};
    }

    // j runs over the rest of the pass; k is the smallest seen so far.
    TSearch startSearch() const override { return {nextStep() + 1, nextStep()}; }
    // slot is j, the value being looked at; against is k, the smallest so far.
    TComparison compared(const TSearch &search) const override { return {search.first, search.second, 0, 0}; }

    QString comparisonPrompt(const TComparison &c) const override
    {
        return QStringLiteral(
                   "Проход %1 из %2. Значение %3 (место %4) меньше %5, наименьшего из просмотренных (место %6)?")
            .arg(nextStep())
            .arg(stepCount())
            .arg(IntToStr(value(c.slot)))
            .arg(c.slot)
            .arg(IntToStr(value(c.against)))
            .arg(c.against);
    }

    // Strict, as in SmallestSlotFrom, so an equal value leaves k on the earlier slot.
    bool isSmaller(const TComparison &c) const override { return value(c.slot) < value(c.against); }

    // Called only for a wrong answer. NotSmallestSoFar covers a "yes" that would be right against
    // the place's own value, while k has already moved on from that place.
    TVerdict wrongComparison(const TComparison &c, bool smaller) const override
    {
        const qint32 x = value(c.slot);
        const qint32 y = value(c.against);
        if (smaller && x == y)
            return {false, QStringLiteral("Нет: равное значение не меньше — метод оставляет первое из равных."),
                    TWrongRule::EqualAsSmaller};
        if (smaller && c.against != nextStep() && x < value(nextStep()))
            return {false,
                    QStringLiteral("Нет: %1 сравнивается с наименьшим из просмотренных, %2 (место %3), а не со "
                                   "значением на месте %4.")
                        .arg(IntToStr(x), IntToStr(y))
                        .arg(c.against)
                        .arg(nextStep()),
                    TWrongRule::NotSmallestSoFar};
        return {false, notSmallerVerdict(x, y)};
    }

    TSearch advance(const TSearch &search, bool smaller) const override
    {
        // On "smaller", k moves to j. j always moves one slot on, and the search ends once it
        // passes the last slot.
        return {search.first + 1, smaller ? search.first : search.second};
    }
    bool searchEnds(const TSearch &search) const override { return search.first > size(); }
};

// Binary insertion as a lesson. Step k inserts slot k + 1 into the sorted slots 1..k, and a choice
// is a gap from 0 to k. The search halves the range [first, second) as BinaryInsertionSlot does.
class TBinaryInsertionSteps : public TStepLesson
{
public:
    TBinaryInsertionSteps(std::span<const qint32> row, TStepLevel level, TStepMode mode)
        : TStepLesson(row, &TLogCaption::startInsertions, level, mode)
    {
        beginLesson();
    }

    TStepMethod method() const override { return TStepMethod::BinaryInsertion; }
    QString costText() const override { return CostSentence(TBinaryInsertionCost{comparisons(), moves()}); }
    // A single value is sorted before any step.
    qint32 boldSlots() const override { return std::min(stepsDone() + 1, size()); }

    std::array<qint32, 2> underlinedSlots() const override
    {
        // The slot the last value was put in.
        if (const TDoneStep *last = lastStep())
            return {last->slot, 0};
        return {0, 0};
    }

    // The values at or after the slot the value went to moved one up.
    std::vector<qint32> probedSlots() const override
    {
        const TDoneStep *last = lastStep();
        if (!last)
            return {};
        std::vector<qint32> now;
        // The probes were recorded before the insertion, all in slots before the inserted one, so
        // a shift by one stays inside the row. For a value inserted at slot 2, a probe of slot 3
        // is now slot 4.
        for (qint32 slot : last->probedSlots)
            now.push_back(slot >= last->slot ? slot + 1 : slot);
        return now;
    }

    QString probesText() const override
    {
        const TDoneStep *last = lastStep();
        if (!last)
            return {};
        QStringList values;
        // The values come in probe order, as they stood before the move.
        for (qint32 value : last->probes)
            values << IntToStr(value);
        return QStringLiteral("Сравнивались: %1.").arg(values.join(QStringLiteral(", ")));
    }

protected:
    // Step k has gaps 0..k around its sorted slots 1..k.
    bool stepChoosesGaps() const override { return true; }
    qint32 firstStepChoice() const override { return 0; }
    qint32 lastStepChoice() const override { return nextStep(); }
    qint32 inserted() const { return nextStep() + 1; }
    // Gap g stands before slot g + 1, where the value goes when it is right.
    qint32 rightGap() const
    {
        // The probes are not counted here; only the slot is wanted.
        return BinaryInsertionSlot(items(), inserted(), [](qint32) {}) - 1;
    }

    QString stepPrompt() const override
    {
        return QStringLiteral("Шаг %1 из %2: куда встанет значение %3? Выберите место в упорядоченной части стрелками "
                              "и нажмите Enter, или щёлкните.")
            .arg(nextStep())
            .arg(stepCount())
            .arg(IntToStr(value(inserted())));
    }

    // For sorted 2 3 3 and an inserted 3, the right gap is 3, behind both 3s. Gap 1 has only 3s
    // between it and the right gap, so the rule is BeforeEqual. Gap 0 has the 2 in that span, so
    // it gets the plain message.
    TVerdict judge(qint32 gap) const override
    {
        const qint32 right = rightGap();
        const qint32 x = value(inserted());
        const QString v = IntToStr(x);
        if (gap == right)
            return {true, kRight};
        if (gap < right) {
            bool allEqual = true;
            for (qint32 slot = gap + 1; slot <= right && allEqual; ++slot)
                allEqual = value(slot) == x;
            if (allEqual)
                return {false,
                        QStringLiteral("Нет: %1 встаёт после равных ему, так порядок равных не меняется.").arg(v),
                        TWrongRule::BeforeEqual};
            return {false, QStringLiteral("Нет: справа от этого места есть значение не больше %1.").arg(v)};
        }
        // A gap beyond the right one leaves some value greater than x before it, in slots right +
        // 1..gap.
        return {false, QStringLiteral("Нет: слева от этого места есть значение больше %1.").arg(v)};
    }

    QString testQuestion() const override
    {
        const QString asked = level() == TStepLevel::Whole ? QStringLiteral("куда встанет значение %1?")
                                                           : QStringLiteral("сравнения при поиске места для %1.");
        return QStringLiteral("Шаг %1 из %2: ").arg(nextStep()).arg(stepCount())
               + asked.arg(IntToStr(value(inserted()))) + rowText();
    }
    // Gap g is the place g + 1 the value takes.
    QString choiceText(qint32 gap) const override { return QStringLiteral("место %1").arg(gap + 1); }
    qint32 rightChoice() const override { return rightGap(); }
    QString comparisonText(const TComparison &c) const override
    {
        // The inserted value comes first, since the search asks whether it is smaller than the
        // middle one.
        return QStringLiteral("%1 < %2").arg(IntToStr(value(c.against)), IntToStr(value(c.slot)));
    }

    TDoneStep planStep() const override
    {
        TDoneStep step;
        // Each probed slot's value and number are kept in order, for the probes text and the
        // marks.
        step.slot = BinaryInsertionSlot(items(), inserted(), [&](qint32 probed) {
            step.probes.push_back(value(probed));
            step.probedSlots.push_back(probed);
        });
        step.comparisons = qint64(step.probes.size());
        // Each value between the found slot and the inserted one moves up one.
        step.moves = inserted() - step.slot;
        return step;
    }

    TRowMovement moveValues(qint32 step, const TDoneStep &done, bool forward) override
    {
        // Step k moves the value from slot k + 1.
        const qint32 from = step + 1;
        TItemArray &row = items();
        // Forward shifts slots done.slot..from - 1 up one and puts the value at done.slot.
        // Backward takes it from there, shifts the rest down and puts it back at from. Both report
        // first = done.slot and last = from, which moveAlong and TRowMovement::from read as
        // opposite rotations.
        if (forward) {
            const qint32 x = row[from];
            for (qint32 j = from; j > done.slot; --j)
                row[j] = row[j - 1];
            row[done.slot] = x;
            return {TRowMovement::TKind::Insertion, done.slot, from};
        }
        const qint32 x = row[done.slot];
        for (qint32 j = done.slot; j < from; ++j)
            row[j] = row[j + 1];
        row[from] = x;
        return {TRowMovement::TKind::Removal, done.slot, from};
    }
    TRowMovement movementOf(qint32 step, const TDoneStep &done) const override
    {
        // Always the forward movement, so the log can be replayed from the input row.
        return {TRowMovement::TKind::Insertion, done.slot, step + 1};
    }

    // The value goes to a slot from left to right; the search stops when
    // they meet, as BinaryInsertionSlot's does.
    TSearch startSearch() const override { return {1, inserted()}; }
    TComparison compared(const TSearch &search) const override
    {
        // against is the inserted slot, and the search's bounds fill the last two fields.
        return {(search.first + search.second) / 2, inserted(), search.first, search.second};
    }

    QString comparisonPrompt(const TComparison &c) const override
    {
        return QStringLiteral("Шаг %1 из %2. %3 меньше %4 (место %5)?")
            .arg(nextStep())
            .arg(stepCount())
            .arg(IntToStr(value(c.against)))
            .arg(IntToStr(value(c.slot)))
            .arg(c.slot);
    }

    // Strict: an equal middle value sends the search right, so the value lands behind its equals.
    bool isSmaller(const TComparison &c) const override { return value(c.against) < value(c.slot); }

    TVerdict wrongComparison(const TComparison &c, bool smaller) const override
    {
        const qint32 x = value(c.against);
        if (smaller && x == value(c.slot))
            return {false,
                    QStringLiteral("Нет: равное значение не меньше — %1 встаёт после равных ему, так порядок равных "
                                   "не меняется.")
                        .arg(IntToStr(x)),
                    TWrongRule::EqualAsSmaller};
        return {false, notSmallerVerdict(x, value(c.slot))};
    }

    TSearch advance(const TSearch &search, bool smaller) const override
    {
        const qint32 middle = compared(search).slot;
        // The same halving as BinaryInsertionSlot: "smaller" keeps [first, middle), and otherwise
        // the range becomes [middle + 1, second).
        return smaller ? TSearch{search.first, middle} : TSearch{middle + 1, search.second};
    }
    bool searchEnds(const TSearch &search) const override { return search.first >= search.second; }
};

} // namespace

// None, and any value not listed, gives an empty text.
QString WrongRuleName(TWrongRule rule)
{
    switch (rule) {
    case TWrongRule::None:
        break;
    case TWrongRule::Largest:
        return QStringLiteral("взято наибольшее из оставшихся вместо наименьшего");
    case TWrongRule::FirstSmaller:
        return QStringLiteral("взято первое меньшее значение вместо наименьшего");
    case TWrongRule::SkipsPlace:
        return QStringLiteral("поиск наименьшего начат не с того места");
    case TWrongRule::EqualAsSmaller:
        return QStringLiteral("равное значение принято за меньшее");
    case TWrongRule::BeforeEqual:
        return QStringLiteral("значение поставлено перед равными ему");
    case TWrongRule::NotSmallestSoFar:
        return QStringLiteral("сравнение не с наименьшим из просмотренных");
    }
    return {};
}

// Gives, for a slot after the movement, the slot its value stood in before. For Insertion with
// first 2 and last 4, slot 2 came from 4, slot 3 from 2 and slot 4 from 3. Removal is the reverse:
// slot 4 came from 2.
qint32 TRowMovement::from(qint32 slot) const
{
    switch (kind) {
    case TKind::None:
        break;
    case TKind::Exchange:
        return slot == first ? last : slot == last ? first : slot;
    case TKind::Insertion:
        return slot == first ? last : slot > first && slot <= last ? slot - 1 : slot;
    case TKind::Removal:
        return slot == last ? first : slot >= first && slot < last ? slot + 1 : slot;
    }
    return slot;
}

// Calls no per-method hook, since the derived part is not built yet; the derived constructors call
// beginLesson() once it is. A row that is finished at once gets its closing notice here.
TStepLesson::TStepLesson(std::span<const qint32> row, TLogStart startLog, TStepLevel level, TStepMode mode)
    : m_level(level), m_mode(mode), m_row(row.begin(), row.end()), m_startLog(startLog), m_items(qint32(row.size()))
{
    copyRow();
    numberEqualValues();
    // One record per step, indexed by the step's number less one.
    m_records.resize(std::size_t(stepCount()));
    (m_log.*m_startLog)(m_row);
    if (finished())
        AppendSortedNotice(m_log);
}

QString TStepLesson::prompt() const
{
    if (finished())
        return QStringLiteral("Массив отсортирован.");
    // The Compare level asks the comparison that is currently pending.
    return m_level == TStepLevel::Whole ? stepPrompt() : comparisonPrompt(m_comparison);
}

QString TStepLesson::movementText() const
{
    // Told after the values moved, so value() reads the row as it now stands. A Removal, made by
    // back(), and no movement at all are not told.
    const TRowMovement &moved = m_movement;
    if (moved.kind == TRowMovement::TKind::None || moved.kind == TRowMovement::TKind::Removal)
        return {};
    if (moved.first == moved.last)
        return QStringLiteral("%1 остаётся на месте %2.").arg(IntToStr(value(moved.first))).arg(moved.first);
    // After the swap, the value now at last is the one that stood at the pass's place before.
    if (moved.kind == TRowMovement::TKind::Exchange)
        return QStringLiteral("Обмен: %1 и %2.").arg(IntToStr(value(moved.last)), IntToStr(value(moved.first)));
    const QString placed = QStringLiteral("%1 встаёт на место %2, ").arg(IntToStr(value(moved.first))).arg(moved.first);
    // The number of values that moved up one: first 2 and last 5 give 3, listed as the values now
    // in slots 3 to 5.
    const qint32 shifted = moved.last - moved.first;
    if (shifted == 1)
        return placed + QStringLiteral("%1 сдвигается.").arg(IntToStr(value(moved.last)));
    // A long run is told by its places: its values would take too long to hear.
    constexpr qint32 kMostNamed = 4;
    if (shifted > kMostNamed)
        return placed + QStringLiteral("значения с места %1 по %2 сдвигаются.").arg(moved.first + 1).arg(moved.last);
    QStringList values;
    for (qint32 slot = moved.first + 1; slot <= moved.last; ++slot)
        values << IntToStr(value(slot));
    return placed + values.join(QStringLiteral(", ")) + QStringLiteral(" сдвигаются.");
}

QString TStepLesson::scoreText() const
{
    return QStringLiteral("Верно с первой попытки: %1 из %2").arg(m_score.right).arg(m_score.counted);
}

QString TStepLesson::summaryText() const
{
    if (!finished())
        return {};
    // Counts are indexed by TWrongRule's value. max_element gives the first of equal counts, so a
    // tie goes to the rule listed first.
    const auto most = std::max_element(m_ruleCounts.begin(), m_ruleCounts.end());
    // When no rule was counted, there is nothing to say.
    if (*most == 0)
        return {};
    return QStringLiteral("Чаще всего: %1 (%2).")
        .arg(WrongRuleName(TWrongRule(most - m_ruleCounts.begin())), timesText(*most));
}

std::vector<TStepOutcome> TStepLesson::outcomes() const
{
    std::vector<TStepOutcome> all;
    all.reserve(m_records.size());
    // A step is answered once its record has a mark, and right only when that mark is Right.
    for (const TStepRecord &step : m_records)
        all.push_back({step.mark != TMark::None, step.mark == TMark::Right, step.rule, step.corrected, step.question,
                       step.rightAnswer, step.answer});
    return all;
}

QString TStepLesson::testReport() const
{
    // Only a finished test has a report, with one line per step numbered from 1. A wrong step
    // still reads "исправлено", since the test makes the right step for the pupil.
    if (m_mode != TStepMode::Test || !finished())
        return {};
    const QString stepName = method() == TStepMethod::DirectExchange ? QStringLiteral("Проход") : QStringLiteral("Шаг");
    QStringList lines;
    qint32 step = 0;
    for (const TStepOutcome &outcome : outcomes()) {
        ++step;
        QString line = QStringLiteral("%1 %2: ").arg(stepName).arg(step);
        if (outcome.right)
            line += QStringLiteral("верно.");
        else if (outcome.rule != TWrongRule::None)
            line += QStringLiteral("неверно — %1, исправлено.").arg(WrongRuleName(outcome.rule));
        else
            line += QStringLiteral("неверно, исправлено.");
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

TWrongRule TStepLesson::ruleOf(qint32 choice) const
{
    // Gives the rule a choice would show, judged without counting it; comparisons and invalid
    // choices have none.
    return m_level == TStepLevel::Whole && isChoice(choice) ? judge(choice).rule : TWrongRule::None;
}

bool TStepLesson::lastStepCorrected() const
{
    return stepsDone() > 0 && m_records[std::size_t(stepsDone() - 1)].corrected;
}

TAnswerResult TStepLesson::answer(qint32 choice)
{
    if (m_level != TStepLevel::Whole || !isChoice(choice))
        return TAnswerResult::Ignored;
    // The test note holds the chosen choice's text and the right one's. A right answer, or any
    // answer in a test, makes the step.
    return count(judge(choice), choice, {choiceText(choice), choiceText(rightChoice())}, [this] { makeStep(); });
}

TAnswerResult TStepLesson::answerComparison(bool smaller)
{
    if (m_level != TStepLevel::Compare || finished())
        return TAnswerResult::Ignored;
    // The lesson goes on by the true answer, whatever was given, so a test's wrong answer still
    // follows the method's own search.
    const bool truth = isSmaller(m_comparison);
    TVerdict verdict = smaller == truth ? TVerdict{true, kRight} : wrongComparison(m_comparison, smaller);
    const QString compared = comparisonText(m_comparison) + QStringLiteral(": ");
    const auto yesNo = [](bool yes) { return yes ? QStringLiteral("да") : QStringLiteral("нет"); };
    const TTestNote note{compared + yesNo(smaller), compared + yesNo(truth)};
    // The pending comparison's slot stands for the choice in the list of wrong answers.
    return count(std::move(verdict), m_comparison.slot, note, [this, truth] {
        const TSearch next = advance(m_search, truth);
        if (searchEnds(next)) {
            makeStep();
            return;
        }
        m_search = next;
        // Wrong answers are kept per comparison, so a new comparison starts with none.
        m_wrong.clear();
        askComparison();
    });
}

template <typename Go>
TAnswerResult TStepLesson::count(TVerdict verdict, qint32 choice, const TTestNote &note, Go go)
{
    const bool test = m_mode == TStepMode::Test;
    // In practice, each distinct wrong choice of the current step or comparison is kept once.
    if (!verdict.right && !test && std::find(m_wrong.begin(), m_wrong.end(), choice) == m_wrong.end())
        m_wrong.push_back(choice);

    // These snapshots are put back if go() throws. makeStep() adds the step only after its
    // throwing parts, so stepsDone() still indexes this record.
    const TStepRecord recordBefore = record();
    const TStepScore scoreBefore = m_score;
    if (test)
        noteTestAnswer(note);
    // The record is updated before go(), which would move record() on to the next step. Only the
    // first rule named before the step is made is kept, and a test's wrong answer marks the step
    // as corrected.
    if (!verdict.right) {
        if (!record().made && record().rule == TWrongRule::None)
            record().rule = verdict.rule;
        markNotRight();
        record().corrected = test;
    } else if (record().mark == TMark::None) {
        // A right answer on a step with no mark yet is right at the first try; a mark already
        // Wrong stays Wrong.
        record().mark = TMark::Right;
        ++m_score.counted;
        ++m_score.right;
    }
    // A test goes on from a right state: the program answers for the pupil.
    if (verdict.right || test) {
        try {
            go();
        } catch (...) {
            m_records[std::size_t(stepsDone())] = recordBefore;
            m_score = scoreBefore;
            throw;
        }
    } else {
        m_movement = {};
    }
    // Every wrong answer that names a rule is counted, repeats included, for summaryText().
    if (!verdict.right && verdict.rule != TWrongRule::None)
        ++m_ruleCounts[std::size_t(verdict.rule)];
    // In a test, a wrong answer is told only as "Нет", with no reason.
    m_verdict = verdict.right || !test ? std::move(verdict.text) : QStringLiteral("Нет");
    return verdict.right ? TAnswerResult::Right : TAnswerResult::Wrong;
}

void TStepLesson::noteTestAnswer(const TTestNote &note)
{
    TStepRecord &step = record();
    // The question is taken at the step's first answer. Each further comparison appends its answer
    // after "; ", as in "3 < 5: да; 4 < 3: нет".
    if (step.question.isEmpty())
        step.question = testQuestion();
    const auto append = [](QString &to, const QString &text) {
        if (!to.isEmpty())
            to += QStringLiteral("; ");
        to += text;
    };
    append(step.answer, note.given);
    append(step.rightAnswer, note.right);
}

QString TStepLesson::rowText() const
{
    if (size() > kMostTagged)
        return {};
    QStringList values;
    for (qint32 slot = 1; slot <= size(); ++slot)
        values << IntToStr(value(slot));
    return QStringLiteral(" Массив: %1.").arg(values.join(QLatin1Char(' ')));
}

void TStepLesson::markNotRight()
{
    TStepRecord &step = record();
    // A made step's mark is final. At the Compare level, a step first answered right can still
    // turn Wrong at a later comparison: its right is taken back, while counted stays the same.
    if (step.made || step.mark == TMark::Wrong)
        return;
    if (step.mark == TMark::Right)
        --m_score.right;
    else
        ++m_score.counted;
    step.mark = TMark::Wrong;
}

bool TStepLesson::revealStep()
{
    // Tests have no reveal. The step counts as not right, and the same rollback as in count()
    // applies if making it throws.
    if (finished() || m_mode == TStepMode::Test)
        return false;
    const TStepRecord recordBefore = record();
    const TStepScore scoreBefore = m_score;
    markNotRight();
    try {
        makeStep();
    } catch (...) {
        m_records[std::size_t(stepsDone())] = recordBefore;
        m_score = scoreBefore;
        throw;
    }
    m_verdict.clear();
    return true;
}

bool TStepLesson::playNext()
{
    // The Whole level, a finished lesson and a test all go to revealStep(), which refuses the last
    // two.
    if (m_level == TStepLevel::Whole || finished() || m_mode == TStepMode::Test)
        return revealStep();
    // At the Compare level, one comparison is played by its true answer. When that ends the
    // search, the whole step is revealed; otherwise the step is marked not right and the next
    // comparison is asked, with no values moved.
    const TSearch next = advance(m_search, isSmaller(m_comparison));
    if (searchEnds(next))
        return revealStep();
    markNotRight();
    m_search = next;
    m_wrong.clear();
    askComparison();
    m_verdict.clear();
    m_movement = {};
    return true;
}

bool TStepLesson::canGoBack() const
{
    // Only practice goes back, and only when there is a step or a begun search to undo.
    return m_mode == TStepMode::Practice && (!m_done.empty() || searchBegun());
}

bool TStepLesson::searchBegun() const
{
    // True when the Compare level's search has moved past its first comparison.
    return m_level == TStepLevel::Compare && !finished() && !(m_search == startSearch());
}

bool TStepLesson::back()
{
    if (!canGoBack())
        return false;
    // A search under way is undone first, back to the step's first comparison, without touching
    // the row.
    if (searchBegun()) {
        beginStep();
        m_verdict.clear();
        m_movement = {};
        return true;
    }
    if (m_done.empty())
        return false;
    const TDoneStep &last = m_done.back();
    // A finished lesson's log also holds the closing notice written with the last step.
    if (finished())
        m_log.clearText();
    m_log.removeLastPass();
    // stepsDone() still counts the step being undone, so it is that step's number. The record
    // keeps made set, so redoing the step leaves its mark and the score unchanged.
    m_movement = moveValues(stepsDone(), last, false);
    moveAlong(m_origins, m_movement);
    m_comparisons -= last.comparisons;
    m_moves -= last.moves;
    m_done.pop_back();
    beginStep();
    m_verdict.clear();
    return true;
}

void TStepLesson::restart()
{
    // Without a step the log is already what it stays.
    if (stepCount() > 0) {
        (m_log.*m_startLog)(m_row);
        m_log.clearText();
    }
    copyRow();
    m_done.clear();
    m_comparisons = 0;
    m_moves = 0;
    // Every record, mark and counted rule starts again, unlike back(), which keeps them.
    std::fill(m_records.begin(), m_records.end(), TStepRecord{});
    m_score = {};
    m_ruleCounts = {};
    beginStep();
    m_verdict.clear();
    m_movement = {};
}

// The log first, as the one part that may run out of memory; the row, the
// cost and the steps only once it has the step.
void TStepLesson::makeStep()
{
    // Planned from the row before it moves, so the slot and probes describe this step.
    TDoneStep step = planStep();
    // Reserved now, so the push_back below cannot fail after the values have moved.
    m_done.reserve(m_done.size() + 1);
    m_log.addPass(step.slot);
    // The last step also writes the closing notice. If that fails, the pass is taken off the log
    // again, so nothing has changed.
    if (nextStep() == stepCount()) {
        try {
            AppendSortedNotice(m_log);
        } catch (...) {
            m_log.removeLastPass();
            throw;
        }
    }
    // Moving the values and origins allocates nothing, and the push_back already has its room.
    m_movement = moveValues(nextStep(), step, true);
    moveAlong(m_origins, m_movement);
    m_comparisons += step.comparisons;
    m_moves += step.moves;
    m_done.push_back(std::move(step));
    // The step just pushed is index stepsDone() - 1; setting made fixes its mark.
    m_records[std::size_t(stepsDone() - 1)].made = true;
    beginStep();
}

void TStepLesson::copyRow()
{
    // Origins start as each slot's own number, and moveAlong keeps them following the values.
    m_origins.resize(m_row.size());
    for (qint32 slot = 1; slot <= size(); ++slot) {
        m_items[slot] = m_row[std::size_t(slot - 1)];
        m_origins[std::size_t(slot - 1)] = slot;
    }
}

void TStepLesson::numberEqualValues()
{
    std::vector<qint32> bySize(m_row.size());
    for (std::size_t i = 0; i < bySize.size(); ++i)
        bySize[i] = qint32(i);
    // The sort is stable, so indices of equal values stay in input order and their tags follow
    // that order.
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](qint32 a, qint32 b) { return m_row[std::size_t(a)] < m_row[std::size_t(b)]; });
    m_tagNumbers.assign(m_row.size(), 0);
    // Each run of equal values longer than one is tagged 1, 2, ... in input order, and a value
    // that occurs once keeps tag 0. Row 3 1 3 sorts to indices 1, 0, 2, so the two 3s get tags 1
    // and 2 and the 1 gets none.
    for (std::size_t first = 0; first < bySize.size();) {
        std::size_t end = first + 1;
        while (end < bySize.size() && m_row[std::size_t(bySize[end])] == m_row[std::size_t(bySize[first])])
            ++end;
        if (end - first > 1)
            for (std::size_t i = first; i < end; ++i)
                m_tagNumbers[std::size_t(bySize[i])] = qint32(i - first + 1);
        first = end;
    }
}

QString TStepLesson::taggedLogText() const
{
    if (size() > kMostTagged)
        return {};
    // Replays every done step's forward movement from the input positions, so each line shows the
    // tagged values as they stood after that step, and an equal pair's tags show whether its order
    // was kept.
    std::vector<qint32> origins(m_row.size());
    for (std::size_t i = 0; i < origins.size(); ++i)
        origins[i] = qint32(i + 1);
    QString text;
    for (qint32 step = 1; step <= stepsDone(); ++step) {
        moveAlong(origins, movementOf(step, m_done[std::size_t(step - 1)]));
        for (const qint32 origin : origins)
            text += QLatin1Char(' ')
                    + TaggedValueText(m_row[std::size_t(origin - 1)], m_tagNumbers[std::size_t(origin - 1)]);
        text += TLogCaption::LineBreak;
    }
    if (finished())
        text += TLogCaption::LineBreak + QStringLiteral("Массив отсортирован.");
    return text;
}

void TStepLesson::beginStep()
{
    m_wrong.clear();
    // There is no search when the lesson is finished or at the Whole level; the comparison follows
    // the search.
    m_search = finished() || m_level == TStepLevel::Whole ? TSearch{} : startSearch();
    askComparison();
}

void TStepLesson::askComparison()
{
    m_comparison = finished() || m_level == TStepLevel::Whole ? TComparison{} : compared(m_search);
}

QString TaggedValueText(qint32 value, qint32 tag)
{
    QString text = IntToStr(value);
    if (tag == 0)
        return text;
    // Each decimal digit of the tag becomes the Unicode subscript digit counted from U+2080: value
    // 7 with tag 12 gives 7₁₂.
    for (const QChar digit : QString::number(tag))
        text += QChar(char16_t(u'\u2080' + (digit.unicode() - u'0')));
    return text;
}

std::unique_ptr<TStepLesson> MakeStepLesson(TStepMethod method, std::span<const qint32> row, TStepLevel level,
                                            TStepMode mode)
{
    // Any method but binary insertion gets direct exchange.
    if (method == TStepMethod::BinaryInsertion)
        return std::make_unique<TBinaryInsertionSteps>(row, level, mode);
    return std::make_unique<TDirectExchangeSteps>(row, level, mode);
}

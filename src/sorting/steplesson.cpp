#include "steplesson.h"

#include "platform/intconv.h"
#include "sorting/sorts.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kRight = QStringLiteral("Верно.");

class TDirectExchangeSteps : public TStepLesson
{
public:
    explicit TDirectExchangeSteps(std::span<const qint32> row) : TStepLesson(row, &TLogCaption::startPasses) {}

    TStepMethod method() const override { return TStepMethod::DirectExchange; }
    QString costText() const override { return CostSentence(TDirectExchangeCost{comparisons(), moves()}); }
    bool choosesGaps() const override { return false; }
    qint32 firstChoice() const override { return nextStep(); }
    qint32 lastChoice() const override { return size(); }
    qint32 boldSlots() const override { return stepsDone(); }

    std::array<qint32, 2> underlinedSlots() const override
    {
        if (const TDoneStep *last = lastStep())
            return {stepsDone(), last->slot};
        return {0, 0};
    }

protected:
    QString stepPrompt() const override
    {
        return QStringLiteral("Проход %1 из %2: какое значение встанет на место %1? Щёлкните его.")
            .arg(nextStep())
            .arg(stepCount());
    }

    TVerdict judge(qint32 choice) const override
    {
        const qint32 smallest = SmallestSlotFrom(items(), nextStep(), size());
        if (value(choice) != value(smallest))
            return {false, QStringLiteral("Нет: на место %1 встаёт наименьшее из значений с %1-го по %2-е.")
                               .arg(nextStep())
                               .arg(size())};
        return {true, choice == smallest ? kRight : QStringLiteral("Верно. Метод берёт первое из равных значений.")};
    }

    TDoneStep planStep() const override
    {
        TDoneStep step;
        step.slot = SmallestSlotFrom(items(), nextStep(), size());
        step.comparisons = size() - nextStep();
        step.moves = 1;
        return step;
    }

    TRowMovement moveValues(qint32 step, const TDoneStep &done, bool) override
    {
        std::swap(items()[step], items()[done.slot]);
        return {TRowMovement::TKind::Exchange, step, done.slot};
    }
};

class TBinaryInsertionSteps : public TStepLesson
{
public:
    explicit TBinaryInsertionSteps(std::span<const qint32> row) : TStepLesson(row, &TLogCaption::startInsertions) {}

    TStepMethod method() const override { return TStepMethod::BinaryInsertion; }
    QString costText() const override { return CostSentence(TBinaryInsertionCost{comparisons(), moves()}); }
    bool choosesGaps() const override { return true; }
    qint32 firstChoice() const override { return 0; }
    qint32 lastChoice() const override { return nextStep(); }
    // A single value is sorted before any step.
    qint32 boldSlots() const override { return std::min(stepsDone() + 1, size()); }

    std::array<qint32, 2> underlinedSlots() const override
    {
        if (const TDoneStep *last = lastStep())
            return {last->slot, 0};
        return {0, 0};
    }

    QString probesText() const override
    {
        const TDoneStep *last = lastStep();
        if (!last)
            return {};
        QStringList values;
        for (qint32 value : last->probes)
            values << IntToStr(value);
        return QStringLiteral("Сравнивались: %1.").arg(values.join(QStringLiteral(", ")));
    }

protected:
    qint32 inserted() const { return nextStep() + 1; }
    // Gap g stands before slot g + 1, where the value goes when it is right.
    qint32 rightGap() const
    {
        return BinaryInsertionSlot(items(), inserted(), [](qint32) {}) - 1;
    }

    QString stepPrompt() const override
    {
        return QStringLiteral("Шаг %1 из %2: куда встанет значение %3? Щёлкните место в упорядоченной части.")
            .arg(nextStep())
            .arg(stepCount())
            .arg(IntToStr(value(inserted())));
    }

    TVerdict judge(qint32 gap) const override
    {
        const qint32 right = rightGap();
        const QString v = IntToStr(value(inserted()));
        if (gap > right)
            return {false, QStringLiteral("Нет: слева от этого места есть значение больше %1.").arg(v)};
        if (gap < right)
            return {false, QStringLiteral("Нет: справа от этого места есть значение не больше %1.").arg(v)};
        return {true, kRight};
    }

    TDoneStep planStep() const override
    {
        TDoneStep step;
        step.slot =
            BinaryInsertionSlot(items(), inserted(), [&](qint32 probed) { step.probes.push_back(value(probed)); });
        step.comparisons = qint64(step.probes.size());
        step.moves = inserted() - step.slot;
        return step;
    }

    TRowMovement moveValues(qint32 step, const TDoneStep &done, bool forward) override
    {
        const qint32 from = step + 1;
        TItemArray &row = items();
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
};

} // namespace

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

TStepLesson::TStepLesson(std::span<const qint32> row, TLogStart startLog)
    : m_row(row.begin(), row.end()), m_startLog(startLog), m_items(qint32(row.size()))
{
    copyRow();
    (m_log.*m_startLog)(m_row);
    if (finished())
        AppendSortedNotice(m_log);
}

QString TStepLesson::prompt() const
{
    return finished() ? QStringLiteral("Массив отсортирован.") : stepPrompt();
}

QString TStepLesson::scoreText() const
{
    return QStringLiteral("Верно с первой попытки: %1 из %2").arg(m_score.right).arg(m_score.counted);
}

TAnswerResult TStepLesson::answer(qint32 choice)
{
    if (!isChoice(choice))
        return TAnswerResult::Ignored;
    TVerdict verdict = judge(choice);
    if (!verdict.right && std::find(m_wrong.begin(), m_wrong.end(), choice) == m_wrong.end())
        m_wrong.push_back(choice);

    const TStepScore scoreBefore = m_score;
    const bool answeredBefore = m_answered;
    if (!m_answered) {
        ++m_score.counted;
        m_score.right += verdict.right ? 1 : 0;
        m_answered = true;
    }
    if (verdict.right) {
        try {
            makeStep();
        } catch (...) {
            m_score = scoreBefore;
            m_answered = answeredBefore;
            throw;
        }
    } else {
        m_movement = {};
    }
    m_verdict = std::move(verdict.text);
    return verdict.right ? TAnswerResult::Right : TAnswerResult::Wrong;
}

bool TStepLesson::revealStep()
{
    if (finished())
        return false;
    makeStep();
    m_verdict.clear();
    return true;
}

bool TStepLesson::back()
{
    if (m_done.empty())
        return false;
    const TDoneStep &last = m_done.back();
    if (finished())
        m_log.clearText();
    m_log.removeLastPass();
    m_movement = moveValues(stepsDone(), last, false);
    m_comparisons -= last.comparisons;
    m_moves -= last.moves;
    m_score = last.scoreBefore;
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
    m_score = {};
    beginStep();
    m_verdict.clear();
    m_movement = {};
}

// The log first, as the one part that may run out of memory; the row, the
// cost and the steps only once it has the step.
void TStepLesson::makeStep()
{
    TDoneStep step = planStep();
    step.scoreBefore = m_scoreAtStepStart;
    m_done.reserve(m_done.size() + 1);
    m_log.addPass(step.slot);
    if (nextStep() == stepCount()) {
        try {
            AppendSortedNotice(m_log);
        } catch (...) {
            m_log.removeLastPass();
            throw;
        }
    }
    m_movement = moveValues(nextStep(), step, true);
    m_comparisons += step.comparisons;
    m_moves += step.moves;
    m_done.push_back(std::move(step));
    beginStep();
}

void TStepLesson::copyRow()
{
    for (qint32 slot = 1; slot <= size(); ++slot)
        m_items[slot] = m_row[std::size_t(slot - 1)];
}

void TStepLesson::beginStep()
{
    m_scoreAtStepStart = m_score;
    m_answered = false;
    m_wrong.clear();
}

std::unique_ptr<TStepLesson> MakeStepLesson(TStepMethod method, std::span<const qint32> row)
{
    if (method == TStepMethod::BinaryInsertion)
        return std::make_unique<TBinaryInsertionSteps>(row);
    return std::make_unique<TDirectExchangeSteps>(row);
}

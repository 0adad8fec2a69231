/*
 * Turns a step lesson's state into the marks its overview draws, and maps slot positions to pixels
 * and back. OverviewMarksOf takes the settled count from SettledSlots, then marks the comparison
 * asked or, failing that, the shown highlight.
 */
#include "overviewmarks.h"

#include <cmath>

qint32 SettledSlots(const TStepLesson &lesson)
{
    if (lesson.finished())
        return lesson.size();
    return lesson.method() == TStepMethod::DirectExchange ? lesson.boldSlots() : 0;
}

TOverviewMarks OverviewMarksOf(const TStepLesson &lesson, qint32 highlight, bool highlightShown)
{
    TOverviewMarks marks;
    marks.settled = SettledSlots(lesson);
    if (lesson.finished())
        return marks;
    const TComparison &comparison = lesson.comparison();
    if (comparison.slot != 0) {
        marks.chosenCell = comparison.slot;
        // A comparison with a positive left carries a search range whose right end is exclusive:
        // left 3 and right 6 mark slots 3 to 5.
        if (comparison.left > 0) {
            marks.searchedFirst = comparison.left;
            marks.searchedLast = comparison.right - 1;
        } else {
            marks.smallest = comparison.against;
        }
    } else if (highlightShown && lesson.isChoice(highlight)) {
        (lesson.choosesGaps() ? marks.chosenGap : marks.chosenCell) = highlight;
    }
    marks.wrong = lesson.wrongChoices();
    marks.wrongAreGaps = lesson.choosesGaps();
    return marks;
}

int TOverviewScale::xOf(qreal position) const
{
    // The position is clamped to 0..cells first: with 10 cells over 500 pixels, position 2.5 gives
    // 125.
    return int(std::lround(std::clamp(position, 0.0, qreal(m_cells)) * m_width / m_cells));
}

qreal TOverviewScale::positionAt(int x) const
{
    return std::clamp(qreal(x) * m_cells / m_width, 0.0, qreal(m_cells));
}

#pragma once

#include "sorting/steplesson.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

// What the row and its overview both mark, so that each mark means the same
// in both and in either method.

// The slots 1..SettledSlots() hold their final values: direct exchange's
// settled part, and every slot once the row is sorted. Binary insertion's
// sorted part is not settled before the end, as a later value may still go
// in front of it.
qint32 SettledSlots(const TStepLesson &lesson);

// The marks of the lesson as the overview shows them, with the slots they
// stand on (0 or -1 for none).
struct TOverviewMarks
{
    qint32 settled = 0;
    // Binary insertion's part still searched, slots searchedFirst..searchedLast.
    qint32 searchedFirst = 0;
    qint32 searchedLast = 0;
    // The value compared or the choice highlighted in the row: the middle of
    // binary insertion's search, direct exchange's value j, or the cell the
    // highlight stands on.
    qint32 chosenCell = 0;
    // The gap the highlight stands on, while gaps answer.
    qint32 chosenGap = -1;
    // Direct exchange's smallest so far in the pass.
    qint32 smallest = 0;
    // The wrong answers to the step so far: gaps while gaps answer, cells
    // otherwise.
    std::vector<qint32> wrong = {};
    bool wrongAreGaps = false;
    friend bool operator==(const TOverviewMarks &, const TOverviewMarks &) = default;
};

// The marks of `lesson` with the row's highlight on `highlight`, drawn only
// while `highlightShown`, as the row draws it only while it has the focus.
// A comparison asked is marked either way, as the row frames it either way.
TOverviewMarks OverviewMarksOf(const TStepLesson &lesson, qint32 highlight, bool highlightShown);

// Where the slots of a row of `cells` values stand across `width` pixels:
// slot s from left(s) to left(s + 1), the first at 0 and the last ending at
// the width. Positions are counted in slots from the left end of slot 1 (0)
// to the right end of the last (cells), so a slot's middle is at s - 0.5.
class TOverviewScale
{
public:
    TOverviewScale(qint32 cells, int width) : m_cells(std::max(cells, 1)), m_width(std::max(width, 1)) {}

    int left(qint32 slot) const { return int(qint64(slot - 1) * m_width / m_cells); }
    // At least one pixel, where more slots than pixels share one.
    int right(qint32 slot) const { return std::max(left(slot + 1), left(slot) + 1); }
    int xOf(qreal position) const;
    // The position at a pixel, within the row.
    qreal positionAt(int x) const;

private:
    qint32 m_cells;
    int m_width;
};

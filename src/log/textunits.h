#pragma once

#include "log/logcaption.h"

#include <algorithm>
#include <utility>

// How a screen reader walks the log: by character, word, sentence, line or
// paragraph, forwards and back. The units of one kind lie side by side and
// cover the text once, so that a walk from either end visits every
// character once and ends. A unit never reaches past its line, whose break
// it includes, as Qt's own text widgets do.

// A stretch of the log's text, [first, second).
using TTextRange = std::pair<qsizetype, qsizetype>;

// The unit holding the character at `position` (0 <= position < size).
TTextRange CharacterAround(const TLogCaption &log, qsizetype position);
// A word with the spaces after it; a line's leading spaces are a unit of
// their own, and its last word takes the line break.
TTextRange WordAround(const TLogCaption &log, qsizetype position);
// A line of the caption with its line break: also its sentence and its
// paragraph, since every line of the log says one thing.
TTextRange LineAround(const TLogCaption &log, qsizetype position);

// What assistive technology asks for at an offset of a text of `size`
// characters whose units `unitAround` gives. Offsets are clamped to the
// text; where there is no such unit the range is empty, at the start (before)
// or at the end (after), which ends a walk.

// The unit holding the offset; at the end of the text, the last one, which
// is what a screen reader reads with the caret at the end.
template <typename UnitAround>
TTextRange UnitAtOffset(qsizetype size, qsizetype offset, UnitAround unitAround)
{
    if (size <= 0)
        return {0, 0};
    return unitAround(std::clamp<qsizetype>(offset, 0, size - 1));
}

// The last unit that ends where the one holding the offset begins; at the end
// of the text, the last unit.
template <typename UnitAround>
TTextRange UnitBeforeOffset(qsizetype size, qsizetype offset, UnitAround unitAround)
{
    if (size <= 0)
        return {0, 0};
    offset = std::clamp<qsizetype>(offset, 0, size);
    if (offset == size)
        return unitAround(size - 1);
    const qsizetype start = unitAround(offset).first;
    return start == 0 ? TTextRange{0, 0} : unitAround(start - 1);
}

// The first unit that begins after the offset.
template <typename UnitAround>
TTextRange UnitAfterOffset(qsizetype size, qsizetype offset, UnitAround unitAround)
{
    offset = std::clamp<qsizetype>(offset, 0, std::max<qsizetype>(0, size));
    if (offset >= size)
        return {size, size};
    const qsizetype end = unitAround(offset).second;
    return end >= size ? TTextRange{size, size} : unitAround(end);
}

// Where a piece of the text from `start` that may hold at most `limit`
// characters ends: at `end` if that is near enough, otherwise just after
// the last line break within the limit, or at the limit where the piece
// holds none.
qsizetype BoundedEnd(const TLogCaption &log, qsizetype start, qsizetype end, qsizetype limit);

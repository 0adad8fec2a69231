/*
 * Finds the character, word or line range around a position in the log, and where a piece of text
 * of limited length should end. Each lookup goes through the log's line index, and a line's last
 * unit runs on to where the next line starts.
 */
#include "textunits.h"

namespace {

// The line holding `position` with its break: where it starts, its text's
// length and where the next line starts (the text's end for the last line).
struct TLinePlace
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype next = 0;
};

TLinePlace linePlace(const TLogCaption &log, qsizetype position)
{
    const qsizetype line = log.lineAt(position);
    TLinePlace place;
    place.start = log.lineStart(line);
    place.length = log.lineLength(line);
    // The last line has no next line, so it ends at the text's end.
    place.next = line + 1 < log.lineCount() ? log.lineStart(line + 1) : log.size();
    return place;
}

} // namespace

TTextRange CharacterAround(const TLogCaption &, qsizetype position)
{
    return {position, position + 1};
}

TTextRange WordAround(const TLogCaption &log, qsizetype position)
{
    const TLinePlace place = linePlace(log, position);
    const QString text = log.line(log.lineAt(position));
    const auto startsWord = [&text](qsizetype column) {
        return column < text.size() && text[column] != QLatin1Char(' ')
               && (column == 0 || text[column - 1] == QLatin1Char(' '));
    };
    const qsizetype column = position - place.start;
    // A position on the line break gives column == text.size(). The scan back then finds the last
    // word. For example, with "ab cd" and column 5, it finds start 3.
    qsizetype start = std::min(column, text.size());
    while (start > 0 && !startsWord(start))
        --start;
    qsizetype end = column + 1;
    while (end < text.size() && !startsWord(end))
        ++end;
    // No word starts later on the line, so this word also takes the line break.
    if (end >= text.size())
        return {place.start + start, place.next};
    return {place.start + start, place.start + end};
}

TTextRange LineAround(const TLogCaption &log, qsizetype position)
{
    const TLinePlace place = linePlace(log, position);
    return {place.start, place.next};
}

qsizetype BoundedEnd(const TLogCaption &log, qsizetype start, qsizetype end, qsizetype limit)
{
    if (end - start <= limit)
        return end;
    const qsizetype cut = start + limit;
    const qsizetype lineStart = log.lineStart(log.lineAt(cut));
    // If the line holding the cut starts at or before `start`, no break lies within the limit, so
    // the piece is cut at the limit. For example, start 10, limit 20 and a line starting at 25
    // give 25.
    return lineStart > start ? lineStart : cut;
}

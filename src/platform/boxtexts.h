#pragma once

#include <QString>

// How a box fits a text of any length and script onto the screen.

// The text cut after its first `length` characters with "…" at the cut, or
// the text itself when it is not longer. A surrogate pair is never split.
QString CutWithEllipsis(const QString &text, qsizetype length);

// Where a box's text breaks its line: a line feed, a carriage return, or
// Unicode's line and paragraph separators.
bool IsBoxLineBreak(QChar c);

// The length of the longest start of text that a box of `lines` lines, each
// of at most `lineChars` characters, could show at all: a line break ends a
// line (a carriage return and line feed together count once) and a longer
// line wraps onto the next. Nothing past it can ever be on screen.
qsizetype ShowableLength(const QString &text, int lines, int lineChars);

// The box's text as drawn, the message itself left as it is: the user's own
// text in it (the value a conversion message quotes in apostrophes at its
// start, or the path that ends a file message) is set apart between Unicode's first-strong isolate and its closing
// mark. So a value or path in a right-to-left script keeps its own direction without turning the message's
// left-to-right sentence around, and no control character in it reaches past its end.
QString BoxDisplayText(const QString &message);

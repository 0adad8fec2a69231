/*
 * Fits a box's text to the screen: it cuts a text with an ellipsis, finds how much of a text a box
 * of so many lines could ever show, and isolates the user's own value or path inside a message so
 * that its direction stays its own.
 */
#include "boxtexts.h"

#include <algorithm>

QString CutWithEllipsis(const QString &text, qsizetype length)
{
    if (length >= text.size())
        return text;
    length = std::max<qsizetype>(length, 0);
    // Stepping back one keeps the cut from leaving a high surrogate without its low half.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + QChar(0x2026);
}

bool IsBoxLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

qsizetype ShowableLength(const QString &text, int lines, int lineChars)
{
    lineChars = std::max(lineChars, 1);
    int line = 0;
    int column = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (IsBoxLineBreak(c)) {
            if (++line >= lines)
                return i;
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            column = 0;
            continue;
        }
        if (column == lineChars) {
            column = 0;
            if (++line >= lines)
                return i;
        }
        ++column;
    }
    return text.size();
}

QString BoxDisplayText(const QString &message)
{
    QString shown = message;
    // Without a leading apostrophe, the isolated part runs from the first slash to the message's
    // end.
    qsizetype start = shown.indexOf(QLatin1Char('/'));
    qsizetype end = shown.size();
    if (shown.startsWith(QLatin1Char('\''))) {
        start = 1;
        // A value cut short in the box has lost its closing apostrophe.
        const qsizetype closing = shown.lastIndexOf(QLatin1Char('\''));
        if (closing > 0)
            end = closing;
    }
    if (start < 0)
        return shown;
    // The closing mark goes in first so that start still points where it did.
    shown.insert(end, QChar(0x2069)); // pop directional isolate
    shown.insert(start, QChar(0x2068)); // first strong isolate
    return shown;
}

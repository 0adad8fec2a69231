#pragma once

#include "platform/intconv.h"

#include <QString>

#include <span>
#include <utility>
#include <vector>

// The log built the plain way, as text: the sort's passes written character
// by character, with each pass line's marks and where the line starts. The
// caption makes its text from a record of the passes, and must give exactly
// this text.
struct TReferenceLog
{
    struct TMarkedLine
    {
        qsizetype lineStart = 0;
        TLineMarks marks;
    };

    QString text;
    std::vector<TMarkedLine> marks;

    // Straight selection on 1-based slots, one line per pass, then the notice.
    static TReferenceLog directExchange(std::span<const qint32> row)
    {
        TReferenceLog log;
        std::vector<qint32> items(row.begin(), row.end());
        const auto n = qint32(items.size());
        const auto at = [&items](qint32 slot) -> qint32 & { return items[std::size_t(slot - 1)]; };
        for (qint32 i = 1; i < n; ++i) {
            qint32 k = i;
            for (qint32 j = i + 1; j <= n; ++j)
                if (at(k) > at(j))
                    k = j;
            std::swap(at(i), at(k));
            log.appendPassLine(items, i, k);
        }
        log.text += QStringLiteral("\rМассив отсортирован.");
        return log;
    }

private:
    void appendValue(qint32 value, TLineMarks::TSpan *span, qsizetype lineStart)
    {
        text += QLatin1Char(' ');
        if (span)
            span->start = int(text.size() - lineStart);
        QString digits(IntTextLength(value), Qt::Uninitialized);
        WriteIntText(digits.data(), value);
        text += digits;
        if (span)
            span->length = int(text.size() - lineStart) - span->start;
    }

    void appendPassLine(const std::vector<qint32> &items, qint32 pass, qint32 exchanged)
    {
        TMarkedLine line;
        line.lineStart = text.size();
        for (qint32 slot = 1; slot <= qint32(items.size()); ++slot) {
            TLineMarks::TSpan *span = slot == pass                             ? &line.marks.underlined[0]
                                      : slot == exchanged && exchanged != pass ? &line.marks.underlined[1]
                                                                               : nullptr;
            appendValue(items[std::size_t(slot - 1)], span, line.lineStart);
            if (slot == pass)
                line.marks.boldLength = int(text.size() - line.lineStart);
        }
        text += QLatin1Char('\r');
        marks.push_back(line);
    }
};

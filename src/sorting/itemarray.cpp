#include "itemarray.h"

#include "platform/errors.h"
#include "platform/intconv.h"

#include <array>
#include <cstring>

namespace {

const QString kSortedNotice = QStringLiteral("Массив отсортирован.");

// The pieces " v" for the values a class usually sorts, formatted once: the
// direct-exchange log of a long row writes tens of millions of them.
constexpr qint32 kTableMin = -99;
constexpr qint32 kTableMax = 999;

struct TPiece
{
    std::array<QChar, 4> chars{};
    int length = 0;
};

using TPieceTable = std::array<TPiece, kTableMax - kTableMin + 1>;

TPieceTable makePieceTable()
{
    TPieceTable table{};
    for (qint32 v = kTableMin; v <= kTableMax; ++v) {
        TPiece &piece = table[std::size_t(v - kTableMin)];
        piece.chars[0] = QChar(u' ');
        piece.length = int(WriteIntText(piece.chars.data() + 1, v) - piece.chars.data());
    }
    return table;
}

const TPieceTable &pieceTable()
{
    static const TPieceTable table = makePieceTable();
    return table;
}

int pieceLength(qint32 value)
{
    if (value >= kTableMin && value <= kTableMax)
        return pieceTable()[std::size_t(value - kTableMin)].length;
    return 1 + IntTextLength(value);
}

} // namespace

QString CountLimitMessage()
{
    return QStringLiteral("количество элементов не должно превышать %1").arg(MaxCount);
}

qint32 LoadArrayFromGrid(TFormControls &controls, TItemArray &items)
{
    const qint32 n = StrToInt(controls.count.text());
    if (n > MaxCount)
        throw ECommandError(CountLimitMessage());

    controls.row.setColCount(n);
    items = TItemArray(n);
    for (qint32 i = 1; i <= n; ++i)
        items[i] = StrToInt(controls.row.cell(i - 1));

    controls.log.setText(QString());
    return n;
}

qsizetype ArrayLineLength(const TItemArray &items, qint32 n)
{
    qsizetype length = 1;
    for (qint32 i = 1; i <= n; ++i)
        length += pieceLength(items[i]);
    return length;
}

namespace {

// Writes the pieces " v" of slots from..to at out and returns the position
// after them. All four characters of a table piece are copied at once; the
// ones beyond its length are overwritten by what follows, since a line is
// written from left to right. The last slot has only the line break after
// it, so it is copied exactly.
QChar *writePieces(QChar *out, const TItemArray &items, qint32 from, qint32 to, qint32 n)
{
    const auto &table = pieceTable();
    for (qint32 i = from; i <= to; ++i) {
        const qint32 value = items[i];
        if (i < n && value >= kTableMin && value <= kTableMax) {
            const TPiece &piece = table[std::size_t(value - kTableMin)];
            std::memcpy(static_cast<void *>(out), piece.chars.data(), sizeof piece.chars);
            out += piece.length;
        } else {
            *out++ = QChar(u' ');
            out = WriteIntText(out, value);
        }
    }
    return out;
}

} // namespace

void AppendArrayLine(const TItemArray &items, qint32 n, TLogCaption &log)
{
    QChar *out = log.extend(ArrayLineLength(items, n));
    out = writePieces(out, items, 1, n, n);
    *out = TLogCaption::LineBreak;
}

void AppendPassLine(const TItemArray &items, qint32 n, qint32 pass, qint32 exchanged, TLogCaption &log)
{
    TLineMarks marks;
    marks.lineStart = log.text().size();
    QChar *const start = log.extend(ArrayLineLength(items, n));
    // The line is written in runs split at the two exchanged slots, so their
    // places fall out of the writing instead of a second walk along the line.
    const auto offset = [start](const QChar *at) { return int(at - start); };
    const auto writeValue = [&](QChar *out, qint32 slot, TLineMarks::TSpan &span) {
        span.start = offset(out) + 1; // the value, not the space before it
        out = writePieces(out, items, slot, slot, n);
        span.length = offset(out) - span.start;
        return out;
    };

    QChar *out = writePieces(start, items, 1, pass - 1, n);
    out = writeValue(out, pass, marks.underlined[0]);
    marks.boldLength = offset(out);
    if (exchanged != pass) {
        out = writePieces(out, items, pass + 1, exchanged - 1, n);
        out = writeValue(out, exchanged, marks.underlined[1]);
    }
    out = writePieces(out, items, exchanged + 1, n, n);
    *out = TLogCaption::LineBreak;
    log.markLine(marks);
}

void AppendSortedNotice(TLogCaption &log)
{
    log.append(TLogCaption::LineBreak);
    log.append(kSortedNotice);
}

qsizetype SortedNoticeLength()
{
    return 1 + kSortedNotice.size();
}

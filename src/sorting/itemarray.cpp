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

void AppendArrayLine(const TItemArray &items, qint32 n, TLogCaption &log)
{
    const auto &table = pieceTable();
    QChar *out = log.extend(ArrayLineLength(items, n));
    for (qint32 i = 1; i <= n; ++i) {
        const qint32 value = items[i];
        // All four characters of a table piece are copied at once; the ones
        // beyond its length are overwritten by what follows. The last value
        // has only the line break after it, so it is copied exactly.
        if (i < n && value >= kTableMin && value <= kTableMax) {
            const TPiece &piece = table[std::size_t(value - kTableMin)];
            std::memcpy(static_cast<void *>(out), piece.chars.data(), sizeof piece.chars);
            out += piece.length;
        } else {
            *out++ = QChar(u' ');
            out = WriteIntText(out, value);
        }
    }
    *out = TLogCaption::LineBreak;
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

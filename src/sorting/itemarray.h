#pragma once

#include "platform/controls.h"

#include <QString>
#include <vector>

// The largest count any command sizes the row or the working array for.
constexpr qint32 MaxCount = 5000;

// The text of the error and message shown for a count above MaxCount.
QString CountLimitMessage();

// A sort command's working array, slots numbered from 1 like the positions a
// teacher writes on the board; slot i holds grid column i - 1.
class TItemArray
{
public:
    TItemArray() = default;
    explicit TItemArray(qint32 count) : m_slots(count > 0 ? std::size_t(count) : 0) {}

    qint32 &operator[](qint32 i) { return m_slots[std::size_t(i - 1)]; }
    qint32 operator[](qint32 i) const { return m_slots[std::size_t(i - 1)]; }

private:
    std::vector<qint32> m_slots;
};

// Converts the count field and the first n cells into items, resizing the row
// to n columns on the way; clears the log once everything has converted.
// Throws ECommandError for a count above MaxCount (nothing changed) and
// EConvertError for a bad count (nothing changed) or a bad cell (row resized).
qint32 LoadArrayFromGrid(TFormControls &controls, TItemArray &items);

// Appends " v1 v2 ... vn" and one carriage return.
void AppendArrayLine(const TItemArray &items, qint32 n, TLogCaption &log);

// The same line after pass `pass` of direct exchange, which exchanged slot
// pass with slot `exchanged` (pass <= exchanged <= n): marks the settled
// slots 1..pass bold and the exchanged values (one, when a slot was
// exchanged with itself) underlined.
void AppendPassLine(const TItemArray &items, qint32 n, qint32 pass, qint32 exchanged, TLogCaption &log);

// Number of characters AppendArrayLine adds for these items.
qsizetype ArrayLineLength(const TItemArray &items, qint32 n);

// Appends a carriage return and "Массив отсортирован.".
void AppendSortedNotice(TLogCaption &log);

// Number of characters AppendSortedNotice adds.
qsizetype SortedNoticeLength();

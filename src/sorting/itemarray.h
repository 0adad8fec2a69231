#pragma once

#include "controls/controls.h"
#include "platform/countlimit.h"

#include <QString>

#include <span>
#include <vector>

// A sort command's working array, slots numbered from 1 like the positions a
// teacher writes on the board; slot i holds grid column i - 1.
class TItemArray
{
public:
    TItemArray() = default;
    explicit TItemArray(qint32 count) : m_slots(count > 0 ? std::size_t(count) : 0) {}

    qint32 &operator[](qint32 i) { return m_slots[std::size_t(i - 1)]; }
    qint32 operator[](qint32 i) const { return m_slots[std::size_t(i - 1)]; }
    // Slots 1..n in order.
    std::span<const qint32> values() const { return m_slots; }

private:
    std::vector<qint32> m_slots;
};

// Converts the count field and the first n cells into items, resizing the row
// to n columns on the way; clears the log once everything has converted,
// and keeps what it read as the input the new log belongs to.
// Throws ECommandError for a count above MaxCount (nothing changed) and
// EInputConvertError for a bad count (nothing changed) or a bad cell (row
// resized), naming the one that failed.
qint32 LoadArrayFromGrid(TFormControls &controls, TItemArray &items);

// The same without the log, which it leaves as it is.
qint32 ReadArrayFromGrid(TFormControls &controls, TItemArray &items);

// Appends " v1 v2 ... vn" and one carriage return.
void AppendArrayLine(const TItemArray &items, qint32 n, TLogCaption &log);

// Appends a carriage return and "Массив отсортирован.".
void AppendSortedNotice(TLogCaption &log);

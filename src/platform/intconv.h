#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Text to signed 32-bit integer, in the syntax users of this program type:
// leading spaces, one optional sign, then decimal digits or a hexadecimal
// number after "$", "x", "X", "0x" or "0X". Nothing may follow the digits.

// The quiet form: nullopt for any text the syntax rejects.
std::optional<qint32> TryStrToInt(QStringView text);

// The strict form: throws EConvertError "'<text>' is not a valid integer value".
qint32 StrToInt(const QString &text);

// Decimal digits, a leading "-" for negative values, nothing else.
QString IntToStr(qint32 value);

// Number of characters IntToStr(value) has.
int IntTextLength(qint32 value);

// Writes IntToStr(value) at out, which must have room for IntTextLength(value)
// characters, and returns the position after it. The sort log writes millions
// of numbers; this keeps it free of temporary strings.
QChar *WriteIntText(QChar *out, qint32 value);

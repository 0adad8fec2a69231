/*
 * Parses and formats signed 32-bit integers. TryStrToInt skips leading spaces and one sign, then
 * hands the rest to parseHexTail or parseDecimalTail, each of which rejects anything but digits up
 * to the end. StrToInt wraps it with an EConvertError. IntTextLength sizes the decimal text, so
 * that WriteIntText can fill a buffer from its end and IntToStr can build a string of exact size.
 */
#include "intconv.h"

#include "errors.h"

#include <array>

namespace {

// This bound lets "-2147483648" through the decimal scan; the positive side is checked against
// 2147483647 afterwards.
constexpr qint64 kMaxMagnitude = 2147483648LL; // |INT32_MIN|

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool isDecimalDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Reads up to eight significant hex digits (leading zeros don't count) and
// returns their 32-bit pattern, or nullopt on an empty, overlong or broken tail.
std::optional<quint32> parseHexTail(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint32 pattern = 0;
    int significant = 0;
    for (QChar c : digits) {
        const int v = hexDigitValue(c);
        if (v < 0)
            return std::nullopt;
        // Leading zeros are not counted, so "$0000000FF" is accepted with nine digits, while
        // "$1FFFFFFFF" is rejected.
        if (significant > 0 || v != 0)
            ++significant;
        if (significant > 8)
            return std::nullopt;
        pattern = (pattern << 4) | quint32(v);
    }
    return pattern;
}

// The magnitude of a decimal tail, stopping early once it can no longer fit,
// so a million digits cost one pass and never overflow.
std::optional<qint64> parseDecimalTail(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 magnitude = 0;
    for (QChar c : digits) {
        if (!isDecimalDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        if (magnitude > kMaxMagnitude)
            return std::nullopt;
    }
    return magnitude;
}

} // namespace

std::optional<qint32> TryStrToInt(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && text[pos] == u' ')
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }

    const QStringView rest = text.mid(pos);
    qsizetype hexStart = -1;
    // A plain "0" is no prefix, so "0" and "012" are read as decimal. A prefix with nothing after
    // it, such as "$", fails in parseHexTail.
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        hexStart = 1;
    else if (rest.startsWith(u"0x") || rest.startsWith(u"0X"))
        hexStart = 2;

    if (hexStart > 0) {
        const std::optional<quint32> pattern = parseHexTail(rest.mid(hexStart));
        if (!pattern)
            return std::nullopt;
        // Negating the pattern is done modulo 2^32, so "-$80000000" is the
        // smallest value and "-$FFFFFFFF" is 1, without signed overflow.
        const quint32 bits = negative ? 0u - *pattern : *pattern;
        return static_cast<qint32>(bits);
    }

    const std::optional<qint64> magnitude = parseDecimalTail(rest);
    if (!magnitude)
        return std::nullopt;
    // The value is negated before the range check, so "-2147483648" fits while "2147483648" is
    // rejected.
    const qint64 value = negative ? -*magnitude : *magnitude;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<qint32>(value);
}

qint32 StrToInt(const QString &text)
{
    if (const std::optional<qint32> value = TryStrToInt(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

int IntTextLength(qint32 value)
{
    // The negation is done in unsigned arithmetic, which gives INT32_MIN the magnitude 2147483648
    // without signed overflow.
    const quint32 magnitude = value < 0 ? 0u - static_cast<quint32>(value) : static_cast<quint32>(value);
    int digits = 1;
    // Digits are counted by comparing with 10, 100 and so on. Stopping at ten digits means the
    // bound that wraps past 10^9 is never compared.
    for (quint32 bound = 10; digits < 10 && magnitude >= bound; bound *= 10)
        ++digits;
    return digits + (value < 0 ? 1 : 0);
}

QChar *WriteIntText(QChar *out, qint32 value)
{
    quint32 magnitude = value < 0 ? 0u - static_cast<quint32>(value) : static_cast<quint32>(value);
    QChar *const end = out + IntTextLength(value);
    QChar *digit = end;
    // Digits are written backwards from end. For -205, a buffer of length 4 gets 5, 0 and 2 from
    // the back, then the sign at out.
    do {
        *--digit = QChar(char16_t(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *out = QChar(u'-');
    return end;
}

QString IntToStr(qint32 value)
{
    QString text(IntTextLength(value), Qt::Uninitialized);
    WriteIntText(text.data(), value);
    return text;
}

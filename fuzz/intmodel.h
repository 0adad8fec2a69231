#pragma once

// A second, deliberately different reading of the integer syntax the program
// accepts, for the conversion fuzzers to hold the real conversion against.
// It walks the text once as a state machine, keeps everything in unsigned
// 64-bit arithmetic and classifies digits by lookup, so it shares no code or
// structure with intconv.cpp, which splits off blanks, sign and prefix and
// converts the tail with range tests.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace intmodel {

enum class State {
    Blanks, // only spaces so far
    Signed, // a sign was taken; a number must start right here
    Zero, // a single "0" at the number's start: decimal zero or the "0x" prefix
    Decimal, // inside decimal digits
    HexPrefix, // a hex prefix was taken; a hex digit must follow
    Hex, // inside hex digits
    Rejected,
};

// Digits are looked up by their place in a list, where the conversion tests
// code ranges, so that a slip in either is a mismatch rather than a shared blind spot.
constexpr std::u16string_view kHexDigits = u"0123456789abcdefABCDEF";

inline int hexValue(char16_t c)
{
    const std::size_t place = kHexDigits.find(c);
    if (place == std::u16string_view::npos)
        return -1;
    return place < 16 ? int(place) : int(place) - 6;
}

inline bool isAsciiDigit(char16_t c)
{
    const int value = hexValue(c);
    return value >= 0 && value < 10;
}

// The accepted value, or nullopt for text the syntax rejects.
inline std::optional<std::int32_t> parse(std::u16string_view text)
{
    constexpr std::uint64_t kCap = 1ull << 40; // far above any magnitude that fits
    State state = State::Blanks;
    bool negative = false;
    std::uint64_t magnitude = 0; // decimal, saturated at kCap
    std::uint64_t pattern = 0; // hex, only the low 32 bits matter
    int significant = 0; // hex digits from the first non-zero one

    for (char16_t c : text) {
        switch (state) {
        case State::Blanks:
            if (c == u' ')
                break;
            if (c == u'+' || c == u'-') {
                negative = c == u'-';
                state = State::Signed;
                break;
            }
            [[fallthrough]];
        case State::Signed:
            if (c == u'$') {
                state = State::HexPrefix;
                break;
            }
            if (c == u'0') {
                state = State::Zero;
                break;
            }
            // Any other first character counts as it would after a leading
            // "0": "x" or "X" starts hex, a digit decimal.
            [[fallthrough]];
        case State::Zero:
            if (c == u'x' || c == u'X')
                state = State::HexPrefix;
            else if (isAsciiDigit(c)) {
                magnitude = std::uint64_t(c - u'0');
                state = State::Decimal;
            } else
                state = State::Rejected;
            break;
        case State::Decimal:
            if (!isAsciiDigit(c)) {
                state = State::Rejected;
                break;
            }
            magnitude = magnitude * 10 + std::uint64_t(c - u'0');
            if (magnitude > kCap)
                magnitude = kCap;
            break;
        case State::HexPrefix:
        case State::Hex: {
            const int v = hexValue(c);
            if (v < 0) {
                state = State::Rejected;
                break;
            }
            if (significant > 0 || v != 0)
                ++significant;
            pattern = ((pattern << 4) | std::uint64_t(v)) & 0xFFFFFFFFull;
            state = State::Hex;
            break;
        }
        case State::Rejected:
            break;
        }
        if (state == State::Rejected)
            return std::nullopt;
    }

    switch (state) {
    case State::Zero:
        return 0;
    case State::Decimal: {
        const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
        if (magnitude > limit)
            return std::nullopt;
        const std::int64_t value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
        return std::int32_t(value);
    }
    case State::Hex: {
        if (significant > 8)
            return std::nullopt;
        const std::uint64_t bits = negative ? ((1ull << 32) - pattern) & 0xFFFFFFFFull : pattern;
        const std::int64_t value =
            bits >= (1ull << 31) ? std::int64_t(bits) - (std::int64_t(1) << 32) : std::int64_t(bits);
        return std::int32_t(value);
    }
    default:
        return std::nullopt;
    }
}

inline QString rejectionMessage(const QString &text)
{
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value");
}

// The first input byte picks how the rest becomes text, so that every kind of
// character can reach the conversion: UTF-8 for real multi-byte characters,
// Latin-1 for any byte as one code unit (tab, NBSP, 0xB2...), and raw UTF-16
// for any code unit at all (Arabic-Indic and full-width digits, U+3000, lone
// surrogates). Seeds start with '0', '1' or '2' to pick them readably.
inline QString decodeInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return QString();
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype count = qsizetype(size - 1);
    switch (data[0] % 3) {
    case 0:
        return QString::fromUtf8(bytes, count);
    case 1:
        return QString::fromLatin1(bytes, count);
    default: {
        QString text;
        text.reserve(count / 2);
        for (qsizetype i = 0; i + 1 < count; i += 2)
            text.append(QChar(char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8))));
        return text;
    }
    }
}

inline std::u16string_view view(const QString &text)
{
    return std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
}

// Prints the text as code units so that the failing input is readable in the log.
inline void dumpText(const QString &text)
{
    std::fprintf(stderr, "  text (%lld code units):", static_cast<long long>(text.size()));
    for (QChar c : text)
        std::fprintf(stderr, " %04X", unsigned(c.unicode()));
    std::fprintf(stderr, "\n  as UTF-8: \"%s\"\n", text.toUtf8().constData());
}

[[noreturn]] inline void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "\nMISMATCH: %s\n", what);
    dumpText(text);
    std::fflush(stderr);
    std::abort();
}

// A conversion's result against the model's: the same texts accepted, with
// the same values. conversion names the function in the report.
inline void expectSameAsModel(const char *conversion, const std::optional<std::int32_t> &expected,
                              const std::optional<std::int32_t> &actual, const QString &text)
{
    if (expected.has_value() != actual.has_value()) {
        if (expected)
            std::fprintf(stderr, "expected %d, %s rejected the text\n", *expected, conversion);
        else
            std::fprintf(stderr, "expected a rejection, %s gave %d\n", conversion, *actual);
        fail("accepts or rejects differently from the model", text);
    }
    if (expected && *expected != *actual) {
        std::fprintf(stderr, "expected %d, %s gave %d\n", *expected, conversion, *actual);
        fail("value differs from the model's", text);
    }
}

} // namespace intmodel

/*
 * Converts Linux file-name bytes to a QString and back, so that the round trip gives the same
 * bytes even where they are not UTF-8. DecodeFileName decodes valid sequences found by sequenceAt
 * and maps every other non-ASCII byte to kEscapeBase plus that byte. EncodeFileName writes code
 * points back through appendUtf8 and returns those escaped units as their raw byte.
 */
#include "filenames.h"

#include <utility>

namespace {

// Only bytes 0x80 to 0xFF are ever escaped, since ASCII always decodes as itself: a lone byte 0xC3
// becomes U+DCC3.
constexpr char16_t kEscapeBase = 0xDC00;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The code point of the valid UTF-8 sequence at bytes[at] and its length,
// or length 0 where none starts there.
std::pair<char32_t, int> sequenceAt(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t point = 0;
    // Leads C0 and C1 are excluded because they could only start overlong forms, and leads from F5
    // up would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return {0, 0};
    }
    if (at + length > bytes.size())
        return {0, 0};
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(byte(at + i)))
            return {0, 0};
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, encoded surrogates and points beyond Unicode are no
    // valid UTF-8.
    const bool valid = (length == 2 && point >= 0x80)
                       || (length == 3 && point >= 0x800 && (point < 0xD800 || point > 0xDFFF))
                       || (length == 4 && point >= 0x10000 && point <= 0x10FFFF);
    return valid ? std::pair{point, length} : std::pair<char32_t, int>{0, 0};
}

void appendUtf8(QByteArray &bytes, char32_t point)
{
    if (point < 0x80) {
        bytes += char(point);
    } else if (point < 0x800) {
        bytes += char(0xC0 | (point >> 6));
        bytes += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        bytes += char(0xE0 | (point >> 12));
        bytes += char(0x80 | ((point >> 6) & 0x3F));
        bytes += char(0x80 | (point & 0x3F));
    } else {
        bytes += char(0xF0 | (point >> 18));
        bytes += char(0x80 | ((point >> 12) & 0x3F));
        bytes += char(0x80 | ((point >> 6) & 0x3F));
        bytes += char(0x80 | (point & 0x3F));
    }
}

} // namespace

QString DecodeFileName(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            name += QChar(byte);
            ++at;
            continue;
        }
        const auto [point, length] = sequenceAt(bytes, at);
        if (length == 0) {
            // A byte that starts no valid sequence is escaped alone, and decoding resumes at the
            // next byte. In E2 82 41, E2 becomes U+DCE2 and 82 becomes U+DC82, and the 41 after
            // them still decodes as "A".
            name += QChar(char16_t(kEscapeBase + byte));
            ++at;
            continue;
        }
        name += QString::fromUcs4(&point, 1);
        at += length;
    }
    return name;
}

QByteArray EncodeFileName(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // A well-formed surrogate pair is rebuilt into one code point, so characters beyond the
        // BMP encode as four bytes.
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += char(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(bytes, QChar::ReplacementCharacter);
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

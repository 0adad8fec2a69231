#include "textfile.h"

#include "platform/filenames.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned char kLineFeed = '\n';
constexpr unsigned char kTextEnd = 26;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Counts the digits starting at pos and moves pos past them.
int skipDigits(const char *text, int length, int &pos)
{
    const int start = pos;
    while (pos < length && isDigit(text[pos]))
        ++pos;
    return pos - start;
}

// The value of a word, or nullopt when it is not a number or is too large for
// an extended real. The syntax is checked here rather than left to strtold,
// which would also take hexadecimal, "inf", "nan" and leading blanks.
std::optional<long double> parseNumber(const char *word, int length)
{
    int pos = 0;
    if (word[pos] == '+' || word[pos] == '-') {
        ++pos;
        if (pos == length)
            return std::nullopt;
    }
    int mantissaDigits = skipDigits(word, length, pos);
    if (pos < length && word[pos] == '.') {
        ++pos;
        mantissaDigits += skipDigits(word, length, pos);
    }
    if (pos < length && (word[pos] == 'E' || word[pos] == 'e')) {
        ++pos;
        if (pos < length && (word[pos] == '+' || word[pos] == '-'))
            ++pos;
        if (skipDigits(word, length, pos) == 0)
            return std::nullopt;
    }
    if (pos != length)
        return std::nullopt;

    // No digit at all ("." or "e5"): zero, whatever the exponent says.
    if (mantissaDigits == 0)
        return 0.0L;

    // The user's locale may want a comma for the point; the file never does.
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (cLocale == locale_t(nullptr))
        return std::nullopt;
    char text[TTextFile::MaxWordLength + 1];
    std::memcpy(text, word, size_t(length));
    text[length] = '\0';
    char *end = nullptr;
    const int savedErrno = errno;
    errno = 0;
    const long double value = strtold_l(text, &end, cLocale);
    const bool overflow = errno == ERANGE && std::isinf(value);
    errno = savedErrno;
    freelocale(cLocale);
    // An underflow also reports ERANGE, but its result is a usable zero or tiny value.
    if (overflow || end != text + length)
        return std::nullopt;
    return value;
}

} // namespace

TTextFile::TTextFile() = default;

TTextFile::~TTextFile()
{
    close();
}

void TTextFile::reset()
{
    m_markLeft = 0;
    m_pos = 0;
    m_len = 0;
    m_ended = false;
    m_hasNumber = false;
    m_number = 0;
    m_capture = Capture::Prefix;
    m_lineCut = false;
    m_line = QByteArray();
}

TTextFileResult TTextFile::open(const QString &path)
{
    close();
    reset();

    // A NUL would silently cut the name short and open some other file.
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return TextFileOpenFailed;
    if (!m_buffer) {
        m_buffer.reset(new (std::nothrow) char[BufferSize]);
        if (!m_buffer)
            return TextFileOpenFailed;
    }

    const QByteArray name = EncodeFileName(path);
    // Non-blocking so that a FIFO without a writer cannot stall the open; the
    // type check right after rejects it along with devices and folders.
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return TextFileOpenFailed;

    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return TextFileOpenFailed;
    }
    unsigned char head[3];
    ssize_t got;
    do {
        got = ::pread(fd, head, sizeof head, 0);
    } while (got < 0 && errno == EINTR);
    m_markLeft = got == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF ? 3 : 0;
    m_fd = fd;
    m_offset = 0;
    // A file whose blocks cover its length has no holes to look for.
    m_blockSize = qint64(info.st_blocks) * 512 < qint64(info.st_size) ? info.st_blksize : 0;
    return TextFileOk;
}

void TTextFile::close()
{
    if (m_fd >= 0) {
        // Linux releases the descriptor even when close reports EINTR, so no retry.
        ::close(m_fd);
        m_fd = -1;
    }
}

void TTextFile::skipHole()
{
    // A hole starts on a block boundary, so only there is it worth asking.
    if (m_blockSize <= 0 || m_offset % m_blockSize != 0)
        return;
    off_t data = ::lseek(m_fd, m_offset, SEEK_DATA);
    if (data < 0 && errno == ENXIO) {
        // No data after the offset: the rest of the file, if any, is one hole.
        struct stat info;
        if (::fstat(m_fd, &info) != 0 || info.st_size <= m_offset)
            return;
        data = ::lseek(m_fd, info.st_size, SEEK_SET);
    }
    // Files that know no holes (/proc and the like) refuse the seek and are
    // simply read; the offset is then where it was.
    if (data > m_offset) {
        captureBytes(nullptr, qsizetype(data - m_offset));
        m_offset = data;
    }
}

TTextFileResult TTextFile::fill(Holes holes)
{
    if (m_pos < m_len || m_ended)
        return TextFileOk;
    if (m_cancelled && m_cancelled->load(std::memory_order_relaxed)) {
        dropCapture();
        return TextFileReadError;
    }
    if (holes == Holes::Separators)
        skipHole();
    ssize_t count;
    do {
        count = ::read(m_fd, m_buffer.get(), size_t(BufferSize));
    } while (count < 0 && errno == EINTR);
    // EAGAIN too: a file that cannot give its bytes now is not waited for.
    if (count < 0) {
        dropCapture();
        return TextFileReadError;
    }
    m_pos = 0;
    m_len = count;
    m_ended = count == 0;
    m_offset += count;
    if (m_markLeft > 0) {
        const qsizetype passed = std::min<qsizetype>(m_markLeft, m_len);
        m_pos = passed;
        m_markLeft -= int(passed);
        if (atEnd() && !m_ended)
            return fill(holes);
    }
    return TextFileOk;
}

std::optional<TTextFileResult> TTextFile::fillSeparatorScan()
{
    if (const TTextFileResult result = fill(Holes::Separators); result != TextFileOk)
        return result;
    if (atEnd()) {
        captureTextEnd();
        return TextFileOk;
    }
    return std::nullopt;
}

void TTextFile::endTextAt(qsizetype segmentStart, qsizetype at)
{
    captureBytes(m_buffer.get() + segmentStart, at - segmentStart);
    m_pos = m_len;
    m_ended = true;
    captureTextEnd();
}

void TTextFile::captureBytes(const char *from, qsizetype count)
{
    if (count == 0 || m_lineCut || (m_capture != Capture::Prefix && m_capture != Capture::InLine))
        return;
    const qsizetype kept = std::min(count, MaxCapturedLine - m_line.size());
    try {
        if (from)
            m_line.append(from, kept);
        else
            m_line.append(kept, '\0');
    } catch (const std::bad_alloc &) {
        // Losing the line must not turn the check itself into a failure.
        m_line = QByteArray();
        m_capture = Capture::Dropped;
        return;
    }
    m_lineCut = kept < count;
}

void TTextFile::captureLineFeed()
{
    if (m_capture == Capture::Prefix) {
        // Blank lines before the first word are not part of its line.
        m_line.resize(0);
        m_lineCut = false;
    } else if (m_capture == Capture::InLine) {
        m_capture = Capture::Complete;
    }
}

void TTextFile::captureTextEnd()
{
    if (m_capture == Capture::Prefix)
        dropCapture();
    else if (m_capture == Capture::InLine)
        m_capture = Capture::Complete;
}

void TTextFile::dropCapture()
{
    if (m_capture == Capture::Complete)
        return;
    m_capture = Capture::Dropped;
    m_line = QByteArray();
}

TTextFileResult TTextFile::readNumber()
{
    if (m_fd < 0)
        return TextFileNotOpen;
    m_hasNumber = false;
    m_number = 0;

    // Separators, across as many chunks (and holes) as they fill, up to the
    // bound past which the text counts as blank.
    const qint64 scanStart = consumedOffset();
    for (;;) {
        if (const std::optional<TTextFileResult> stop = fillSeparatorScan())
            return *stop;
        const char *const buffer = m_buffer.get();
        qsizetype i = m_pos;
        qsizetype segment = i;
        for (; i < m_len; ++i) {
            const auto c = static_cast<unsigned char>(buffer[i]);
            if (!IsWordSeparator(char(c)))
                break;
            if (c == kTextEnd) {
                endTextAt(segment, i);
                return TextFileOk;
            }
            if (c == kLineFeed) {
                captureBytes(buffer + segment, i - segment);
                captureLineFeed();
                segment = i + 1;
            }
        }
        captureBytes(buffer + segment, i - segment);
        m_pos = i;
        if (consumedOffset() - scanStart > MaxLeadingSeparators) {
            m_pos = m_len;
            m_ended = true;
            captureTextEnd();
            return TextFileOk;
        }
        if (i < m_len)
            break;
    }

    // The word, which may straddle chunks. A hole ends it like any NUL, so
    // here holes are read.
    char word[MaxWordLength];
    int length = 0;
    for (;;) {
        if (const TTextFileResult result = fill(Holes::Read); result != TextFileOk)
            return result;
        if (atEnd())
            break;
        const char *const buffer = m_buffer.get();
        qsizetype i = m_pos;
        while (i < m_len && length < MaxWordLength && !IsWordSeparator(buffer[i]))
            word[length++] = buffer[i++];
        captureBytes(buffer + m_pos, i - m_pos);
        m_pos = i;
        if (i < m_len || length == MaxWordLength)
            break;
    }

    const std::optional<long double> value = parseNumber(word, length);
    if (m_capture == Capture::Prefix) {
        if (value)
            m_capture = Capture::InLine;
        else
            dropCapture();
    }
    if (!value)
        return TextFileInvalidNumber;
    m_hasNumber = true;
    m_number = *value;
    return TextFileOk;
}

TTextFileResult TTextFile::skipLine()
{
    return skipLineUntil(false);
}

TTextFileResult TTextFile::skipKeptLine()
{
    return skipLineUntil(true);
}

TTextFileResult TTextFile::skipLineUntil(bool stopAtCut)
{
    if (m_fd < 0)
        return TextFileNotOpen;
    for (;;) {
        if (stopAtCut && m_lineCut && m_capture == Capture::InLine) {
            m_capture = Capture::Complete;
            return TextFileOk;
        }
        if (const std::optional<TTextFileResult> stop = fillSeparatorScan())
            return *stop;
        const char *const buffer = m_buffer.get();
        for (qsizetype i = m_pos; i < m_len; ++i) {
            const auto c = static_cast<unsigned char>(buffer[i]);
            if (c == kLineFeed) {
                captureBytes(buffer + m_pos, i - m_pos);
                m_pos = i + 1;
                captureLineFeed();
                return TextFileOk;
            }
            if (c == kTextEnd) {
                endTextAt(m_pos, i);
                return TextFileOk;
            }
        }
        captureBytes(buffer + m_pos, m_len - m_pos);
        m_pos = m_len;
    }
}

TTextFileResult TTextFile::readLine(std::optional<TFirstLine> &line, qsizetype limit)
{
    line.reset();
    if (m_fd < 0)
        return TextFileNotOpen;
    TFirstLine read;
    bool started = false;
    for (;;) {
        if (const TTextFileResult result = fill(Holes::Read); result != TextFileOk)
            return result;
        if (atEnd())
            break;
        started = true;
        const char *const buffer = m_buffer.get();
        qsizetype i = m_pos;
        while (i < m_len && static_cast<unsigned char>(buffer[i]) != kLineFeed
               && static_cast<unsigned char>(buffer[i]) != kTextEnd)
            ++i;
        const qsizetype kept = std::min(i - m_pos, limit - read.bytes.size());
        read.bytes.append(buffer + m_pos, kept);
        if (kept < i - m_pos) {
            m_pos += kept;
            read.cut = true;
            break;
        }
        if (i == m_len) {
            m_pos = m_len;
            continue;
        }
        if (static_cast<unsigned char>(buffer[i]) == kTextEnd) {
            m_pos = m_len;
            m_ended = true;
        } else {
            m_pos = i + 1;
        }
        break;
    }
    if (started)
        line = std::move(read);
    return TextFileOk;
}

std::optional<TFirstLine> TTextFile::firstWordLine() const
{
    if (m_capture != Capture::Complete)
        return std::nullopt;
    return TFirstLine{m_line, m_lineCut};
}

TTextFileResult CheckNumberFile(TTextFile &file, const QString &path, std::optional<TFirstLine> *firstLine)
{
    if (firstLine)
        *firstLine = std::nullopt;
    TTextFileResult result = file.open(path);
    if (result != TextFileOk)
        return result;
    result = file.readNumber();
    if (result == TextFileOk)
        result = file.skipKeptLine();
    if (result != TextFileOk)
        file.close();
    else if (firstLine)
        *firstLine = file.firstWordLine();
    return result;
}

TTextFileResult CheckNumberFile(const QString &path, std::optional<TFirstLine> *firstLine,
                               const std::atomic<bool> *cancelled)
{
    TTextFile file;
    file.setCancelFlag(cancelled);
    const TTextFileResult result = CheckNumberFile(file, path, firstLine);
    file.close();
    return result;
}

// The data-file number reader against a model of its rules, on a real file.
//
// Input layout: the first byte is a control byte, the rest is the file.
//   0x00..0x7F  the file is the rest, as is
//   0x80..0xBF  the rest, with a hole of kHole bytes after its first
//               (byte & 0x3F) bytes: the file is sparse
//   0xC0..0xDF  the rest follows kChunk - (byte & 0x1F) spaces
//   0xE0..0xFF  the same, with line feeds for padding
// This build of the reader works in chunks of 128 bytes (in the
// program they are 64 KiB), so that most inputs cross several boundaries;
// padding puts the interesting bytes right at one, where words, separators
// and CR LF pairs get split.
//
// The model sees the whole file at once, holes as the zeros they read as,
// and finds words and lines by plain index arithmetic; the reader streams
// through chunks with a state machine and passes over holes. They share
// nothing but strtold_l for the decimal value itself.

#include "platform/textfile.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// The model's own branches tell libFuzzer nothing about the reader, and
// tracing them costs a good part of each run: only the reader is traced.
#define UNTRACED __attribute__((no_sanitize("coverage")))

namespace {

constexpr std::size_t kChunk = std::size_t(TTextFile::BufferSize);
static_assert(kChunk >= 32, "the padding needs a chunk of at least 32 bytes");
// Two pages of 4 KiB at least, so that one whole page is a hole whatever the split.
constexpr std::size_t kHole = 3 * 4096;
constexpr std::size_t kMaxWord = 64;
constexpr int kMaxReads = 4096;

struct Read
{
    TTextFileResult result = TextFileOk;
    bool hasNumber = false;
    long double value = 0;
};

struct Expected
{
    std::vector<Read> reads; // up to and including the first that ends or fails
    std::optional<TFirstLine> firstLine;
};

std::string g_path;
int g_fd = -1;
std::size_t g_size = 0;
std::string g_file;

const char *resultName(TTextFileResult r)
{
    switch (r) {
    case TextFileOk:
        return "Ok";
    case TextFileOpenFailed:
        return "OpenFailed";
    case TextFileNotOpen:
        return "NotOpen";
    case TextFileReadError:
        return "ReadError";
    case TextFileInvalidNumber:
        return "InvalidNumber";
    }
    return "?";
}

void dumpBytes(const char *label, const char *bytes, std::size_t size)
{
    std::fprintf(stderr, "  %s (%zu bytes): \"", label, size);
    std::size_t shown = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Long runs of padding say nothing; show their length instead.
        std::size_t run = i;
        while (run < size && bytes[run] == bytes[i])
            ++run;
        if (run - i > 16) {
            std::fprintf(stderr, "<%zu x %02X>", run - i, c);
            i = run - 1;
            continue;
        }
        if (c >= 33 && c < 127 && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", c);
        if (++shown > 4000) {
            std::fprintf(stderr, "...");
            break;
        }
    }
    std::fprintf(stderr, "\"\n");
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "\nMISMATCH: %s\n", what);
    dumpBytes("file", g_file.data(), g_file.size());
    std::fflush(stderr);
    ::unlink(g_path.c_str());
    std::abort();
}

UNTRACED bool isSeparator(unsigned char c)
{
    return c <= 32;
}

UNTRACED bool isAsciiDigit(char c)
{
    return std::string_view("0123456789").find(c) != std::string_view::npos;
}

// The word taken apart at its first E: a mantissa of digits with at most one
// point anywhere, and an exponent of an optional sign and at least one digit.
UNTRACED bool wordSyntaxOk(std::string_view word)
{
    std::string_view rest = word;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        rest.remove_prefix(1);
        if (rest.empty())
            return false;
    }
    const std::size_t e = rest.find_first_of("Ee");
    const std::string_view mantissa = rest.substr(0, e);
    if (std::count(mantissa.begin(), mantissa.end(), '.') > 1
        || !std::all_of(mantissa.begin(), mantissa.end(), [](char c) UNTRACED { return c == '.' || isAsciiDigit(c); }))
        return false;
    if (e == std::string_view::npos)
        return true;
    std::string_view exponent = rest.substr(e + 1);
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-'))
        exponent.remove_prefix(1);
    return !exponent.empty() && std::all_of(exponent.begin(), exponent.end(), isAsciiDigit);
}

// The order of magnitude of a syntactically valid word with a non-zero digit:
// the value lies in [10^m, 10^(m+1)). Saturates far outside the real range.
UNTRACED long long decimalMagnitude(std::string_view word, bool &allZero)
{
    const std::size_t ePos = word.find_first_of("Ee");
    const std::string_view mantissa = word.substr(0, ePos);
    long long exponent = 0;
    if (ePos != std::string_view::npos) {
        std::size_t i = ePos + 1;
        bool negative = false;
        if (word[i] == '+' || word[i] == '-')
            negative = word[i++] == '-';
        for (; i < word.size(); ++i)
            exponent = std::min(exponent * 10 + (word[i] - '0'), 1000000LL);
        if (negative)
            exponent = -exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    allZero = true;
    long long magnitude = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] >= '1' && whole[i] <= '9') {
            magnitude = static_cast<long long>(whole.size() - i) - 1;
            allZero = false;
            break;
        }
    }
    if (allZero) {
        for (std::size_t i = 0; i < fraction.size(); ++i) {
            if (fraction[i] >= '1' && fraction[i] <= '9') {
                magnitude = -static_cast<long long>(i) - 1;
                allZero = false;
                break;
            }
        }
    }
    return magnitude + exponent;
}

// The value of a syntactically valid word, or nullopt when it is beyond the
// extended real range.
UNTRACED std::optional<long double> wordValue(std::string_view word)
{
    const std::string_view mantissa = word.substr(0, word.find_first_of("Ee"));
    if (mantissa.find_first_of("0123456789") == std::string_view::npos)
        return 0.0L;
    // Words are at most kMaxWord bytes: no allocation for the C string.
    char text[kMaxWord + 1];
    std::memcpy(text, word.data(), word.size());
    text[word.size()] = '\0';

    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (cLocale == locale_t(nullptr)) {
        std::fprintf(stderr, "no C locale\n");
        std::abort();
    }
    char *end = nullptr;
    errno = 0;
    const long double value = strtold_l(text, &end, cLocale);
    const bool overflow = std::isinf(value);
    if (end != text + word.size())
        fail("model: strtold_l did not take the whole word");

    // strtold_l's range verdict against plain orders of magnitude: the largest
    // extended real is about 1.19e4932, so 10^4933 and up must fail and
    // anything below 10^4932 must read.
    bool allZero = false;
    const long long magnitude = decimalMagnitude(word, allZero);
    if (!allZero && magnitude >= 4933 && !overflow)
        fail("model: a value of 1e4933 or more did not overflow");
    if ((allZero || magnitude <= 4931) && overflow)
        fail("model: a value below 1e4932 overflowed");
    if (overflow)
        return std::nullopt;
    return value;
}

// Integers of up to 18 digits are exact in an extended real, so for them the
// expected value does not rest on strtold_l at all.
UNTRACED std::optional<long double> exactInteger(std::string_view word)
{
    std::size_t i = 0;
    bool negative = false;
    if (!word.empty() && (word[0] == '+' || word[0] == '-'))
        negative = word[i++] == '-';
    if (i == word.size() || word.size() - i > 18)
        return std::nullopt;
    long long v = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9')
            return std::nullopt;
        v = v * 10 + (word[i] - '0');
    }
    return negative ? -static_cast<long double>(v) : static_cast<long double>(v);
}

UNTRACED Expected model(std::string_view file)
{
    // A leading byte-order mark is passed over as if it were not there;
    // byte 26 ends the text wherever it stands after it.
    std::string_view text = file;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    text = text.substr(0, text.find('\x1a'));
    const std::size_t n = text.size();
    Expected expected;
    expected.reads.reserve(8);
    std::size_t pos = 0;
    for (int readCount = 0; readCount < kMaxReads; ++readCount) {
        Read read;
        while (pos < n && isSeparator(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos == n) {
            expected.reads.push_back(read);
            return expected;
        }
        const std::size_t start = pos;
        std::size_t stop = start;
        while (stop < n && !isSeparator(static_cast<unsigned char>(text[stop])) && stop - start < kMaxWord)
            ++stop;
        const std::string_view word = text.substr(start, stop - start);
        std::optional<long double> value;
        if (wordSyntaxOk(word))
            value = wordValue(word);
        if (!value) {
            read.result = TextFileInvalidNumber;
            expected.reads.push_back(read);
            return expected;
        }
        if (const std::optional<long double> exact = exactInteger(word); exact && *exact != *value)
            fail("model: strtold_l disagrees with an exact integer");
        read.hasNumber = true;
        read.value = *value;
        expected.reads.push_back(read);

        const std::size_t feed = text.find('\n', start);
        const std::size_t lineEnd = feed == std::string_view::npos ? n : feed;
        if (readCount == 0) {
            const std::size_t before = start == 0 ? std::string_view::npos : text.rfind('\n', start - 1);
            const std::size_t lineStart = before == std::string_view::npos ? 0 : before + 1;
            // Inputs stay far below the kept line's limit, so the line is whole.
            expected.firstLine = TFirstLine{QByteArray(text.data() + lineStart, qsizetype(lineEnd - lineStart)), false};
        }
        pos = feed == std::string_view::npos ? n : feed + 1;
    }
    return expected;
}

void dumpLine(const char *label, const std::optional<TFirstLine> &line)
{
    if (line)
        dumpBytes(line->cut ? "(cut)" : label, line->bytes.constData(), std::size_t(line->bytes.size()));
    else
        std::fprintf(stderr, "  %s: none\n", label);
}

void setUpFile()
{
    if (g_fd >= 0)
        return;
    // A named file on tmpfs: opening it by name is quicker than by a /proc
    // descriptor link, and tmpfs keeps holes.
    for (const char *folder : {"/dev/shm", "/tmp"}) {
        g_path = std::string(folder) + "/fuzz_readnumber.XXXXXX";
        g_fd = mkstemp(g_path.data());
        if (g_fd >= 0)
            break;
    }
    if (g_fd < 0) {
        std::perror("mkstemp");
        std::abort();
    }
    std::atexit([] { ::unlink(g_path.c_str()); });
}

void writeAt(const char *bytes, std::size_t size, std::size_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(g_fd, bytes + done, size - done, off_t(offset + done));
        if (n <= 0) {
            std::perror("pwrite");
            std::abort();
        }
        done += std::size_t(n);
    }
}

// The file's bytes, except that the hole (if any) is left unwritten.
void resize(std::size_t size)
{
    if (ftruncate(g_fd, off_t(size)) != 0) {
        std::perror("ftruncate");
        std::abort();
    }
    g_size = size;
}

// The file's bytes, except that the hole (if any) is left unwritten. Without
// a hole the old contents are simply overwritten, which leaves no hole either
// and spares a system call on most runs.
void writeFile(const std::string &bytes, std::optional<std::size_t> holeAt)
{
    if (!holeAt) {
        writeAt(bytes.data(), bytes.size(), 0);
        if (bytes.size() < g_size)
            resize(bytes.size());
        g_size = bytes.size();
        return;
    }
    resize(0);
    writeAt(bytes.data(), *holeAt, 0);
    writeAt(bytes.data() + *holeAt + kHole, bytes.size() - *holeAt - kHole, *holeAt + kHole);
    resize(bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    setUpFile();
    g_file.clear();
    std::optional<std::size_t> holeAt;
    if (size > 0) {
        const char *const rest = reinterpret_cast<const char *>(data + 1);
        const std::size_t restSize = size - 1;
        if (data[0] >= 0xC0) {
            g_file.assign(kChunk - (data[0] & 0x1F), (data[0] & 0x20) ? '\n' : ' ');
            g_file.append(rest, restSize);
        } else if (data[0] >= 0x80) {
            holeAt = std::min(std::size_t(data[0] & 0x3F), restSize);
            g_file.assign(rest, *holeAt);
            g_file.append(kHole, '\0');
            g_file.append(rest + *holeAt, restSize - *holeAt);
        } else {
            g_file.assign(rest, restSize);
        }
    }
    writeFile(g_file, holeAt);
    const Expected expected = model(g_file);
    static const QString path = QString::fromStdString(g_path);

    // The file read number by number to its end or first failure. The first
    // read and skip are the steps of the check the program runs before
    // loading a file (CheckNumberFile, whose own few lines the unit tests
    // cover); a second open of the file for it alone would halve the runs.
    TTextFile file;
    if (file.open(path) != TextFileOk)
        fail("open failed on a regular file");
    for (std::size_t i = 0; i < expected.reads.size(); ++i) {
        const Read &want = expected.reads[i];
        const TTextFileResult got = file.readNumber();
        if (got != want.result) {
            std::fprintf(stderr, "read %zu: expected %s, readNumber gave %s\n", i + 1, resultName(want.result),
                         resultName(got));
            fail("readNumber result");
        }
        if (file.hasNumber() != want.hasNumber) {
            std::fprintf(stderr, "read %zu: expected hasNumber %d\n", i + 1, int(want.hasNumber));
            fail("readNumber hasNumber");
        }
        if (file.number() != want.value) {
            std::fprintf(stderr, "read %zu: expected %.21Lg, readNumber gave %.21Lg\n", i + 1, want.value,
                         file.number());
            fail("readNumber value");
        }
        if (got != TextFileOk || !want.hasNumber)
            break;
        const TTextFileResult skipped = i == 0 ? file.skipKeptLine() : file.skipLine();
        if (skipped != TextFileOk) {
            std::fprintf(stderr, "read %zu: skipLine gave %s\n", i + 1, resultName(skipped));
            fail("skipLine result");
        }
        if (i == 0 && file.firstWordLine() != expected.firstLine) {
            dumpLine("expected line", expected.firstLine);
            dumpLine("actual line", file.firstWordLine());
            fail("firstWordLine after the first line");
        }
    }
    // Later reads must leave the first number's line alone.
    if (file.firstWordLine() != expected.firstLine) {
        dumpLine("expected line", expected.firstLine);
        dumpLine("actual line", file.firstWordLine());
        fail("firstWordLine at the end");
    }
    file.close();
    if (file.readNumber() != TextFileNotOpen || file.skipLine() != TextFileNotOpen)
        fail("reading a closed file is not reported as such");
    return 0;
}

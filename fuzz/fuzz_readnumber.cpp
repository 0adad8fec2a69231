// The data-file number reader against a model of its rules, on a real file.
//
// Input layout: the first byte is a control byte, the rest is the file.
//   0x00..0xBF  the file is the rest, as is
//   0xC0..0xDF  the rest follows 65536 - (byte & 0x1F) spaces
//   0xE0..0xFF  the same, with line feeds for padding
// The reader works in 64 KiB chunks; padding puts the interesting bytes right
// at a chunk boundary, where words, separators and CR LF pairs get split.
// A padded run costs about fifty short ones, hence only a quarter of them.
//
// The model sees the whole file at once and finds words and lines by plain
// index arithmetic; the reader streams through chunks with a state machine.
// They share nothing but strtold_l for the decimal value itself.

#include "platform/textfile.h"

#include <QString>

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
#include <regex>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kMaxWord = 64;
constexpr int kMaxReads = 4096;

struct Read {
    TextFileResult result = TextFileOk;
    bool hasNumber = false;
    long double value = 0;
};

struct Expected {
    std::vector<Read> reads; // up to and including the first that ends or fails
    std::optional<QByteArray> firstLine;
};

std::string g_path;
int g_fd = -1;
std::string g_file;

const char *resultName(TextFileResult r)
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
    std::abort();
}

bool isSeparator(unsigned char c)
{
    return c <= 32;
}

bool wordSyntaxOk(const std::string &word)
{
    static const std::regex number(R"([+-]?[0-9]*(\.[0-9]*)?([Ee][+-]?[0-9]+)?)", std::regex::ECMAScript);
    if (word == "+" || word == "-")
        return false;
    return std::regex_match(word, number);
}

// The order of magnitude of a syntactically valid word with a non-zero digit:
// the value lies in [10^m, 10^(m+1)). Saturates far outside the real range.
long long decimalMagnitude(const std::string &word, bool &allZero)
{
    const std::size_t ePos = word.find_first_of("Ee");
    const std::string mantissa = word.substr(0, ePos);
    long long exponent = 0;
    if (ePos != std::string::npos) {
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
    const std::string whole = mantissa.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : mantissa.substr(point + 1);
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
std::optional<long double> wordValue(const std::string &word)
{
    const std::string mantissa = word.substr(0, word.find_first_of("Ee"));
    if (mantissa.find_first_of("0123456789") == std::string::npos)
        return 0.0L;

    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (cLocale == locale_t(nullptr)) {
        std::fprintf(stderr, "no C locale\n");
        std::abort();
    }
    char *end = nullptr;
    errno = 0;
    const long double value = strtold_l(word.c_str(), &end, cLocale);
    const bool overflow = std::isinf(value);
    if (end != word.c_str() + word.size())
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
std::optional<long double> exactInteger(const std::string &word)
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

Expected model(const std::string &file)
{
    // Byte 26 ends the text wherever it stands.
    const std::string text = file.substr(0, file.find('\x1a'));
    const std::size_t n = text.size();
    Expected expected;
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
        const std::string word = text.substr(start, stop - start);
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
        const std::size_t lineEnd = feed == std::string::npos ? n : feed;
        if (readCount == 0) {
            const std::size_t before = start == 0 ? std::string::npos : text.rfind('\n', start - 1);
            const std::size_t lineStart = before == std::string::npos ? 0 : before + 1;
            expected.firstLine = QByteArray(text.data() + lineStart, qsizetype(lineEnd - lineStart));
        }
        pos = feed == std::string::npos ? n : feed + 1;
    }
    return expected;
}

bool sameLine(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

void dumpLine(const char *label, const std::optional<QByteArray> &line)
{
    if (line)
        dumpBytes(label, line->constData(), std::size_t(line->size()));
    else
        std::fprintf(stderr, "  %s: none\n", label);
}

void setUpFile()
{
    if (g_fd >= 0)
        return;
    // An anonymous regular file: nothing left behind in /tmp, and each open
    // by its /proc name starts afresh at offset zero.
    g_fd = memfd_create("fuzz_readnumber", MFD_CLOEXEC);
    if (g_fd >= 0) {
        g_path = "/proc/self/fd/" + std::to_string(g_fd);
        if (access(g_path.c_str(), R_OK) == 0)
            return;
        ::close(g_fd);
    }
    char name[] = "/tmp/fuzz_readnumber.XXXXXX";
    g_fd = mkstemp(name);
    if (g_fd < 0) {
        std::perror("mkstemp");
        std::abort();
    }
    g_path = name;
    std::atexit([] { ::unlink(g_path.c_str()); });
}

void writeFile(const std::string &bytes)
{
    if (ftruncate(g_fd, 0) != 0) {
        std::perror("ftruncate");
        std::abort();
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(g_fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n <= 0) {
            std::perror("pwrite");
            std::abort();
        }
        done += std::size_t(n);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    setUpFile();
    g_file.clear();
    if (size > 0) {
        if (data[0] >= 0xC0)
            g_file.assign(kChunk - (data[0] & 0x1F), (data[0] & 0x20) ? '\n' : ' ');
        g_file.append(reinterpret_cast<const char *>(data + 1), size - 1);
    }
    writeFile(g_file);
    const Expected expected = model(g_file);
    const QString path = QString::fromStdString(g_path);

    // The check the program runs before loading a file.
    std::optional<QByteArray> checkLine = QByteArray("stale");
    const TextFileResult check = CheckNumberFile(path, &checkLine);
    const Read &first = expected.reads.front();
    if (check != first.result) {
        std::fprintf(stderr, "expected %s, CheckNumberFile gave %s\n", resultName(first.result), resultName(check));
        fail("CheckNumberFile result");
    }
    if (!sameLine(checkLine, first.result == TextFileOk ? expected.firstLine : std::nullopt)) {
        dumpLine("expected line", expected.firstLine);
        dumpLine("actual line", checkLine);
        fail("CheckNumberFile first line");
    }

    // The same file read number by number to its end or first failure.
    TTextFile file;
    if (file.open(path) != TextFileOk)
        fail("open failed on a regular file");
    for (std::size_t i = 0; i < expected.reads.size(); ++i) {
        const Read &want = expected.reads[i];
        const TextFileResult got = file.readNumber();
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
        if (const TextFileResult skipped = file.skipLine(); skipped != TextFileOk) {
            std::fprintf(stderr, "read %zu: skipLine gave %s\n", i + 1, resultName(skipped));
            fail("skipLine result");
        }
        if (i == 0 && !sameLine(file.firstWordLine(), expected.firstLine)) {
            dumpLine("expected line", expected.firstLine);
            dumpLine("actual line", file.firstWordLine());
            fail("firstWordLine after the first line");
        }
    }
    // Later reads must leave the first number's line alone.
    if (!sameLine(file.firstWordLine(), expected.firstLine)) {
        dumpLine("expected line", expected.firstLine);
        dumpLine("actual line", file.firstWordLine());
        fail("firstWordLine at the end");
    }
    if (file.close() != TextFileOk)
        fail("close");
    if (file.readNumber() != TextFileNotOpen || file.skipLine() != TextFileNotOpen)
        fail("reading a closed file is not reported as such");
    return 0;
}

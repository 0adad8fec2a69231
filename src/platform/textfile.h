#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <optional>
#include <sys/types.h>

// What each step of reading a text file reports. Nothing here throws: the
// command that reads decides which message to show for which code.
enum TTextFileResult : int {
    TextFileOk = 0,
    // Missing, not reachable, not permitted, or not a regular file (folder,
    // FIFO, device, socket).
    TextFileOpenFailed = 1,
    // A read or line skip on an object whose file is not open.
    TextFileNotOpen = 2,
    // The operating system failed a read. Never confused with the end of the file.
    TextFileReadError = 3,
    // The word found is not a decimal number, or is beyond the extended real range.
    TextFileInvalidNumber = 4,
};

// The line on which the first number stands, as far as it is kept.
struct TFirstLine
{
    // From the line's start (leading blanks included) to before its line
    // feed, byte 26 or the end of the file, with a '\r' before the line feed
    // kept; or only the line's first MaxCapturedLine bytes when it is longer.
    QByteArray bytes;
    // The line goes on beyond bytes (and its last word may be cut short).
    bool cut = false;

    friend bool operator==(const TFirstLine &, const TFirstLine &) = default;
};

// The fuzzing build makes the chunks tiny, so that short inputs reach every
// chunk boundary the reader has.
#ifndef SORTDEMO_TEXTFILE_CHUNK
#define SORTDEMO_TEXTFILE_CHUNK (64 * 1024)
#endif

// Bytes 0 to 32 separate words, for the check that finds the first number and
// for loading the line it stands on alike.
constexpr bool IsWordSeparator(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Reads a text file by name, one command at a time: open, read, skip, close.
// Bytes 0 to 32 separate words; byte 26 marks the end of the text wherever it
// stands, even if more bytes follow it. A UTF-8 byte-order mark that opens
// the file (as Windows Notepad writes) is no part of the text.
class TTextFile
{
public:
    // The file is read in chunks of this size, so its length costs no memory.
    static constexpr qsizetype BufferSize = SORTDEMO_TEXTFILE_CHUNK;
    // A word longer than this is cut; the rest belongs to the rest of the line.
    static constexpr int MaxWordLength = 64;
    // Of the line around the first number, no more than this is kept.
    static constexpr qsizetype MaxCapturedLine = 16 * 1024 * 1024;
    // A file that has given more separators than this before its first word
    // (holes included) reads as blank: some files (/proc/self/pagemap) give
    // zeros for hundreds of gigabytes before anything else.
    static constexpr qint64 MaxLeadingSeparators = qint64(64) * 1024 * 1024;

    TTextFile();
    ~TTextFile();
    TTextFile(const TTextFile &) = delete;
    TTextFile &operator=(const TTextFile &) = delete;

    // Opens the regular file at path for reading, sharing it with other readers.
    // Anything else fails at once, without waiting on a FIFO or a device.
    // The file stays non-blocking: a regular file that has nothing to give
    // yet (as /proc/kmsg) is a read failure, never a wait.
    // A file already open on this object is closed first.
    TTextFileResult open(const QString &path);

    // Skips separators and reads the next word as a decimal real number:
    // [+|-] digits [. digits] [(E|e) [+|-] digit digits], where the digits on
    // either side of the point may be missing, so "." and "e5" read as zero.
    // Reaching the end before any word is success with nothing read; so is
    // passing more than MaxLeadingSeparators separators before it, and the
    // text then counts as ended.
    TTextFileResult readNumber();

    // Consumes the rest of the current line including its line feed. The end of
    // the file, or byte 26, ends the line too.
    TTextFileResult skipLine();
    // The same, except that it stops where the first number's line is cut:
    // nothing beyond the kept part is used, so a line of gigabytes costs no
    // more reading than MaxCapturedLine bytes.
    TTextFileResult skipKeptLine();

    // Reads the line after what was consumed last: its bytes up to its line
    // feed (consumed, not kept), byte 26 or the end of the text. Longer than
    // limit bytes, the line is given as far as that, marked cut, and the rest
    // of it is left unread, so that no line costs more than limit. line is
    // nullopt once the text has ended.
    TTextFileResult readLine(std::optional<TFirstLine> &line, qsizetype limit);

    // Closes the file if one is open. Closing a file opened only for reading
    // cannot lose anything.
    void close();

    // Once the flag is set, the next read fails (TextFileReadError), so that
    // a reader nobody waits for any more stops at its next chunk. The flag
    // must outlive the reads; null for none.
    void setCancelFlag(const std::atomic<bool> *cancelled) { m_cancelled = cancelled; }

    // True when the last readNumber found a word and it was a number.
    bool hasNumber() const { return m_hasNumber; }
    // The value of that number, zero when there is none. An underflow reads as zero.
    long double number() const { return m_number; }

    // The line holding the first number read. Available once that line has
    // been consumed to its end or its cut (skipLine or skipKeptLine does it);
    // nullopt when no number was read or a read failed on it.
    std::optional<TFirstLine> firstWordLine() const;

private:
    enum class Capture {
        Prefix, // before the first word: collects the current line's leading bytes
        InLine, // the first word was a number: collects the rest of its line
        Complete, // the line has ended and is kept
        Dropped, // no line will be given
    };

    enum class Holes {
        Read, // a hole's zeros are read like any other bytes
        Separators, // a hole is passed over as a run of NUL separators
    };

    // Makes at least one unread byte available. Ok with none when the text has
    // ended; a failed read also gives up the line being collected.
    TTextFileResult fill(Holes holes);
    // fill for the scans to which NUL is a separator. When no byte comes, the
    // result the scan must return: the failure, or Ok once the text's end
    // has completed the line.
    std::optional<TTextFileResult> fillSeparatorScan();
    // A hole of a sparse file at the read position is skipped, its zeros kept
    // for the captured line without reading them.
    void skipHole();
    // skipLine, or with stopAtCut skipKeptLine.
    TTextFileResult skipLineUntil(bool stopAtCut);
    // Byte 26 at position at: the text ends there, whatever follows.
    void endTextAt(qsizetype segmentStart, qsizetype at);
    bool atEnd() const { return m_pos == m_len; }
    // Where in the file the next unread byte stands.
    qint64 consumedOffset() const { return qint64(m_offset) - (m_len - m_pos); }
    // Bytes consumed that are not line feeds, for the captured line. A null
    // from stands for count zero bytes.
    void captureBytes(const char *from, qsizetype count);
    // A line feed was consumed.
    void captureLineFeed();
    // The text ended (physically or at byte 26).
    void captureTextEnd();
    void dropCapture();
    void reset();

    int m_fd = -1;
    // Where the next read starts, and the file system's block size where
    // holes are to be skipped (0 for a file without them).
    off_t m_offset = 0;
    blksize_t m_blockSize = 0;
    // Bytes of a UTF-8 byte-order mark at the file's start still to pass
    // over: an encoding's mark, not a word of the text.
    int m_markLeft = 0;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_len = 0;
    bool m_ended = false;
    const std::atomic<bool> *m_cancelled = nullptr;

    bool m_hasNumber = false;
    long double m_number = 0;

    Capture m_capture = Capture::Prefix;
    bool m_lineCut = false;
    QByteArray m_line;
};

// The check a command runs on a file before loading it: open, read the first
// number, skip its line as far as it is kept, close. Returns the first code
// that is not TextFileOk, or TextFileOk. When firstLine is given it receives
// firstWordLine() on success and nullopt otherwise; a file with no word at
// all succeeds with nullopt. A set cancelled flag (if given) fails the check
// at its next read.
TTextFileResult CheckNumberFile(const QString &path, std::optional<TFirstLine> *firstLine,
                               const std::atomic<bool> *cancelled = nullptr);

// The same on a file object, which stays open after a successful check, just
// after the first number's line, for the lines that follow (readLine).
TTextFileResult CheckNumberFile(TTextFile &file, const QString &path, std::optional<TFirstLine> *firstLine);

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

// What each step of reading a text file reports. Nothing here throws: the
// command that reads decides which message to show for which code.
enum TextFileResult : int {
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

// Reads a text file by name, one command at a time: open, read, skip, close.
// Bytes 0 to 32 separate words; byte 26 marks the end of the text wherever it
// stands, even if more bytes follow it.
class TTextFile
{
public:
    // The file is read in chunks of this size, so its length costs no memory.
    static constexpr qsizetype BufferSize = 64 * 1024;
    // A word longer than this is cut; the rest belongs to the rest of the line.
    static constexpr int MaxWordLength = 64;
    // A line around the first number longer than this is not kept.
    static constexpr qsizetype MaxCapturedLine = 16 * 1024 * 1024;

    TTextFile();
    ~TTextFile();
    TTextFile(const TTextFile &) = delete;
    TTextFile &operator=(const TTextFile &) = delete;

    // Opens the regular file at path for reading, sharing it with other readers.
    // Anything else fails at once, without waiting on a FIFO or a device.
    // A file already open on this object is closed first.
    TextFileResult open(const QString &path);

    // Skips separators and reads the next word as a decimal real number:
    // [+|-] digits [. digits] [(E|e) [+|-] digit digits], where the digits on
    // either side of the point may be missing, so "." and "e5" read as zero.
    // Reaching the end before any word is success with nothing read.
    TextFileResult readNumber();

    // Consumes the rest of the current line including its line feed. The end of
    // the file, or byte 26, ends the line too.
    TextFileResult skipLine();

    // Closes the file if one is open. Closing a file opened only for reading
    // cannot lose anything, so this always succeeds.
    TextFileResult close();

    // True when the last readNumber found a word and it was a number.
    bool hasNumber() const { return m_hasNumber; }
    // The value of that number, zero when there is none. An underflow reads as zero.
    long double number() const { return m_number; }

    // The whole line holding the first number read: from the line's start
    // (leading blanks included) to before its line feed, byte 26 or the end of
    // the file, with a '\r' before the line feed kept. Available once that line
    // has been consumed to its end (skipLine does it); nullopt when no number
    // was read, the line is longer than MaxCapturedLine, or a read failed on it.
    std::optional<QByteArray> firstWordLine() const;

private:
    enum class Capture {
        Prefix,   // before the first word: collects the current line's leading bytes
        InLine,   // the first word was a number: collects the rest of its line
        Complete, // the line has ended and is kept
        Dropped,  // no line will be given
    };

    // Makes at least one unread byte available. Ok with none when the text has
    // ended; a failed read also gives up the line being collected.
    TextFileResult fill();
    // Byte 26 at position at: the text ends there, whatever follows.
    void endTextAt(qsizetype segmentStart, qsizetype at);
    bool atEnd() const { return m_pos == m_len; }
    // Bytes consumed that are not line feeds, for the captured line.
    void captureBytes(const char *from, const char *to);
    // A line feed was consumed.
    void captureLineFeed();
    // The text ended (physically or at byte 26).
    void captureTextEnd();
    void dropCapture();
    void reset();

    int m_fd = -1;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_len = 0;
    bool m_ended = false;

    bool m_hasNumber = false;
    long double m_number = 0;

    Capture m_capture = Capture::Prefix;
    bool m_lineTooLong = false;
    QByteArray m_line;
};

// The check a command runs on a file before loading it: open, read the first
// number, skip its line, close. Returns the first code that is not TextFileOk,
// or TextFileOk. When firstLine is given it receives firstWordLine() on success
// and nullopt otherwise; a file with no word at all succeeds with nullopt.
TextFileResult CheckNumberFile(const QString &path, std::optional<QByteArray> *firstLine);

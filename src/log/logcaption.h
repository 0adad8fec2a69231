#pragma once

#include "log/passrecord.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

// The log area's caption: lines separated by a single carriage return, as
// Label3's caption would hold them. It is kept as the record of what was
// written rather than as text, since the text of a sort of 5000 values would
// take hundreds of megabytes: for a sort logged pass by pass the record of
// its passes, then any plain text (binary insertion's line, the closing
// notice). Every character, line or range is made from the record on demand.
// Beside it the caption keeps a one-sentence summary; clearing drops both.
// A copy costs the record's kilobytes (the text is shared until written).
class TLogCaption
{
public:
    static constexpr QChar LineBreak = QChar(u'\r');

    void clear();
    void setText(const QString &text)
    {
        clear();
        appendText(text);
    }
    void appendText(QStringView text);

    // Starts a direct exchange's passes (or a binary insertion's steps) on
    // the row as it was before sorting, in place of any passes before; their
    // lines come before the text.
    void startPasses(std::span<const qint32> row);
    void startInsertions(std::span<const qint32> row);
    // Adds the next pass with its slot (TPassRecord::addPass), or takes the
    // last one back.
    void addPass(qint32 slot);
    void removeLastPass();
    // Drops the text after the passes, keeping them.
    void clearText();
    const TPassRecord &passes() const;
    qsizetype passLineCount() const { return passes().passCount(); }

    // The text as a whole and in parts. Positions count characters from the
    // start, line breaks included; lines are numbered from 0.
    qsizetype size() const { return passesSize() + m_tail.size(); }
    bool isEmpty() const { return size() == 0; }
    qsizetype lineCount() const { return passLineCount() + qsizetype(m_tailLineStarts.size()); }
    qsizetype lineStart(qsizetype line) const;
    // Without its line break.
    qsizetype lineLength(qsizetype line) const;
    qsizetype lineAt(qsizetype position) const;
    QString line(qsizetype line) const;
    // The marks of a pass line; nothing for a line of text.
    std::optional<TLineMarks> lineMarks(qsizetype line) const;
    QString mid(qsizetype position, qsizetype length) const;
    QString text() const { return mid(0, size()); }

    // Calls write(bytes) with the UTF-8 of each line in turn, the carriage
    // returns turned into `lineEnd`; stops at the first write that returns
    // false and returns false then. No more than a line is held at once, and
    // each pass line is made from the one before.
    template <typename Write>
    bool writeLines(char lineEnd, Write write) const
    {
        // The text after the passes always has a line, so every pass line
        // ends in a line end.
        if (passLineCount() > 0) {
            TPassLines passLines(passes(), lineEnd);
            while (passLines.pass() < passLineCount()) {
                passLines.advance();
                if (!write(passLines.bytes()))
                    return false;
            }
        }
        const qsizetype lines = lineCount();
        for (qsizetype i = passLineCount(); i < lines; ++i) {
            QByteArray bytes = line(i).toUtf8();
            if (i + 1 < lines)
                bytes.append(lineEnd);
            if (!write(std::as_const(bytes)))
                return false;
        }
        return true;
    }

    const QString &summary() const { return m_summary; }
    void setSummary(const QString &summary)
    {
        m_summary = summary;
        changed();
    }

    // A new value with every write, never the same for two captions that
    // were written apart, so that equal revisions mean an equal text: a view
    // that keeps a copy lays out again only when it is shown another text.
    quint64 revision() const { return m_revision; }

private:
    void changed();
    qsizetype passesSize() const { return passLineCount() * (passes().lineLength() + 1); }

    std::variant<TExchangeRecord, TInsertionRecord> m_passes;
    QString m_tail;
    std::vector<qsizetype> m_tailLineStarts{0}; // in m_tail
    QString m_summary;
    quint64 m_revision = 0;
};

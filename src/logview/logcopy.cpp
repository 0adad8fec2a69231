#include "logcopy.h"

#include <algorithm>
#include <new>

namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");

} // namespace

TLogCopy::TLogCopy(const TLogCaption &log, qsizetype start, qsizetype end)
    : m_log(log), m_start(std::clamp<qsizetype>(start, 0, log.size())),
      m_end(std::clamp<qsizetype>(end, m_start, log.size()))
{}

QStringList TLogCopy::formats() const
{
    return {kPlainText, kUtf8Text};
}

bool TLogCopy::hasFormat(const QString &mimeType) const
{
    return mimeType == kPlainText || mimeType == kUtf8Text;
}

QByteArray TLogCopy::utf8() const
{
    QByteArray bytes;
    if (m_end <= m_start)
        return bytes;
    // The whole log as the save writes it: each pass line made from the one
    // before rather than each from the record's start.
    if (m_start == 0 && m_end == m_log.size()) {
        m_log.writeLines('\n', [&bytes](const QByteArray &line) {
            bytes += line;
            return true;
        });
        return bytes;
    }
    const qsizetype last = m_log.lineAt(m_end - 1);
    for (qsizetype line = m_log.lineAt(m_start); line <= last; ++line) {
        const qsizetype from = std::max(m_start, m_log.lineStart(line));
        const qsizetype lineEnd = m_log.lineStart(line) + m_log.lineLength(line);
        const qsizetype to = std::min(m_end, lineEnd);
        if (to > from)
            bytes += m_log.mid(from, to - from).toUtf8();
        // The line break after the line is the character at its end.
        if (m_end > lineEnd && line + 1 < m_log.lineCount())
            bytes += '\n';
    }
    return bytes;
}

QVariant TLogCopy::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (!hasFormat(mimeType))
        return {};
    // Asked from inside Qt's clipboard handling, where nothing may throw: a
    // text that no longer fits in memory is pasted as nothing.
    try {
        if (type.id() == QMetaType::QString)
            return QString::fromUtf8(utf8());
        return utf8();
    } catch (const std::bad_alloc &) {
        return {};
    }
}

#pragma once

#include "log/logcaption.h"

#include <QMimeData>

// A copy of a range of the log on the clipboard, its text made only when
// something pastes it: the text of a long sort is hundreds of megabytes,
// which the program would otherwise hold for as long as it owns the
// clipboard. It keeps its own copy of the log's record, so the log may
// change or go meanwhile; line breaks are pasted as line feeds.
class TLogCopy : public QMimeData
{
public:
    TLogCopy(const TLogCaption &log, qsizetype start, qsizetype end);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

    // The copied text as UTF-8, made from the record a line at a time.
    QByteArray utf8() const;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    TLogCaption m_log;
    qsizetype m_start;
    qsizetype m_end;
};

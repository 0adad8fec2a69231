#include "logaccessible.h"

#include "logview/logview.h"

#include <QAccessibleWidget>
#include <QScrollBar>

#include <algorithm>

namespace {

const QString kLogName = QStringLiteral("Ход сортировки");

class TLogAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TLogAccessible(TLogView *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return kLogName;
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        state.focusable = true;
        return state;
    }

    // Selection and cursor.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && selectionCount() == 1) {
            *start = int(view()->selectionStart());
            *end = int(view()->selectionEnd());
        }
    }
    int selectionCount() const override { return view()->selectionEnd() > view()->selectionStart() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { view()->setSelection(cursorPosition(), cursorPosition()); }
    void setSelection(int, int start, int end) override { view()->setSelection(start, end); }
    int cursorPosition() const override
    {
        const TLogView *log = view();
        return int(log->selectionStart() == log->selectionEnd() ? log->selectionStart() : log->selectionEnd());
    }
    void setCursorPosition(int position) override
    {
        view()->setSelection(position, position);
        view()->ensureVisible(position);
    }

    // Text, served from the record.
    QString text(int start, int end) const override
    {
        const TLogCaption *log = view()->log();
        if (!log)
            return {};
        if (end < 0)
            end = characterCount();
        return log->mid(start, std::max(0, end - start));
    }
    int characterCount() const override
    {
        const TLogCaption *log = view()->log();
        return log ? int(log->size()) : 0;
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        const std::pair<qsizetype, qsizetype> range = rangeAt(offset, boundary);
        *start = int(range.first);
        *end = int(range.second);
        return text(*start, *end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        const std::pair<qsizetype, qsizetype> at = rangeAt(offset, boundary);
        if (at.first == 0) {
            *start = *end = 0;
            return {};
        }
        return textAtOffset(int(at.first) - 1, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        const std::pair<qsizetype, qsizetype> at = rangeAt(offset, boundary);
        if (at.second >= characterCount()) {
            *start = *end = characterCount();
            return {};
        }
        return textAtOffset(int(at.second), boundary, start, end);
    }

    // Geometry, in screen coordinates.
    QRect characterRect(int offset) const override
    {
        const QRect local = view()->characterRect(offset);
        return local.isNull() ? QRect() : local.translated(view()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(local))
            return -1;
        return int(view()->positionAt(local));
    }
    void scrollToSubstring(int start, int) override { view()->ensureVisible(start); }

    // The marks as attributes: bold weight for the settled part, underline
    // for the exchanged values.
    QString attributes(int offset, int *start, int *end) const override
    {
        const TLogCaption *log = view()->log();
        *start = *end = offset;
        if (!log || offset < 0 || offset >= log->size())
            return {};
        const qsizetype line = log->lineAt(offset);
        const qsizetype lineStart = log->lineStart(line);
        const int column = int(offset - lineStart);
        // The line break belongs to the line, and is never marked.
        const int length = int(std::min(log->lineLength(line) + 1, log->size() - lineStart));
        TMarkRun run{0, length};
        if (const std::optional<TLineMarks> marks = log->lineMarks(line)) {
            for (const TMarkRun &candidate : MarkRuns(*marks, length))
                if (column >= candidate.start && column < candidate.end)
                    run = candidate;
        }
        QString attributes;
        if (run.bold)
            attributes += QStringLiteral("font-weight:bold;");
        if (run.underlined)
            attributes += QStringLiteral("text-underline-style:solid;text-underline-type:single;");
        *start = int(lineStart + run.start);
        *end = int(lineStart + run.end);
        return attributes;
    }

private:
    TLogView *view() const { return static_cast<TLogView *>(widget()); }

    std::pair<qsizetype, qsizetype> rangeAt(int offset, QAccessible::TextBoundaryType boundary) const
    {
        const TLogCaption *log = view()->log();
        const qsizetype size = log ? log->size() : 0;
        const qsizetype at = std::clamp<qsizetype>(offset, 0, size);
        if (!log || size == 0)
            return {0, 0};
        switch (boundary) {
        case QAccessible::CharBoundary:
            return {at, std::min(at + 1, size)};
        case QAccessible::WordBoundary:
            return wordAt(*log, at);
        case QAccessible::LineBoundary:
            return view()->rowAround(at);
        case QAccessible::SentenceBoundary:
        case QAccessible::ParagraphBoundary: {
            const qsizetype line = log->lineAt(at);
            const qsizetype start = log->lineStart(line);
            return {start, std::min(start + log->lineLength(line) + 1, size)};
        }
        case QAccessible::NoBoundary:
            break;
        }
        return {0, size};
    }

    // A word and the spaces after it, within its line.
    static std::pair<qsizetype, qsizetype> wordAt(const TLogCaption &log, qsizetype at)
    {
        const qsizetype line = log.lineAt(at);
        const qsizetype lineStart = log.lineStart(line);
        const QString text = log.line(line);
        qsizetype column = std::min(at - lineStart, text.size());
        qsizetype start = column;
        while (start > 0 && text[start - 1] != QLatin1Char(' '))
            --start;
        if (start == column && column < text.size() && text[column] == QLatin1Char(' ')) {
            while (start > 0 && text[start - 1] == QLatin1Char(' '))
                --start;
            while (start > 0 && text[start - 1] != QLatin1Char(' '))
                --start;
        }
        qsizetype end = column;
        while (end < text.size() && text[end] != QLatin1Char(' '))
            ++end;
        while (end < text.size() && text[end] == QLatin1Char(' '))
            ++end;
        if (end == text.size())
            end = std::min(end + 1, log.size() - lineStart);
        return {lineStart + start, lineStart + end};
    }
};

QAccessibleInterface *logAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TLogView") && object && object->isWidgetType())
        return new TLogAccessible(static_cast<TLogView *>(object));
    return nullptr;
}

} // namespace

// Called by every view as it is made: Qt keeps a factory once, however often
// it is installed, and lets go of them all when the application ends.
void InstallLogAccessibility()
{
    QAccessible::installFactory(logAccessibleFactory);
}

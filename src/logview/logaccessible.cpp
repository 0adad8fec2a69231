#include "logaccessible.h"

#include "log/textunits.h"
#include "logview/logview.h"
#include "widgetkit/accessiblefactory.h"

#include <QAccessibleWidget>
#include <QScrollBar>

#include <algorithm>
#include <new>

namespace {

const QString kLogName = QStringLiteral("Ход сортировки");

// An answer, or nothing (an empty text, an empty rectangle, no change) when
// the memory for it cannot be had: an exception would leave through Qt's
// dispatch of the screen reader's call and end the program.
template <typename Answer>
auto orNothing(Answer answer) -> decltype(answer())
{
    try {
        return answer();
    } catch (const std::bad_alloc &) {
        return decltype(answer())();
    }
}

// The most characters one answer holds: a screen reader that asks for the
// whole log of a sort of 5000 values (some 80 million characters for values
// of the random fill, 300 million for values of eleven characters) gets its
// first lines.
constexpr qsizetype kAnswerLimit = 1024 * 1024;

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

    // Selection and caret.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && selectionCount() == 1) {
            *start = int(view()->selectionStart());
            *end = int(view()->selectionEnd());
        }
    }
    int selectionCount() const override { return view()->selectionEnd() > view()->selectionStart() ? 1 : 0; }
    // The log has one selection at most: selection 0. A second is never
    // added, and no other index names one.
    void addSelection(int start, int end) override
    {
        if (selectionCount() == 0)
            setSelection(0, start, end);
    }
    void removeSelection(int index) override
    {
        if (index == 0)
            setSelection(0, cursorPosition(), cursorPosition());
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            orNothing([&] { view()->setSelection(start, end); });
    }
    int cursorPosition() const override { return int(std::min<qsizetype>(view()->cursorPosition(), size())); }
    void setCursorPosition(int position) override
    {
        orNothing([&] {
            view()->setSelection(position, position);
            view()->ensureVisible(position);
        });
    }

    // Text, served from the record: any range clamped to the text and no
    // answer longer than kAnswerLimit.
    QString text(int start, int end) const override
    {
        const TLogCaption &log = view()->log();
        const qsizetype from = std::clamp<qsizetype>(start, 0, size());
        const qsizetype to = end < 0 ? size() : std::clamp<qsizetype>(end, 0, size());
        if (to <= from)
            return {};
        return orNothing([&] { return log.mid(from, BoundedEnd(log, from, to, kAnswerLimit) - from); });
    }
    int characterCount() const override { return int(size()); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        return unitText(TSide::At, offset, boundary, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        return unitText(TSide::Before, offset, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        return unitText(TSide::After, offset, boundary, start, end);
    }

    // Geometry, in screen coordinates.
    QRect characterRect(int offset) const override
    {
        const QRect local = orNothing([&] { return view()->characterRect(offset); });
        return local.isNull() ? QRect() : local.translated(view()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(local))
            return -1;
        return orNothing([&] { return int(view()->positionAt(local)); });
    }
    void scrollToSubstring(int start, int) override
    {
        orNothing([&] { view()->ensureVisible(start); });
    }

    // The marks as attributes: bold weight for the settled or sorted part,
    // underline for the values the pass exchanged or inserted.
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return orNothing([&] { return markAttributes(offset, start, end); });
    }

private:
    QString markAttributes(int offset, int *start, int *end) const
    {
        const TLogCaption &log = view()->log();
        if (offset < 0 || offset >= log.size())
            return {};
        const qsizetype line = log.lineAt(offset);
        const qsizetype lineStart = log.lineStart(line);
        const int column = int(offset - lineStart);
        // The line break belongs to the line, and is never marked.
        const int length = int(std::min(log.lineLength(line) + 1, log.size() - lineStart));
        TMarkRun run{0, length};
        if (const std::optional<TLineMarks> marks = log.lineMarks(line)) {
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

    TLogView *view() const { return static_cast<TLogView *>(widget()); }

    // Which unit an offset asks for: the one holding it, the one before or
    // the one after.
    enum class TSide { At, Before, After };

    qsizetype size() const { return view()->log().size(); }

    TTextRange unitRange(TSide side, int offset, QAccessible::TextBoundaryType boundary) const
    {
        const TLogCaption &log = view()->log();
        if (log.isEmpty())
            return {0, 0};
        if (boundary == QAccessible::NoBoundary)
            return {0, log.size()};
        const auto around = [&](qsizetype position) -> TTextRange {
            switch (boundary) {
            case QAccessible::CharBoundary:
                return CharacterAround(log, position);
            case QAccessible::WordBoundary:
                return WordAround(log, position);
            case QAccessible::LineBoundary:
                return view()->rowAround(position);
            case QAccessible::SentenceBoundary:
            case QAccessible::ParagraphBoundary:
            case QAccessible::NoBoundary:
                break;
            }
            return LineAround(log, position);
        };
        switch (side) {
        case TSide::At:
            return UnitAtOffset(log.size(), offset, around);
        case TSide::Before:
            return UnitBeforeOffset(log.size(), offset, around);
        case TSide::After:
            break;
        }
        return UnitAfterOffset(log.size(), offset, around);
    }

    QString unitText(TSide side, int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const
    {
        TTextRange range;
        try {
            range = unitRange(side, offset, boundary);
        } catch (const std::bad_alloc &) {
            const qsizetype clamped = std::clamp<qsizetype>(offset, 0, size());
            range = {clamped, clamped};
        }
        *start = int(range.first);
        *end = int(range.second);
        return text(*start, *end);
    }
};

} // namespace

void InstallLogAccessibility()
{
    InstallAccessibleFactory<TLogView, TLogAccessible>();
}

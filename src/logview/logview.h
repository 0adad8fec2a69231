#pragma once

#include "log/logcaption.h"
#include "logview/logrows.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QKeyEvent>
#include <QTextLayout>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A log area: the main window's, which looks like a label, and the step
// window's, framed and reached by Tab. The text breaks at carriage returns,
// wraps at spaces and scrolls once it is taller than the area, and pass
// lines show their marks (direct exchange's and the step window's insertion
// steps). It paints from the caption's record and lays out only the rows it
// shows, so a log of tens of millions of characters shows at once and costs
// next to nothing. It is read as a read-only text is: with the focus in it a
// caret moves by character, word, row, row's end, page and the log's ends,
// Shift extends the selection, the mouse selects too, and the selection is
// copied (Ctrl+C or the context menu) as plain text.
class TLogView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TLogView(QWidget *parent = nullptr);

    // Shows the caption, its marks and its summary (as the tool tip) if they
    // changed since they were last shown. The view keeps a copy, so what it
    // shows is what it was last shown, whatever becomes of the caption.
    void showLog(const TLogCaption &log);
    const TLogCaption &log() const { return *m_log; }

    // A log of other data than the window now shows is drawn dimmed, with
    // the note over its foot; the note is no part of the text, but the tool
    // tip and what a screen reader hears of the log begin with it. Empty for
    // a log that is up to date.
    void setOutOfDateNote(const QString &note);
    const QString &outOfDateNote() const { return m_outOfDateNote; }

    // Positions count characters of the caption's text, line breaks included.
    qsizetype selectionStart() const { return std::min(m_anchor, m_cursor); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_cursor); }
    // Where the caret stands: the selection's moving end.
    qsizetype cursorPosition() const { return m_cursor; }
    // Selects from anchor to cursor (the caret), both clamped to the text,
    // and tells assistive technology of the moved caret and the changed
    // selection.
    void setSelection(qsizetype anchor, qsizetype cursor);
    void selectAll();
    void copy() const;
    // The selection as it is copied: line breaks as line feeds.
    QString selectedText() const;

    // Scrolls so that the character at `position` is shown.
    void ensureVisible(qsizetype position);
    // The area a character takes in the viewport, empty when it is not shown.
    QRect characterRect(qsizetype position);
    // The character under a point of the viewport, the nearest where none is.
    qsizetype positionAt(const QPoint &point);

    // The row (as the view wraps it) holding the character at `position`,
    // with the spaces it ends in and, the last row of a line, its line break.
    std::pair<qsizetype, qsizetype> rowAround(qsizetype position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // One line as the view knows it once it has been wrapped into rows.
    struct TWrappedLine
    {
        qsizetype line = -1;
        QString text;
        std::optional<TLineMarks> marks;
        std::vector<qsizetype> rowStarts; // the first is 0
        qsizetype rowEnd(std::size_t row) const
        {
            return row + 1 < rowStarts.size() ? rowStarts[row + 1] : text.size();
        }
    };
    // A row of the view: a line and a row within it.
    struct TRowPlace
    {
        qsizetype line = 0;
        int row = 0;
    };

    // A move of the caret by a key.
    enum class TCaretMove {
        CharacterBack,
        CharacterForward,
        WordBack,
        WordForward,
        RowUp,
        RowDown,
        RowStart,
        RowEnd,
        PageUp,
        PageDown,
        LogStart,
        LogEnd,
    };
    static std::optional<TCaretMove> caretMoveOf(const QKeyEvent &key);

    // Wraps a line, or finds it among those wrapped last, and makes its row
    // count exact.
    std::shared_ptr<const TWrappedLine> wrappedLine(qsizetype line);
    // The line among those wrapped last, or nothing.
    std::shared_ptr<const TWrappedLine> knownWrappedLine(qsizetype line) const;
    std::unique_ptr<QTextLayout> rowLayout(const TWrappedLine &line, std::size_t row) const;
    int rowHeight() const;
    int visibleRows() const;
    TRowPlace topPlace() const { return {m_topLine, m_topRow}; }
    std::optional<TRowPlace> placeBelow(TRowPlace place, int rows);
    std::optional<TRowPlace> placeAbove(TRowPlace place, int rows);
    TRowPlace placeOfRow(qint64 row) const;
    qint64 rowOfPlace(TRowPlace place) const { return m_firstRow[std::size_t(place.line)] + place.row; }
    // The row the caret stands in at `position`: the start of a wrapped row
    // is that row's, a line break its line's last row's.
    TRowPlace placeOf(qsizetype position);
    qsizetype rowStart(TRowPlace place);
    // Where End puts the caret: before the space a wrapped row ends in, or
    // at the line's end.
    qsizetype rowCaretEnd(TRowPlace place);
    qreal xOf(qsizetype position);
    // The caret's place in a row nearest to x.
    qsizetype positionIn(TRowPlace place, qreal x);

    void relayout();
    // Every line's rows guessed anew for rows of that width.
    void guessRows(int width);
    void rehearseSortDrawing();
    void measureSome();
    void setLineRows(qsizetype line, int rows);
    void updateScrollRange();
    void scrollToRow(qint64 row);
    void setTop(TRowPlace place);
    void dragSelection(const QPoint &point);
    qsizetype caretTarget(TCaretMove move);
    void moveCaret(TCaretMove move, bool extend);
    void ensureCaretShown();
    void restartBlinking();
    void announceNewText(const TLogCaption &before);
    void showSummary();
    void paintOutOfDateNote(QPainter &painter);

    // Shared with nothing that changes it: a new caption comes as a new copy.
    std::shared_ptr<const TLogCaption> m_log;
    TLogRows m_rows;

    // Rows of each line: exact once broken, guessed before; the view scrolls
    // by them, and the guesses are replaced in the background a few
    // milliseconds at a time.
    std::vector<int> m_lineRows;
    bool m_rowsChanged = false;
    std::vector<qint64> m_firstRow;
    qint64 m_totalRows = 0;
    qsizetype m_measuredLines = 0;
    std::vector<qint32> m_measureOrder;
    QTimer m_measure;
    bool m_measureAfterPaint = false;

    // The top of the view as a row of a line, so that it stays where it is
    // while the guesses above become exact.
    qsizetype m_topLine = 0;
    int m_topRow = 0;

    // The last few lines wrapped, replaced in turn: painting and the caret
    // ask for the same lines again and again. A line handed out stays whole
    // while its holder needs it, however many others are wrapped meanwhile.
    std::array<std::shared_ptr<const TWrappedLine>, 8> m_wrappedLines;
    std::size_t m_nextWrapped = 0;
    bool m_rangePending = false;
    bool m_boldPending = false;
    bool m_movingBar = false;

    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;
    bool m_selecting = false;
    // Where Up and Down keep the caret, across rows of other lengths.
    std::optional<qreal> m_goalX;
    QBasicTimer m_blinking;
    bool m_caretOn = true;
    QString m_outOfDateNote;
};

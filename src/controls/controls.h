#pragma once

#include "log/logcaption.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

// The three controls through which the commands pass data. They are the state;
// the widgets in the window only display and edit them.

// The count field: one line of text.
class TCountField
{
public:
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

private:
    QString m_text;
};

// The one-row grid. Its column count never drops below one; columns hidden by
// shrinking keep their texts and show them again when the count grows; a cell
// never written reads as the empty text. Each text is converted to its value
// as it is written, so that a sort's click finds the row's values ready
// instead of reading thousands of texts.
class TGridRow : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TGridRow(QObject *parent = nullptr);

    int colCount() const { return m_colCount; }
    void setColCount(qint32 count);

    QString cell(int column) const;
    // The cell's text as an integer (TryStrToInt), nothing for a text that
    // is none.
    std::optional<qint32> cellValue(int column) const;
    // Every cell's text, hidden columns' included; a cell past its end was
    // never written.
    const QStringList &cells() const { return m_cells; }
    void setCell(int column, const QString &text);
    // Writes columns 0..texts.size()-1 with one change notification, so a
    // view repaints a row of thousands of cells once.
    void setLeadingCells(const QStringList &texts);
    // The same with the texts the values are written as (IntToStr).
    void setLeadingValues(std::span<const qint32> values);
    // While held, edits through the model's interface (a view's editor, an
    // assistive technology) are refused; the commands' own writes go on.
    void holdEdits(bool held) { m_editsHeld = held; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // False when the cell held that text already.
    bool storeCell(int column, const QString &text);
    void notifyCellsChanged(int first, int last);

    int m_colCount = 1;
    bool m_editsHeld = false;
    QStringList m_cells; // may be longer than m_colCount: the hidden columns' texts
    std::vector<std::optional<qint32>> m_values; // of m_cells, one for one
};

// What the last sort read: the count field's text, the row's column count
// and the cells it converted. The log was made from them alone.
class TSortedInput
{
public:
    // The count and the first `cells` cells of the row, as a sort read them.
    void take(const TCountField &count, const TGridRow &row, qint32 cells);
    // Nothing was read (the window cleared, or no sort yet).
    void forget();
    // True when nothing was read, or the count and row hold what was read.
    bool matches(const TCountField &count, const TGridRow &row) const;

private:
    bool m_taken = false;
    QString m_count;
    int m_colCount = 1;
    // The row's own list, shared until either changes: taking it costs no
    // copy of thousands of texts, and while it is still shared the row
    // holds what was read without a look at its cells.
    QStringList m_cells;
    qint32 m_cellCount = 0;
};

// What every command of the window reads and writes; the window, the tests
// and the benchmarks each hold one.
struct TFormControls
{
    TCountField count;
    TGridRow row;
    TLogCaption log;
    TSortedInput sorted;

    // The log shows a sort of other data than the count and the row now
    // hold: they changed after it.
    bool logOutOfDate() const { return !log.isEmpty() && !sorted.matches(count, row); }
    // Empties the log, and with it what it was made from.
    void clearLog()
    {
        log.clear();
        sorted.forget();
    }
};

#pragma once

#include "log/logcaption.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QStringView>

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
// never written reads as the empty text.
class TGridRow : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TGridRow(QObject *parent = nullptr);

    int colCount() const { return m_colCount; }
    void setColCount(qint32 count);

    QString cell(int column) const;
    void setCell(int column, const QString &text);
    // Writes columns 0..texts.size()-1 with one change notification, so a
    // view repaints a row of thousands of cells once.
    void setLeadingCells(const QStringList &texts);
    // While held, edits through the model's interface (a view's editor, an
    // assistive technology) are refused; the commands' own writes go on.
    void holdEdits(bool held) { m_editsHeld = held; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void storeCell(int column, const QString &text);
    void notifyCellsChanged(int first, int last);

    int m_colCount = 1;
    bool m_editsHeld = false;
    QStringList m_cells; // may be longer than m_colCount: the hidden columns' texts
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
    QStringList m_cells;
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

#pragma once

#include "compare/costsweep.h"

#include <QAbstractTableModel>
#include <QByteArray>

#include <vector>

// The sweep's points as a table: n, then direct exchange's comparisons and
// exchanges, then binary insertion's comparisons and moves. What the chart
// draws, for a screen reader and for a spreadsheet.
class TCompareTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColumnN, ColumnDirectComparisons, ColumnDirectExchanges, ColumnBinaryComparisons, ColumnBinaryMoves };
    static constexpr int kColumns = 5;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The rows of a new sweep.
    void clear();
    void append(const std::vector<TSweepPoint> &points);
    const std::vector<TSweepPoint> &points() const { return m_points; }

private:
    std::vector<TSweepPoint> m_points;
};

// A column's heading, "Прямой обмен: сравнений" and the like.
QString CompareColumnTitle(int column);
// A point's value in that column.
qint64 CompareColumnValue(const TSweepPoint &point, int column);

// The table as a spreadsheet reads it (CsvText, with that separator): the
// shape of the data in the first column, then the table's columns.
QByteArray CompareTableCsv(TDataShape shape, const std::vector<TSweepPoint> &points, QChar separator);

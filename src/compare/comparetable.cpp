/*
 * Maps each of the table's five columns to a heading and to a value of a sweep point; the Qt model
 * and the CSV export both go through these two functions, so the screen table and the spreadsheet
 * show the same columns in the same order. The model keeps its own vector of points. clear and
 * append change that vector only between Qt's reset or insert notifications, so attached views
 * stay in step with the rows. CompareTableCsv writes one heading record, then one record per
 * point, each led by the shape's name.
 */
#include "comparetable.h"

#include "platform/csvtext.h"

#include <QStringList>

QString CompareColumnTitle(int column)
{
    switch (column) {
    case TCompareTableModel::ColumnN:
        return QStringLiteral("n");
    case TCompareTableModel::ColumnDirectComparisons:
        return QStringLiteral("Прямой обмен: сравнений");
    case TCompareTableModel::ColumnDirectExchanges:
        return QStringLiteral("Прямой обмен: обменов");
    case TCompareTableModel::ColumnBinaryComparisons:
        return QStringLiteral("Двоичное включение: сравнений");
    case TCompareTableModel::ColumnBinaryMoves:
        return QStringLiteral("Двоичное включение: сдвигов");
    }
    // A column outside the enum gets an empty heading; headerData turns such sections away before
    // calling this.
    return {};
}

qint64 CompareColumnValue(const TSweepPoint &point, int column)
{
    switch (column) {
    case TCompareTableModel::ColumnN:
        return point.n;
    case TCompareTableModel::ColumnDirectComparisons:
        return point.costs.direct.comparisons;
    case TCompareTableModel::ColumnDirectExchanges:
        return point.costs.direct.exchanges;
    case TCompareTableModel::ColumnBinaryComparisons:
        return point.costs.binary.comparisons;
    case TCompareTableModel::ColumnBinaryMoves:
        return point.costs.binary.moves;
    }
    // Likewise an unknown column reads as 0.
    return 0;
}

int TCompareTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_points.size());
}

int TCompareTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant TCompareTableModel::data(const QModelIndex &index, int role) const
{
    // Refuses child indexes and rows or columns out of range, so the subscript below stays inside
    // m_points.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TSweepPoint &point = m_points[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(CompareColumnValue(point, index.column()));
    case Qt::TextAlignmentRole:
        // Numbers aligned right so their digits line up from row to row.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant TCompareTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headings are given, and only for the five known sections.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    return CompareColumnTitle(section);
}

void TCompareTableModel::clear()
{
    beginResetModel();
    m_points.clear();
    endResetModel();
}

void TCompareTableModel::append(const std::vector<TSweepPoint> &points)
{
    if (points.empty())
        return;
    // With 3 rows present and 2 points appended, rows 3..4 are announced; the empty check above
    // avoids announcing a range whose last row comes before its first.
    const int first = int(m_points.size());
    beginInsertRows({}, first, first + int(points.size()) - 1);
    m_points.insert(m_points.end(), points.begin(), points.end());
    endInsertRows();
}

QByteArray CompareTableCsv(TDataShape shape, const std::vector<TSweepPoint> &points, QChar separator)
{
    std::vector<QStringList> records;
    records.reserve(points.size() + 1);
    // The extra leading column, headed "Данные", holds the shape name, which the model itself does
    // not show.
    QStringList heading{QStringLiteral("Данные")};
    for (int column = 0; column < TCompareTableModel::kColumns; ++column)
        heading << CompareColumnTitle(column);
    records.push_back(heading);
    for (const TSweepPoint &point : points) {
        QStringList fields{ShapeName(shape)};
        for (int column = 0; column < TCompareTableModel::kColumns; ++column)
            fields << QString::number(CompareColumnValue(point, column));
        records.push_back(fields);
    }
    return CsvText(records, separator);
}

#include "controls.h"

#include <algorithm>

TGridRow::TGridRow(QObject *parent) : QAbstractTableModel(parent) {}

void TGridRow::setColCount(qint32 count)
{
    const int newCount = std::max<qint32>(1, count);
    if (newCount == m_colCount)
        return;
    if (newCount > m_colCount) {
        beginInsertColumns(QModelIndex(), m_colCount, newCount - 1);
        m_colCount = newCount;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), newCount, m_colCount - 1);
        m_colCount = newCount;
        endRemoveColumns();
    }
}

QString TGridRow::cell(int column) const
{
    return column >= 0 && column < m_cells.size() ? m_cells.at(column) : QString();
}

void TGridRow::storeCell(int column, const QString &text)
{
    if (column >= m_cells.size())
        m_cells.resize(column + 1);
    m_cells[column] = text;
}

void TGridRow::notifyCellsChanged(int first, int last)
{
    last = std::min(last, m_colCount - 1);
    if (first <= last)
        emit dataChanged(index(0, first), index(0, last), {Qt::DisplayRole, Qt::EditRole});
}

void TGridRow::setCell(int column, const QString &text)
{
    if (column < 0)
        return;
    storeCell(column, text);
    notifyCellsChanged(column, column);
}

void TGridRow::setLeadingCells(const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    if (texts.size() > m_cells.size())
        m_cells.resize(texts.size());
    std::copy(texts.begin(), texts.end(), m_cells.begin());
    notifyCellsChanged(0, int(texts.size()) - 1);
}

int TGridRow::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

int TGridRow::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colCount;
}

QVariant TGridRow::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() != 0 || index.column() >= m_colCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cell(index.column());
    return {};
}

bool TGridRow::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (m_editsHeld || role != Qt::EditRole || !index.isValid() || index.row() != 0 || index.column() >= m_colCount)
        return false;
    setCell(index.column(), value.toString());
    return true;
}

Qt::ItemFlags TGridRow::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TSortedInput::take(const TCountField &count, const TGridRow &row, qint32 cells)
{
    m_taken = true;
    m_count = count.text();
    m_colCount = row.colCount();
    m_cells.clear();
    m_cells.reserve(std::max<qint32>(0, cells));
    for (qint32 c = 0; c < cells; ++c)
        m_cells << row.cell(c);
}

void TSortedInput::forget()
{
    m_taken = false;
    // Given back, not kept for later: after a sort that ran out of memory
    // the memory is what is short.
    m_count = QString();
    m_colCount = 1;
    m_cells = QStringList();
}

bool TSortedInput::matches(const TCountField &count, const TGridRow &row) const
{
    if (!m_taken)
        return true;
    if (count.text() != m_count || row.colCount() != m_colCount)
        return false;
    for (qsizetype c = 0; c < m_cells.size(); ++c)
        if (row.cell(int(c)) != m_cells.at(c))
            return false;
    return true;
}

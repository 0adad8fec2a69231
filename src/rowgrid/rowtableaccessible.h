#pragma once

#include "rowgrid/outsidecell.h"

#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include <functional>

// The shape both rows show assistive technology: a table of one row whose
// first children are its cells, a cell's column its place among them.

// A child of a row: no children of its own and nothing to write. It holds
// its row weakly, so that it answers nothing once the row has gone.
class TRowChildAccessible : public QAccessibleInterface
{
public:
    TRowChildAccessible(QAbstractScrollArea *row, int index) : m_row(row), m_index(index) {}

    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_row.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
    int childIndex() const { return m_index; }

protected:
    QAbstractScrollArea *row() const { return m_row; }
    // A rectangle of the row's viewport on the screen.
    QRect onScreen(const QRect &local) const;

private:
    QPointer<QAbstractScrollArea> m_row;
    int m_index;
};

// A child that is a cell of the row, in the column of its index.
template <typename Child>
class TRowCell : public Child, public QAccessibleTableCellInterface
{
public:
    using Child::Child;

    QAccessible::Role role() const override { return QAccessible::Cell; }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return this->childIndex(); }
    int rowIndex() const override { return 0; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return this->parent(); }
};

// The row as a table. Its headers are hidden and say nothing, so they are
// not children; selecting is left to the keyboard and the mouse. It keeps
// the children it makes until they are forgotten.
class TRowTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TRowTableAccessible(QAbstractScrollArea *row)
        : QAccessibleWidget(row, QAccessible::Table), m_outside(row)
    {
    }
    ~TRowTableAccessible() override { forgetChildren(); }

    void *interface_cast(QAccessible::InterfaceType t) override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        return row == 0 && column >= 0 && column < columnCount() ? child(column) : m_outside.get();
    }
    // "столбец 2 из 5", as the cell is named.
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int rowCount() const override { return columnCount() > 0 ? 1 : 0; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    void forgetChildren();

protected:
    // The child made for `index` before, or the one `make` makes now.
    QAccessibleInterface *keptChild(int index, const std::function<QAccessibleInterface *()> &make) const;

private:
    mutable QHash<int, QAccessible::Id> m_children;
    TOutsideCell m_outside;
};

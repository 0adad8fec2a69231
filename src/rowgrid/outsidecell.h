#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

// What a table answers for a place outside its cells. Qt 6.4's AT-SPI
// adaptor takes the table cell interface of whatever cellAt() returns without
// looking for null (IsSelected, GetRowExtentAt, GetColumnExtentAt,
// GetRowColumnExtentsAtIndex), so an empty answer crashes the program; this
// one is a cell of no extent, selected never, at no place.
class TOutsideCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    explicit TOutsideCellAccessible(QObject *table) : m_table(table) {}

    bool isValid() const override { return false; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_table.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return {}; }
    QAccessible::State state() const override { return {}; }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return -1; }
    int rowIndex() const override { return -1; }
    int columnExtent() const override { return 0; }
    int rowExtent() const override { return 0; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<QObject> m_table;
};

// One such cell for a table, made when first asked for and registered with
// Qt, which owns it from then on; it goes with the table.
class TOutsideCell
{
public:
    explicit TOutsideCell(QObject *table) : m_table(table) {}
    ~TOutsideCell()
    {
        if (m_id)
            QAccessible::deleteAccessibleInterface(m_id);
    }
    TOutsideCell(const TOutsideCell &) = delete;
    TOutsideCell &operator=(const TOutsideCell &) = delete;

    QAccessibleInterface *get() const
    {
        if (!m_id)
            m_id = QAccessible::registerAccessibleInterface(new TOutsideCellAccessible(m_table));
        return QAccessible::accessibleInterface(m_id);
    }

private:
    QObject *m_table;
    mutable QAccessible::Id m_id = 0;
};

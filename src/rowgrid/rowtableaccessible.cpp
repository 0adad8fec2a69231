/*
 * Child windows and screen rectangles come from the weakly held row; the table answers its table
 * interface itself, names columns by place, and keeps each child it makes, registered with Qt, by
 * index until forgetChildren deletes them all.
 */
#include "rowtableaccessible.h"

#include "rowgrid/stringgridaccessible.h"

#include <QWindow>

QWindow *TRowChildAccessible::window() const
{
    return m_row ? m_row->window()->windowHandle() : nullptr;
}

QRect TRowChildAccessible::onScreen(const QRect &local) const
{
    // Cell rectangles are local to the viewport, so only the top-left corner is mapped to the
    // screen.
    return QRect(m_row->viewport()->mapToGlobal(local.topLeft()), local.size());
}

void *TRowTableAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString TRowTableAccessible::columnDescription(int column) const
{
    // A column outside 0..columnCount()-1 gets an empty description.
    return column >= 0 && column < columnCount() ? CellPositionText(column, columnCount()) : QString();
}

void TRowTableAccessible::forgetChildren()
{
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
    // Clearing the map keeps keptChild from returning ids that were just deleted.
    m_children.clear();
}

QAccessibleInterface *TRowTableAccessible::keptChild(int index,
                                                     const std::function<QAccessibleInterface *()> &make) const
{
    const auto found = m_children.constFind(index);
    if (found != m_children.constEnd())
        return QAccessible::accessibleInterface(*found);
    QAccessibleInterface *made = make();
    // The id is stored under the index, so asking for child 2 again returns this same interface
    // rather than making a new one.
    m_children.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

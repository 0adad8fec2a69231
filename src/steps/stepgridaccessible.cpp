#include "stepgridaccessible.h"

#include "platform/intconv.h"
#include "rowgrid/outsidecell.h"
#include "rowgrid/stringgridaccessible.h"
#include "steps/stepgrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QStringList>

namespace {

const QString kRowName = QStringLiteral("Массив");

qint32 cellsOf(const TStepGrid *grid)
{
    return grid && grid->lesson() ? grid->lesson()->size() : 0;
}

// The gaps the step can be answered with; none for a method that answers
// with cells, and none at the end.
qint32 gapsOf(const TStepGrid *grid)
{
    const TStepLesson *lesson = grid ? grid->lesson() : nullptr;
    if (!lesson || !lesson->choosesGaps() || lesson->finished())
        return 0;
    return lesson->lastChoice() + 1;
}

// The question, after the verdict on the last answer when there is one.
QString spokenStep(const TStepLesson &lesson)
{
    QStringList parts;
    if (!lesson.verdict().isEmpty())
        parts << lesson.verdict();
    parts << lesson.prompt();
    return parts.join(QLatin1Char(' '));
}

// A cell or a gap of the row: what its choice is, where it is drawn, and
// whether it is the focused choice, which carries the question.
class TStepChildAccessible : public QAccessibleInterface
{
public:
    TStepChildAccessible(TStepGrid *grid, int index) : m_grid(grid), m_index(index) {}

    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
    int childIndex() const { return m_index; }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = drawnAt();
        return QRect(m_grid->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const TStepLesson &lesson = *m_grid->lesson();
        const bool choice = answersWithGaps() == lesson.choosesGaps() && lesson.isChoice(this->choice());
        state.focusable = choice;
        state.focused = choice && m_grid->hasFocus() && m_grid->highlight() == this->choice();
        state.readOnly = true;
        if (!m_grid->viewport()->rect().intersects(drawnAt()))
            state.invisible = state.offscreen = true;
        return state;
    }

protected:
    TStepGrid *grid() const { return m_grid; }
    int index() const { return m_index; }
    bool focusedChoice() const { return state().focused; }
    virtual bool answersWithGaps() const = 0;
    virtual qint32 choice() const = 0;
    virtual QRect drawnAt() const = 0;

private:
    QPointer<TStepGrid> m_grid;
    int m_index;
};

class TStepCellAccessible : public TStepChildAccessible, public QAccessibleTableCellInterface
{
public:
    using TStepChildAccessible::TStepChildAccessible;

    bool isValid() const override { return grid() && index() < cellsOf(grid()); }
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return CellPositionText(index(), cellsOf(grid()));
        if (t != QAccessible::Description)
            return {};
        const QString value = IntToStr(grid()->lesson()->value(index() + 1));
        return focusedChoice() ? value + QStringLiteral(". ") + spokenStep(*grid()->lesson()) : value;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return index(); }
    int rowIndex() const override { return 0; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

protected:
    bool answersWithGaps() const override { return false; }
    qint32 choice() const override { return index() + 1; }
    QRect drawnAt() const override { return grid()->cellRect(index() + 1); }
};

class TStepGapAccessible : public TStepChildAccessible
{
public:
    using TStepChildAccessible::TStepChildAccessible;

    bool isValid() const override { return grid() && gap() >= 0 && gap() < gapsOf(grid()); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return GapName(*grid()->lesson(), gap());
        if (t == QAccessible::Description && focusedChoice())
            return spokenStep(*grid()->lesson());
        return {};
    }

    void *interface_cast(QAccessible::InterfaceType) override { return nullptr; }

protected:
    qint32 gap() const { return index() - cellsOf(grid()); }
    bool answersWithGaps() const override { return true; }
    qint32 choice() const override { return gap(); }
    QRect drawnAt() const override { return grid()->gapRect(gap()); }
};

// The row as a table of its cells, with the gaps after them.
class TStepGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TStepGridAccessible(TStepGrid *grid) : QAccessibleWidget(grid, QAccessible::Table), m_outside(grid) {}
    ~TStepGridAccessible() override { forgetChildren(); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? kRowName : QAccessibleWidget::text(t);
    }

    int childCount() const override { return cellsOf(grid()) + gapsOf(grid()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto found = m_children.constFind(index);
        if (found != m_children.constEnd())
            return QAccessible::accessibleInterface(*found);
        QAccessibleInterface *made = index < cellsOf(grid())
                                         ? static_cast<QAccessibleInterface *>(new TStepCellAccessible(grid(), index))
                                         : new TStepGapAccessible(grid(), index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *mine = dynamic_cast<const TStepChildAccessible *>(child);
        return mine && mine->parent() == this && mine->isValid() ? mine->childIndex() : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint point = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        if (!grid()->viewport()->rect().contains(point))
            return nullptr;
        const TStepGrid::TPlace place = grid()->placeAt(point);
        if (place.gap >= 0)
            return place.gap < gapsOf(grid()) ? child(cellsOf(grid()) + place.gap) : nullptr;
        return place.cell <= cellsOf(grid()) && grid()->cellRect(place.cell).contains(point) ? child(place.cell - 1)
                                                                                             : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const TStepLesson *lesson = grid()->lesson();
        if (!grid()->hasFocus() || !lesson || lesson->finished())
            return nullptr;
        return child(StepGridChildOf(*lesson, grid()->highlight()));
    }

    // The table itself: one row of cells, none of them selectable.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        return row == 0 && column >= 0 && column < columnCount() ? child(column) : m_outside.get();
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override
    {
        return column >= 0 && column < columnCount() ? CellPositionText(column, columnCount()) : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return cellsOf(grid()); }
    int rowCount() const override { return columnCount() > 0 ? 1 : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    void forgetChildren()
    {
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
    }

private:
    TStepGrid *grid() const { return static_cast<TStepGrid *>(widget()); }

    mutable QHash<int, QAccessible::Id> m_children;
    TOutsideCell m_outside;
};

QAccessibleInterface *stepGridFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TStepGrid") && object && object->isWidgetType())
        return new TStepGridAccessible(static_cast<TStepGrid *>(object));
    return nullptr;
}

} // namespace

// Called by every grid as it is made: Qt keeps a factory once, however often
// it is installed, and lets go of them all when the application ends.
void InstallStepGridAccessibility()
{
    QAccessible::installFactory(stepGridFactory);
}

int StepGridChildOf(const TStepLesson &lesson, qint32 choice)
{
    return lesson.choosesGaps() ? lesson.size() + choice : choice - 1;
}

QString GapName(const TStepLesson &lesson, qint32 gap)
{
    if (gap == 0)
        return QStringLiteral("перед %1").arg(IntToStr(lesson.value(1)));
    if (gap == lesson.lastChoice())
        return QStringLiteral("после %1").arg(IntToStr(lesson.value(gap)));
    return QStringLiteral("между %1 и %2").arg(IntToStr(lesson.value(gap)), IntToStr(lesson.value(gap + 1)));
}

void ForgetStepGridChildren(TStepGrid *grid)
{
    if (auto *table = dynamic_cast<TStepGridAccessible *>(QAccessible::queryAccessibleInterface(grid)))
        table->forgetChildren();
}

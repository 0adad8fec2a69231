#include "stepgridaccessible.h"

#include "platform/intconv.h"
#include "rowgrid/rowtableaccessible.h"
#include "rowgrid/stringgridaccessible.h"
#include "steps/stepgrid.h"
#include "widgetkit/accessiblefactory.h"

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

// What the focused choice says: what was just told on it, or else the
// question alone, so that an old verdict never rides on a new choice.
QString spokenStep(const TStepGrid &grid)
{
    return grid.announcement().isEmpty() ? grid.lesson()->prompt() : grid.announcement();
}

// A cell or a gap of the row: what its choice is, where it is drawn, and
// whether it is the focused choice, which carries the question.
class TStepChildAccessible : public TRowChildAccessible
{
public:
    TStepChildAccessible(TStepGrid *grid, int index) : TRowChildAccessible(grid, index) {}

    QRect rect() const override { return isValid() ? onScreen(drawnAt()) : QRect(); }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const TStepLesson &lesson = *grid()->lesson();
        const bool choice = answersWithGaps() == lesson.choosesGaps() && lesson.isChoice(this->choice());
        state.focusable = choice;
        state.focused = choice && grid()->hasFocus() && grid()->highlight() == this->choice();
        state.readOnly = true;
        if (!grid()->viewport()->rect().intersects(drawnAt()))
            state.invisible = state.offscreen = true;
        return state;
    }

protected:
    TStepGrid *grid() const { return static_cast<TStepGrid *>(row()); }
    int index() const { return childIndex(); }
    bool focusedChoice() const { return state().focused; }
    virtual bool answersWithGaps() const = 0;
    virtual qint32 choice() const = 0;
    virtual QRect drawnAt() const = 0;
};

// A cell is heard by its value first ("−24, место 5 из 6"), as it is seen.
class TStepCellAccessible : public TStepChildAccessible
{
public:
    using TStepChildAccessible::TStepChildAccessible;

    bool isValid() const override { return grid() && index() < cellsOf(grid()); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return QStringLiteral("%1, место %2 из %3")
                .arg(IntToStr(grid()->lesson()->value(index() + 1)))
                .arg(index() + 1)
                .arg(cellsOf(grid()));
        if (t == QAccessible::Description && focusedChoice())
            return spokenStep(*grid());
        return {};
    }

    void *interface_cast(QAccessible::InterfaceType) override { return nullptr; }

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
            return spokenStep(*grid());
        return {};
    }

    void *interface_cast(QAccessible::InterfaceType) override { return nullptr; }

protected:
    qint32 gap() const { return index() - cellsOf(grid()); }
    bool answersWithGaps() const override { return true; }
    qint32 choice() const override { return gap(); }
    QRect drawnAt() const override { return grid()->gapRect(gap()); }
};

// The row as a list of its cells, with the gaps after them. It keeps its
// children as the main row's table does, but is not shown as a table: a
// screen reader reads a table's whole row, every cell, on the way in.
class TStepGridAccessible : public TRowTableAccessible
{
public:
    explicit TStepGridAccessible(TStepGrid *grid) : TRowTableAccessible(grid) {}

    QAccessible::Role role() const override { return QAccessible::List; }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableInterface ? nullptr : TRowTableAccessible::interface_cast(t);
    }

    // At the end, with no choice left, the row itself tells the end.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return kRowName;
        if (t == QAccessible::Description && grid()->lesson() && grid()->lesson()->finished())
            return grid()->announcement();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return cellsOf(grid()) + gapsOf(grid()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return keptChild(index, [this, index]() -> QAccessibleInterface * {
            if (index < cellsOf(grid()))
                return new TStepCellAccessible(grid(), index);
            return new TStepGapAccessible(grid(), index);
        });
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

    // None of the cells is selectable.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return cellsOf(grid()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    TStepGrid *grid() const { return static_cast<TStepGrid *>(widget()); }
};

} // namespace

void InstallStepGridAccessibility()
{
    InstallAccessibleFactory<TStepGrid, TStepGridAccessible>();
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

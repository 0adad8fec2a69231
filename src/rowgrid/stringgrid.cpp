#include "stringgrid.h"

#include "rowgrid/focuschain.h"
#include "stringgridaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QValidator>
#include <QWheelEvent>

#include <optional>
#include <utility>

namespace {

// A cell holds one line: a pasted line break becomes a space, as in a
// single-line edit on the desktop.
class TSingleLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override
    {
        static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\r\\n]"));
        if (input.contains(QLatin1Char('\n')) || input.contains(QLatin1Char('\r'))) {
            // The cursor stays behind what was before it.
            QString head = input.left(position).replace(lineBreak, QStringLiteral(" "));
            QString tail = input.mid(position).replace(lineBreak, QStringLiteral(" "));
            position = int(head.size());
            input = head + tail;
        }
        return Acceptable;
    }
};

constexpr char kFillPending[] = "sortdemoFillPending";

// What an editor must not meet before it shows its cell's text.
bool reachesUser(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::FocusOut:
    case QEvent::Paint:
        return true;
    default:
        return false;
    }
}

// The in-place editor: a plain single-line field of the cell's size whose
// text scrolls inside it (Qt's default one widens over the neighbours as the
// text grows).
class TCellDelegate : public QStyledItemDelegate
{
public:
    explicit TCellDelegate(TStringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(editor->style()->styleHint(QStyle::SH_ItemView_DrawDelegateFrame, nullptr, editor));
        editor->setValidator(new TSingleLineValidator(editor));
        // The editor has the focus whenever the row has it, so it is what a
        // screen reader hears: the cell it stands for.
        NameCellEditor(editor, index.column(), index.model()->columnCount());
        DescribeCellEditorEmptiness(editor);
        return editor;
    }

    // The view fills a new editor and selects its text before it shows and
    // focuses it. A screen reader (Orca) takes text and caret changes that it
    // learns of before a field's focus for changes inside the field it is
    // already on, and so never announced the new cell. So a new editor in the
    // active window gets its text just after the focus, or earlier if a key,
    // a click or a paint reaches it first; and the caret is told once more
    // then, since filling an empty cell changes nothing a screen reader hears.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (editor->isVisible() || !editor->window()->isActiveWindow()) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        editor->setProperty(kFillPending, QVariant::fromValue(QPersistentModelIndex(index)));
        QMetaObject::invokeMethod(
            editor,
            [this, editor] {
                fillPending(editor);
                QAccessibleTextCursorEvent caret(editor, editor->inputMethodQuery(Qt::ImCursorPosition).toInt());
                QAccessible::updateAccessibility(&caret);
            },
            Qt::QueuedConnection);
    }

    // A value wider than its cell is drawn cut, with an ellipsis; pointing
    // at it shows it whole.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() == QEvent::ToolTip && index.isValid() && isElided(option, index)) {
            QToolTip::showText(event->globalPos(), index.data().toString(), view->viewport(), option.rect);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    // As the style lays the text out: inside the cell's text area less the
    // margin it keeps on either side.
    bool isElided(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget *widget = item.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        return item.fontMetrics.horizontalAdvance(item.text) > text.width() - 2 * margin;
    }

    // A closed editor is kept, hidden, until the next one closes. Orca
    // presents a newly focused cell against the object it stood on before,
    // and an editor already gone when Orca comes to the new one (on a slow
    // or busy machine) broke that, so the new cell went unheard.
    void destroyEditor(QWidget *editor, const QModelIndex &) const override
    {
        editor->hide();
        if (m_retired)
            m_retired->deleteLater();
        m_retired = editor;
    }

    // An editor not yet filled holds nothing the user typed.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (!editor->property(kFillPending).isValid())
            QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (reachesUser(event->type()))
            fillPending(static_cast<QWidget *>(object));
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (const std::optional<bool> forward = ControlTabDirection(*key)) {
                // Leaving commits the typed text as any loss of focus does.
                m_grid->focusNeighbour(*forward);
                return true;
            }
            if (const std::optional<bool> forward = arrowOutOfText(*key, object)) {
                m_grid->moveToNeighbourCell(*forward);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Left at the start of a cell's text or Right at its end leaves the cell
    // for its neighbour, as in a grid; with text selected the key first lets
    // go of the selection, as in any field.
    static std::optional<bool> arrowOutOfText(const QKeyEvent &key, QObject *editor)
    {
        const auto *line = qobject_cast<const QLineEdit *>(editor);
        if (!line || line->hasSelectedText() || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return std::nullopt;
        if (key.key() == Qt::Key_Left && line->cursorPosition() == 0)
            return false;
        if (key.key() == Qt::Key_Right && line->cursorPosition() == line->text().size())
            return true;
        return std::nullopt;
    }

    void fillPending(QWidget *editor) const
    {
        const QVariant pending = editor->property(kFillPending);
        if (!pending.isValid())
            return;
        editor->setProperty(kFillPending, QVariant());
        const QPersistentModelIndex cell = pending.value<QPersistentModelIndex>();
        if (cell.isValid())
            QStyledItemDelegate::setEditorData(editor, cell);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            m_grid->placeCaret(*line);
    }

    TStringGrid *m_grid;
    mutable QPointer<QWidget> m_retired;
};

} // namespace

TStringGrid::TStringGrid(QWidget *parent) : QTableView(parent)
{
    InstallStringGridAccessibility();
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row fills the grid's 25 pixels; a scroll bar would cover it, so the
    // grid scrolls with the current cell, the keys and the wheel instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The editor follows the current cell only while the grid has the focus
    // (see editCurrentCell), so a command that moves the current cell never
    // pulls the focus away from the button the user clicked. A click on the
    // selected cell is no trigger of its own: the view would hold that edit
    // back for a possible double click and refuse the grid's own opening
    // meanwhile ("edit: editing failed"), and the grid opens the editor anyway.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    // A value cut silently reads as another number ("123" of 12345); cut
    // with an ellipsis it reads as cut.
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new TCellDelegate(this));
}

TStringGrid::~TStringGrid()
{
    closeOpenEditor();
}

void TStringGrid::closeOpenEditor()
{
    // An editor that still has the focus would otherwise report back to a
    // view that is half gone, or whose model is, when the window closes.
    if (QWidget *editor = indexWidget(currentIndex()))
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TStringGrid::ownsFocus() const
{
    const QWidget *focused = QApplication::focusWidget();
    return focused == this || (focused && isAncestorOf(focused));
}

void TStringGrid::editCurrentCell()
{
    const QModelIndex current = currentIndex();
    if (!ownsFocus()) {
        // An arrow's caret is for the editor it opens at once, not for one
        // opened later by Tab or a click.
        m_arrival = TArrival::SelectingAll;
        return;
    }
    if (!current.isValid() || state() == QAbstractItemView::EditingState)
        return;
    edit(current);
    // An editor filled at once has its text selected by Qt; one filled later
    // gets its caret when it is filled.
    if (auto *line = qobject_cast<QLineEdit *>(indexWidget(current)); line && !line->property(kFillPending).isValid())
        placeCaret(*line);
}

void TStringGrid::moveToNeighbourCell(bool forward)
{
    const int column = currentIndex().column() + (forward ? 1 : -1);
    if (!model() || column < 0 || column >= model()->columnCount())
        return;
    m_arrival = forward ? TArrival::AtStart : TArrival::AtEnd;
    setCurrentIndex(model()->index(0, column));
}

void TStringGrid::focusCell(int column)
{
    if (!model() || column < 0 || column >= model()->columnCount())
        return;
    const QModelIndex cell = model()->index(0, column);
    m_arrival = TArrival::SelectingAll;
    setCurrentIndex(cell);
    scrollTo(cell);
    // An editor already open on the cell is not opened again.
    if (auto *editor = qobject_cast<QLineEdit *>(indexWidget(cell))) {
        editor->setFocus(Qt::OtherFocusReason);
        editor->selectAll();
        return;
    }
    setFocus(Qt::OtherFocusReason);
}

void TStringGrid::placeCaret(QLineEdit &editor)
{
    switch (std::exchange(m_arrival, TArrival::SelectingAll)) {
    case TArrival::SelectingAll:
        editor.selectAll();
        break;
    case TArrival::AtStart:
        editor.setCursorPosition(0);
        break;
    case TArrival::AtEnd:
        editor.setCursorPosition(int(editor.text().size()));
        break;
    }
}

void TStringGrid::scheduleEditor()
{
    // Opening an editor from inside the view's own focus and editor handling
    // would race it; once the event loop is back, the state is settled.
    QMetaObject::invokeMethod(this, &TStringGrid::editCurrentCell, Qt::QueuedConnection);
}

void TStringGrid::commitPendingEdit()
{
    if (QWidget *editor = indexWidget(currentIndex()))
        commitData(editor);
}

// The open editor's name counts the row's columns, which a command (or a
// dropped file) may change while the row has the focus.
void TStringGrid::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::columnsInserted, this, &TStringGrid::reopenEditor);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &TStringGrid::reopenEditor);
    connect(model, &QAbstractItemModel::modelReset, this, &TStringGrid::reopenEditor);
}

// A new editor, named anew, rather than the open one renamed: Qt 6.4 tells
// a changed name by the field's path in place of the text, which Orca
// refuses to speak, while it speaks a newly focused field whole. What the
// editor held is in the model already: the commands write it back first.
void TStringGrid::reopenEditor()
{
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// QTableView tells assistive technology of a new current or selected cell by
// a child number that counts the hidden headers; the row's own interface
// numbers its cells without them, and the editor that opens on the cell
// announces it. So both skip QTableView's notice and go to the item view's.
void TStringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    scheduleEditor();
}

void TStringGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
}

void TStringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Enter or Escape close the editor; with the focus still here it reopens,
    // since the grid always shows its editor.
    scheduleEditor();
}

void TStringGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (!currentIndex().isValid() && model() && model()->columnCount() > 0)
        setCurrentIndex(model()->index(0, 0));
    scheduleEditor();
}

void TStringGrid::keyPressEvent(QKeyEvent *event)
{
    if (const std::optional<bool> forward = ControlTabDirection(*event)) {
        focusNeighbour(*forward);
        return;
    }
    QTableView::keyPressEvent(event);
}

void TStringGrid::focusNeighbour(bool forward)
{
    FocusNeighbourControl(this, forward);
}

void TStringGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    verticalHeader()->setDefaultSectionSize(viewport()->height());
}

void TStringGrid::wheelEvent(QWheelEvent *event)
{
    // One row only: every wheel turn scrolls along it.
    QScrollBar *bar = horizontalScrollBar();
    const QPoint delta = event->angleDelta();
    const int steps = (qAbs(delta.x()) > qAbs(delta.y()) ? delta.x() : delta.y()) / 120;
    bar->setValue(bar->value() - steps * horizontalHeader()->defaultSectionSize() * 3);
    event->accept();
}

// Tab and Shift+Tab go round the row: from the last cell to the first and
// back. Without a current cell (the row entered for the first time, when it
// grew before it had the focus) the first cell is the next one.
QModelIndex TStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int columns = model() ? model()->columnCount() : 0;
    if (columns > 0 && (cursorAction == MoveNext || cursorAction == MovePrevious)) {
        if (!currentIndex().isValid())
            return model()->index(0, 0);
        const int step = cursorAction == MoveNext ? 1 : columns - 1;
        return model()->index(0, (currentIndex().column() + step) % columns);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

#include "focuschain.h"

std::optional<bool> ControlTabDirection(const QKeyEvent &key)
{
    if (!(key.modifiers() & Qt::ControlModifier))
        return std::nullopt;
    if (key.key() == Qt::Key_Backtab)
        return false;
    if (key.key() == Qt::Key_Tab)
        return !(key.modifiers() & Qt::ShiftModifier);
    return std::nullopt;
}

void FocusNeighbourControl(QWidget *from, bool forward)
{
    QWidget *const window = from->window();
    for (QWidget *next = from;;) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (next == from)
            return;
        // The controls are the window's own children; what lies inside one
        // (the row's editor, a scroll bar) is not a stop of its own.
        if (next->parentWidget() == window && next->isVisible() && next->isEnabled()
            && next->focusPolicy() != Qt::NoFocus) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

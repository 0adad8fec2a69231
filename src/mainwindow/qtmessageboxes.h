#pragma once

#include "platform/prompts.h"

class QWidget;

// The information and error boxes as real modal Qt message boxes, centred on
// the screen and captioned with the default application title. A box never
// grows past the screen: a message too long for it is cut with "…" and shown
// whole in the box's details.
class TQtMessageBoxes : public TMessageBoxes
{
public:
    explicit TQtMessageBoxes(QWidget *owner = nullptr) : m_owner(owner) {}

    void setOwner(QWidget *owner) { m_owner = owner; }
    void showInformation(const QString &text) override;
    void showError(const QString &text) override;

private:
    QWidget *m_owner;
};

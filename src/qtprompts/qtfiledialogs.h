#pragma once

#include "platform/filedialogs.h"

class QWidget;

// Shows a dialog component as a real Qt file dialog, modal over its owner.
class TQtFileDialogs : public TFileDialogs
{
public:
    explicit TQtFileDialogs(QWidget *owner = nullptr) : m_owner(owner) {}

    void setOwner(QWidget *owner) { m_owner = owner; }
    bool execute(TFileDialog &dialog) override;

private:
    QWidget *m_owner;
};

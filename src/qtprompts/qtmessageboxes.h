#pragma once

#include "platform/prompts.h"

#include <QMessageBox>

class QWidget;

// A real modal Qt message box on the owner's screen, centred on it, at least
// as wide as its title; its text is the message exactly. A message too tall
// for the screen is cut with "…" and shown whole in the box's details.
// Returns the button pressed.
QMessageBox::StandardButton AskInBox(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// What a box or dialog of `owner` stands over: the window of the owner's
// the person is working in, such as the tasks beside the form, so that the
// form does not come up over that window with the box; otherwise owner.
QWidget *PromptOwner(QWidget *owner);

// The information and error boxes and the questions, captioned with the
// default application title.
class TQtMessageBoxes : public TMessageBoxes
{
public:
    explicit TQtMessageBoxes(QWidget *owner = nullptr) : m_owner(owner) {}

    void setOwner(QWidget *owner) { m_owner = owner; }
    void showInformation(const QString &text) override;
    void showError(const QString &text) override;
    bool askYesNo(const QString &text) override;
    TSaveAnswer askSave(const QString &text) override;

private:
    QWidget *m_owner;
};

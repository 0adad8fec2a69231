#pragma once

#include <QString>

// What a command asks of the person. The window answers with real Qt boxes;
// tests answer with recorders.

// The answers to a question that offers to save what would otherwise be lost.
enum class TSaveAnswer { Save, Discard, Cancel };

class TMessageBoxes
{
public:
    virtual ~TMessageBoxes() = default;
    // A modal box with the text, no icon and one OK button.
    virtual void showInformation(const QString &text) = 0;
    // A modal box with the stop icon and one OK button; text is shown as given.
    virtual void showError(const QString &text) = 0;
    // A modal question with "Да" and "Нет"; "Нет", which changes nothing, is
    // the default, and Escape and the box's close button answer it too. True
    // for "Да".
    virtual bool askYesNo(const QString &text) = 0;
    // A modal question with «Сохранить» (the default), «Не сохранять» and
    // «Отмена», which Escape and the box's close button answer too.
    virtual TSaveAnswer askSave(const QString &text) = 0;
};

class TCountFocus
{
public:
    virtual ~TCountFocus() = default;
    // Puts the focus into the count field, optionally selecting all its text.
    virtual void focusCountField(bool selectAll) = 0;
};

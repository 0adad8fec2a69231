#pragma once

#include "errors.h"
#include "prompts.h"

#include <QString>

#include <exception>
#include <new>
#include <optional>

// The error box's text for an error message: a full stop is added when the
// message is not empty and its last character sorts after ".".
QString ErrorBoxText(const QString &message);

// The error box's message when a command or the log ran out of memory.
QString OutOfMemoryMessage();

// Runs a window's action and shows what made it fail in an error box, so
// that no failure of a window beside the form ends the program.
template <typename Action>
void ShowFailureOf(TMessageBoxes &boxes, Action action)
{
    std::optional<QString> failure;
    try {
        action();
    } catch (const std::bad_alloc &) {
        failure = OutOfMemoryMessage();
    } catch (const ECommandError &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    if (failure)
        boxes.showError(ErrorBoxText(*failure));
}

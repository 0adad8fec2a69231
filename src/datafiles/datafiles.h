#pragma once

#include "controls/controls.h"
#include "platform/backgroundwork.h"
#include "platform/filedialogs.h"
#include "platform/prompts.h"

// The window's two dialog components with the settings they start with.
TFileDialog MakeOpenDialog1();
TFileDialog MakeSaveDlg1();

// "Открыть из Файла": lets the user pick a data file and checks that it can
// be read and begins with a number; if the line of that number holds only
// integers, they become the count and the row. The file is read through
// work, so a slow one never freezes the window; a cancelled read changes
// nothing and shows nothing. True when the row was loaded.
bool OpenDataFile(TFormControls &controls, TFileDialog &openDialog, TFileDialogs &dialogs, TMessageBoxes &boxes,
                  TBackgroundWork &work);

// "Сохранить в файл": lets the user pick a file name and saves the row and
// the log there; an existing file is replaced only once the new one is
// completely written. The file is written through work, which shows a long
// save's progress; a cancelled save leaves an existing file as it was and
// shows nothing.
void SaveResults(const TFormControls &controls, TFileDialog &saveDialog, TFileDialogs &dialogs, TMessageBoxes &boxes,
                 TBackgroundWork &work);

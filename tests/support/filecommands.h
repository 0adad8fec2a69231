#pragma once

#include "datafiles/datafiles.h"
#include "support/recorders.h"
#include "support/testcontrols.h"

// The window's controls with its two dialog components, for running the open
// and save commands without the window: the dialog answers with the path given.
struct TFileCommands : TTestControls
{
    TFileDialog openDialog = MakeOpenDialog1();
    TFileDialog saveDialog = MakeSaveDlg1();
    TScriptedDialogs dialogs;
    TRecordingBoxes boxes;
    TInPlaceWork work;

    void open(const QString &path)
    {
        dialogs.answers << path;
        OpenDataFile(*this, openDialog, dialogs, boxes, work);
    }
    void save(const QString &path)
    {
        dialogs.answers << path;
        SaveResults(*this, saveDialog, dialogs, boxes, work);
    }
};

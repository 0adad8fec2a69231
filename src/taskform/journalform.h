#pragma once

#include "platform/filedialogs.h"
#include "platform/prompts.h"
#include "tasks/journal.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

// The class journal, "Журнал": the results files of a folder a teacher has
// collected, as a table by pupil or by task, sorted by any column and saved
// for a spreadsheet. A window of its own, not modal; it goes when it is
// closed. It keeps nothing: each folder is read when it is chosen.
//
// Its controls (each name is also the widget's objectName):
//
//   JournalFolder    "Папка…": the folder to list, through the folder dialog
//   JournalPath      the folder listed and how many files it has
//   JournalByPupil, JournalByTask   the rows: "По ученикам", "По заданиям"
//   JournalTable     the table (a QTableView over TJournalModel); a click on
//                    a heading sorts by that column
//   JournalExport    "Сохранить CSV…"
class TJournalForm : public QWidget
{
    Q_OBJECT

public:
    TJournalForm(TMessageBoxes &boxes, TFileDialogs &dialogs, QWidget *parent = nullptr);

    // Shows the window, brings it to the front and asks for a folder.
    void start();
    // Asks for a folder and lists it; a cancel keeps what is listed.
    void chooseFolder();
    // Lists the results files of folder; a folder that cannot be listed
    // is said so in a box and the table stays as it was.
    void openFolder(const QString &folder);
    const TJournalModel &model() const { return m_model; }

private:
    void viewChosen();
    void fitColumns();
    void exportCsv();
    void showFolder();

    TMessageBoxes &m_boxes;
    TFileDialogs &m_dialogs;
    TFileDialog m_folderDialog;
    TFileDialog m_csvDialog;
    QString m_folder;
    TJournalModel m_model;
    QPushButton *m_choose;
    QLabel *m_path;
    QRadioButton *m_byPupil;
    QRadioButton *m_byTask;
    QTableView *m_table;
    QPushButton *m_export;
};

#pragma once

#include <QString>
#include <QStringList>

// A file dialog component: its settings are plain data that the commands set
// and read; only showing it needs the window system.
struct TFileDialog
{
    // Folder picks a folder to open; it has no filter and no extension.
    enum class Kind { Open, Save, Folder };

    // Options as the commands speak of them; combined as bits.
    enum Option : unsigned {
        ofEnableSizing = 1u << 1,
        ofPathMustExist = 1u << 2,
        ofFileMustExist = 1u << 3,
        ofOverwritePrompt = 1u << 4,
    };

    Kind kind = Kind::Open;
    QString title;
    // Pairs of description and pattern, all separated by "|".
    QString filter;
    // Counted from 1.
    int filterIndex = 1;
    // Without the dot; empty for none.
    QString defaultExt;
    unsigned options = ofEnableSizing;
    // The name chosen last time, shown when the dialog opens again.
    QString fileName;

    bool has(Option option) const { return (options & option) != 0; }
};

// A dialog that saves a document of one kind: `filter` names its files
// ("таблица CSV (*.csv)|*.csv"), to which every file is added, `extension`
// is put on a name typed without one, and it asks before it replaces a file.
TFileDialog DocumentSaveDialog(const QString &title, const QString &filter, const QString &extension);

// The filter's entries as a Qt file dialog takes them, "description (patterns)",
// with "*.*" turned into "*" so that the all-files entry also lists names
// without a dot. Malformed trailing halves are dropped.
QStringList QtNameFilters(const QString &filter);

// Shows a file dialog. Tests answer with a recorder; the window with Qt.
class TFileDialogs
{
public:
    virtual ~TFileDialogs() = default;
    // Shows the dialog; on OK stores the chosen full path in dialog.fileName
    // (and the chosen filter position) and returns true; on cancel false.
    virtual bool execute(TFileDialog &dialog) = 0;
};

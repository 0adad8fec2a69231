#include "qtfiledialogs.h"

#include "qtprompts/qtbackgroundwork.h"
#include "qtprompts/qtmessageboxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Types and icons from the file's name alone. Qt's own provider guesses a
// type from the content, which reads every file of a listed folder: slow in
// large folders, and for good on a file that never answers a read, such as
// /proc/kmsg.
class TNameOnlyIconProvider : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        if (info.isDir())
            return icon(Folder);
        const QMimeType type = typeByName(info);
        return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), icon(File)));
    }

    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info); // folders, drives, links: no content involved
        const QMimeType type = typeByName(info);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    QMimeType typeByName(const QFileInfo &info) const
    {
        return m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase m_types;
};

// Qt's file model writes sizes and dates in the system's locale; the dialog
// shows them in the program's own (Russian) one, sizes in units of 1024 with
// the locale's names for them (its IEC names are English).
class TLocalDetails : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case 1:
            return files->isDir(source) ? QString() : shownSize(files->size(source));
        case 3:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    // The locale's own word for bytes takes no plural ("6 байты"); the
    // program's translation has the three Russian forms. Their context names
    // what they are rather than this class, so that renaming the class
    // cannot silently lose them.
    static QString shownSize(qint64 bytes)
    {
        if (bytes < 1024)
            return QCoreApplication::translate("FileSizes", "%n byte(s)", nullptr, int(bytes));
        return QLocale().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
    }
};

// The widget dialog with the component's options that Qt has no flag for.
// Its own prompts are the program's boxes, which are as wide as their title
// (the dialog's), so that the window manager does not cut it.
class TFileDialogWidget : public QFileDialog
{
public:
    TFileDialogWidget(QWidget *owner, const TFileDialog &settings)
        : QFileDialog(owner, settings.title), m_pathMustExist(settings.has(TFileDialog::ofPathMustExist)),
          m_overwritePrompt(settings.has(TFileDialog::ofOverwritePrompt))
    {
        setOption(QFileDialog::DontConfirmOverwrite, true);
        if (const auto *files = findChild<QFileSystemModel *>())
            connect(files, &QFileSystemModel::directoryLoaded, this, [this] { fitColumns(); });
    }

    // The file chosen, once the dialog is accepted.
    QString chosenFile() const { return m_chosen; }

    // The dialog's own look-ups of the name chosen go off the window's
    // thread, with the progress dialog once they take long: on a file system
    // that stops answering they would freeze the window. Qt's accept would
    // look the same name up again on the window's thread, so it runs only
    // where Qt has more to do than accept (a folder to open, a missing file
    // to be named in the open dialog).
    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        const QString path = chosen.constFirst();
        const std::optional<TChosenName> name = lookUp(path);
        if (!name)
            return;
        if (name->isFolder || (acceptMode() == AcceptOpen && !name->exists)) {
            QFileDialog::accept();
            return;
        }
        if (!folderExists(path, *name) || !replaceConfirmed(path, *name))
            return;
        m_chosen = path;
        QDialog::accept();
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QFileDialog::showEvent(event);
        fitColumns();
    }

private:
    // Qt gives the size, type and date columns widths made for English
    // ("mp3Folder"), which cut the Russian sizes, types and dates. They get
    // the width of what they show, once a folder is listed, and the dialog
    // grows (within the screen) until every column shows whole beside the
    // names' own width; the person may resize them all the same.
    void fitColumns()
    {
        auto *view = findChild<QTreeView *>(QStringLiteral("treeView"));
        if (!view)
            return;
        QHeaderView *header = view->header();
        int wanted = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            if (column > 0)
                view->resizeColumnToContents(column);
            // The last column is stretched over what is left: its contents
            // are what it needs.
            wanted += column == header->count() - 1
                          ? std::max(static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(column),
                                     header->sectionSizeHint(column))
                          : header->sectionSize(column);
        }
        const int missing = wanted - view->width();
        const QScreen *on = screen();
        if (missing <= 0 || !on)
            return;
        // Wider by as much on either side, never past the screen's edges.
        const QRect area = on->availableGeometry();
        const int borders = frameGeometry().width() - width();
        const int grown = std::min(width() + missing, area.width() - borders);
        const int left = std::clamp(x() - (grown - width()) / 2, area.left(), area.right() + 1 - grown - borders);
        setGeometry(left + (geometry().x() - x()), geometry().y(), grown, height());
    }

    // What the dialog needs to know of a name chosen.
    struct TChosenName
    {
        bool exists = false;
        bool isFolder = false;
        bool folderExists = false;
    };

    // Nothing when the person cancelled the look-up; the dialog stays.
    std::optional<TChosenName> lookUp(const QString &path)
    {
        // Shared with the look-up, which a cancel leaves to run on alone.
        const auto name = std::make_shared<TChosenName>();
        TQtBackgroundWork work(this);
        const bool finished =
            work.run(QStringLiteral("Проверка файла ") + QFileInfo(path).fileName(), [path, name](const auto &) {
                const QFileInfo target(path);
                name->exists = target.exists();
                name->isFolder = target.isDir();
                name->folderExists = QFileInfo(target.absolutePath()).isDir();
            });
        if (!finished)
            return std::nullopt;
        return *name;
    }

    // Qt's save dialog takes a name in a folder that does not exist; this
    // one says so and stays open, as its open dialog does for a missing file.
    bool folderExists(const QString &path, const TChosenName &name)
    {
        const QString folder = QFileInfo(path).absolutePath();
        if (!m_pathMustExist || name.folderExists)
            return true;
        AskInBox(this, QMessageBox::Warning, windowTitle(),
                 QFileDialog::tr("%1\nDirectory not found.\nPlease verify the "
                                 "correct directory name was given.")
                     .arg(QDir::toNativeSeparators(folder)));
        return false;
    }

    // Asked only where Qt would ask: a file (not a folder, which the dialog
    // opens) that is already there, in the save dialog.
    bool replaceConfirmed(const QString &path, const TChosenName &name)
    {
        const QFileInfo target(path);
        if (!m_overwritePrompt || acceptMode() != AcceptSave || !name.exists || name.isFolder)
            return true;
        return AskInBox(this, QMessageBox::Warning, windowTitle(),
                        QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(target.fileName()),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    }

    bool m_pathMustExist;
    bool m_overwritePrompt;
    QString m_chosen;
};

} // namespace

bool TQtFileDialogs::execute(TFileDialog &settings)
{
    // Outlives the dialog, whose model asks it until the end. Set at once:
    // the dialog starts listing its folder only when it next gets events.
    TNameOnlyIconProvider icons;
    QWidget *over = PromptOwner(m_owner);
    TFileDialogWidget dialog(over, settings);
    dialog.setIconProvider(&icons);
    const bool folder = settings.kind == TFileDialog::Kind::Folder;
    const bool opening = settings.kind == TFileDialog::Kind::Open || folder;
    dialog.setObjectName(folder    ? QStringLiteral("FolderDialog")
                         : opening ? QStringLiteral("OpenDialog1")
                                   : QStringLiteral("SaveDlg1"));
    dialog.setProxyModel(new TLocalDetails(&dialog));
    dialog.setAcceptMode(opening ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(folder                                                  ? QFileDialog::Directory
                       : opening && settings.has(TFileDialog::ofFileMustExist) ? QFileDialog::ExistingFile
                                                                               : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ShowDirsOnly, folder);
    // The entries carry their own "(*.dat)" in the description; Qt's extra
    // pattern list behind it would only repeat it.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setSizeGripEnabled(settings.has(TFileDialog::ofEnableSizing));

    const QStringList filters = QtNameFilters(settings.filter);
    dialog.setNameFilters(filters);
    if (settings.filterIndex >= 1 && settings.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(settings.filterIndex - 1));
    dialog.setDefaultSuffix(settings.defaultExt);
    if (!settings.fileName.isEmpty())
        dialog.selectFile(settings.fileName);

    const int answer = dialog.exec();
    // The window manager hands the activation back to the window beside the
    // form only later; a box shown meanwhile would find no active window
    // and bring the form up over that window with it.
    if (over != m_owner && over->isVisible())
        QApplication::setActiveWindow(over);
    if (answer != QDialog::Accepted)
        return false;
    // Not selectedFiles() again where the dialog knows the file: Qt looks the
    // name up once more to add the default extension, on the window's
    // thread. It is asked only where Qt's own accept took the name.
    const QString file = dialog.chosenFile().isEmpty() ? dialog.selectedFiles().value(0) : dialog.chosenFile();
    if (file.isEmpty())
        return false;
    settings.fileName = file;
    // With the details hidden, Qt may report the entry as shown, without
    // its pattern list.
    const QString chosen = dialog.selectedNameFilter();
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters.at(i) == chosen || filters.at(i).startsWith(chosen + QLatin1String(" (")))
            settings.filterIndex = int(i) + 1;
    return true;
}

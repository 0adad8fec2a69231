#include "journalform.h"

#include "platform/dialogsave.h"
#include "qtprompts/qtbackgroundwork.h"
#include "widgetkit/classroomwidgets.h"

#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr int kTextPixels = 16;

TFileDialog folderDialog()
{
    TFileDialog dialog;
    dialog.kind = TFileDialog::Kind::Folder;
    dialog.title = QStringLiteral("Папка с результатами работ");
    return dialog;
}

TFileDialog csvDialog()
{
    return CsvSaveDialog(QStringLiteral("Сохранить журнал..."));
}

// "25 файлов", "1 файл", "3 файла".
QString filesText(qint64 n)
{
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    const QString word = last == 1 && lastTwo != 11                                 ? QStringLiteral("файл")
                         : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? QStringLiteral("файла")
                                                                                    : QStringLiteral("файлов");
    return QStringLiteral("%1 %2").arg(n).arg(word);
}

} // namespace

TJournalForm::TJournalForm(TMessageBoxes &boxes, TFileDialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_boxes(boxes), m_dialogs(dialogs), m_folderDialog(folderDialog()),
      m_csvDialog(csvDialog())
{
    setObjectName(QStringLiteral("JournalForm"));
    setWindowTitle(QStringLiteral("Журнал"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ClassroomFace(font(), kTextPixels));

    m_choose = Named(new QPushButton(QStringLiteral("Папка…"), this), "JournalFolder");
    m_path = WrappedLabel(this, "JournalPath", font());
    m_byPupil = Named(new QRadioButton(QStringLiteral("По ученикам"), this), "JournalByPupil");
    m_byTask = Named(new QRadioButton(QStringLiteral("По заданиям"), this), "JournalByTask");
    auto *views = new QButtonGroup(this);
    views->addButton(m_byPupil);
    views->addButton(m_byTask);
    m_byPupil->setChecked(true);
    m_table = Named(new QTableView(this), "JournalTable");
    m_table->setModel(&m_model);
    m_table->setAccessibleName(QStringLiteral("Журнал"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrows walk the cells; Tab leaves the table, as from any control.
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSortingEnabled(true);
    // The files' own order until a heading is clicked.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_export = Named(new QPushButton(QStringLiteral("Сохранить CSV…"), this), "JournalExport");

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(m_choose);
    top->addWidget(m_path, 1);
    layout->addLayout(top);
    auto *switches = new QHBoxLayout;
    switches->addWidget(m_byPupil);
    switches->addWidget(m_byTask);
    switches->addStretch();
    switches->addWidget(m_export);
    layout->addLayout(switches);
    layout->addWidget(m_table, 1);
    // Tab goes as the eye does: the folder, the switch, the save, the table.
    setTabOrder(m_byTask, m_export);
    setTabOrder(m_export, m_table);
    resize(960, 540);

    connect(m_choose, &QPushButton::clicked, this, &TJournalForm::chooseFolder);
    connect(m_byTask, &QRadioButton::toggled, this, &TJournalForm::viewChosen);
    connect(m_export, &QPushButton::clicked, this, &TJournalForm::exportCsv);
    showFolder();
}

void TJournalForm::start()
{
    show();
    raise();
    activateWindow();
    chooseFolder();
}

void TJournalForm::chooseFolder()
{
    if (!m_dialogs.execute(m_folderDialog))
        return;
    openFolder(m_folderDialog.fileName);
}

void TJournalForm::openFolder(const QString &folder)
{
    // Shared with the reading, which a cancel leaves to run on alone.
    const auto files = std::make_shared<std::optional<std::vector<TJournalFile>>>();
    // Off the window's thread, listing the folder too: a file system that
    // stops answering must not freeze the window.
    TQtBackgroundWork work(this);
    const bool finished = work.run(
        QStringLiteral("Чтение папки ") + QDir::toNativeSeparators(folder),
        [folder, files](const std::atomic<bool> &cancelled) { *files = ReadJournalFolder(folder, &cancelled); });
    if (!finished)
        return;
    if (!*files) {
        m_boxes.showInformation(QStringLiteral("Невозможно прочитать папку ") + QDir::toNativeSeparators(folder));
        return;
    }
    m_folder = folder;
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_model.setFiles(std::move(**files));
    fitColumns();
    showFolder();
}

void TJournalForm::viewChosen()
{
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_model.setView(m_byTask->isChecked() ? TJournalView::ByTask : TJournalView::ByPupil);
    fitColumns();
}

// As wide as what they show, but a question or a note no wider than some
// forty characters, so that the pupils' columns stay in sight; the whole
// text is the cell's tool tip.
void TJournalForm::fitColumns()
{
    m_table->resizeColumnsToContents();
    const int widest = 40 * m_table->fontMetrics().averageCharWidth();
    for (int column = 0; column < m_model.columnCount(); ++column)
        m_table->setColumnWidth(column, std::min(m_table->columnWidth(column), widest));
}

void TJournalForm::exportCsv()
{
    // Beside the results it was made from, the first time.
    if (m_csvDialog.fileName.isEmpty())
        m_csvDialog.fileName = QDir(m_folder).filePath(QStringLiteral("журнал.csv"));
    // Made once the file type is chosen: it decides the separator.
    SaveThroughDialog(m_csvDialog, m_dialogs, m_boxes, QStringLiteral("Журнал сохранён!"), [this](QIODevice &file) {
        const QByteArray csv = m_model.csv(CsvSeparator(m_csvDialog));
        return file.write(csv) == csv.size();
    });
}

void TJournalForm::showFolder()
{
    m_export->setEnabled(!m_folder.isEmpty());
    if (m_folder.isEmpty()) {
        m_path->setText(QStringLiteral("Папка не выбрана"));
        return;
    }
    const std::vector<TJournalFile> &files = m_model.files();
    const auto unread =
        std::count_if(files.begin(), files.end(), [](const TJournalFile &file) { return file.problem.failed(); });
    QString text = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_folder), filesText(qint64(files.size())));
    if (unread > 0)
        text += QStringLiteral(", не прочитано: %1").arg(unread);
    m_path->setText(text);
}

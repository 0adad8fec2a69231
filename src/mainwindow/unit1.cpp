#include "unit1.h"

#include "ui_unit1.h"

#include "compare/compareform.h"
#include "controls/commandnews.h"
#include "datafiles/datafiles.h"
#include "filling/fillcommands.h"
#include "platform/commandmessages.h"
#include "platform/errors.h"
#include "rowgrid/focuschain.h"
#include "sorting/sorts.h"
#include "steps/stepform.h"
#include "taskform/taskform.h"
#include "widgetkit/announcer.h"
#include "widgetkit/glyphrehearsal.h"
#include "widgetkit/sansface.h"

#include <QCloseEvent>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <optional>
#include <type_traits>

namespace {

constexpr int kCollapsedHeight = 150;
constexpr int kExpandedHeight = 375;
// Kept right of and below the controls, as "Кол строк" is from the top left.
constexpr int kControlsMargin = 8;

const QString kOutOfDateNote = QStringLiteral("Массив изменён после сортировки");

} // namespace

TForm1::TForm1(TMessageBoxes &boxes, TFileDialogs &fileDialogs, TRandomSource &random, TWindowKits &kits,
               QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), m_openDialog1(MakeOpenDialog1()), m_saveDlg1(MakeSaveDlg1()),
      m_boxes(boxes), m_fileDialogs(fileDialogs), m_random(random), m_kits(kits),
      m_fileDrops([this](const QString &path) { DropFile(path); }), m_fileWork(this), m_windowFrame(this),
      m_announcer(new TAnnouncer(this))
{
    // The form's face is an 11-pixel "MS Sans Serif"; where it is missing a
    // sans font with Cyrillic glyphs stands in. Set before the controls are
    // made, they are made in it, and nothing looks at the default face.
    setFont(SansFace(font(), 11, QStringLiteral("MS Sans Serif")));

    ui->setupUi(this);
    move(230, 179);

    setWindowIcon(programIcon());

    ui->StringGrid1->setModel(&m_controls.row);
    // Qt's accessibility names an edit after its label (the buddy) but not
    // a table view, so the row gets its label's text as its name.
    ui->StringGrid1->setAccessibleName(ui->Label1->text());
    // The first control in tab order has the focus when the window comes
    // up, with its editor open on the first cell.
    ui->StringGrid1->setFocus(Qt::OtherFocusReason);
    // Return and Enter press the focused button, as Space does.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);
    // What a command reads stays as it was until the command has ended: a
    // text set meanwhile (by an assistive technology, which a box or the
    // progress dialog does not hold back) is put back afterwards.
    connect(ui->Edit3, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_waitingFile.commandRunning())
            m_controls.count.setText(text);
        showLogCurrency();
    });
    // A typed cell changes the row outside any command.
    connect(&m_controls.row, &QAbstractItemModel::dataChanged, this, &TForm1::showLogCurrency);
    connect(&m_controls.row, &QAbstractItemModel::columnsInserted, this, &TForm1::showLogCurrency);
    connect(&m_controls.row, &QAbstractItemModel::columnsRemoved, this, &TForm1::showLogCurrency);

    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(ui->Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(ui->Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    // "Двоичное включение" runs the same binary insertion as Button1.
    connect(ui->Button7, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(ui->Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
    connect(ui->Button11, &QPushButton::clicked, this, &TForm1::Button11Click);
    connect(ui->Button12, &QPushButton::clicked, this, &TForm1::Button12Click);

    FormCreate();
}

// The grid lets go of its model as the model goes, as every Qt view does,
// and the log shows a copy of its own: the members may go before the
// widgets. What the row tells as it goes must not reach a form half gone,
// and an editor open on it loses its focus only once its model has gone,
// so it is closed while the model is there.
TForm1::~TForm1()
{
    disconnect(&m_controls.row, nullptr, this, nullptr);
    ui->StringGrid1->closeOpenEditor();
}

template <typename Command>
void TForm1::runCommand(Command command)
{
    // A command's waits (a box, a dialog, the progress of a save, the open's
    // reading) run the event loop, and an assistive technology's actions
    // still reach the window's controls through it: a command started there
    // would change the log or the row while the first one walks them.
    if (m_waitingFile.commandRunning())
        return;
    // Declared in this order, the command has ended when the file that came
    // meanwhile is opened.
    const auto openAfterwards = qScopeGuard([this] { openWaitingFile(); });
    const TWaitingFile::TCommandGuard running(m_waitingFile);
    ui->StringGrid1->commitPendingEdit();
    m_controls.row.holdEdits(true);
    const auto editsBack = qScopeGuard([this] { m_controls.row.holdEdits(false); });
    const quint64 logBefore = m_controls.log.revision();
    std::optional<QString> failure;
    std::optional<int> failedInput;
    QString news;
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Command>>)
            command();
        else
            news = command();
    } catch (const EInputConvertError &error) {
        failure = error.message();
        failedInput = error.column();
    } catch (const std::bad_alloc &) {
        // A log that ran out of memory half-way is dropped, not shown.
        if (m_controls.log.revision() != logBefore)
            m_controls.clearLog();
        failure = OutOfMemoryMessage();
    } catch (const ECommandError &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    if (std::optional<QString> copyFailure = copyModelsToWidgets())
        failure = copyFailure;
    if (failure)
        m_boxes.showError(ErrorBoxText(*failure));
    else if (!news.isEmpty())
        m_announcer->announce(news);
    if (failedInput)
        focusFailedInput(*failedInput);
}

// Once the error box is closed, the text it named is where the focus is, all
// of it selected, so that typing replaces it.
void TForm1::focusFailedInput(int column)
{
    if (column == EInputConvertError::CountField)
        focusCountField(true);
    else
        ui->StringGrid1->focusCell(column);
}

void TForm1::openWaitingFile()
{
    // From the event loop, as a drop is, once the window has shown what the
    // command left.
    if (std::optional<QString> path = m_waitingFile.takeWaiting())
        QTimer::singleShot(0, this, [this, file = *path] { DropFile(file); });
}

std::optional<QString> TForm1::copyModelsToWidgets()
{
    try {
        if (ui->Edit3->text() != m_controls.count.text())
            ui->Edit3->setText(m_controls.count.text());
        showLogControls();
    } catch (const std::bad_alloc &) {
        // The view gave back what it had; the log goes empty with it, so
        // that the window shows, and saves, what it holds.
        m_controls.clearLog();
        showLogControls();
        return OutOfMemoryMessage();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
    return std::nullopt;
}

void TForm1::showLogControls()
{
    ui->Label3->showLog(m_controls.log);
    ui->Label5->setText(m_controls.log.summary());
    showLogCurrency();
}

void TForm1::showLogCurrency()
{
    const bool outOfDate = m_controls.logOutOfDate();
    ui->Label3->setOutOfDateNote(outOfDate ? kOutOfDateNote : QString());
    // Disabled, the cost is drawn dimmed and a screen reader says so; the
    // note is its tool tip, which a screen reader takes for its description
    // (a changed description reaches Orca from Qt 6.4 as a path, not a text).
    ui->Label5->setEnabled(!outOfDate);
    ui->Label5->setToolTip(outOfDate ? kOutOfDateNote : QString());
}

QIcon TForm1::programIcon()
{
    return QIcon(QStringLiteral(":/sortdemo/sortdemo.svg"));
}

QSize TForm1::controlsExtent(bool actionsShown) const
{
    const QList<QWidget *> actions = actionControls();
    QRect shown;
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!control->isWindow() && (actions.contains(control) ? actionsShown : !control->isHidden()))
            shown |= control->geometry();
    return QSize(shown.right() + 1 + kControlsMargin, shown.bottom() + 1 + kControlsMargin);
}

void TForm1::keepOuterSize()
{
    m_windowFrame.keepOuterSize(controlsExtent(!ui->Label3->isHidden()));
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // What a control leaves of Ctrl+Tab comes here: the form moves on from it.
    if (const std::optional<bool> forward = ControlTabDirection(*event)) {
        QWidget *from = focusWidget();
        while (from && from->parentWidget() != this)
            from = from->parentWidget();
        FocusNeighbourControl(from ? from : this, *forward);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm1::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Qt learns a new frame with the move or resize that comes with it.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        keepOuterSize();
    // The native window exists from the first show on.
    if (event->type() == QEvent::Show)
        m_fileDrops.watch(this);
    if (event->type() == QEvent::Paint && !m_costGlyphsRehearsed) {
        m_costGlyphsRehearsed = true;
        QMetaObject::invokeMethod(this, &TForm1::rehearseCostGlyphs, Qt::QueuedConnection);
    }
    return handled;
}

// The first sort's cost was the first text of its kind the window drew, and
// its click rendered the glyphs: they are drawn once, after the first frame.
void TForm1::rehearseCostGlyphs()
{
    QImage scratch(ui->Label5->size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    if (scratch.isNull())
        return;
    scratch.setDevicePixelRatio(devicePixelRatio());
    QPainter painter(&scratch);
    const QString sentences = CostSentence(TDirectExchangeCost{1234567890, 9876543210}) + QLatin1Char(' ')
                              + CostSentence(TBinaryInsertionCost{1234567890, 9876543210});
    RehearseGlyphs(painter, ui->Label5->font(), sentences, ui->Label5->width());
}

// The step window, the comparison and the tasks belong to this one and go
// with it. The tasks go first: where a pupil keeps their work there, the
// program stays, every window as it was.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_taskForm && !m_taskForm->close()) {
        event->ignore();
        return;
    }
    if (m_stepForm)
        m_stepForm->close();
    if (m_compareForm)
        m_compareForm->close();
    QWidget::closeEvent(event);
}

bool TForm1::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // Once Qt itself has taken the new extents in.
    if (m_windowFrame.isExtentsChange(eventType, message))
        QMetaObject::invokeMethod(this, &TForm1::keepOuterSize, Qt::QueuedConnection);
    return QWidget::nativeEvent(eventType, message, result);
}

QList<QWidget *> TForm1::actionControls() const
{
    return {ui->Button2, ui->Button1,  ui->Button7,  ui->Label3,   ui->Button8,
            ui->Button6, ui->Button10, ui->Button11, ui->Button12, ui->Label5};
}

void TForm1::setActionControlsVisible(bool visible)
{
    for (QWidget *control : actionControls())
        control->setVisible(visible);
}

void TForm1::focusCountField(bool selectAll)
{
    ui->Edit3->setFocus(Qt::OtherFocusReason);
    if (selectAll)
        ui->Edit3->selectAll();
}

void TForm1::FormCreate()
{
    m_windowFrame.setOuterHeight(kCollapsedHeight, controlsExtent(false));
    setActionControlsVisible(false);
}

void TForm1::Button9Click()
{
    m_windowFrame.setOuterHeight(kExpandedHeight, controlsExtent(true));
    setActionControlsVisible(true);
    m_announcer->announce(ActionsShownNews());
}

void TForm1::Button2Click()
{
    runCommand([this] {
        RunDirectExchange(m_controls);
        return DirectExchangeNews(m_controls.row.colCount() - 1, m_controls.log.summary());
    });
}

// The row is read as "Прямой обмен" reads it, with its checks and its
// messages, but the log stays as it is: the step window keeps a log of its
// own on its own copy of the values.
void TForm1::Button10Click()
{
    runCommand([this] {
        TItemArray items;
        ReadArrayFromGrid(m_controls, items);
        if (!m_stepForm)
            m_stepForm = new TStepForm(m_boxes, m_fileDialogs, this);
        m_stepForm->startOn(items.values());
    });
}

// The tasks need no row to open: they are made from a seed, or from the
// row as it stands when the teacher asks for that, read then as the sorts
// read it, with their checks and messages.
void TForm1::Button11Click()
{
    runCommand([this] {
        if (!m_taskForm)
            m_taskForm = new TTaskForm(
                m_boxes, m_fileDialogs,
                [this] {
                    std::optional<std::vector<qint32>> row;
                    runCommand([this, &row] {
                        TItemArray items;
                        ReadArrayFromGrid(m_controls, items);
                        row.emplace(items.values().begin(), items.values().end());
                    });
                    return row;
                },
                m_kits, this);
        m_taskForm->showWindow();
    });
}

// The row is read as the sorts read it, with their checks and messages;
// the comparison works on its own copy, and the log stays as it is.
void TForm1::Button12Click()
{
    runCommand([this] {
        TItemArray items;
        ReadArrayFromGrid(m_controls, items);
        if (!m_compareForm) {
            // Had before the window is made: a module that cannot be loaded
            // leaves no window without its chart.
            TChartKit &chartKit = m_kits.chartKit();
            m_compareForm = new TCompareForm(m_boxes, m_fileDialogs, chartKit, this);
        }
        m_compareForm->startOn(items.values());
    });
}

void TForm1::Button1Click()
{
    runCommand([this] {
        RunBinaryInsertion(m_controls);
        return BinaryInsertionNews(m_controls.row.colCount() - 1, m_controls.log.summary());
    });
}

void TForm1::Button3Click()
{
    runCommand([this] {
        const std::optional<qint32> count = FillRowByHand(m_controls, m_boxes, *this);
        return count ? EmptyRowNews(*count) : QString();
    });
}

void TForm1::Button4Click()
{
    runCommand([this] {
        const std::optional<qint32> count = FillRowRandomly(m_controls, m_boxes, *this, m_random);
        return count ? RandomRowNews(*count) : QString();
    });
}

void TForm1::Button5Click()
{
    runCommand([this] {
        ClearWindow(m_controls);
        return ClearedWindowNews();
    });
}

void TForm1::Button6Click()
{
    runCommand([this] {
        return OpenDataFile(m_controls, m_openDialog1, m_fileDialogs, m_boxes, m_fileWork) ? loadedFileNews()
                                                                                           : QString();
    });
}

// A file dropped on the window is opened as if chosen in the open dialog;
// while another command runs, once that has ended.
void TForm1::DropFile(const QString &path)
{
    if (!m_waitingFile.openNow(path))
        return;
    runCommand([this, &path] {
        TDroppedFileAnswer dropped(path);
        return OpenDataFile(m_controls, m_openDialog1, dropped, m_boxes, m_fileWork) ? loadedFileNews() : QString();
    });
}

QString TForm1::loadedFileNews() const
{
    return FileRowNews(m_controls.row.colCount());
}

void TForm1::OpenFileOnStart(const QString &path)
{
    QTimer::singleShot(0, this, [this, path] { DropFile(path); });
}

void TForm1::Button8Click()
{
    runCommand([this] { SaveResults(m_controls, m_saveDlg1, m_fileDialogs, m_boxes, m_fileWork); });
}

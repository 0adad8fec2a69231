#include "unit1.h"

#include "ui_unit1.h"

#include "datafiles/datafiles.h"
#include "filling/fillcommands.h"
#include "mainwindow/windowframe.h"
#include "platform/commandmessages.h"
#include "platform/errors.h"
#include "rowgrid/focuschain.h"
#include "sorting/sorts.h"
#include "steps/stepform.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <optional>

namespace {

constexpr int kCollapsedHeight = 150;
constexpr int kExpandedHeight = 375;
// Kept right of and below the controls, as "Кол строк" is from the top left.
constexpr int kControlsMargin = 8;

} // namespace

TForm1::TForm1(TMessageBoxes &boxes, TFileDialogs &fileDialogs, TRandomSource &random, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), m_openDialog1(MakeOpenDialog1()), m_saveDlg1(MakeSaveDlg1()),
      m_boxes(boxes), m_fileDialogs(fileDialogs), m_random(random),
      m_fileDrops([this](const QString &path) { DropFile(path); }), m_fileWork(this)
{
    // The form's face is an 11-pixel "MS Sans Serif"; where it is missing a
    // sans font with Cyrillic glyphs stands in. Set before the controls are
    // made, they are made in it, and nothing looks at the default face.
    QFont face = font();
    face.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    face.setPixelSize(11);
    setFont(face);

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
    });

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

    FormCreate();
}

TForm1::~TForm1()
{
    // The grid and the log go before the models they show, which are
    // members and would otherwise be destroyed first.
    delete ui->StringGrid1;
    delete ui->Label3;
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
    try {
        command();
    } catch (const std::bad_alloc &) {
        // A log that ran out of memory half-way is dropped, not shown.
        if (m_controls.log.revision() != logBefore)
            m_controls.log.clear();
        failure = OutOfMemoryMessage();
    } catch (const ECommandError &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    if (std::optional<QString> showFailure = showControls())
        failure = showFailure;
    if (failure)
        m_boxes.showError(ErrorBoxText(*failure));
}

void TForm1::openWaitingFile()
{
    // From the event loop, as a drop is, once the window has shown what the
    // command left.
    if (std::optional<QString> path = m_waitingFile.takeWaiting())
        QTimer::singleShot(0, this, [this, file = *path] { DropFile(file); });
}

std::optional<QString> TForm1::showControls()
{
    try {
        if (ui->Edit3->text() != m_controls.count.text())
            ui->Edit3->setText(m_controls.count.text());
        ui->Label3->showLog(m_controls.log);
    } catch (const std::bad_alloc &) {
        // The view gave back what it had; the log goes empty with it, so
        // that the window shows, and saves, what it holds.
        m_controls.log.clear();
        ui->Label3->showLog(m_controls.log);
        return OutOfMemoryMessage();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
    return std::nullopt;
}

QIcon TForm1::programIcon()
{
    return QIcon(QStringLiteral(":/sortdemo/sortdemo.svg"));
}

QMargins TForm1::currentFrame() const
{
    const QRect outer = frameGeometry();
    const QRect client = geometry();
    return {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
            outer.bottom() - client.bottom()};
}

void TForm1::setOuterHeight(int height, bool actionsShown)
{
    m_frame = currentFrame();
    m_extents = ReportedFrameExtents(this);
    m_outer = QSize(outerSize(m_frame, m_extents).width(), height);
    resizeOuter(m_outer, actionsShown);
}

QSize TForm1::outerSize(QMargins frame, std::optional<QMargins> extents) const
{
    if (!extents)
        return size().grownBy(frame);
    // From the screen's pixels: Qt's rounded frame and client would each add
    // their own rounding.
    const qreal scale = devicePixelRatioF();
    return QSize(qRound((width() * scale + extents->left() + extents->right()) / scale),
                 qRound((height() * scale + extents->top() + extents->bottom()) / scale));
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

void TForm1::resizeOuter(QSize outer, bool actionsShown)
{
    const std::optional<QMargins> extents = ReportedFrameExtents(this);
    const qreal scale = devicePixelRatioF();
    // At a fractional scale Qt rounds the frame and the client area each to
    // whole device-independent pixels, and the outer size misses by one or
    // two screen pixels.
    if (extents && scale != 1.0
        && ResizeInScreenPixels(
            this, QSize(qRound(outer.width() * scale), qRound(outer.height() * scale)).shrunkBy(*extents)))
        return;
    QSize client = outer.shrunkBy(currentFrame());
    // What Qt counts as frame where it is not reported may be partly
    // invisible shadow, and the window would shrink to less than its
    // controls need.
    if (!extents)
        client = client.expandedTo(controlsExtent(actionsShown));
    resize(client);
}

void TForm1::keepOuterSizeAcrossFrame()
{
    // A window manager frames the window only after it is shown, and may
    // change the frame later (another theme, another manager). The outer size
    // stays what it was, so the form's width and the state's height count
    // frame and title bar; a size the user dragged is kept the same way.
    // The extents may come after Qt has seen the frame.
    const QMargins frame = currentFrame();
    const std::optional<QMargins> extents = ReportedFrameExtents(this);
    if (frame == m_frame && extents == m_extents)
        return;
    // Before the first frame the size is the program's, whatever the window
    // manager made of it (Qt's size steps at a fractional scale round it).
    const bool firstFrame = m_frame.isNull() && !m_extents;
    const QSize outer = firstFrame ? m_outer : outerSize(m_frame, m_extents);
    m_frame = frame;
    m_extents = extents;
    resizeOuter(outer, !ui->Label3->isHidden());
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
        keepOuterSizeAcrossFrame();
    // The native window exists from the first show on.
    if (event->type() == QEvent::Show)
        m_fileDrops.watch(this);
    return handled;
}

// The step window belongs to this one and goes with it.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_stepForm)
        m_stepForm->close();
    QWidget::closeEvent(event);
}

bool TForm1::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // Once Qt itself has taken the new extents in.
    if (IsFrameExtentsChange(eventType, message))
        QMetaObject::invokeMethod(this, &TForm1::keepOuterSizeAcrossFrame, Qt::QueuedConnection);
    return QWidget::nativeEvent(eventType, message, result);
}

QList<QWidget *> TForm1::actionControls() const
{
    return {ui->Button2, ui->Button1, ui->Button7, ui->Label3, ui->Button8, ui->Button6, ui->Button10};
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
    setOuterHeight(kCollapsedHeight, false);
    setActionControlsVisible(false);
}

void TForm1::Button9Click()
{
    setOuterHeight(kExpandedHeight, true);
    setActionControlsVisible(true);
}

void TForm1::Button2Click()
{
    runCommand([this] { RunDirectExchange(m_controls); });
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
            m_stepForm = new TStepForm(m_boxes, this);
        m_stepForm->startOn(items.values());
    });
}

void TForm1::Button1Click()
{
    runCommand([this] { RunBinaryInsertion(m_controls); });
}

void TForm1::Button3Click()
{
    runCommand([this] { FillRowByHand(m_controls, m_boxes, *this); });
}

void TForm1::Button4Click()
{
    runCommand([this] { FillRowRandomly(m_controls, m_boxes, *this, m_random); });
}

void TForm1::Button5Click()
{
    runCommand([this] { ClearWindow(m_controls); });
}

void TForm1::Button6Click()
{
    runCommand([this] { OpenDataFile(m_controls, m_openDialog1, m_fileDialogs, m_boxes, m_fileWork); });
}

// A file dropped on the window is opened as if chosen in the open dialog;
// while another command runs, once that has ended.
void TForm1::DropFile(const QString &path)
{
    if (!m_waitingFile.openNow(path))
        return;
    runCommand([this, &path] {
        TDroppedFileAnswer dropped(path);
        OpenDataFile(m_controls, m_openDialog1, dropped, m_boxes, m_fileWork);
    });
}

void TForm1::OpenFileOnStart(const QString &path)
{
    QTimer::singleShot(0, this, [this, path] { DropFile(path); });
}

void TForm1::Button8Click()
{
    runCommand([this] { SaveResults(m_controls, m_saveDlg1, m_fileDialogs, m_boxes, m_fileWork); });
}

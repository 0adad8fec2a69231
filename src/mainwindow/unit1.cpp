#include "unit1.h"

#include "ui_unit1.h"

#include <QShowEvent>

#include <optional>

#include "datafiles/datafiles.h"
#include "mainwindow/fillcommands.h"
#include "platform/boxtexts.h"
#include "platform/errors.h"
#include "sorting/sorts.h"

namespace {

constexpr int kCollapsedHeight = 150;
constexpr int kExpandedHeight = 375;

} // namespace

TForm1::TForm1(TMessageBoxes &boxes, TFileDialogs &fileDialogs, TRandomSource &random, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), m_openDialog1(MakeOpenDialog1()),
      m_saveDlg1(MakeSaveDlg1()), m_boxes(boxes), m_fileDialogs(fileDialogs), m_random(random),
      m_fileDrops([this](const QString &path) { DropFile(path); })
{
    ui->setupUi(this);
    move(230, 179);

    // The form's face is an 11-pixel "MS Sans Serif"; where it is missing a
    // sans font with Cyrillic glyphs stands in.
    QFont face = font();
    face.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    face.setPixelSize(11);
    setFont(face);

    ui->StringGrid1->setModel(&m_controls.row);
    connect(ui->Edit3, &QLineEdit::textChanged, this, [this](const QString &text) { m_controls.count.setText(text); });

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

    FormCreate();
}

TForm1::~TForm1()
{
    // The grid goes before the row model it shows, which is a member and
    // would otherwise be destroyed first.
    delete ui->StringGrid1;
}

template <typename Command>
void TForm1::runCommand(Command command)
{
    ui->StringGrid1->commitPendingEdit();
    const quint64 logBefore = m_controls.log.revision();
    std::optional<QString> failure;
    try {
        command();
    } catch (const std::bad_alloc &) {
        // A log that ran out of memory half-way is dropped, not shown.
        if (m_controls.log.revision() != logBefore)
            m_controls.log.setText(QString());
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

std::optional<QString> TForm1::showControls()
{
    try {
        if (ui->Edit3->text() != m_controls.count.text())
            ui->Edit3->setText(m_controls.count.text());
        ui->Label3->showLog(m_controls.log);
    } catch (const std::bad_alloc &) {
        // The view gave back what it had; the log goes empty with it, so
        // that the window shows, and saves, what it holds.
        m_controls.log.setText(QString());
        ui->Label3->showLog(m_controls.log);
        return OutOfMemoryMessage();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
    return std::nullopt;
}

void TForm1::setOuterHeight(int height)
{
    // Where the window system reports a frame, the height includes it.
    const int frame = frameGeometry().height() - geometry().height();
    resize(width(), height - frame);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The frame is known only once the window is on screen; the state's
    // outer height is applied again so that it counts the frame. A restore
    // from the task bar (a spontaneous show) keeps what the user made of it.
    if (!event->spontaneous())
        setOuterHeight(ui->Label3->isHidden() ? kCollapsedHeight : kExpandedHeight);
    // The native window exists from the first show on.
    m_fileDrops.watch(this);
}

void TForm1::setActionControlsVisible(bool visible)
{
    for (QWidget *control : {static_cast<QWidget *>(ui->Button2), static_cast<QWidget *>(ui->Button1),
                             static_cast<QWidget *>(ui->Button7), static_cast<QWidget *>(ui->Label3),
                             static_cast<QWidget *>(ui->Button8), static_cast<QWidget *>(ui->Button6)})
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
    setOuterHeight(kCollapsedHeight);
    setActionControlsVisible(false);
}

void TForm1::Button9Click()
{
    setOuterHeight(kExpandedHeight);
    setActionControlsVisible(true);
}

void TForm1::Button2Click()
{
    runCommand([this] { RunDirectExchange(m_controls); });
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
    runCommand([this] { OpenDataFile(m_controls, m_openDialog1, m_fileDialogs, m_boxes); });
}

// A file dropped on the window is opened as if chosen in the open dialog.
void TForm1::DropFile(const QString &path)
{
    runCommand([this, &path] {
        TDroppedFileAnswer dropped(path);
        OpenDataFile(m_controls, m_openDialog1, dropped, m_boxes);
    });
}

void TForm1::Button8Click()
{
    runCommand([this] { SaveResults(m_controls, m_saveDlg1, m_fileDialogs, m_boxes); });
}

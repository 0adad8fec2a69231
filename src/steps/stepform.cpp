#include "stepform.h"

#include "logview/logview.h"
#include "platform/commandmessages.h"
#include "steps/stepgrid.h"
#include "widgetkit/classroomwidgets.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <exception>
#include <new>
#include <optional>

namespace {

// Read from the back of a classroom: the window's texts at 18 pixels, the
// log at 20, the question and the verdict larger still.
constexpr int kTextPixels = 18;
constexpr int kQuestionPixels = 24;
constexpr int kLogPixels = 20;

} // namespace

TStepForm::TStepForm(TMessageBoxes &boxes, QWidget *parent)
    : QWidget(parent, Qt::Window), m_boxes(boxes), m_lesson(MakeStepLesson(TStepMethod::DirectExchange, {}))
{
    setObjectName(QStringLiteral("StepForm"));
    setWindowTitle(QStringLiteral("Пошаговая сортировка"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ClassroomFace(font(), kTextPixels));
    const QFont question = ClassroomFace(font(), kQuestionPixels);

    // Made in the order Tab goes round them.
    m_direct = Named(new QRadioButton(QStringLiteral("Прямой обмен"), this), "StepDirect");
    m_binary = Named(new QRadioButton(QStringLiteral("Двоичное включение"), this), "StepBinary");
    auto *group = new QButtonGroup(this);
    group->addButton(m_direct);
    group->addButton(m_binary);
    m_direct->setChecked(true);
    m_prompt = WrappedLabel(this, "StepPrompt", question);
    m_grid = Named(new TStepGrid(this), "StepGrid");
    m_show = Named(new QPushButton(QStringLiteral("Показать шаг"), this), "StepShow");
    m_back = Named(new QPushButton(QStringLiteral("Назад"), this), "StepBack");
    m_restart = Named(new QPushButton(QStringLiteral("Сначала"), this), "StepRestart");
    m_verdict = WrappedLabel(this, "StepVerdict", ClassroomFace(font(), kQuestionPixels, true));
    m_score = WrappedLabel(this, "StepScore", font());
    m_cost = WrappedLabel(this, "StepCost", font());
    m_probes = WrappedLabel(this, "StepProbes", font());
    auto *logCaption = new QLabel(QStringLiteral("Ход сортировки"), this);
    m_log = Named(new TLogView(this), "StepLog");
    m_log->setFont(ClassroomFace(font(), kLogPixels));
    // Here the log is one of the window's controls, reached by Tab as well.
    m_log->setFocusPolicy(Qt::StrongFocus);
    m_log->setFrameShape(QFrame::StyledPanel);
    m_log->setMinimumHeight(6 * m_log->fontMetrics().lineSpacing());

    for (QPushButton *button : {m_show, m_back, m_restart}) {
        button->setAutoDefault(true);
        // Room around the caption, which some styles draw up to the edge.
        button->setMinimumWidth(button->sizeHint().width() + kTextPixels);
    }

    auto *layout = new QVBoxLayout(this);
    auto *methods = new QHBoxLayout;
    methods->addWidget(m_direct);
    methods->addWidget(m_binary);
    methods->addStretch();
    layout->addLayout(methods);
    layout->addWidget(m_prompt);
    layout->addWidget(m_grid);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_show);
    buttons->addWidget(m_back);
    buttons->addWidget(m_restart);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(m_verdict);
    layout->addWidget(m_score);
    layout->addWidget(m_cost);
    layout->addWidget(m_probes);
    layout->addWidget(logCaption);
    layout->addWidget(m_log, 1);
    resize(900, 680);

    connect(m_binary, &QRadioButton::toggled, this, &TStepForm::methodChosen);
    connect(m_grid, &TStepGrid::answered, this, &TStepForm::answer);
    connect(m_grid, &TStepGrid::revealRequested, this, &TStepForm::revealStep);
    connect(m_grid, &TStepGrid::backRequested, this, &TStepForm::stepBack);
    connect(m_show, &QPushButton::clicked, this, &TStepForm::revealStep);
    connect(m_back, &QPushButton::clicked, this, &TStepForm::stepBack);
    connect(m_restart, &QPushButton::clicked, this, &TStepForm::restart);
    // Shortcuts rather than keys, so that they work in any keyboard layout.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this, this, &TStepForm::restart);
    auto *larger = new QShortcut(this);
    // Ctrl and "=" too: the plus is on that key, above it.
    larger->setKeys({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(larger, &QShortcut::activated, m_grid, [this] { m_grid->zoom(true); });
    auto *smaller = new QShortcut(QKeySequence::ZoomOut, this);
    connect(smaller, &QShortcut::activated, m_grid, [this] { m_grid->zoom(false); });

    m_grid->setLesson(m_lesson);
    showLesson(false, false);
}

// The grid shares the lesson and the log keeps a copy of its log, so the
// lesson may go before them.
TStepForm::~TStepForm() = default;

void TStepForm::startOn(std::span<const qint32> row)
{
    std::vector<qint32> copy(row.begin(), row.end());
    std::unique_ptr<TStepLesson> lesson = MakeStepLesson(chosenMethod(), copy);
    m_row = std::move(copy);
    setLesson(std::move(lesson));
    show();
    raise();
    activateWindow();
    m_grid->setFocus(Qt::OtherFocusReason);
}

TStepMethod TStepForm::chosenMethod() const
{
    return m_binary->isChecked() ? TStepMethod::BinaryInsertion : TStepMethod::DirectExchange;
}

void TStepForm::methodChosen()
{
    runStep([this] {
        try {
            setLesson(MakeStepLesson(chosenMethod(), m_row));
        } catch (...) {
            // The buttons show the method the lesson still has.
            const QSignalBlocker blocker(m_binary);
            (m_lesson->method() == TStepMethod::BinaryInsertion ? m_binary : m_direct)->setChecked(true);
            throw;
        }
    });
}

void TStepForm::answer(qint32 choice)
{
    runStep([this, choice] {
        const TAnswerResult result = m_lesson->answer(choice);
        if (result != TAnswerResult::Ignored)
            showLesson(result == TAnswerResult::Right, true);
    });
}

void TStepForm::revealStep()
{
    runStep([this] {
        if (m_lesson->revealStep())
            showLesson(true, false);
    });
}

void TStepForm::stepBack()
{
    runStep([this] {
        if (m_lesson->back())
            showLesson(true, false);
    });
}

void TStepForm::restart()
{
    runStep([this] {
        m_lesson->restart();
        m_grid->setLesson(m_lesson);
        showLesson(false, false);
    });
}

template <typename Change>
void TStepForm::runStep(Change change)
{
    std::optional<QString> failure;
    try {
        change();
    } catch (const std::bad_alloc &) {
        failure = OutOfMemoryMessage();
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    if (failure)
        m_boxes.showError(ErrorBoxText(*failure));
}

void TStepForm::setLesson(std::unique_ptr<TStepLesson> lesson)
{
    m_lesson = std::move(lesson);
    m_grid->setLesson(m_lesson);
    showLesson(false, false);
}

void TStepForm::showLesson(bool stepped, bool answered)
{
    const TStepLesson &lesson = *m_lesson;
    m_prompt->setText(lesson.prompt());
    m_verdict->setText(lesson.verdict());
    m_score->setText(lesson.scoreText());
    m_cost->setText(lesson.costText());
    m_probes->setText(lesson.probesText());
    m_show->setEnabled(!lesson.finished());
    m_back->setEnabled(lesson.stepsDone() > 0);
    m_grid->lessonChanged(stepped, answered);
    m_log->showLog(lesson.log());
    // The newest step is the one to see.
    m_log->ensureVisible(lesson.log().size());
}

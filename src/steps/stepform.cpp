#include "stepform.h"

#include "logview/logview.h"
#include "platform/commandmessages.h"
#include "steps/stepgrid.h"
#include "steps/stepoverview.h"
#include "tasks/resultsfile.h"
#include "tasks/steptest.h"
#include "widgetkit/classroomwidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <new>
#include <optional>

namespace {

// Read from the back of a classroom: the window's texts at 18 pixels, the
// log at 20, the question and the verdict larger still.
constexpr int kTextPixels = 18;
constexpr int kQuestionPixels = 24;
constexpr int kLogPixels = 20;

// A sentence of its own, as a screen reader reads best.
QString sentence(const QString &text)
{
    return text.isEmpty() || text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

} // namespace

QString ToldText(const TStepLesson &lesson, TTold what, bool stepped)
{
    QStringList parts;
    switch (what) {
    case TTold::Answer:
        parts << lesson.verdict();
        if (stepped)
            parts << lesson.movementText();
        break;
    case TTold::Shown:
        parts << lesson.movementText();
        break;
    case TTold::Back:
        parts << QStringLiteral("Шаг отменён.");
        break;
    case TTold::Restart:
        parts << QStringLiteral("Начато сначала.");
        break;
    }
    if (stepped && what != TTold::Back)
        parts << lesson.probesText();
    parts << lesson.prompt();
    if (lesson.finished())
        parts << sentence(lesson.scoreText()) << sentence(lesson.costText()) << lesson.testReport()
              << lesson.summaryText();
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

TStepForm::TStepForm(TMessageBoxes &boxes, TFileDialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_boxes(boxes), m_dialogs(dialogs), m_resultsDialog(MakeResultsDialog()),
      m_lesson(MakeStepLesson(TStepMethod::DirectExchange, {}))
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
    m_whole = Named(new QRadioButton(QStringLiteral("Весь шаг"), this), "StepWhole");
    m_compare = Named(new QRadioButton(QStringLiteral("По сравнениям"), this), "StepCompare");
    auto *levels = new QButtonGroup(this);
    levels->addButton(m_whole);
    levels->addButton(m_compare);
    m_whole->setChecked(true);
    m_prompt = WrappedLabel(this, "StepPrompt", question);
    m_grid = Named(new TStepGrid(this), "StepGrid");
    m_yes = Named(new QPushButton(QStringLiteral("Да"), this), "StepYes");
    m_no = Named(new QPushButton(QStringLiteral("Нет"), this), "StepNo");
    m_yes->setToolTip(QStringLiteral("Клавиша Д (Y) в ряду"));
    m_no->setToolTip(QStringLiteral("Клавиша Н (N) в ряду"));
    m_show = Named(new QPushButton(QStringLiteral("Показать шаг"), this), "StepShow");
    m_back = Named(new QPushButton(QStringLiteral("Назад"), this), "StepBack");
    m_restart = Named(new QPushButton(QStringLiteral("Сначала"), this), "StepRestart");
    m_play = Named(new QPushButton(QStringLiteral("Показ"), this), "StepPlay");
    m_play->setCheckable(true);
    m_speed = Named(new QSpinBox(this), "StepSpeed");
    m_speed->setRange(1, 10);
    m_speed->setValue(2);
    m_speed->setSuffix(QStringLiteral(" в секунду"));
    m_speed->setAccessibleName(QStringLiteral("Скорость показа"));
    m_player = Named(new QTimer(this), "StepPlayer");
    m_test = Named(new QPushButton(QStringLiteral("Контрольная"), this), "StepTest");
    m_verdict = WrappedLabel(this, "StepVerdict", ClassroomFace(font(), kQuestionPixels, true));
    m_score = WrappedLabel(this, "StepScore", font());
    m_cost = WrappedLabel(this, "StepCost", font());
    m_summary = WrappedLabel(this, "StepSummary", font());
    m_probes = WrappedLabel(this, "StepProbes", font());
    m_resultRow = new QWidget(this);
    m_pupil = Named(new QLineEdit(m_resultRow), "StepPupil");
    m_pupil->setPlaceholderText(QStringLiteral("Фамилия и имя"));
    m_class = Named(new QLineEdit(m_resultRow), "StepClass");
    m_class->setPlaceholderText(QStringLiteral("7Б"));
    m_saveResult = Named(new QPushButton(QStringLiteral("Сохранить результат…"), m_resultRow), "StepSaveResult");
    m_tags = Named(new QCheckBox(QStringLiteral("Различать равные"), this), "StepTags");
    auto *logCaption = new QLabel(QStringLiteral("Ход сортировки"), this);
    m_log = Named(new TLogView(this), "StepLog");
    m_log->setFont(ClassroomFace(font(), kLogPixels));
    // Here the log is one of the window's controls, reached by Tab as well.
    m_log->setFocusPolicy(Qt::StrongFocus);
    m_log->setFrameShape(QFrame::StyledPanel);
    m_log->setMinimumHeight(4 * m_log->fontMetrics().lineSpacing());
    m_overview = Named(new TStepOverview(m_grid, this), "StepOverview");
    // Room kept for a question and a verdict of two lines each and for the
    // probes, so that the window does not jump as they come and go: a
    // comparison's question takes two lines where a step's takes one.
    m_prompt->setMinimumHeight(2 * m_prompt->fontMetrics().lineSpacing());
    m_verdict->setMinimumHeight(2 * m_verdict->fontMetrics().lineSpacing());
    m_probes->setMinimumHeight(m_probes->fontMetrics().lineSpacing());

    for (QPushButton *button : {m_yes, m_no, m_show, m_back, m_restart, m_play, m_test, m_saveResult}) {
        button->setAutoDefault(true);
        // Room around the caption, which some styles draw up to the edge.
        button->setMinimumWidth(button->sizeHint().width() + kTextPixels);
    }

    // The controls scroll rather than make the window taller than a small
    // or much enlarged screen.
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *methods = new QHBoxLayout;
    methods->addWidget(m_direct);
    methods->addWidget(m_binary);
    methods->addSpacing(2 * kTextPixels);
    methods->addWidget(m_whole);
    methods->addWidget(m_compare);
    methods->addStretch();
    layout->addLayout(methods);
    layout->addWidget(m_prompt);
    layout->addWidget(m_grid);
    layout->addWidget(m_overview);
    // The answers and the step's own buttons on one line, the playback and
    // the test on the next: on one line they are wider than the window,
    // which would then scroll sideways and cut the verdict off.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    buttons->addWidget(m_show);
    buttons->addWidget(m_back);
    buttons->addWidget(m_restart);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto *lessonButtons = new QHBoxLayout;
    lessonButtons->addWidget(m_play);
    lessonButtons->addWidget(m_speed);
    lessonButtons->addWidget(m_test);
    lessonButtons->addStretch();
    layout->addLayout(lessonButtons);
    layout->addWidget(m_verdict);
    layout->addWidget(m_score);
    layout->addWidget(m_cost);
    layout->addWidget(m_probes);
    layout->addWidget(m_summary);
    auto *result = new QHBoxLayout(m_resultRow);
    result->setContentsMargins(0, 0, 0, 0);
    for (const auto &[field, caption] :
         {std::pair{m_pupil, QStringLiteral("Ученик:")}, std::pair{m_class, QStringLiteral("Класс:")}}) {
        auto *label = new QLabel(caption, m_resultRow);
        label->setBuddy(field);
        result->addWidget(label);
        result->addWidget(field, field == m_pupil ? 3 : 1);
    }
    result->addWidget(m_saveResult);
    layout->addWidget(m_resultRow);
    layout->addWidget(m_tags);
    layout->addWidget(logCaption);
    layout->addWidget(m_log, 1);
    auto *scroll = Named(new QScrollArea(this), "StepScroll");
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // Under the row on the screen, but last in Tab order, as it was made:
    // it never stands between the row and its answers.
    setTabOrder(m_log, m_overview);
    resize(900, 680);

    for (QRadioButton *choice : {m_binary, m_compare})
        connect(choice, &QRadioButton::toggled, this, [this, choice] { lessonChosen(choice); });
    connect(m_grid, &TStepGrid::answered, this, &TStepForm::answer);
    connect(m_grid, &TStepGrid::compared, this, &TStepForm::compare);
    connect(m_yes, &QPushButton::clicked, this, [this] { compare(true); });
    connect(m_no, &QPushButton::clicked, this, [this] { compare(false); });
    connect(m_grid, &TStepGrid::revealRequested, this, &TStepForm::revealStep);
    connect(m_grid, &TStepGrid::backRequested, this, &TStepForm::stepBack);
    connect(m_show, &QPushButton::clicked, this, &TStepForm::revealStep);
    connect(m_back, &QPushButton::clicked, this, &TStepForm::stepBack);
    connect(m_restart, &QPushButton::clicked, this, &TStepForm::restart);
    connect(m_test, &QPushButton::clicked, this, &TStepForm::startTest);
    connect(m_saveResult, &QPushButton::clicked, this, &TStepForm::saveTestResult);
    connect(m_play, &QPushButton::toggled, this, &TStepForm::play);
    connect(m_player, &QTimer::timeout, this, &TStepForm::playNext);
    connect(m_speed, &QSpinBox::valueChanged, this, [this] {
        if (m_player->isActive())
            m_player->start(1000 / m_speed->value());
    });
    connect(m_tags, &QCheckBox::toggled, this, [this](bool on) {
        m_grid->setTagsShown(on);
        runStep([this] { showLog(); });
    });
    // Shortcuts rather than keys, so that they work in any keyboard layout.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this, this, &TStepForm::restart);
    auto *larger = new QShortcut(this);
    // Ctrl and "=" too: the plus is on that key, above it.
    larger->setKeys({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(larger, &QShortcut::activated, m_grid, [this] { m_grid->zoom(true); });
    auto *smaller = new QShortcut(QKeySequence::ZoomOut, this);
    connect(smaller, &QShortcut::activated, m_grid, [this] { m_grid->zoom(false); });

    m_grid->setLesson(m_lesson);
    showLesson(TLessonChange::Redrawn);
}

// The grid shares the lesson and the log keeps a copy of its log, so the
// lesson may go before them.
TStepForm::~TStepForm() = default;

void TStepForm::startOn(std::span<const qint32> row)
{
    std::vector<qint32> copy(row.begin(), row.end());
    std::unique_ptr<TStepLesson> lesson = MakeStepLesson(chosenMethod(), copy, chosenLevel());
    m_row = std::move(copy);
    setLesson(std::move(lesson));
    if (!isVisible())
        placeOnScreen();
    show();
    raise();
    activateWindow();
    m_grid->setFocus(Qt::OtherFocusReason);
}

void TStepForm::placeOnScreen()
{
    const QWidget *form = parentWidget();
    const QScreen *screen = form ? form->screen() : this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame is not known before the window is first shown; a title
    // bar's worth is left for it.
    const int frame = 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize room(area.width() - frame / 2, area.height() - frame);
    // Wider for a row that then shows whole, and as tall as the controls
    // are, as far as the screen lets it.
    const QWidget *content = m_grid->parentWidget();
    const QMargins margins = content->layout()->contentsMargins();
    const int rowWidth =
        m_grid->wholeRowWidth() + margins.left() + margins.right() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize wanted = size().expandedTo(QSize(0, content->sizeHint().height()));
    if (rowWidth <= room.width())
        wanted.setWidth(std::max(wanted.width(), rowWidth));
    resize(wanted.boundedTo(room));
    const QRect taken = form ? form->frameGeometry() : QRect(area.topLeft(), QSize());
    const int outerWidth = width() + frame / 2;
    int x = area.left();
    if (area.right() - taken.right() >= outerWidth)
        x = taken.right() + 1;
    else if (taken.left() - area.left() >= outerWidth)
        x = taken.left() - outerWidth;
    else
        x = area.right() + 1 - outerWidth;
    const int y = std::clamp(taken.top(), area.top(), std::max(area.top(), area.bottom() + 1 - height() - frame));
    move(std::max(x, area.left()), y);
}

TStepMethod TStepForm::chosenMethod() const
{
    return m_binary->isChecked() ? TStepMethod::BinaryInsertion : TStepMethod::DirectExchange;
}

TStepLevel TStepForm::chosenLevel() const
{
    return m_compare->isChecked() ? TStepLevel::Compare : TStepLevel::Whole;
}

void TStepForm::lessonChosen(QRadioButton *toggled)
{
    runStep([this, toggled] {
        try {
            setLesson(MakeStepLesson(chosenMethod(), m_row, chosenLevel()));
        } catch (...) {
            // The buttons show the method and level the lesson still has.
            const QSignalBlocker blocker(toggled);
            (m_lesson->method() == TStepMethod::BinaryInsertion ? m_binary : m_direct)->setChecked(true);
            (m_lesson->level() == TStepLevel::Compare ? m_compare : m_whole)->setChecked(true);
            throw;
        }
    });
}

void TStepForm::answer(qint32 choice)
{
    runStep([this, choice] {
        const qint32 before = m_lesson->stepsDone();
        const TAnswerResult result = m_lesson->answer(choice);
        if (result == TAnswerResult::Ignored)
            return;
        // A right answer makes a step, and so does a wrong one in a test,
        // which the program corrects; otherwise it only brings its verdict.
        const bool stepped = m_lesson->stepsDone() != before;
        showLesson(stepped ? TLessonChange::Stepped : TLessonChange::Redrawn);
        tell(TTold::Answer, stepped);
    });
}

// A right comparison moves values only when it ends the step.
void TStepForm::compare(bool smaller)
{
    runStep([this, smaller] {
        const qint32 before = m_lesson->stepsDone();
        const TAnswerResult result = m_lesson->answerComparison(smaller);
        if (result == TAnswerResult::Ignored)
            return;
        const bool stepped = m_lesson->stepsDone() != before;
        showLesson(stepped ? TLessonChange::Stepped : TLessonChange::Redrawn);
        tell(TTold::Answer, stepped);
    });
}

void TStepForm::revealStep()
{
    runStep([this] {
        if (!m_lesson->revealStep())
            return;
        showLesson(TLessonChange::Stepped);
        tell(TTold::Shown, true);
    });
}

void TStepForm::stepBack()
{
    runStep([this] {
        if (!m_lesson->back())
            return;
        showLesson(TLessonChange::Stepped);
        tell(TTold::Back, true);
    });
}

// In a test, the way out: a new start is practice again.
void TStepForm::restart()
{
    runStep([this] {
        if (m_lesson->mode() == TStepMode::Test) {
            setLesson(MakeStepLesson(chosenMethod(), m_row, chosenLevel()));
            return;
        }
        play(false);
        m_lesson->restart();
        m_grid->setLesson(m_lesson);
        showLesson(TLessonChange::Redrawn);
        tell(TTold::Restart, false);
    });
}

void TStepForm::play(bool on)
{
    if (on && !m_lesson->finished())
        m_player->start(1000 / m_speed->value());
    else
        m_player->stop();
    // A playback that cannot start, or has ended, leaves the button up.
    if (!m_player->isActive() && m_play->isChecked()) {
        const QSignalBlocker blocker(m_play);
        m_play->setChecked(false);
    }
}

void TStepForm::playNext()
{
    runStep([this] {
        const qint32 before = m_lesson->stepsDone();
        if (m_lesson->playNext())
            showLesson(m_lesson->stepsDone() != before ? TLessonChanges(TLessonChange::Stepped)
                                                       : TLessonChanges(TLessonChange::Redrawn));
    });
    if (m_lesson->finished())
        play(false);
}

void TStepForm::startTest()
{
    runStep([this] {
        setLesson(MakeStepLesson(chosenMethod(), m_row, chosenLevel(), TStepMode::Test));
        m_testClock.start();
        m_testEnded = {};
        noteTestEnd();
        m_grid->setFocus(Qt::OtherFocusReason);
    });
}

void TStepForm::noteTestEnd()
{
    if (m_lesson->mode() != TStepMode::Test || !m_lesson->finished() || m_testEnded.isValid())
        return;
    m_testEnded = QDateTime::currentDateTime();
    m_testSeconds = m_testClock.isValid() ? m_testClock.elapsed() / 1000 : 0;
}

// The pupil's name is theirs to type: the file's name is made safe from it.
void TStepForm::saveTestResult()
{
    runStep([this] {
        if (!m_testEnded.isValid())
            return;
        const TWorkResult result = MakeStepTestResult(*m_lesson, m_pupil->text().trimmed(), m_class->text().trimmed(),
                                                      m_testEnded, m_testSeconds);
        SaveResultsFile(result, QString(), m_resultsDialog, m_dialogs, m_boxes);
    });
}

// The row takes the focus, from a button too: the next answer is given
// there, and a screen reader speaks what the row tells only from the focus.
void TStepForm::tell(TTold what, bool stepped)
{
    if (!m_grid->hasFocus() && isActiveWindow())
        m_grid->setFocus(Qt::OtherFocusReason);
    m_grid->announce(ToldText(*m_lesson, what, stepped));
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
    play(false);
    m_lesson = std::move(lesson);
    m_grid->setLesson(m_lesson);
    showLesson(TLessonChange::Redrawn);
}

void TStepForm::showLesson(TLessonChanges changes)
{
    const TStepLesson &lesson = *m_lesson;
    m_prompt->setText(lesson.prompt());
    m_verdict->setText(lesson.verdict());
    m_score->setText(lesson.scoreText());
    m_cost->setText(lesson.costText());
    QStringList summary{lesson.testReport(), lesson.summaryText()};
    summary.removeAll(QString());
    m_summary->setText(summary.join(QLatin1Char('\n')));
    m_summary->setVisible(!m_summary->text().isEmpty());
    m_probes->setText(lesson.probesText());
    noteTestEnd();
    const bool testEnded = lesson.mode() == TStepMode::Test && lesson.finished();
    m_resultRow->setVisible(testEnded);
    const bool comparing = lesson.level() == TStepLevel::Compare;
    m_yes->setVisible(comparing);
    m_no->setVisible(comparing);
    m_yes->setEnabled(!lesson.finished());
    m_no->setEnabled(!lesson.finished());
    // A test runs to its end as it was begun.
    const bool testing = lesson.mode() == TStepMode::Test && !lesson.finished();
    for (QWidget *choice :
         {static_cast<QWidget *>(m_direct), static_cast<QWidget *>(m_binary), static_cast<QWidget *>(m_whole),
          static_cast<QWidget *>(m_compare), static_cast<QWidget *>(m_test)})
        choice->setEnabled(!testing);
    m_show->setEnabled(!lesson.finished() && !testing);
    m_back->setEnabled(lesson.canGoBack());
    const bool taggable = lesson.size() <= TStepLesson::kMostTagged;
    m_tags->setEnabled(taggable);
    m_tags->setToolTip(taggable ? QString()
                                : QStringLiteral("Только для рядов до %1 значений").arg(TStepLesson::kMostTagged));
    m_grid->setTagsShown(taggable && m_tags->isChecked());
    m_grid->lessonChanged(changes);
    showLog();
}

// The tagged log is made anew from the lesson, which is short enough for it.
void TStepForm::showLog()
{
    const TStepLesson &lesson = *m_lesson;
    const TLogCaption *shown = &lesson.log();
    if (m_grid->tagsShown()) {
        m_taggedLog.setText(lesson.taggedLogText());
        shown = &m_taggedLog;
    }
    m_log->showLog(*shown);
    // The newest step is the one to see.
    m_log->ensureVisible(shown->size());
}

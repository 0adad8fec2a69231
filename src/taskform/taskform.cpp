/*
 * Runs the "Задания" window: a teacher page that turns settings into variants of sorting tasks and
 * saves them as PDF, a print, a work file or opens the journal, and a pupil page that shows one
 * variant, grades its answers and saves the result. takeWork is the one place that replaces the
 * shared m_settings, m_variants and m_taskFile, and it always ends in beginVariant, which rebuilds
 * the pupil's task list and clears answers, result and timer. check fills m_result from the
 * current answers and offers the save at once; workAtStake and mayDropWork ask before any step
 * that would throw that work away. Every button and the variant box go through runAction, so only
 * one action runs at a time and an ECommandError it throws reaches the message boxes.
 */
#include "taskform.h"

#include "platform/commandmessages.h"
#include "platform/dialogsave.h"
#include "platform/errors.h"
#include "taskform/journalform.h"
#include "taskform/worksheet.h"
#include "tasks/journal.h"
#include "tasks/resultsfile.h"
#include "tasks/workfile.h"
#include "widgetkit/classroomwidgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// Read from the back of a classroom, as the step window is.
constexpr int kTextPixels = 18;
// Both the window's largest start size and its size when no screen can be found.
constexpr QSize kWindowSize(1100, 800);
// An array of a task shows whole up to so many lines, then scrolls.
constexpr int kMostRowLines = 4;
// Start values of the length and variant spin boxes.
constexpr qint32 kDefaultLength = 8;
constexpr qint32 kDefaultVariants = 4;
// The kinds checked on a fresh teacher page; the rest start unchecked.
constexpr std::array kDefaultKinds{TTaskKind::ExchangePassRow, TTaskKind::InsertionPlace, TTaskKind::ExamFragment};

// The order of the kind check boxes, and the index shared by kKinds and m_kinds: box k is named
// TaskKind(k+1) and stands for kKinds[k].
constexpr std::array kKinds{TTaskKind::ExchangePassRow,  TTaskKind::ExchangePassValue,    TTaskKind::InsertionPlace,
                            TTaskKind::InsertionProbes,  TTaskKind::InsertionComparisons, TTaskKind::InsertionMoves,
                            TTaskKind::InsertionStepRow, TTaskKind::ExamFragment};
// Ties this list's length to kTaskKindCount, so the two cannot differ in size.
static_assert(kKinds.size() == kTaskKindCount);

// Values joined by single spaces, e.g. {3, 1, 2} gives "3 1 2"; an empty vector gives an empty
// string.
QString numbersText(const std::vector<qint32> &values)
{
    QStringList texts;
    texts.reserve(qsizetype(values.size()));
    for (const qint32 value : values)
        texts << QString::number(value);
    return texts.join(QLatin1Char(' '));
}

// An array as the pupil's page shows it: the values with spaces between
// them, a line of its own for every kValuesPerLine values of a long one, so
// that a text of thousands is laid out only as far as it is shown.
constexpr std::size_t kValuesPerLine = 20;

// For 45 values, a line break goes before the 21st and the 41st value: three lines of 20, 20 and 5
// values. The first value gets no separator, and an empty row gives an empty text.
QString rowText(const std::vector<qint32> &values)
{
    QString text;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0)
            text += k % kValuesPerLine == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
        text += QString::number(values[k]);
    }
    return text;
}

// A read-only text as tall as its lines at the width it has, up to
// `mostLines`; a longer one scrolls.
class TFittedText : public QPlainTextEdit
{
public:
    // Measured once here and again on every resize, since wrapping changes with the width.
    TFittedText(const QString &text, const QFont &face, int mostLines, const QString &accessibleName, QWidget *parent)
        : QPlainTextEdit(text, parent), m_mostLines(mostLines)
    {
        setReadOnly(true);
        setTabChangesFocus(true);
        setFont(face);
        setAccessibleName(accessibleName);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        fit();
    }

private:
    // With mostLines 4 and a line spacing of 20, most is 80; two short blocks of 20 each give 40,
    // and with a frame width of 1 and a document margin of 4 the fixed height is 40 + 10 = 50.
    // More blocks than mostLines never fit, so they take 80 + 10 at once.
    void fit()
    {
        const qreal most = qreal(m_mostLines * fontMetrics().lineSpacing());
        qreal height = most;
        // Only a text of fewer blocks than lines shown is laid out to measure.
        if (document()->blockCount() <= m_mostLines) {
            height = 0;
            for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
                height += blockBoundingRect(block).height();
            height = std::min(height, most);
        }
        // The frame on both sides plus the document's margin on both sides, rounded up so that the
        // last line is never clipped.
        const int frame = 2 * frameWidth() + int(std::ceil(2 * document()->documentMargin()));
        setFixedHeight(int(std::ceil(height)) + frame);
    }

    // The most lines shown before the text scrolls; at least one block always counts as a line.
    int m_mostLines;
};

// The PDF save dialog; it keeps its last file name between saves while this window lives.
TFileDialog makePdfDialog()
{
    return DocumentSaveDialog(QStringLiteral("Сохранить задания в PDF..."), QStringLiteral("документ PDF (*.pdf)|*.pdf"),
                              QStringLiteral("pdf"));
}

} // namespace

// The dialogs are built in the initializer list, so the buttons can use them from the start. Both
// pages must exist before beginVariant runs, since it uses widgets from each.
TTaskForm::TTaskForm(TMessageBoxes &boxes, TFileDialogs &dialogs, TRowSource mainRow, TPrintDialogsSource &printers,
                     QWidget *parent)
    : QWidget(parent, Qt::Window), m_boxes(boxes), m_dialogs(dialogs), m_mainRow(std::move(mainRow)),
      m_printers(printers), m_pdfDialog(makePdfDialog()), m_resultsDialog(MakeResultsDialog()),
      m_workOpenDialog(MakeWorkOpenDialog()), m_workSaveDialog(MakeWorkSaveDialog())
{
    setObjectName(QStringLiteral("TaskForm"));
    setWindowTitle(QStringLiteral("Задания"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ClassroomFace(font(), kTextPixels));

    m_pages = Named(new QTabWidget(this), "TaskPages");
    // The teacher's page scrolls rather than outgrow a small or much enlarged
    // screen; the pupil's scrolls its tasks.
    auto *teacher = Named(new QScrollArea(m_pages), "TaskTeacherScroll");
    teacher->setWidget(makeTeacherPage());
    teacher->setWidgetResizable(true);
    teacher->setFrameShape(QFrame::NoFrame);
    teacher->setFocusPolicy(Qt::NoFocus);
    m_pages->addTab(teacher, QStringLiteral("Учитель"));
    m_pages->addTab(makePupilPage(), QStringLiteral("Ученик"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    // On a screen of 1280×720 available, room is 1152×648 and the window starts at 1100×648; with
    // no screen at all it starts at 1100×800.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 9 / 10 : kWindowSize;
    resize(kWindowSize.boundedTo(room));

    // With no variants yet this shows the placeholder and disables «Проверить» and the variant
    // box.
    beginVariant();
}

// What the work is made of, then making, printing and the journal.
QWidget *TTaskForm::makeTeacherPage()
{
    auto *teacher = new QWidget(m_pages);
    m_titleEdit = Named(new QLineEdit(QStringLiteral("Сортировка массива"), teacher), "TaskTitle");
    m_length = Named(new QSpinBox(teacher), "TaskLength");
    // The spin box allows more values than a sheet can print, so the tooltip tells both limits;
    // WorksheetRefusal refuses the print later.
    m_length->setRange(kShortestTaskRow, kLongestTaskRow);
    m_length->setValue(kDefaultLength);
    m_length->setToolTip(QStringLiteral("На листе — от 5 до %1 значений, на экране — до %2.")
                             .arg(kLongestPrintedRow)
                             .arg(kLongestTaskRow));
    m_variantCount = Named(new QSpinBox(teacher), "TaskVariants");
    m_variantCount->setRange(1, kMostVariants);
    m_variantCount->setValue(kDefaultVariants);
    // Starts as today's date written as yyyyMMdd, so a new day gives new variants unless the code
    // is typed again.
    m_seed = Named(new QLineEdit(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), teacher), "TaskSeed");
    // At most 19 digits, so any text it accepts fits in an unsigned 64-bit value. The box can
    // still be left empty, which chosenSettings refuses.
    m_seed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,19}")), m_seed));
    m_seed->setToolTip(QStringLiteral("Один и тот же код при тех же настройках всегда даёт те же варианты."));
    m_language = Named(new QComboBox(teacher), "TaskLanguage");
    // Each item carries its TFragmentLanguage as int data; chosenSettings reads it back and
    // showSettings finds the item by it.
    m_language->addItem(QStringLiteral("Паскаль"), int(TFragmentLanguage::Pascal));
    m_language->addItem(QStringLiteral("Python"), int(TFragmentLanguage::Python));
    m_language->setToolTip(QStringLiteral("На каком языке записаны фрагменты программ во всех вариантах."));
    m_fromRow = Named(new QCheckBox(QStringLiteral("Массив из ряда главного окна"), teacher), "TaskFromRow");
    m_fromRow->setToolTip(QStringLiteral("Все варианты — на значениях ряда главного окна, как он записан сейчас."));
    // A row taken from the main window sets its own length, so the length box is off while the box
    // is checked.
    connect(m_fromRow, &QCheckBox::toggled, m_length, &QWidget::setDisabled);

    auto *kinds = Named(new QGroupBox(QStringLiteral("Задания в каждом варианте"), teacher), "TaskKinds");
    auto *kindsLayout = new QVBoxLayout(kinds);
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        const QByteArray name = "TaskKind" + QByteArray::number(qsizetype(k + 1));
        m_kinds[k] = Named(new QCheckBox(TaskKindTitle(kKinds[k]), kinds), name.constData());
        m_kinds[k]->setChecked(std::find(kDefaultKinds.begin(), kDefaultKinds.end(), kKinds[k]) != kDefaultKinds.end());
        kindsLayout->addWidget(m_kinds[k]);
    }

    auto *make = Named(new QPushButton(QStringLiteral("Создать"), teacher), "TaskMake");
    auto *pdf = Named(new QPushButton(QStringLiteral("PDF…"), teacher), "TaskPdf");
    pdf->setToolTip(QStringLiteral("Лист заданий: по странице на вариант, в конце ключ с ответами."));
    auto *printButton = Named(new QPushButton(QStringLiteral("Печать…"), teacher), "TaskPrint");
    auto *saveWork = Named(new QPushButton(QStringLiteral("Сохранить задание…"), teacher), "TaskSaveWork");
    saveWork->setToolTip(QStringLiteral("Файл задания для учеников: по нему программа делает те же варианты."));
    auto *journal = Named(new QPushButton(QStringLiteral("Журнал…"), teacher), "TaskJournal");
    journal->setToolTip(QStringLiteral("Результаты из папки, куда собраны файлы учеников."));
    m_made = WrappedLabel(teacher, "TaskMade", font());
    m_made->setText(QStringLiteral("Выберите задания и нажмите «Создать»."));

    auto *settings = new QFormLayout;
    settings->addRow(QStringLiteral("Название работы:"), m_titleEdit);
    settings->addRow(QStringLiteral("Длина массива:"), m_length);
    settings->addRow(QStringLiteral("Вариантов:"), m_variantCount);
    settings->addRow(QStringLiteral("Код вариантов:"), m_seed);
    settings->addRow(QStringLiteral("Язык фрагментов:"), m_language);
    settings->addRow(m_fromRow);
    auto *teacherButtons = new QHBoxLayout;
    teacherButtons->addWidget(make);
    teacherButtons->addWidget(pdf);
    teacherButtons->addWidget(printButton);
    teacherButtons->addWidget(saveWork);
    teacherButtons->addStretch(1);
    teacherButtons->addWidget(journal);
    auto *teacherLayout = new QVBoxLayout(teacher);
    teacherLayout->addLayout(settings);
    teacherLayout->addWidget(kinds);
    teacherLayout->addLayout(teacherButtons);
    teacherLayout->addWidget(m_made);
    teacherLayout->addStretch(1);

    // this-> names the member function, not the local button pointer of the same name.
    connect(make, &QPushButton::clicked, this, [this] { runAction([this] { this->make(); }); });
    connect(pdf, &QPushButton::clicked, this, [this] { runAction([this] { savePdf(); }); });
    connect(printButton, &QPushButton::clicked, this, [this] { runAction([this] { print(); }); });
    connect(saveWork, &QPushButton::clicked, this, [this] { runAction([this] { this->saveWork(); }); });
    connect(journal, &QPushButton::clicked, this, [this] { runAction([this] { openJournal(); }); });
    return teacher;
}

// Who, which variant, its tasks with an answer each, and the check.
QWidget *TTaskForm::makePupilPage()
{
    auto *pupil = new QWidget(m_pages);
    m_pupil = Named(new QLineEdit(pupil), "TaskPupil");
    m_className = Named(new QLineEdit(pupil), "TaskClass");
    // About three times the width of a class name such as "10Б": enough for a short name, so the
    // pupil's name gets the room.
    m_className->setMaximumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("10Б")) * 3);
    m_variant = Named(new QSpinBox(pupil), "TaskVariant");
    // Only variant 1 until takeWork sets the range to the number of variants.
    m_variant->setRange(1, 1);
    // A number typed is taken at Enter or when the box is left, not digit by
    // digit: "12" would begin variant 1 first (and ask about it).
    m_variant->setKeyboardTracking(false);
    auto *again = Named(new QPushButton(QStringLiteral("Заново"), pupil), "TaskAgain");
    again->setToolTip(QStringLiteral("Вариант с начала: ответы стираются, время идёт заново."));
    m_openWork = Named(new QPushButton(QStringLiteral("Открыть…"), pupil), "TaskOpen");
    m_openWork->setToolTip(QStringLiteral("Файл задания, который дал учитель."));
    m_variantTitle = WrappedLabel(pupil, "TaskVariantTitle", ClassroomFace(font(), kTextPixels, true));
    m_taskScroll = new QScrollArea(pupil);
    m_taskScroll->setWidgetResizable(true);
    m_check = Named(new QPushButton(QStringLiteral("Проверить"), pupil), "TaskCheck");
    m_score = WrappedLabel(pupil, "TaskScore", ClassroomFace(font(), kTextPixels, true));
    m_saveResult = Named(new QPushButton(QStringLiteral("Сохранить результат…"), pupil), "TaskSaveResult");

    auto *who = new QHBoxLayout;
    // The label is the field's buddy, so its mnemonic and accessible name lead to the field.
    const auto labelled = [pupil, who](const QString &text, QWidget *field, int stretch) {
        auto *label = new QLabel(text, pupil);
        label->setBuddy(field);
        who->addWidget(label);
        who->addWidget(field, stretch);
    };
    labelled(QStringLiteral("Фамилия, имя:"), m_pupil, 3);
    labelled(QStringLiteral("Класс:"), m_className, 0);
    labelled(QStringLiteral("Вариант:"), m_variant, 0);
    who->addWidget(again);
    who->addWidget(m_openWork);
    auto *checkLine = new QHBoxLayout;
    checkLine->addWidget(m_check);
    checkLine->addWidget(m_score, 1);
    checkLine->addWidget(m_saveResult);
    auto *pupilLayout = new QVBoxLayout(pupil);
    pupilLayout->addLayout(who);
    pupilLayout->addWidget(m_variantTitle);
    pupilLayout->addWidget(m_taskScroll, 1);
    pupilLayout->addLayout(checkLine);

    // A variant chosen while something is being asked (an assistive tool
    // sets the spin box whatever is modal) is taken back: one question at a
    // time.
    connect(m_variant, &QSpinBox::valueChanged, this, [this] {
        // showVariantNumber blocks the box's signals, so putting the old number back does not come
        // here again.
        if (m_acting)
            showVariantNumber(m_variantBegun);
        else
            runAction([this] { chooseVariant(); });
    });
    // mayDropWork asks only when answers or an unsaved result would be lost.
    connect(again, &QPushButton::clicked, this, [this] {
        runAction([this] {
            if (mayDropWork(QStringLiteral("Начать вариант заново?")))
                beginVariant();
        });
    });
    connect(m_check, &QPushButton::clicked, this, [this] { runAction([this] { check(); }); });
    connect(m_saveResult, &QPushButton::clicked, this, [this] { runAction([this] { saveResult(); }); });
    connect(m_openWork, &QPushButton::clicked, this, [this] { runAction([this] { this->openWork(); }); });
    return pupil;
}

// m_acting stays set while the action runs, including any modal box it opens, so a click or signal
// that arrives through that box's event loop is dropped, not nested.
template <typename Action>
void TTaskForm::runAction(Action action)
{
    if (m_acting)
        return;
    m_acting = true;
    ShowFailureOf(m_boxes, action);
    m_acting = false;
}

void TTaskForm::showWindow()
{
    show();
    raise();
    activateWindow();
}

// Reads the teacher page into settings and throws an ECommandError that says what to fix. Kinds
// are taken in kKinds order and may come out empty here; this method does not refuse that.
TWorkSettings TTaskForm::chosenSettings() const
{
    TWorkSettings settings;
    settings.title = m_titleEdit->text().simplified();
    if (settings.title.isEmpty())
        throw ECommandError(QStringLiteral("Впишите название работы: оно будет на листе и в результатах."));
    for (std::size_t k = 0; k < kKinds.size(); ++k)
        if (m_kinds[k]->isChecked())
            settings.kinds.push_back(kKinds[k]);
    bool read = false;
    // toULongLong fails on empty text, which the validator still allows.
    settings.seed = m_seed->text().toULongLong(&read);
    if (!read)
        throw ECommandError(QStringLiteral("Код вариантов — целое число от 0 до 18446744073709551615."));
    settings.length = qint32(m_length->value());
    settings.variants = qint32(m_variantCount->value());
    settings.language = TFragmentLanguage(m_language->currentData().toInt());
    return settings;
}

void TTaskForm::make()
{
    // Settings are read and checked before the question about dropping work, so a wrong setting
    // never asks anything.
    TWorkSettings settings = chosenSettings();
    if (m_fromRow->isChecked()) {
        // An empty optional ends the make with no message here and leaves the current work as it
        // was.
        std::optional<std::vector<qint32>> row = m_mainRow();
        if (!row)
            return;
        settings.row = std::move(*row);
        // The row sets the length, e.g. a main row of 12 values gives length 12 whatever the spin
        // box shows.
        settings.length = qint32(settings.row.size());
    }
    if (const QString problem = WorkSettingsProblem(settings); !problem.isEmpty())
        throw ECommandError(problem);
    if (!mayDropWork(QStringLiteral("Создать новые варианты?")))
        return;
    // The spin box is brought to the row's length only after the teacher has agreed to drop the
    // old work.
    if (!settings.row.empty())
        m_length->setValue(settings.length);
    takeWork(std::move(settings), QString());
}

// Variants are made before any member changes, so a failing MakeVariants leaves the old work,
// variants and pupil page as they were.
void TTaskForm::takeWork(TWorkSettings settings, const QString &taskFile)
{
    std::vector<TVariant> variants = MakeVariants(settings);
    m_settings = std::move(settings);
    m_variants = std::move(variants);
    m_taskFile = taskFile;
    const bool printable = !WorksheetRefusal(m_variants);
    // The length shown is the first task's array size when there is one, else the setting. For 4
    // variants of 3 kinds on rows of 8 it reads "Создано вариантов: 4. Заданий в каждом: 3.
    // Значений в массиве: 8."
    m_made->setText(QStringLiteral("Создано вариантов: %1. Заданий в каждом: %2. Значений в массиве: %3.%4")
                        .arg(m_variants.size())
                        .arg(m_settings.kinds.size())
                        .arg(m_variants.empty() || m_variants.front().tasks.empty()
                                 ? m_settings.length
                                 : qint32(m_variants.front().tasks.front().row.size()))
                        .arg(printable ? QString() : QStringLiteral(" Такие массивы решают на экране, не на листе.")));
    // The box's signals are blocked, so moving it to variant 1 does not run chooseVariant and ask
    // about dropping work; beginVariant is called directly instead.
    const QSignalBlocker quiet(m_variant);
    // At least 1 even with no variants, so the box always has a valid value.
    m_variant->setRange(1, std::max(1, qint32(m_variants.size())));
    m_variant->setValue(1);
    beginVariant();
}

// The teacher's page shows what the file holds, so that its sheet can be
// printed and the file saved again.
void TTaskForm::showSettings(const TWorkSettings &settings)
{
    m_titleEdit->setText(settings.title);
    for (std::size_t k = 0; k < kKinds.size(); ++k)
        m_kinds[k]->setChecked(std::find(settings.kinds.begin(), settings.kinds.end(), kKinds[k])
                               != settings.kinds.end());
    // Unchecked so that the file's own settings are shown and the length box is enabled again.
    m_fromRow->setChecked(false);
    // A file that carries a row shows that row's length, as make does for a row from the main
    // window.
    m_length->setValue(settings.row.empty() ? settings.length : qint32(settings.row.size()));
    m_variantCount->setValue(settings.variants);
    m_seed->setText(QString::number(settings.seed));
    m_language->setCurrentIndex(m_language->findData(int(settings.language)));
}

void TTaskForm::openWork()
{
    // An empty optional means the dialog was cancelled or the open already failed; nothing has
    // changed.
    std::optional<TOpenedWork> opened = OpenWorkFile(m_workOpenDialog, m_dialogs, m_boxes);
    if (!opened)
        return;
    if (const QString problem = WorkSettingsProblem(opened->settings); !problem.isEmpty())
        throw ECommandError(problem);
    // Asked only now: a cancelled dialog or a file that is no task loses
    // nothing.
    if (!mayDropWork(QStringLiteral("Открыть выбранное задание?")))
        return;
    showSettings(opened->settings);
    // The file's path is kept as m_taskFile and is passed with every result saved from these
    // variants.
    takeWork(std::move(opened->settings), opened->path);
}

void TTaskForm::saveWork()
{
    if (m_variants.empty())
        throw ECommandError(QStringLiteral("Вариантов ещё нет: выберите задания и нажмите «Создать»."));
    // Saves m_settings, the settings the variants were made from, not the page's fields: edits
    // made since «Создать» are not saved.
    SaveWorkFile(m_settings, m_workSaveDialog, m_dialogs, m_boxes);
}

// Throws an ECommandError when there is nothing to put on paper or WorksheetRefusal gives a
// reason; savePdf and print both call it before any dialog opens.
void TTaskForm::checkPrintable() const
{
    if (m_variants.empty())
        throw ECommandError(QStringLiteral("Вариантов ещё нет: выберите задания и нажмите «Создать»."));
    if (std::optional<QString> refusal = WorksheetRefusal(m_variants))
        throw ECommandError(*refusal);
}

void TTaskForm::savePdf()
{
    checkPrintable();
    // The writer is built on the file the dialog opened, and the lambda's result tells whether the
    // pages were painted.
    SaveThroughDialog(m_pdfDialog, m_dialogs, m_boxes, QStringLiteral("Задания сохранены!"), [this](QIODevice &file) {
        QPdfWriter pdf(&file);
        PrepareWorksheetPages(pdf);
        pdf.setResolution(300);
        pdf.setTitle(m_settings.title);
        pdf.setCreator(QStringLiteral("sortdemo"));
        return PaintWorksheet(pdf, m_settings.title, m_variants);
    });
}

void TTaskForm::print()
{
    checkPrintable();
    // The job refers to this form's title and variants, so it must be used before they change;
    // print finishes before it returns.
    const TPrintJob job{
        QStringLiteral("Печать заданий"), m_settings.title, PrepareWorksheetPages,
        [this](QPagedPaintDevice &printer) { return PaintWorksheet(printer, m_settings.title, m_variants); }};
    // printDialogs() may throw an ECommandError that says why no dialogs can be had. A cancel or a
    // good print ends quietly; only pages the printer refused raise an error.
    if (m_printers.printDialogs().print(this, job) == TPrintDialogs::TOutcome::Refused)
        throw ECommandError(QStringLiteral("Не удалось напечатать задания: принтер не принял страницы."));
}

void TTaskForm::beginVariant()
{
    // Remembered so that chooseVariant can tell a real change and a refused change can put the
    // number back.
    m_variantBegun = m_variant->value();
    m_result.reset();
    m_resultSaved = false;
    // Cleared before the old list goes: setWidget below deletes the old list and its fields, which
    // m_answers points to.
    m_answers.clear();
    m_score->clear();
    m_saveResult->setEnabled(false);
    // Nothing can be checked or chosen until variants exist.
    m_check->setEnabled(!m_variants.empty());
    m_variant->setEnabled(!m_variants.empty());
    // A list of its own for each start, so that nothing of the last one stays.
    auto *list = Named(new QWidget, "TaskList");
    auto *layout = new QVBoxLayout(list);
    if (m_variants.empty())
        m_variantTitle->setText(QStringLiteral("Заданий пока нет: учитель создаёт их на странице «Учитель»."));
    else
        addTasks(*layout, m_variants[std::size_t(m_variant->value() - 1)]);
    layout->addStretch(1);
    m_taskScroll->setWidget(list);
    // Tab goes down the tasks as the eye does, then to «Проверить»: the list
    // is made after the buttons under it.
    QList<QWidget *> order{m_openWork};
    // Only direct children of the list that take Tab focus, in creation order: each program, array
    // and answer field as addTasks made them, without the labels.
    for (QWidget *child : list->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->focusPolicy() & Qt::TabFocus)
            order << child;
    order << m_check << m_saveResult;
    for (qsizetype k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
    // The time measured for the result starts only once the new list is in place.
    m_begun.start();
}

void TTaskForm::chooseVariant()
{
    // Reaches here only through runAction, from the box's valueChanged.
    const int chosen = m_variant->value();
    // Enter in the box names the variant begun again: nothing to begin.
    if (chosen == m_variantBegun)
        return;
    if (!mayDropWork(QStringLiteral("Перейти к варианту %1?").arg(chosen))) {
        // A refused change puts the box back on the variant being worked on.
        showVariantNumber(m_variantBegun);
        return;
    }
    showVariantNumber(chosen);
    beginVariant();
}

// Sets the number without emitting valueChanged, so nothing is begun or asked.
void TTaskForm::showVariantNumber(int number)
{
    const QSignalBlocker quiet(m_variant);
    m_variant->setValue(number);
}

// Empty when nothing would be lost. After a check, only an unsaved result counts, since the
// answers are read-only; before it, any answer with more than blanks counts.
QString TTaskForm::workAtStake() const
{
    if (m_result)
        return m_resultSaved ? QString() : QStringLiteral("Результат работы не сохранён и пропадёт.");
    const bool typed = std::any_of(m_answers.begin(), m_answers.end(), [](const TAnswerFields &fields) {
        return !fields.answer->text().trimmed().isEmpty();
    });
    return typed ? QStringLiteral("Ответы ещё не проверены и пропадут.") : QString();
}

// Asks only when there is something at stake, e.g. "Ответы ещё не проверены и пропадут. Начать
// вариант заново?"; nothing at stake gives true without a box.
bool TTaskForm::mayDropWork(const QString &question)
{
    const QString stake = workAtStake();
    return stake.isEmpty() || m_boxes.askYesNo(stake + QLatin1Char(' ') + question);
}

// A pupil closing the window wants the result kept far more often than not:
// the save is offered, rather than a "no" that leaves them to find the
// button.
bool TTaskForm::mayClose()
{
    // When another action is running, runAction skips the lambda and may stays false, so the close
    // is refused.
    bool may = false;
    runAction([this, &may] {
        if (!m_result || m_resultSaved) {
            may = mayDropWork(QStringLiteral("Закрыть окно «Задания»?"));
            return;
        }
        switch (m_boxes.askSave(
            QStringLiteral("Результат работы не сохранён. Сохранить его перед закрытием окна «Задания»?"))) {
        case TSaveAnswer::Save:
            // A cancelled or failed save leaves m_resultSaved false, so the window stays open with
            // the result.
            saveResult();
            may = m_resultSaved;
            break;
        case TSaveAnswer::Discard:
            // The pupil chose to lose the result; nothing more is asked.
            may = true;
            break;
        case TSaveAnswer::Cancel:
            break;
        }
    });
    return may;
}

// Fills the new list with one block per task, named by task number from 1 (TaskQuestion1,
// TaskAnswer1…), and appends each answer field to m_answers. Index k of m_answers matches
// variant.tasks[k], which check relies on.
void TTaskForm::addTasks(QVBoxLayout &layout, const TVariant &variant)
{
    QWidget *list = layout.parentWidget();
    m_variantTitle->setText(QStringLiteral("%1. Вариант %2").arg(m_settings.title).arg(variant.number));
    const auto named = [](QWidget *widget, const char *name, const QString &number) {
        widget->setObjectName(QLatin1String(name) + number);
        return widget;
    };
    for (std::size_t k = 0; k < variant.tasks.size(); ++k) {
        const TTask &task = variant.tasks[k];
        const QString number = QString::number(k + 1);
        // A line's height of space between tasks; the first task starts at the top.
        if (k > 0)
            layout.addSpacing(fontMetrics().height());
        QLabel *question = WrappedLabel(list, "", font());
        named(question, "TaskQuestion", number);
        question->setText(QStringLiteral("%1. %2").arg(number, task.question));
        layout.addWidget(question);
        if (!task.code.isEmpty()) {
            // As many lines as the program has, so with scrolling off it shows whole.
            auto *code = new TFittedText(task.code, MonoFace(font()), int(task.code.count(QLatin1Char('\n'))) + 1,
                                         QStringLiteral("Программа задания %1").arg(number), list);
            // A program keeps its lines, and shows whole.
            code->setLineWrapMode(QPlainTextEdit::NoWrap);
            code->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            layout.addWidget(named(code, "TaskCode", number));
        }
        if (!task.row.empty())
            layout.addWidget(named(new TFittedText(rowText(task.row), font(), kMostRowLines,
                                                   QStringLiteral("Массив задания %1").arg(number), list),
                                   "TaskRow", number));
        auto *answer = new QLineEdit(list);
        named(answer, "TaskAnswer", number);
        answer->setAccessibleName(QStringLiteral("Ответ к заданию %1").arg(number));
        // The hint follows what GradeAnswer expects: a list for TAnswerShape::Numbers, a single
        // number otherwise.
        answer->setPlaceholderText(task.shape == TAnswerShape::Numbers
                                       ? QStringLiteral("числа через пробел или запятую")
                                       : QStringLiteral("число"));
        QLabel *verdict = WrappedLabel(list, "", font());
        named(verdict, "TaskVerdict", number);
        auto *answerLine = new QHBoxLayout;
        auto *answerLabel = new QLabel(QStringLiteral("Ответ:"), list);
        answerLabel->setBuddy(answer);
        answerLine->addWidget(answerLabel);
        answerLine->addWidget(answer, 1);
        layout.addLayout(answerLine);
        layout.addWidget(verdict);
        // The verdict label stays empty until check fills it.
        m_answers.push_back({answer, verdict});
    }
    // Enter moves on to the next answer, as on a paper form.
    for (std::size_t k = 0; k + 1 < m_answers.size(); ++k)
        connect(m_answers[k].answer, &QLineEdit::returnPressed, m_answers[k + 1].answer,
                [next = m_answers[k + 1].answer] { next->setFocus(Qt::TabFocusReason); });
}

// Grades the variant begun and builds its result. It runs only once per start of a variant.
void TTaskForm::check()
{
    // Nothing to check without variants, and a checked variant cannot be checked again until it is
    // begun anew.
    if (m_variants.empty() || m_result)
        return;
    const QString pupil = m_pupil->text().simplified();
    // The name is required before anything is graded; the focus goes to the field so that it can
    // be typed at once.
    if (pupil.isEmpty()) {
        m_pupil->setFocus(Qt::OtherFocusReason);
        throw ECommandError(QStringLiteral("Впишите фамилию и имя: они пойдут в результат."));
    }
    // The spin box still shows the variant begun, since showVariantNumber puts it back on every
    // refused change.
    const TVariant &variant = m_variants[std::size_t(m_variant->value() - 1)];
    TWorkResult result;
    result.pupil = pupil;
    result.className = m_className->text().simplified();
    // To the second, as the results file keeps it.
    const QDateTime now = QDateTime::currentDateTime();
    // Milliseconds dropped: 10:15:42.730 becomes 10:15:42.000.
    result.finished = now.addMSecs(-now.time().msec());
    result.work = m_settings.title;
    result.variant = variant.number;
    // Whole seconds, rounded down: 125400 ms gives 125.
    result.seconds = m_begun.elapsed() / 1000;
    std::vector<TGrade> grades;
    for (std::size_t k = 0; k < variant.tasks.size(); ++k) {
        const TTask &task = variant.tasks[k];
        const QString typed = m_answers[k].answer->text();
        TGrade grade = GradeAnswer(task, typed);
        TTaskResult done;
        // The array is written into the question, so a results file tells which array the task was
        // about.
        done.question = task.question + QStringLiteral(" Массив: ") + numbersText(task.row);
        done.rightAnswer = AnswerText(task);
        done.pupilAnswer = typed;
        done.right = grade.verdict == TGradeVerdict::Right;
        // WrongRuleName turns the grade's rule into the name stored in the result.
        done.rule = WrongRuleName(grade.rule);
        result.right += done.right ? 1 : 0;
        result.tasks.push_back(std::move(done));
        grades.push_back(std::move(grade));
    }
    // Shown only once everything is graded, so that a failure leaves the
    // answers as they were, still open.
    for (std::size_t k = 0; k < grades.size(); ++k) {
        m_answers[k].verdict->setText(grades[k].text);
        m_answers[k].answer->setReadOnly(true);
        // Heard with the answer, as a screen reader goes through them.
        m_answers[k].answer->setAccessibleDescription(grades[k].text);
    }
    // For 3 right out of 4 tasks, "Верно: 3 из 4." followed by the time in DurationText's words.
    m_score->setText(QStringLiteral("Верно: %1 из %2. Время: %3.")
                         .arg(result.right)
                         .arg(result.tasks.size())
                         .arg(DurationText(result.seconds)));
    // «Проверить» goes off; the focus goes back to the first answer, not
    // to whatever follows the button.
    if (!m_answers.empty())
        m_answers.front().answer->setFocus(Qt::OtherFocusReason);
    // Only the save stays possible; a new check needs «Заново» or another variant.
    m_check->setEnabled(false);
    m_saveResult->setEnabled(true);
    // Set last, after all widgets are updated; workAtStake and mayClose read it from here on.
    m_result = std::move(result);
    // Offered at once, so that no work is left unsaved by a pupil who
    // closes the window; the button is there for a cancelled or failed save.
    saveResult();
}

// m_resultSaved is set only when the save succeeds, and nothing here sets it back to false.
void TTaskForm::saveResult()
{
    if (m_result && SaveResultsFile(*m_result, m_taskFile, m_resultsDialog, m_dialogs, m_boxes))
        m_resultSaved = true;
}

// Made on first use as a child window of this form; later clicks show the same journal while
// m_journal still holds it.
void TTaskForm::openJournal()
{
    if (!m_journal)
        m_journal = new TJournalForm(m_boxes, m_dialogs, this);
    m_journal->start();
}

// The journal belongs to this window and goes with it. A close that comes
// while the window is asking something is refused: the question is
// answered first.
void TTaskForm::closeEvent(QCloseEvent *event)
{
    // mayClose runs through runAction, so a close during another question is refused, not nested.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // Closed with this window, so the journal never stays open without it.
    if (m_journal)
        m_journal->close();
    QWidget::closeEvent(event);
}

/*
 * Turns a finished work into a results document and back, and saves it through the save dialog.
 * Writing builds a JSON object under the Key names and hands it to DocumentBytes, which adds the
 * kind's format and version. Reading first checks the kind through ParseDocument or
 * ReadDocumentFile. Then readResults takes each field with one TFieldReader and checks the score
 * against the tasks. SaveResultsFile picks a folder and a name, builds the bytes once and writes
 * them through SaveThroughDialog.
 */
#include "resultsfile.h"

#include "platform/dialogsave.h"
#include "tasks/tasks.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

namespace Key {
// Writer and reader share these names, so renaming one changes the format both ways, and a file
// that lacks a field under its current name reads as damaged.
const QString pupil = QStringLiteral("pupil");
const QString className = QStringLiteral("class");
const QString finished = QStringLiteral("finished");
const QString work = QStringLiteral("work");
const QString variant = QStringLiteral("variant");
const QString tasks = QStringLiteral("tasks");
const QString right = QStringLiteral("right");
const QString seconds = QStringLiteral("seconds");
const QString question = QStringLiteral("question");
const QString rightAnswer = QStringLiteral("rightAnswer");
const QString answer = QStringLiteral("answer");
const QString rule = QStringLiteral("rule");
} // namespace Key

// The date and time with the offset they were taken at, so that a file
// read in another time zone still says when the work was done.
QString timeText(const QDateTime &time)
{
    // Converting to the time's own offset makes the ISO text carry that offset explicitly instead
    // of depending on the zone the file is read in.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

QJsonObject taskObject(const TTaskResult &task)
{
    return {{Key::question, task.question},
            {Key::rightAnswer, task.rightAnswer},
            {Key::answer, task.pupilAnswer},
            {Key::right, task.right},
            {Key::rule, task.rule}};
}

TTaskResult readTask(TFieldReader &fields, const QJsonObject &object)
{
    // Fields are read in this order. Once one fails, the rest read empty and only the first fault
    // is reported.
    TTaskResult task;
    task.question = fields.string(object, Key::question);
    task.rightAnswer = fields.string(object, Key::rightAnswer);
    task.pupilAnswer = fields.string(object, Key::answer);
    task.right = fields.boolean(object, Key::right);
    task.rule = fields.string(object, Key::rule);
    return task;
}

TResultsRead readResults(const QJsonObject &object)
{
    TFieldReader fields;
    TWorkResult result;
    result.pupil = fields.string(object, Key::pupil);
    result.className = fields.string(object, Key::className);
    const QString finished = fields.string(object, Key::finished);
    result.finished = QDateTime::fromString(finished, Qt::ISODate);
    // Checked only when nothing failed before, so an earlier fault stays the one reported. An
    // unparsable string gives an invalid QDateTime.
    if (!fields.failed() && !result.finished.isValid())
        fields.fail(QStringLiteral("в поле «%1» не дата и время ISO 8601").arg(Key::finished));
    result.work = fields.string(object, Key::work);
    result.variant = qint32(fields.integer(object, Key::variant, 0, kMostVariants));
    const QJsonArray tasks = fields.array(object, Key::tasks);
    // Stops at the first faulty task, so the tasks after it are not read.
    for (qsizetype i = 0; i < tasks.size() && !fields.failed(); ++i) {
        const QString where = QStringLiteral("задание %1").arg(i + 1);
        // The element is taken before setPlace because its message names where itself. The fields
        // inside it are then named with that place.
        const QJsonObject task = fields.object(tasks.at(i), where);
        fields.setPlace(where);
        result.tasks.push_back(readTask(fields, task));
    }
    // Cleared so that right and seconds are named as top-level fields.
    fields.setPlace({});
    // The range 0 to the task count is checked first. Then the count of tasks marked right must
    // match: right 3 with two right tasks fails with "в поле «right» 3 верных, а в заданиях 2".
    result.right = qint32(fields.integer(object, Key::right, 0, qint64(result.tasks.size())));
    const auto rightTasks =
        std::count_if(result.tasks.begin(), result.tasks.end(), [](const auto &t) { return t.right; });
    if (!fields.failed() && result.right != rightTasks)
        fields.fail(
            QStringLiteral("в поле «%1» %2 верных, а в заданиях %3").arg(Key::right).arg(result.right).arg(rightTasks));
    result.seconds = fields.integer(object, Key::seconds, 0, kMostWorkSeconds);
    // Any fault throws away the partly read result and returns an empty one with the problem.
    if (fields.failed())
        return {fields.problem(), {}};
    return {{}, std::move(result)};
}

} // namespace

const TDocumentKind &ResultsDocument()
{
    // Built once. ParseDocument checks this format name and version, and DocumentBytes writes
    // them.
    static const TDocumentKind kind{QStringLiteral("sortdemo-results"), 1,
                                    QStringLiteral("это не файл результатов работы")};
    return kind;
}

QByteArray ResultsFileBytes(const TWorkResult &result)
{
    QJsonArray tasks;
    for (const TTaskResult &task : result.tasks)
        tasks.append(taskObject(task));
    const QJsonObject object{
        {Key::pupil, result.pupil}, {Key::className, result.className}, {Key::finished, timeText(result.finished)},
        {Key::work, result.work},   {Key::variant, result.variant},     {Key::tasks, tasks},
        {Key::right, result.right}, {Key::seconds, result.seconds}};
    return DocumentBytes(object, ResultsDocument());
}

TResultsRead ParseResultsFile(const QByteArray &bytes)
{
    const TDocumentRead document = ParseDocument(bytes, ResultsDocument());
    if (document.problem.failed())
        return {document.problem, {}};
    // Bytes and files both go through readResults after the kind check, so both are judged alike.
    return readResults(document.object);
}

TResultsRead ReadResultsFile(const QString &path, const std::atomic<bool> *cancelled)
{
    const TDocumentRead document = ReadDocumentFile(path, ResultsDocument(), cancelled);
    if (document.problem.failed())
        return {document.problem, {}};
    return readResults(document.object);
}

QString SuggestedResultsName(const TWorkResult &result)
{
    // The date is the ISO date (yyyy-MM-dd) of finished as stored. SafeFileName joins and cleans
    // the three parts.
    return SafeFileName({result.pupil, result.work, result.finished.date().toString(Qt::ISODate)},
                        QStringLiteral(".json"));
}

TFileDialog MakeResultsDialog()
{
    return DocumentSaveDialog(QStringLiteral("Сохранить результаты работы..."),
                              QStringLiteral("результаты работы (*.json)|*.json"), QStringLiteral("json"));
}

bool SaveResultsFile(const TWorkResult &result, const QString &taskFile, TFileDialog &dialog, TFileDialogs &dialogs,
                     TMessageBoxes &boxes)
{
    const QString name = SuggestedResultsName(result);
    // The task file's folder comes first, then the folder of the dialog's last name, and otherwise
    // no folder, which leaves the bare name.
    const QString folder = !taskFile.isEmpty()          ? QFileInfo(taskFile).absolutePath()
                           : !dialog.fileName.isEmpty() ? QFileInfo(dialog.fileName).absolutePath()
                                                        : QString();
    // Any name left in the dialog from an earlier save only lends its folder; the file name is
    // always the suggestion.
    dialog.fileName = folder.isEmpty() ? name : QDir(folder).filePath(name);
    const QByteArray bytes = ResultsFileBytes(result);
    return SaveThroughDialog(dialog, dialogs, boxes, QStringLiteral("Результаты работы сохранены!"),
                             [&](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

// The comparison window's first opening as a person meets it, in a fresh
// process: from the click on «Сравнение методов» until the new window has
// served the events its showing posted (its first paint posts an event of
// its own, delivered once every event posted before it has been). Built
// twice: bench_compareopen gets the chart from its module, loaded at that
// click as the program loads it; bench_compareopen_linked has the chart
// linked in, its libraries loaded at the start. Prints the milliseconds of
// one opening; run_compareopen.sh runs the two in turn.
// Runs on the offscreen platform unless another one is chosen.
#include "mainwindow/unit1.h"
#include "support/findchild.h"
#include "support/recorders.h"
#ifdef SORTDEMO_LINKED_KITS
#include "support/linkedkits.h"
#else
#include "mainwindow/loadedkits.h"
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace {

// Notes when the first window of that name has served its first events.
class TFirstServed : public QObject
{
public:
    explicit TFirstServed(QString windowName) : m_windowName(std::move(windowName)) { qApp->installEventFilter(this); }
    ~TFirstServed() override { qApp->removeEventFilter(this); }

    // Milliseconds from the click until then.
    double time(QPushButton *button)
    {
        m_clock.start();
        button->click();
        while (m_servedAt < 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return double(m_servedAt) / 1e6;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            const auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window()->objectName() == m_windowName) {
                m_painted = true;
                QCoreApplication::postEvent(this, new QEvent(kServed));
            }
        }
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != kServed)
            return QObject::event(event);
        m_servedAt = m_clock.nsecsElapsed();
        return true;
    }

private:
    static constexpr QEvent::Type kServed = QEvent::Type(QEvent::User + 1);

    const QString m_windowName;
    QElapsedTimer m_clock;
    bool m_painted = false;
    qint64 m_servedAt = -1;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TRecordingBoxes boxes;
    TScriptedDialogs dialogs;
    TRandomSource random;
#ifdef SORTDEMO_LINKED_KITS
    TLinkedKits kits;
#else
    TLoadedKits kits({QStringLiteral(SORTDEMO_MODULE_DIR)});
#endif
    TForm1 form(boxes, dialogs, random, kits);
    form.show();
    child<QLineEdit>(&form, "Edit3")->setText(QStringLiteral("20"));
    child<QPushButton>(&form, "Button4")->click();
    child<QPushButton>(&form, "Button9")->click();
    QCoreApplication::processEvents();
    TFirstServed served(QStringLiteral("CompareForm"));
    const double milliseconds = served.time(child<QPushButton>(&form, "Button12"));
    if (!boxes.errors.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(boxes.errors.join(QLatin1Char('\n'))));
        return 1;
    }
    std::printf("%.2f\n", milliseconds);
    return 0;
}

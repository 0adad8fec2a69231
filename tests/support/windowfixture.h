#pragma once

#include "logview/logview.h"
#include "mainwindow/unit1.h"
#include "qtprompts/qtfiledialogs.h"
#include "support/findchild.h"
#include "support/linkedkits.h"
#include "support/recorders.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTableView>
#include <QTest>

#include <memory>

// A row's cells from highest down to 1: sorted, its log of passes outgrows
// the log area.
inline QStringList DescendingCells(int highest)
{
    QStringList cells;
    for (int v = highest; v > 0; --v)
        cells << QString::number(v);
    return cells;
}

// The real window for widget tests, its seams answered by recorders (or the
// file dialogs by the real Qt ones), its kits linked in. A test class holds
// one, calls start() in init() and finish() in cleanup().
class TWindowFixture
{
public:
    enum class Dialogs { Scripted, RealQt };

    TRecordingBoxes boxes;
    TScriptedRandom random;
    TScriptedDialogs dialogs;
    TLinkedKits kits;
    std::unique_ptr<TForm1> form;

    // Builds the window, shows it and waits until it is active. Any Qt
    // warning from here to the end of the test fails it: the program prints
    // nothing in normal use. The platform plugin's notices about features it
    // lacks ("This plugin does not support ...") are not the program's.
    void start(Dialogs fileDialogs = Dialogs::Scripted)
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )")));
        boxes = {};
        random = {};
        dialogs = {};
        kits = {};
        TFileDialogs *shown = &dialogs;
        if (fileDialogs == Dialogs::RealQt) {
            m_qtDialogs = std::make_unique<TQtFileDialogs>();
            shown = m_qtDialogs.get();
        }
        form = std::make_unique<TForm1>(boxes, *shown, random, kits);
        if (m_qtDialogs)
            m_qtDialogs->setOwner(form.get());
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // Fails if a box, dialog or any other window besides the form is still
    // there, shown or not, then closes the form; nothing may outlive it.
    void finish()
    {
        QStringList others;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != form.get())
                others << QStringLiteral("%1 \"%2\"")
                              .arg(QString::fromLatin1(window->metaObject()->className()), window->objectName());
        form.reset();
        m_qtDialogs.reset();
        QVERIFY2(others.isEmpty(), qPrintable(QStringLiteral("left open: ") + others.join(QStringLiteral(", "))));
        QTRY_VERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window outlived the form");
    }

    // For a test that needs the window with other seams than init() gave it.
    void restart(Dialogs fileDialogs)
    {
        finish();
        start(fileDialogs);
    }

    template <typename T>
    T *child(const QString &name) const
    {
        return ::child<T>(form.get(), name);
    }

    void click(const QString &button) const { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    void typeCount(const QString &text) const
    {
        auto *edit = child<QLineEdit>(QStringLiteral("Edit3"));
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    QTableView *gridView() const { return child<QTableView>(QStringLiteral("StringGrid1")); }
    QAbstractItemModel *grid() const { return gridView()->model(); }

    QStringList gridCells() const
    {
        QStringList cells;
        for (int c = 0; c < grid()->columnCount(); ++c)
            cells << grid()->index(0, c).data().toString();
        return cells;
    }

    void setCells(const QStringList &cells) const
    {
        for (int c = 0; c < cells.size(); ++c)
            grid()->setData(grid()->index(0, c), cells[c]);
    }

    // A row made by hand: the count typed and "В ручную" clicked as a pupil
    // does, the cells then written into the row's model (not typed: the
    // editor's own typing is tested on its own); then the actions shown.
    void enterRow(const QStringList &cells) const
    {
        typeCount(QString::number(cells.size()));
        click(QStringLiteral("Button3"));
        setCells(cells);
        click(QStringLiteral("Button9"));
    }

    TLogView *logView() const { return child<TLogView>(QStringLiteral("Label3")); }
    // The log's text as the view serves it to assistive technology and to a
    // copy: line breaks as line feeds.
    QString logText() const
    {
        QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(logView())->textInterface();
        return text->text(0, text->characterCount()).replace(TLogCaption::LineBreak, QLatin1Char('\n'));
    }

private:
    std::unique_ptr<TQtFileDialogs> m_qtDialogs;
};

// The floor the program's start is measured against: a window of the same
// controls as the form, in the same places, in the same face, with Qt's and
// the program's Russian texts and the same SVG icon, and nothing else (no
// commands, no models of the program's, no accessibility of its own, no look
// at the window manager's frame). bench_firstmap times how soon the first
// window of each is mapped.
#include "startup/russiantexts.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <memory>

namespace {

enum class TKind { Label, Edit, Button, Grid, Log };

struct TControl
{
    TKind kind;
    QRect rect;
    const char *text;
    bool action; // shown only in the expanded state
};

// clang-format off
const TControl kControls[] = {
    {TKind::Label,  QRect(8, 8, 51, 13),      "Кол строк",           false},
    {TKind::Edit,   QRect(0, 32, 121, 21),    "",                    false},
    {TKind::Button, QRect(144, 8, 75, 25),    "В ручную",            false},
    {TKind::Button, QRect(144, 40, 75, 25),   "рандом",              false},
    {TKind::Button, QRect(232, 8, 75, 25),    "Очистка",             false},
    {TKind::Button, QRect(232, 40, 73, 25),   "Действия",            false},
    {TKind::Label,  QRect(16, 88, 39, 13),    "Массив",              false},
    {TKind::Grid,   QRect(72, 80, 289, 25),   "",                    false},
    {TKind::Button, QRect(16, 112, 91, 25),   "Прямой обмен",        true},
    {TKind::Button, QRect(16, 144, 129, 25),  "Сортировка Шейкером", true},
    {TKind::Button, QRect(16, 176, 113, 25),  "Двоичное включение",  true},
    {TKind::Button, QRect(256, 112, 105, 41), "Открыть из Файла",    true},
    {TKind::Button, QRect(256, 168, 113, 33), "Сохранить в файл",    true},
    {TKind::Button, QRect(256, 216, 113, 25), "По шагам",            true},
    {TKind::Log,    QRect(16, 216, 225, 105), "",                    true},
};
// clang-format on

QWidget *makeControl(const TControl &control, QWidget *form, QAbstractItemModel *cell)
{
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
    case TKind::Label:
        return new QLabel(text, form);
    case TKind::Edit:
        return new QLineEdit(form);
    case TKind::Button:
        return new QPushButton(text, form);
    case TKind::Grid: {
        auto *grid = new QTableView(form);
        grid->setModel(cell);
        return grid;
    }
    case TKind::Log:
        break;
    }
    return new QAbstractScrollArea(form);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/sortdemo/sortdemo.svg")));
    const TRussianTexts russian;
    QWidget form;
    form.setWindowTitle(QStringLiteral("Form1"));
    form.setAutoFillBackground(true);
    QFont face = form.font();
    face.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    face.setPixelSize(11);
    form.setFont(face);
    QStandardItemModel cell(1, 1);
    for (const TControl &control : kControls) {
        QWidget *widget = makeControl(control, &form, &cell);
        widget->setGeometry(control.rect);
        widget->setVisible(!control.action);
    }
    form.move(230, 179);
    form.resize(396, 150);
    form.show();
    return app.exec();
}

#include "mainwindow/qtmessageboxes.h"
#include "mainwindow/unit1.h"
#include "platform/random.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TQtMessageBoxes boxes;
    TRandomSource random;
    TForm1 form(boxes, random);
    boxes.setOwner(&form);
    form.show();
    return app.exec();
}

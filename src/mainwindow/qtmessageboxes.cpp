#include "qtmessageboxes.h"

#include "platform/boxtexts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

// A message box sizes itself as it is shown and would centre on its owner;
// this one moves to the centre of the screen once its size is final.
class TScreenCentredBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (QScreen *shownOn = screen())
            move(shownOn->availableGeometry().center() - QRect(QPoint(), frameGeometry().size()).center());
    }
};

void showBox(QWidget *owner, QMessageBox::Icon icon, const QString &text)
{
    TScreenCentredBox box(icon, DefaultApplicationTitle(QCoreApplication::applicationFilePath()), text,
                          QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

void TQtMessageBoxes::showInformation(const QString &text)
{
    showBox(m_owner, QMessageBox::NoIcon, text);
}

void TQtMessageBoxes::showError(const QString &text)
{
    showBox(m_owner, QMessageBox::Critical, text);
}

/*
 * Speaks sentences through a zero-size widget that assistive technology meets as a status bar
 * holding one hidden notification child. announce stores the sentence on the child and hides then
 * shows it, and the factories installed in the constructor give the child its Notification role
 * with the sentence as its name.
 */
#include "announcer.h"

#include "widgetkit/accessiblefactory.h"

#include <QAccessibleWidget>

namespace {

class TAnnouncerAccessible : public QAccessibleWidget
{
public:
    explicit TAnnouncerAccessible(TAnnouncer *announcer) : QAccessibleWidget(announcer, QAccessible::StatusBar) {}
};

class TAnnouncementAccessible : public QAccessibleWidget
{
public:
    explicit TAnnouncementAccessible(TAnnouncement *announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification)
    {}

    QString text(QAccessible::Text t) const override
    {
        // Only the name carries the sentence; every other text is empty, so nothing else is read
        // out.
        if (t == QAccessible::Name)
            return static_cast<const TAnnouncement *>(widget())->sentence;
        return {};
    }
};

// Nothing to see or click: the sentence is for the ear only.
void makeUnseen(QWidget *widget)
{
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    // No size and no mouse or focus keep the widget out of sight and out of the way while it stays
    // in the tree.
    widget->setGeometry(0, 0, 0, 0);
}

} // namespace

TAnnouncer::TAnnouncer(QWidget *parent) : QWidget(parent), m_announcement(new TAnnouncement(this))
{
    InstallAccessibleFactory<TAnnouncer, TAnnouncerAccessible>();
    InstallAccessibleFactory<TAnnouncement, TAnnouncementAccessible>();
    setObjectName(QStringLiteral("Announcer"));
    makeUnseen(this);
    makeUnseen(m_announcement);
    // Hidden at first, so nothing is announced until the first announce shows it.
    m_announcement->hide();
}

void TAnnouncer::announce(const QString &sentence)
{
    m_announcement->sentence = sentence;
    // Hidden and shown again, so that the same sentence twice is heard twice.
    m_announcement->hide();
    m_announcement->show();
}

QString TAnnouncer::sentence() const
{
    return m_announcement->sentence;
}

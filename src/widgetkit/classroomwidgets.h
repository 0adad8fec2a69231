#pragma once

#include "widgetkit/sansface.h"

#include <QFont>
#include <QLabel>
#include <QWidget>

// What the windows beside the form share: type read from the back of a
// classroom, and controls named as tests and screen readers find them.

// The base font in a sans face with Cyrillic glyphs at that pixel size.
inline QFont ClassroomFace(const QFont &base, int pixels, bool bold = false)
{
    QFont face = SansFace(base, pixels);
    face.setBold(bold);
    return face;
}

// The widget with that objectName.
template <typename Widget>
Widget *Named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label that wraps its text and lets the text be selected for a copy.
inline QLabel *WrappedLabel(QWidget *parent, const char *name, const QFont &face)
{
    QLabel *label = Named(new QLabel(parent), name);
    label->setFont(face);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

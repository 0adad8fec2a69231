#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>

class QDBusVirtualObject;

// Stands in front of Qt 6.4's AT-SPI adaptor on the accessibility bus and
// answers itself the calls Qt answers unsafely; every other call goes on to
// Qt. Qt's GetRangeExtents walks the range one character at a time, its
// counter overflowing for a range that ends at the largest offset (the call
// never returns) and asking for every character of a long text (seconds
// for the log); Qt's own line edit loops for good on a text boundary asked
// at offset -1 (GetTextAtOffset, GetTextBeforeOffset, GetTextAfterOffset
// with WORD_START or SENTENCE_START); GetBoundedRanges answers in a type
// Qt never registered, with a warning on the error stream; and its line
// edit's GetAttributeRun and GetAttributes give a character without
// attributes a run that ends where it starts, so that a screen reader reads
// the field's text without its last character; and its table warns on the
// error stream when asked for the place of a widget inside it.
class TAtSpiFront : public QObject, private QAccessible::ActivationObserver
{
public:
    explicit TAtSpiFront(QObject *parent = nullptr);
    ~TAtSpiFront() override;

private:
    void accessibilityActiveChanged(bool active) override;
    void standInFront();

    QPointer<QDBusVirtualObject> m_front;
};

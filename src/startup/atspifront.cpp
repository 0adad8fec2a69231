#include "atspifront.h"

#include <QAccessibleInterface>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

// Where Qt serves the program's objects, each below it by its id.
const QString kAccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kTextInterface = QStringLiteral("org.a11y.atspi.Text");
const QString kAccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
// A range up to this long is measured character by character; of a longer
// one only its ends are, so that no answer costs more than this.
constexpr int kMeasuredCharacters = 256;

// A text's attributes at an offset, by name, as AT-SPI sends them.
using TAttributeSet = QMap<QString, QString>;

enum TCoordType : uint { CoordScreen = 0, CoordWindow = 1, CoordParent = 2 };

// One entry of GetBoundedRanges' answer: start, end, text and a value.
struct TTextRange
{
    int start = 0;
    int end = 0;
    QString text;
    QDBusVariant value;
};

QDBusArgument &operator<<(QDBusArgument &argument, const TTextRange &range)
{
    argument.beginStructure();
    argument << range.start << range.end << range.text << range.value;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, TTextRange &range)
{
    argument.beginStructure();
    argument >> range.start >> range.end >> range.text >> range.value;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(TTextRange)

namespace {

QAccessibleInterface *objectAt(const QString &path)
{
    const QString prefix = kAccessiblePath + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return nullptr;
    bool isId = false;
    const QAccessible::Id id = path.mid(prefix.size()).toUInt(&isId);
    QAccessibleInterface *found = isId ? QAccessible::accessibleInterface(id) : nullptr;
    return found && found->isValid() ? found : nullptr;
}

QAccessibleTextInterface *textAt(const QString &path, QAccessibleInterface **object)
{
    QAccessibleInterface *found = objectAt(path);
    if (!found)
        return nullptr;
    *object = found;
    return found->textInterface();
}

// Qt's own table lists its cells and headers only and warns on the error
// stream when asked where a widget inside it (its viewport, a scroll bar)
// stands; a table of this program lists its viewport after its cells. So a
// widget's place in a table is looked up among the table's children.
std::optional<int> placeInTable(QAccessibleInterface *object)
{
    QAccessibleInterface *table = object->parent();
    if (!table || !table->tableInterface() || !object->object() || !object->object()->isWidgetType())
        return std::nullopt;
    for (int i = table->childCount() - 1; i >= 0; --i)
        if (table->child(i) == object)
            return i;
    return -1;
}

// Where the coordinates of a coordinate type start, on the screen.
QPoint originOf(QAccessibleInterface *object, uint coordType)
{
    QAccessibleInterface *upper = nullptr;
    if (coordType == CoordWindow) {
        upper = object;
        while (upper->parent() && upper->parent()->role() != QAccessible::Application)
            upper = upper->parent();
    } else if (coordType == CoordParent) {
        upper = object->parent();
    }
    return upper ? upper->rect().topLeft() : QPoint();
}

// The extents of characters start to end - 1, on the screen.
QRect rangeRect(QAccessibleInterface *object, QAccessibleTextInterface *text, int start, int end)
{
    if (end - start <= kMeasuredCharacters) {
        QRect rect;
        for (int i = start; i < end; ++i)
            rect |= text->characterRect(i);
        return rect;
    }
    const QRect first = text->characterRect(start);
    const QRect last = text->characterRect(end - 1);
    QRect rect = first | last;
    // Ends on different rows: the rows between span the text's width.
    if (first.top() != last.top()) {
        const QRect whole = object->rect();
        rect.setLeft(std::min(rect.left(), whole.left()));
        rect.setRight(std::max(rect.right(), whole.right()));
    }
    return rect;
}

class TFrontAdaptor : public QDBusVirtualObject
{
public:
    TFrontAdaptor(QDBusVirtualObject *qt, QObject *parent) : QDBusVirtualObject(parent), m_qt(qt) {}

    QString introspect(const QString &path) const override { return m_qt ? m_qt->introspect(path) : QString(); }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() == kAccessibleInterface && message.member() == QLatin1String("GetIndexInParent")) {
            if (QAccessibleInterface *object = objectAt(message.path()))
                if (const std::optional<int> place = placeInTable(object)) {
                    connection.send(message.createReply(*place));
                    return true;
                }
        }
        if (message.interface() == kTextInterface) {
            QAccessibleInterface *object = nullptr;
            if (QAccessibleTextInterface *text = textAt(message.path(), &object)) {
                const QList<QVariant> reply = answer(message, object, text);
                if (!reply.isEmpty()) {
                    connection.send(message.createReply(reply));
                    return true;
                }
            }
        }
        return m_qt && m_qt->handleMessage(message, connection);
    }

private:
    // Empty where Qt's own answer is safe.
    static QList<QVariant> answer(const QDBusMessage &message, QAccessibleInterface *object,
                                  QAccessibleTextInterface *text)
    {
        const QString member = message.member();
        const QList<QVariant> arguments = message.arguments();
        const int count = text->characterCount();
        if (member == QLatin1String("GetRangeExtents") && arguments.size() == 3) {
            int end = arguments.at(1).toInt();
            if (end == -1)
                end = count;
            const int start = std::clamp(arguments.at(0).toInt(), 0, count);
            end = std::clamp(end, 0, count);
            if (end <= start)
                return {-1, -1, 0, 0};
            const QRect rect =
                rangeRect(object, text, start, end).translated(-originOf(object, arguments.at(2).toUInt()));
            return {rect.x(), rect.y(), rect.width(), rect.height()};
        }
        if ((member == QLatin1String("GetTextAtOffset") || member == QLatin1String("GetTextBeforeOffset")
             || member == QLatin1String("GetTextAfterOffset"))
            && arguments.size() == 2) {
            const int offset = arguments.at(0).toInt();
            if (offset >= 0 && offset <= count)
                return {};
            const int at = std::clamp(offset, 0, count);
            return {QString(), at, at};
        }
        if ((member == QLatin1String("GetAttributeRun") || member == QLatin1String("GetAttributes"))
            && !arguments.isEmpty()) {
            // Qt's line edit answers a character without attributes with a
            // run that ends where it starts, and Orca takes the text up to
            // the last run's end for the line: "5" of "54", "-" of "-7".
            const int offset = arguments.at(0).toInt();
            if (offset < 0 || offset >= count)
                return {};
            int start = offset;
            int end = offset;
            if (!text->attributes(offset, &start, &end).isEmpty() || end > offset)
                return {};
            return {QVariant::fromValue(TAttributeSet()), offset, offset + 1};
        }
        if (member == QLatin1String("GetBoundedRanges")) {
            QDBusArgument ranges;
            ranges.beginArray(QMetaType::fromType<TTextRange>());
            ranges.endArray();
            return {QVariant::fromValue(ranges)};
        }
        return {};
    }

    QPointer<QDBusVirtualObject> m_qt;
};

} // namespace

TAtSpiFront::TAtSpiFront(QObject *parent) : QObject(parent)
{
    qDBusRegisterMetaType<TTextRange>();
    qDBusRegisterMetaType<TAttributeSet>();
    QAccessible::installActivationObserver(this);
    if (QAccessible::isActive())
        accessibilityActiveChanged(true);
}

TAtSpiFront::~TAtSpiFront()
{
    QAccessible::removeActivationObserver(this);
}

void TAtSpiFront::accessibilityActiveChanged(bool active)
{
    // Qt registers its adaptor only after it has told the observers.
    if (active)
        QTimer::singleShot(0, this, &TAtSpiFront::standInFront);
}

void TAtSpiFront::standInFront()
{
    // The connection Qt's bridge made to the accessibility bus, by its name.
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected() || m_front)
        return;
    auto *qt = qobject_cast<QDBusVirtualObject *>(bus.objectRegisteredAt(kAccessiblePath));
    if (!qt)
        return;
    m_front = new TFrontAdaptor(qt, this);
    bus.unregisterObject(kAccessiblePath);
    if (!bus.registerVirtualObject(kAccessiblePath, m_front, QDBusConnection::SubPath)) {
        // Qt's adaptor goes back: unsafe in places, but the program is heard.
        bus.registerVirtualObject(kAccessiblePath, qt, QDBusConnection::SubPath);
        delete m_front;
    }
}

#pragma once
// The data text of identity, parameter, lock and control commands: a run of items, each a tag
// letter, its value and a closing comma ("W64,H32,"). Tags are case-sensitive.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

struct LetteredItem {
    QChar tag;
    QString value;
};

class LetteredItems {
public:
    // Walks the items from the front. `complete` is false when a remainder has no closing comma
    // (the items before it are still returned). An empty text gives no items.
    static QList<LetteredItem> split(QStringView text, bool *complete = nullptr);

    // The value of the first item with `tag`; nullopt when absent or the text is malformed.
    static std::optional<QString> find(QStringView text, QChar tag);

    // A decimal integer value: optional sign and digits only. nullopt when it does not parse.
    static std::optional<int> toInt(QStringView value);

    // The number that starts after the tag of the first item: digits up to the first character
    // that is not one; 0 when there are none (the numeric reads of brightness values).
    static int leadingNumber(QStringView firstItem);

    // True when outside text (a name, a password, a port) may go into an item: it must not hold
    // the item separator "," (nor `extraSeparator` where the item is split further, such as "-").
    static bool isSafeValue(QStringView value, QChar extraSeparator = QChar());
};

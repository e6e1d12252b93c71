#pragma once
// The controller models the screen settings' model list offers, and what the dialog says of each
// (capacity, largest screen).

#include <QString>
#include <QStringList>

namespace CardModels {

// The last entry of the model list: a card whose model this program does not know.
inline const QString Unknown = QStringLiteral("未知型号");

// The known model names, in the list's order.
const QStringList &names();
// The whole model list: the known names, then Unknown.
QStringList list();
// The description shown for a model name; empty for a name without one.
QString description(const QString &model);

} // namespace CardModels

#include "screen/borderpatterns.h"

#include "platform/paths.h"

using namespace Qt::Literals::StringLiterals;

namespace BorderPatterns {

const QStringList &names()
{
    static const QStringList list = {u"h1l1"_s, u"h1l2"_s, u"h1l4"_s,  u"h1l8"_s, u"zx"_s,  u"dzx"_s,
                                     u"j1"_s,   u"szs"_s,  u"dsz"_s,   u"sjt"_s,  u"3jt"_s, u"mh"_s,
                                     u"zsj"_s,  u"dsj"_s,  u"bl"_s,    u"cq"_s,   u"tq"_s,  u"l"_s,
                                     u"g"_s,    u"win"_s,  u"china"_s, u"ok"_s,   u"lx"_s,  u"yx"_s};
    return list;
}

QString storedPath(int index)
{
    if (index < 0 || index >= Count)
        return {};
    return u"liushui\\"_s + names().at(index);
}

QString patternFile(const QString &programDir, const QString &storedPath, int i)
{
    return Paths::resolve(programDir, u"Image\\"_s + storedPath + QString::number(i) + u".bmp"_s);
}

} // namespace BorderPatterns

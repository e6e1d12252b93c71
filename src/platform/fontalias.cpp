#include "platform/fontalias.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every Windows name is drawn with AR PL UMing (fonts-arphic-uming, installed by the scripts), chosen
// by measuring the CJK faces Debian packages: a Ming face like 宋体, whose glyphs stay within about
// one em at every size (the cell grows smoothly with the size), with digits and Latin letters of
// one width (clocks and prices do not jitter) and legible strokes at 9 to 12 pt. The simplified
// Chinese variant draws the GB forms.
const QString kSharp = u"AR PL UMing CN"_s;
const QString kMono = u"AR PL UMing CN"_s;

struct Alias {
    const char16_t *windowsName;
    const QString *family;
};

const Alias kAliases[] = {
    {u"宋体", &kSharp},
    {u"新宋体", &kMono},
    {u"SimSun", &kSharp},
    {u"NSimSun", &kMono},
    {u"宋体-方正超大字符集", &kSharp},
    {u"黑体", &kSharp},
    {u"SimHei", &kSharp},
    {u"楷体_GB2312", &kSharp},
    {u"楷体", &kSharp},
    {u"KaiTi", &kSharp},
    {u"KaiTi_GB2312", &kSharp},
    {u"仿宋_GB2312", &kSharp},
    {u"仿宋", &kSharp},
    {u"FangSong", &kSharp},
    {u"FangSong_GB2312", &kSharp},
    {u"隶书", &kSharp},
    {u"幼圆", &kSharp},
    {u"华文细黑", &kSharp},
    {u"微软雅黑", &kSharp},
    {u"Microsoft YaHei", &kSharp},
    {u"MS Sans Serif", &kSharp},
    {u"MS Serif", &kSharp},
    {u"System", &kSharp},
    {u"Arial", &kSharp},
    {u"Arial Black", &kSharp},
    {u"Tahoma", &kSharp},
    {u"Verdana", &kSharp},
    {u"Times New Roman", &kSharp},
    {u"Courier New", &kMono},
    {u"Courier", &kMono},
    {u"Fixedsys", &kMono},
    {u"Terminal", &kMono},
    {u"Lucida Console", &kMono},
};

bool installed(const QString &family)
{
    // The font database needs the GUI application; without one (the fuzz replay driver) names
    // are taken as they come and Qt's own matching applies.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    static QMutex mutex;
    static QHash<QString, bool> known;
    QMutexLocker lock(&mutex);
    auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    const bool has = QFontDatabase::hasFamily(family);
    known.insert(family, has);
    return has;
}

} // namespace

namespace FontAlias {

QString substitute()
{
    return kSharp;
}

QString family(const QString &windowsName)
{
    const QString name = windowsName.trimmed();
    for (const Alias &a : kAliases) {
        if (name.compare(QStringView(a.windowsName), Qt::CaseInsensitive) == 0)
            return *a.family;
    }
    if (!name.isEmpty() && installed(name))
        return name;
    return substitute();
}

} // namespace FontAlias

QStringList FontAlias::windowsNames()
{
    QStringList names;
    for (const Alias &a : kAliases)
        names.append(QStringView(a.windowsName).toString());
    return names;
}

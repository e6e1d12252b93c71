/*
 * Supplies the model list and builds the description text of a model. The position of a name in
 * names() decides its capacity and largest size in description(), so the order of the table and
 * the index limits there must change together.
 */
#include "settings/cardmodels.h"

using namespace Qt::Literals::StringLiterals;

const QStringList &CardModels::names()
{
    // Built once, on the first call; the returned reference stays valid until the program ends.
    static const QStringList names{u"T16KR"_s,  u"V16KP"_s,  u"L16KP"_s,  u"W16KP"_s,   u"T32KP"_s,    u"V32KP"_s,
                                   u"L32KP"_s,  u"W32KP"_s,  u"T64KR"_s,  u"T64KR+T"_s, u"T64KS"_s,    u"V64KP"_s,
                                   u"L64KP"_s,  u"W64KP"_s,  u"T128KR"_s, u"T128KR+"_s, u"T128KR+T"_s, u"L128KR"_s,
                                   u"T256KS"_s, u"L256KS"_s, u"T512KT"_s, u"L512KT"_s};
    return names;
}

QStringList CardModels::list()
{
    QStringList models = names();
    models.append(Unknown);
    return models;
}

QString CardModels::description(const QString &model)
{
    if (model == Unknown)
        return u"未知型号卡，请升级软件至新版本。"_s;
    struct Capacity {
        const char16_t *a, *b;
        int w, h;
    };
    const int index = int(names().indexOf(model));
    if (index < 0)
        return {};
    Capacity c;
    // Each limit is the index just after a family's last name. T64KS is at index 10, so it passes
    // 4 and 8 and takes the 6.5 and 3.2 of the group below 14.
    if (index < 4)
        c = {u"1.6", u"0.8", 1024, 64};
    else if (index < 8)
        c = {u"3.2", u"1.6", 1024, 64};
    else if (index < 14)
        c = {u"6.5", u"3.2", 1024, 64};
    else if (index < 18)
        // T128KR has the capacity of its own family.
        c = {u"13", u"6.5", 2048, 512};
    else if (index < 20)
        c = {u"26", u"13", 2048, 512};
    else
        c = {u"52", u"26", 2048, 512};
    return model + (index == 0 ? QString() : u" "_s) + u"单色"_s + QString::fromUtf16(c.a) + u"万点，双色"_s +
           QString::fromUtf16(c.b) + u"万点，最大宽度"_s + QString::number(c.w) + u"，最大高度"_s +
           QString::number(c.h) + u"。自由分区，支持串口通讯。"_s;
}

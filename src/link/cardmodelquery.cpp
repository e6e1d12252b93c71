/*
 * Asks a card for its model, memory, version and type code in one request and spreads the answer
 * over the project file, the status panels and the link. Both public calls go through query, which
 * decides whether the reply is valid and does the shared writing. ReadCardModel adds a project key
 * before it, and ShowCardModel copies the texts to the link after it.
 */
#include "link/cardmodelquery.h"

#include "link/controllerlink.h"
#include "link/lettereditems.h"
#include "link/linkhost.h"
#include "link/protocolframe.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;

// "M16" becomes "16M"; a single character comes back unchanged.
QString CardModelQuery::memoryText(const QString &capacity)
{
    return capacity.isEmpty() ? QString() : capacity.mid(1) + capacity.left(1);
}

CardModelQuery::Result CardModelQuery::query(ControllerLink &link, int screen, bool detecting,
                                             const QStringList &modelList)
{
    LinkHost &host = link.host();
    const ControllerLink::Reply reply = link.request(u"P,D,V,p,"_s, screen, Protocol::CmdReadIdentity, detecting);
    Result result;
    bool complete = false;
    const QList<LetteredItem> items = LetteredItems::split(reply.text, &complete);
    // An incomplete reply is dropped as a whole, so no field is filled from it. In a complete one,
    // a missing tag leaves its field empty.
    if (reply.answered(Protocol::replyCode(Protocol::CmdReadIdentity)) && complete) {
        result.valid = true;
        for (const LetteredItem &item : items) {
            if (item.tag == u'P')
                result.model = item.value;
            else if (item.tag == u'D')
                result.memory = item.value;
            else if (item.tag == u'V')
                result.version = item.value;
            else if (item.tag == u'p')
                result.typeCode = item.value;
        }
    }
    // Set on failure too, so an earlier success does not linger.
    link.ModelValid = result.valid;
    if (!result.valid) {
        host.setStatusText(2, host.languageText(u"Read_Factory_Settings_Fail"_s, u"读取型号失败！"_s));
        return result;
    }
    if (result.model) {
        // The name is stored even when the model list does not contain it.
        if (IniFile *ini = host.projectIni())
            ini->writeString(u"Scr"_s + QString::number(screen), u"xinghao"_s, *result.model);
        // With five entries an unknown model selects index 4; an empty list gives -1.
        result.modelIndex = int(modelList.indexOf(*result.model));
        if (result.modelIndex < 0)
            result.modelIndex = int(modelList.size()) - 1;
    }
    host.setStatusText(
        2, host.languageText(u"Factory_Settings_Model"_s, u"型号："_s) + result.model.value_or(QString()) + u"    "_s +
               host.languageText(u"Factory_Settings_Version"_s, u"版本："_s) + result.version.value_or(QString()) +
               u"    "_s + host.languageText(u"Factory_Settings_Memory"_s, u"容量："_s) +
               memoryText(result.memory.value_or(QString())));
    host.setStatusText(4, result.typeCode.value_or(QString()));
    return result;
}

CardModelQuery::Result CardModelQuery::ReadCardModel(ControllerLink &link, int screen, bool detecting,
                                                     const QStringList &modelList)
{
    // Written before the query, and skipped while the link is busy; the query is called either
    // way.
    if (detecting && !link.busy()) {
        if (IniFile *ini = link.host().projectIni())
            ini->writeInteger(u"Scr"_s + QString::number(screen), u"CardAddress"_s, 9999);
    }
    return query(link, screen, detecting, modelList);
}

CardModelQuery::Result CardModelQuery::ShowCardModel(ControllerLink &link, int screen, bool detecting,
                                                     const QStringList &modelList)
{
    Result result = query(link, screen, detecting, modelList);
    if (result.valid) {
        // A failed query leaves the earlier texts in place, so ModelValid tells whether they
        // belong to the last query. A missing item overwrites its text with an empty one.
        link.ModelText = result.model.value_or(QString());
        link.VersionText = result.version.value_or(QString());
        link.TypeCodeText = result.typeCode.value_or(QString());
        link.MemoryText = memoryText(result.memory.value_or(QString()));
    }
    return result;
}

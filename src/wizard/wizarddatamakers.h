#pragma once
// The wizard's data makers as its program sending calls them, for its one program: the program
// record, each area's record, and each area's data by its type (SendPageArea for types 2 to 4,
// SendTitleArea 5, SendTimeArea 6, SendClockArea 7; other types have no data). Records and the
// title, time and dial data go to card address 1, the page data and the hand pictures to the
// address chosen in Combaddress. A maker's message (a full store) is kept for the window.

#include "wizard/wizardareadata.h"
#include "wizard/wizardclockdata.h"

#include <utility>

class IniFile;

namespace WizardData {

// The context every maker reads: the board of step 2 (1 to 3), Combaddress + 1, and PicturePath
// (the test picture during steps 2 and 3, the first frame of area 1 in step 4).
struct MakerContext {
    int board = 3;
    int cardAddress = 1;
    QString picturePath;
};

// Area data by type for the area at `position` (0-based); types without data succeed.
AreaResult SendAreaData(WizardDataLink &link, const IniFile &wizardIni, const WizardFiles &files, int position,
                        int areaType, const MakerContext &context);

class WizardDataMakers {
public:
    WizardDataMakers(WizardDataLink &link, const IniFile &wizardIni, WizardFiles files, MakerContext context)
        : m_link(link), m_ini(wizardIni), m_files(std::move(files)), m_context(std::move(context))
    {
    }
    MakerContext &context() { return m_context; }

    bool SendProgramParams() { return WizardData::SendProgramParams(m_link, m_ini, 1); }
    bool SendAreaParams(int position, int areaType)
    {
        return WizardData::SendAreaParams(m_link, m_ini, m_files, 1, position, areaType);
    }
    bool SendAreaData(int position, int areaType)
    {
        const AreaResult r = WizardData::SendAreaData(m_link, m_ini, m_files, position, areaType, m_context);
        if (!r.message.isEmpty())
            m_message = r.message;
        return r.ok;
    }
    // The message of the last maker that had one ("存储空间不足！！"), taken once.
    QString takeMessage() { return std::exchange(m_message, QString()); }

private:
    WizardDataLink &m_link;
    const IniFile &m_ini;
    WizardFiles m_files;
    MakerContext m_context;
    QString m_message;
};

} // namespace WizardData

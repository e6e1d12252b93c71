/*
 * Picks the sender for an area by its type, fixing screen 1 and program 1 and taking the board,
 * picture and card address from the context.
 */
#include "wizard/wizarddatamakers.h"

namespace WizardData {

AreaResult SendAreaData(WizardDataLink &link, const IniFile &wizardIni, const WizardFiles &files, int position,
                        int areaType, const MakerContext &context)
{
    switch (areaType) {
    case 2:
    case 3:
    case 4:
        return SendPageArea(link, wizardIni, position, context.picturePath, context.board, context.cardAddress);
    case 5:
        return SendTitleArea(link, wizardIni, files, 1, 1, position, context.board);
    case 6:
        return SendTimeArea(link, wizardIni, 1, 1, position, context.board);
    case 7:
        return SendClockArea(link, wizardIni, files, 1, 1, position, context.board, context.cardAddress);
    default:
        // Success rather than failure, so an area that has only a record does not fail the
        // sending.
        return {true, {}};
    }
}

} // namespace WizardData

#pragma once
// The data of the wizard's own program as it goes to the card: pictures packed by board type
// (PackBitmap), the program and area records (SendProgramParams, SendAreaParams), and the data of
// text-and-picture areas (SendPageArea) and title areas (SendTitleArea), sent in packets of at
// most 256 bytes over a WizardDataLink. The program is read from WizardIni (position = the area's
// 0-based place, section "Scan" + (position + 1)). Nothing here shows a message: a result that
// carries one leaves it to the window.

#include "senddata/bitplanes.h"
#include "senddata/clockdata.h"
#include "wizard/wizarddatalink.h"
#include "wizard/wizardfiles.h"

#include <QByteArray>
#include <QString>

class IniFile;

namespace WizardData {

constexpr int ChunkSize = 256;    // every data packet of the wizard
constexpr int Threshold = 32;     // every picture of the wizard
constexpr int CmdParams = 24;     // program and area records, reply 5024
constexpr int CmdData = 26;       // data packets, reply 5026
constexpr int DataWaitMs = 18000; // page and title packets
constexpr int ParamsWaitMs = 3000;

// The board chosen in step 2: 1 the single-colour P10 (red plane only), 2 the two-colour F3.75
// (red and green), 3 automatic detection (all three planes sent).
PlanesKept planesOfBoard(int board);
ClockData::PackParams packOfBoard(int board);

// PackBitmap: a picture file drawn stretched over width x height and packed with the threshold
// 32, keeping the board's planes. A file that cannot be read packs as black.
BitPlanes PackBitmap(const QString &path, int width, int height, int board);

// The message of a full card store.
QString storageFullMessage(); // "存储空间不足！！"

// How one area's data went.
struct AreaResult {
    bool ok = false;
    QString message; // shown by the window when not empty
};

// Sends a data text as command-26 packets of at most 256 bytes to `address`, numbered from
// *packetNo (advanced by each packet), each waited for waitMs (waitMs < 0: the link's delayWaitMs
// at the moment of sending). Stops at the first packet not accepted.
enum class DataOutcome { Stored, Refused, StorageFull };
DataOutcome sendDataText(WizardDataLink &link, const QByteArray &data, int programIndex, int areaIndex,
                         int *packetNo, int address, int waitMs);

// SendPageArea: one page of the picture file at the area's "width" x "height", header 01 00 ...,
// to the card address of Combaddress (cardAddress). A full store gives storageFullMessage().
AreaResult SendPageArea(WizardDataLink &link, const IniFile &wizardIni, int position, const QString &picturePath,
                        int board, int cardAddress);

// SendTitleArea: the frames files.frameFile(position + 1, 1, 2, ...) up to the first missing
// one, header (128 + "ScrWay") 02 00 ..., packet numbers running on over all frames, to card
// address `screen`. A title without frames succeeds; a full store fails without a message.
AreaResult SendTitleArea(WizardDataLink &link, const IniFile &wizardIni, const WizardFiles &files, int screen,
                         int program, int position, int board);

// The area record "E0-<position>-<left>-<top>-<width>-<height>-<kind>-<pictures>,": kind and
// picture count by the area type (title and text areas 1 with their frame count, the test page 1
// with 1 picture, time 2, dial 3 with 181 pictures); every number held to its field.
QString areaRecord(const IniFile &wizardIni, const WizardFiles &files, int position, int areaType);
// SendAreaParams: the area record to card `screen`; true when the card accepted it (complete
// reply 5024 with status "0").
bool SendAreaParams(WizardDataLink &link, const IniFile &wizardIni, const WizardFiles &files, int screen,
                    int position, int areaType);

// The program record "P0-<Dnum>-0-500-0-0-0,".
QString programRecord(const IniFile &wizardIni);
// SendProgramParams: the program record to card `screen`; true when the card accepted it.
bool SendProgramParams(WizardDataLink &link, const IniFile &wizardIni, int screen);

} // namespace WizardData

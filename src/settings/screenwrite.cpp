/*
 * Stores a screen's settings in the project and carries them to the card. The small functions
 * clean up typed sizes and ports, fit the areas to a new size and write the display and link keys
 * in batches. SendScreenParams runs the card sequence: it builds the block first, darkens the
 * screen, identifies the card, checks its limits, uploads code where needed, then writes and saves
 * the block. The caller's State carries the card's identity and code parts from step to step and
 * keeps them afterwards, while Host receives messages and progress.
 */
#include "settings/screenwrite.h"

#include "link/cardmodelquery.h"
#include "link/cardtypetable.h"
#include "link/codeupload.h"
#include "link/controllerlink.h"
#include "link/fieldranges.h"
#include "link/linkhost.h"
#include "link/singlecommands.h"
#include "model/projectfile.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;
using ProjectFile::ActSection;
using ProjectFile::AreaSection;
using ProjectFile::ScrScanSection;
using ProjectFile::ScrSection;

namespace ScreenWrite {

// The remainder is taken off before the range is applied: "100" gives 100 - 4 = 96, "5" gives 0
// and is then raised to 8, and "5000" is held at 4096. The fallback is returned as it is, neither
// cut nor held, so it has to be a usable size already.
int cutSize(const QString &text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return fallback;
    return int(FieldRanges::ScreenSize.hold(v - v % 8));
}

bool fitsAreas(int width, int height)
{
    return width >= FieldRanges::ScreenSize.min && height >= FieldRanges::ScreenSize.min;
}

// Makes no check of the size itself, so callers ask fitsAreas first. Keys are written just where
// an area has to change, which leaves the defaults of an area that fits unwritten.
void FitAreasToScreen(IniFile &ini, int s, int width, int height)
{
    IniFile::Batch batch(ini);
    const int programs = ProjectFile::programCount(ini, s);
    for (int p = 1; p <= programs; ++p) {
        const int areas = ProjectFile::areaCount(ini, s, p);
        for (int a = 1; a <= areas; ++a) {
            const QString area = AreaSection(s, p, a);
            const int top = ProjectFile::areaPosition(ini, area, ProjectKeys::Top, 0);
            const int left = ProjectFile::areaPosition(ini, area, ProjectKeys::Left, 0);
            const int w = ProjectFile::areaExtent(ini, area, ProjectKeys::With, 110);
            const int h = ProjectFile::areaExtent(ini, area, ProjectKeys::Heigth, 60);
            if (w > width)
                ini.writeInteger(area, u"with"_s, width);
            if (h > height)
                ini.writeInteger(area, u"heigth"_s, height);
            // The sum uses the width read before shrinking. On a screen 512 wide, an area at 10
            // with width 600 becomes 512 wide and moves to 0, while one at 450 with width 110
            // keeps its width and moves to 0.
            if (left + w > width)
                ini.writeInteger(area, u"left"_s, 0);
            if (top + h > height)
                ini.writeInteger(area, u"top"_s, 0);
        }
    }
    batch.end();
}

// Drops the first three characters without looking at them and needs the rest to be a number, so
// an empty item gives nullopt.
std::optional<int> portNumber(const QString &item)
{
    bool ok = false;
    const int n = item.mid(3).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Width, height, delay, row clear and colour adjust are written as the text handed in, so the
// caller must have brought the sizes into range with cutSize. "Split" is the one key that goes to
// the scan section instead of the screen's own.
void storeDisplayKeys(IniFile &ini, int s, const Keys &k)
{
    const QString scr = ScrSection(s);
    IniFile::Batch batch(ini);
    ini.writeInteger(scr, u"scantype"_s, k.scanType);
    ini.writeString(scr, u"Framelength"_s, k.frameLength);
    ini.writeInteger(scr, u"ScrColor"_s, k.color);
    ini.writeString(scr, u"ScrWidth"_s, k.width);
    ini.writeString(scr, u"ScrHeigth"_s, k.height);
    ini.writeString(scr, u"name"_s, k.name);
    ini.writeInteger(scr, u"ScanLines"_s, k.scanLines);
    ini.writeInteger(scr, u"ScanPlay"_s, k.scanPlay);
    ini.writeString(scr, u"DalyTime"_s, k.delayTime);
    ini.writeInteger(scr, u"snap"_s, k.snap);
    ini.writeInteger(scr, u"move"_s, k.move);
    ini.writeInteger(ScrScanSection(s), u"Split"_s, k.split);
    ini.writeInteger(scr, u"Abcdmode"_s, k.abcd);
    ini.writeInteger(scr, u"CombRow"_s, k.rowAdjust);
    ini.writeInteger(scr, u"CombDate"_s, k.dataDirection);
    ini.writeString(scr, u"RowClear"_s, k.rowClear);
    ini.writeString(scr, u"ColorAdjust"_s, k.colorAdjust);
    ini.writeInteger(scr, u"ScanHZ"_s, k.dotClock);
    batch.end();
}

void storeLinkKeys(IniFile &ini, int s, const Keys &k)
{
    const QString scr = ScrSection(s);
    IniFile::Batch batch(ini);
    ini.writeInteger(scr, u"Communicate"_s, k.sendMode);
    ini.writeString(scr, u"DalyTime"_s, k.delayTime);
    // The address list counts from 0 and the stored address from 1, the reverse of what
    // ScreenKeys::read does.
    ini.writeInteger(scr, u"CardAddress"_s, k.addressIndex + 1);
    ini.writeString(scr, u"ColorAdjust"_s, k.colorAdjust);
    if (const std::optional<int> port = portNumber(k.portItem))
        ini.writeInteger(scr, u"Comm"_s, *port - 1);
    ini.writeInteger(scr, u"Baud"_s, k.baudIndex);
    // A valid port is stored as a plain number, without leading zeros; other text is stored as
    // typed.
    ini.writeString(scr, u"Port"_s, ScreenParams::isPort(k.port) ? QString::number(k.port.trimmed().toInt()) : k.port);
    // A network screen keeps the address it was given (a serial screen's address edit is off).
    if (k.sendMode == 1)
        ini.writeString(scr, u"IP"_s, k.ip);
    batch.end();
}

std::optional<QString> linkProblem(const Keys &k)
{
    // Just mode 1 is checked here; a serial screen may keep an unusable address or port without
    // being held up.
    if (k.sendMode != 1)
        return std::nullopt;
    if (!ScreenParams::address12(k.ip) || !ScreenParams::isPort(k.port))
        return ScreenParams::IpOrPortError;
    return std::nullopt;
}

// Returns true when the card has taken and saved the block. A false return can leave part of the
// work done: state holds what was learned so far, and project keys stored before the failing step
// stay stored.
bool SendScreenParams(ControllerLink &link, LinkTiming &timing, const Inputs &in, State &state, Host &host)
{
    const int s = in.screen;
    SingleCommands commands(link);
    const auto closePort = [&] {
        if (link.CommOpen)
            link.CloseCommPort(s);
    };
    // Every failure after the screen went dark turns it on again and releases the port.
    const auto fail = [&](const QString &message) {
        // An empty message means the failure ends without a word to the user, but the screen is
        // still turned on again.
        if (!message.isEmpty())
            host.showMessage(message);
        // Has to come before the port is closed, since the command still needs the link. Its
        // result is ignored because the run has failed already.
        commands.ScreenOn(s);
        closePort();
        return false;
    };

    // The block is built and checked before the card hears anything: a block that cannot be built
    // must not leave the screen dark or its code flashed anew.
    IniFile *ini = link.host().projectIni();
    QString problem;
    // Without a project no problem text is set, so the general failure message is shown instead.
    if (!ini || !ScreenParams::buildBlock(*ini, s, in.block, &problem)) {
        host.showMessage(problem.isEmpty() ? u"修改参数失败！"_s : problem);
        return false;
    }

    host.advanceProgress(11);
    // A port that is already open is used as it stands; closePort later closes it all the same.
    if (in.serial && !link.CommOpen) {
        link.OpenCommPort(s);
        if (!link.CommOpen) {
            host.showMessage(u"打开串口失败！"_s);
            return false;
        }
    }
    // The screen was not confirmed dark here, so this path releases the port itself instead of
    // going through fail, which would send a screen-on.
    if (!commands.ScreenOff(s)) {
        closePort();
        host.enableForms();
        host.showMessage(u"关闭显示屏失败！"_s);
        return false;
    }

    // The card's identity comes from this card only: a failed query chooses nothing.
    const CardModelQuery::Result model = CardModelQuery::ReadCardModel(link, s, false, in.modelList);
    if (!model.valid) {
        state.cardType.clear();
        return fail({});
    }
    // A valid answer may still lack the model or the type; the missing one becomes empty, and the
    // model list hears of a model just when there is one.
    state.cardModel = model.model.value_or(QString());
    state.cardType = model.typeCode.value_or(QString());
    if (model.model)
        host.modelRead(*model.model, model.modelIndex);

    ControllerLimits::Inputs limits;
    limits.cardModel = state.cardModel;
    limits.cardType = state.cardType;
    limits.width = in.width;
    limits.height = in.height;
    limits.color = in.color;
    limits.baudText = in.baudText;
    limits.scanLines = in.curScanLines;
    limits.scanPlay = in.curScanPlay;
    if (const std::optional<QString> refused = ControllerLimits::check(limits, state.parts))
        return fail(*refused);
    // Without a type there is nothing to look up in the table, so the run stops before any code or
    // block is sent.
    if (state.cardType.isEmpty())
        return fail({});

    host.setWaitAfterFirstSend(false);
    // A missing table does not end the run: the lines left in state from an earlier run are
    // searched instead.
    if (const std::optional<QStringList> lines = CardTypeTable::readLines(in.tablePath))
        state.tableLines = *lines;
    else
        host.showMessage(u"配置文件Setting.ini丢失！"_s);
    const std::optional<QString> base = CardTypeTable::lookup(state.tableLines, state.cardType);
    // A type the table does not list skips the code upload and goes straight on to the parameter
    // block.
    if (base) {
        state.codeBaseName = *base;
        host.setWaitAfterFirstSend(true);
        CodeUploadInputs code;
        code.cardType = state.cardType;
        code.codeBaseName = state.codeBaseName;
        code.codeScanPart = state.parts.scanPart;
        code.codeIPart = state.parts.iPart;
        code.codeColorPart = state.parts.colorPart;
        code.scanRows = state.parts.scanRows;
        code.curScanLines = in.curScanLines;
        code.curScanPlay = in.curScanPlay;
        code.width = in.width;
        code.height = in.height;
        code.codeFolder = in.codeFolder;
        CodeUpload upload(link, timing, s);
        // The chosen path is kept in state even when the answer is that no upload is needed.
        const bool needed = upload.UploadConfigFile(code);
        state.codeFilePath = upload.CodePath;
        if (needed) {
            host.codeFileChosen(upload.CodePath);
            if (!upload.UploadMainCode(upload.CodePath, state.cardType))
                return fail(u"下载失败！"_s);
            // The type decides how an upload ends: main-code types are finished directly, the
            // others get the CPLD code.
            const bool finished =
                CodeUpload::isMainCodeType(state.cardType) ? upload.FinishMainCode() : upload.UploadCpldCode(code);
            if (!finished)
                return fail(u"发送保存失败！"_s);
        }
    }

    if (!ScreenParams::WriteScreenParams(link, s, in.block))
        return fail(u"修改参数失败！"_s);
    // Stored as soon as the card has taken the block; a failure further down does not take it
    // back.
    if (ini)
        ini->writeInteger(ScrSection(s), u"Baud"_s, in.baudIndex);
    // A failed screen-on returns directly, because fail would only send the same command again.
    if (ControllerLimits::turnsOnAfterWrite(state.cardModel) && !commands.ScreenOn(s)) {
        host.showMessage(u"发送开屏失败！"_s);
        closePort();
        return false;
    }
    const bool saved = CodeUpload(link, timing, s).SaveVendorParamsByType();
    if (ini)
        ini->writeString(ScrSection(s), u"IP"_s, in.ip);
    if (!saved)
        return fail(u"发送保存失败！"_s);
    // The address comes last, so a failed save leaves the old one in the project.
    if (ini)
        ini->writeInteger(ScrSection(s), u"CardAddress"_s, in.addressIndex + 1);
    closePort();
    return true;
}

} // namespace ScreenWrite

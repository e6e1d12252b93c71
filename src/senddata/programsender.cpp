/*
 * Sends one program of a screen to the controller: its parameter text, then, area by area, a
 * parameter text and the data from that type's maker, then a running border where one applies, and
 * the save request. A failed step ends the chain. To shorten the gaps, data for a coming step is
 * made early, either by a job queued in m_ahead that rides on the next request, or from
 * m_screenMade, filled for a whole screen beforehand. The results wait in slots that are checked
 * against what is being sent, and a mismatch means making the data anew.
 */
#include "senddata/programsender.h"

#include "areas/text/renderedframes.h"
#include "link/controllerlink.h"
#include "link/linkhost.h"
#include "link/protocolframe.h"
#include "model/layerlist.h"
#include "model/projectfile.h"
#include "platform/canvas.h"
#include "platform/inifile.h"
#include "senddata/areamakers.h"
#include "senddata/bitplanes.h"
#include "senddata/sendhost.h"
#include "senddata/sendtexts.h"

#include <QFileInfo>
#include <QSet>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace ProjectFile;
using namespace Protocol;

namespace {

const char16_t Squares6[] = u"■■■■■■";

// Models whose running border is sent as pictures.
bool borderModel(const QString &model)
{
    static const QStringList models = {u"T16KR"_s, u"L16KP"_s, u"W16KP"_s, u"T32KP"_s, u"L32KP"_s,
                                       u"W32KP"_s, u"T64KS"_s, u"L64KP"_s, u"W64KP"_s};
    return models.contains(model);
}

} // namespace

ProgramSender::ProgramSender(ControllerLink &link, SendHost &host) : m_link(link), m_host(host) {}

IniFile *ProgramSender::ini() const
{
    return m_host.projectIni();
}

void ProgramSender::status(const QString &text) const
{
    m_host.setStatusText(2, text);
}

QString ProgramSender::text(const char16_t *key, const char16_t *builtin) const
{
    return m_host.languageText(QString::fromUtf16(key), QString::fromUtf16(builtin));
}

bool ProgramSender::request(int s, const QString &data, int command)
{
    // The exchange empties m_ahead as it hands the job over, so one job goes with one request and
    // a following request does not run it again.
    return m_link.request(data, s, command, false, std::exchange(m_ahead, {})).accepted(replyCode(command));
}

std::optional<QByteArray> ProgramSender::takePrepared(int s, int p, int a)
{
    // The slot is emptied before the numbers are compared, so a unit made for a different area is
    // discarded here instead of lingering for a later call.
    std::optional<Prepared> prepared = std::exchange(m_prepared, std::nullopt);
    if (!prepared || prepared->s != s || prepared->p != p || prepared->a != a)
        return std::nullopt;
    return std::move(prepared->unit);
}

// Fills at most one half of the result: a unit for glyph areas, a packed frame for the picture
// types. An empty result is no error, since nullopt from takePrepared or a file read in packFile
// takes its place later.
ProgramSender::AreaStart ProgramSender::makeAreaStart(int s, int p, int a)
{
    AreaStart start;
    const IniFile &project = *ini();
    const QString area = AreaSection(s, p, a);
    const int type = project.readInteger(area, ProjectKeys::Type, 0);
    if (isGlyphAreaType(type)) {
        // Drawn with the sender's own clock and texts: the same as when made at its turn.
        if (std::optional<QByteArray> unit = glyphAreaUnit(*this, s, p, a))
            start.unit = Prepared{s, p, a, std::move(*unit)};
        return start;
    }
    // The frame the area's maker reads first: the first page's first frame, or the strip's first.
    const bool pages = type == 2 || type == 3 || type == 4;
    if ((!pages && type != 5 && type != 11) || (pages && pageCount(project, s, p, a) < 1))
        return start;
    const QString dir = SendTexts::SendImageDir(m_host.projectFolder(), s, p, a);
    // packFile compares the path as text along with the sizes, so this has to be the same path
    // that the area's maker passes later; otherwise the frame packed here goes unused.
    const QString file = pages ? RenderedFrames::pageFrame(dir, area, 1, 1) : RenderedFrames::stripFrame(dir, area, 1);
    if (!QFileInfo(file).isFile())
        return start;
    const int width = areaExtent(project, area, ProjectKeys::With, 0);
    const int height = areaExtent(project, area, ProjectKeys::Heigth, 0);
    // packFile serves a matching frame from this slot first. Emptying it makes the call below read
    // the file itself rather than hand back planes packed earlier.
    m_preparedFrame.reset();
    if (std::optional<QByteArray> planes = packFile(file, width, height, s))
        start.frame = PreparedFrame{file, width, height, s, std::move(*planes)};
    return start;
}

ProgramSender::PreparedParams ProgramSender::makeAreaParams(int s, int p, const QStringList &entries) const
{
    PreparedParams prepared{s, p, {}};
    const qsizetype areas = entries.size();
    // The entries run front first while counters start at the back, so the list is read from its
    // end. With entries 3, 1, 2 the texts are for area 2 with counter 0, area 1 with counter 1 and
    // area 3 with counter 2, the same pairing SendProgram uses.
    for (qsizetype i = 1; i <= areas; ++i) {
        const int a = entries.at(areas - i).toInt();
        prepared.texts.append(
            {a, SendTexts::areaParamText(*ini(), s, p, a, int(i - 1), m_host.projectFolder(), now())});
    }
    return prepared;
}

void ProgramSender::prepareArea(int s, int p, int a)
{
    // Both slots are cleared first, so nothing left from the previous area survives when this one
    // yields no data ahead.
    m_prepared.reset();
    m_preparedFrame.reset();
    if (m_screenMade && m_screenMade->s == s && m_screenMade->starts.contains(areaKey(p, a))) {
        // Taking removes the entry, so if the same area is sent again it goes through the queued
        // job below and is made afresh.
        AreaStart start = m_screenMade->starts.take(areaKey(p, a));
        m_prepared = std::move(start.unit);
        m_preparedFrame = std::move(start.frame);
        return;
    }
    // The numbers are captured by value because the job runs after this method has returned,
    // during the request that SendAreaParams makes next.
    aheadOfNextRequest([this, s, p, a] {
        AreaStart start = makeAreaStart(s, p, a);
        m_prepared = std::move(start.unit);
        m_preparedFrame = std::move(start.frame);
    });
}

void ProgramSender::prepareAreaParams(int s, int p, const QStringList &entries)
{
    m_preparedParams.reset();
    if (m_screenMade && m_screenMade->s == s && m_screenMade->params.contains(p)) {
        m_preparedParams = m_screenMade->params.take(p);
        return;
    }
    aheadOfNextRequest([this, s, p, entries] { m_preparedParams = makeAreaParams(s, p, entries); });
}

void ProgramSender::makeScreenAhead(int s)
{
    m_screenMade.reset();
    IniFile *project = ini();
    if (!project)
        return;
    ScreenMade made;
    made.s = s;
    const int programs = programCount(*project, s);
    for (int p = 1; p <= programs; ++p) {
        const int areas = areaCount(*project, s, p);
        const QStringList entries = layerEntries(s, p, areas);
        // A countdown is made at its turn: what it sends depends on the moment, to the second.
        bool countdown = false;
        for (const QString &entry : entries) {
            const int a = entry.toInt();
            // Type 8 is the countdown. One such area also holds back the parameter texts of its
            // whole program, because they are made as one list with the current time; the other
            // areas of that program still get their starts made.
            if (project->readInteger(AreaSection(s, p, a), ProjectKeys::Type, 0) == 8)
                countdown = true;
            else
                made.starts.insert(areaKey(p, a), makeAreaStart(s, p, a));
        }
        if (!countdown)
            made.params.insert(p, makeAreaParams(s, p, entries));
    }
    // Stored in one move at the end, so prepareArea and prepareAreaParams find either the complete
    // set for the screen or none.
    m_screenMade = std::move(made);
}

void ProgramSender::dropMadeAhead()
{
    m_screenMade.reset();
    m_prepared.reset();
    m_preparedFrame.reset();
    m_preparedParams.reset();
    // A job still queued would refill the slots just emptied if a later request ran it.
    m_ahead = {};
}

QStringList ProgramSender::layerEntries(int s, int p, int areas) const
{
    const QStringList entries = LayerList::split(m_host.layerLine(LayerList::GlobalActIndex(*ini(), s, p)));
    QSet<int> seen;
    bool ok = entries.size() == areas;
    for (const QString &entry : entries) {
        bool number = false;
        const int a = entry.toInt(&number);
        // With the count equal to areas, numbers in range and no repeats, the line must be a
        // permutation of 1 to areas. For three areas, 2, 2, 1 fails at the second 2 and the loaded
        // order is used instead. Callers index the list by position and rely on this.
        ok = ok && number && a >= 1 && a <= areas && !seen.contains(a);
        seen.insert(a);
    }
    return ok ? entries : LayerList::split(LayerList::loadedLine(areas));
}

bool ProgramSender::SendProgram(int s, int p)
{
    AreaNotBorder = true;
    StepOk = false;
    IniFile *project = ini();
    if (!project)
        return false;
    const QString act = ActSection(s, p);
    const int areas = areaCount(*project, s, p);
    const int display = project->readInteger(act, ProjectKeys::Display, 0);
    const int play = project->readInteger(act, ProjectKeys::Play, 0);
    const QString model = project->readString(ScrSection(s), ProjectKeys::Xinghao, QString());
    const QStringList entries = layerEntries(s, p, areas);

    StepOk = true;
    // Queued before the program's own parameter text goes out, so the area texts are made while
    // that request is under way.
    prepareAreaParams(s, p, entries);
    StepOk = SendProgramParams(s, p);
    // SendProgramParams returns without a request when it has no text, which leaves the job
    // queued. Clearing it keeps it from running with some unrelated later request.
    m_ahead = {};
    if (!StepOk)
        return false;
    m_prepared.reset();
    for (int i = 1; i <= areas; ++i) {
        const int a = entries.at(areas - i).toInt();
        const int c = i - 1;
        prepareArea(s, p, a);
        StepOk = SendAreaParams(s, p, a, c);
        if (!StepOk)
            return false;
        // A type without a maker sends its parameter text and nothing more, which is not a
        // failure.
        if (AreaMaker maker = areaMakerOf(project->readInteger(AreaSection(s, p, a), ProjectKeys::Type, 0))) {
            StepOk = maker(*this, s, p, a, c);
            if (!StepOk)
                return false;
        }
    }

    // A USB export needs just display 1; a live send also needs a listed model or a play value
    // above 2. With display 1, play 2 and an unlisted model, the export carries the border and the
    // live send leaves it out.
    const bool border = m_host.usbExporting() ? display == 1 : display == 1 && (borderModel(model) || play > 2);
    if (border) {
        // The border takes its settings from the front area, or area 0 when there are none, and
        // the counter after the last area's: three areas use 0 to 2, so the border gets 3.
        const int last = areas > 0 ? entries.at(0).toInt() : 0;
        // Makes the next SendAreaParams call choose the border text; that call sets the flag back.
        AreaNotBorder = false;
        StepOk = SendAreaParams(s, p, last, areas);
        if (!StepOk)
            return false;
        // A border that did not reach the card fails the program: it is not saved half sent.
        StepOk = SendProgramPicture(*this, s, p, last, areas);
        if (!StepOk)
            return false;
    }
    m_preparedParams.reset();
    StepOk = SaveProgramParams(s);
    return StepOk;
}

bool ProgramSender::SendProgramParams(int s, int p)
{
    const std::optional<QString> data = SendTexts::programParamText(*ini(), s, p, now());
    const QString fail = text(u"Send_Act_Parameter_Fail", u"节目参数发送失败！");
    if (!data) {
        status(fail);
        return false;
    }
    status(text(u"Sending_Act_Parameter", u"正在发送节目参数") + QString::fromUtf16(Squares6));
    const bool ok = request(s, *data, CmdProgram);
    status(ok ? text(u"Send_Act_Parameter_Succeed", u"节目参数发送成功！") : fail);
    return ok;
}

bool ProgramSender::SendAreaParams(int s, int p, int a, int c)
{
    status(text(u"Sending_Area_Parameter", u"正在发送区域参数") + QString::fromUtf16(Squares6));
    QString data;
    if (!AreaNotBorder) {
        // Reset before the request, so even when the border text fails, the next call sends an
        // ordinary area text again.
        AreaNotBorder = true;
        data = SendTexts::borderParamText(*ini(), s, p, a, c);
    } else if (m_preparedParams && m_preparedParams->s == s && m_preparedParams->p == p && c >= 0 &&
               c < m_preparedParams->texts.size() && m_preparedParams->texts.at(c).first == a) {
        // Used only when screen, program and the area at position c all agree. Otherwise the text
        // is made on the spot, as happens for a program with a countdown whose list was not made
        // with the screen.
        data = m_preparedParams->texts.at(c).second;
    } else {
        data = SendTexts::areaParamText(*ini(), s, p, a, c, m_host.projectFolder(), now());
    }
    const bool ok = request(s, data, CmdProgram);
    status(ok ? text(u"Send_Area_Parameter_Succeed", u"区域参数发送成功！")
              : text(u"Send_Area_Parameter_Fail", u"区域参数发送失败！"));
    return ok;
}

bool ProgramSender::SaveProgramParams(int s)
{
    status(text(u"Sending_Save_Act_Parameter", u"正在发送保存节目参数") + QString::fromUtf16(Squares6));
    const bool ok = request(s, u"SAVE_PROGRAM_PARA"_s, CmdSaveProgram);
    status(ok ? text(u"Send_Save_Act_Parameter_Succeed", u"保存节目参数成功！")
              : text(u"Send_Save_Act_Parameter_Fail", u"保存节目参数失败！"));
    return ok;
}

ProgramSender::PacketResult ProgramSender::sendPacket(int s, const QByteArray &packetData)
{
    const ControllerLink::Reply reply = m_link.request(packetData, s, CmdData, false, std::exchange(m_ahead, {}));
    if (!reply.sent)
        return PacketResult::NotAccepted;
    // Checked ahead of the general acceptance test so that full storage gets its own result, which
    // callers answer with a message of its own.
    if (reply.status == '2')
        return PacketResult::StorageFull;
    if (reply.accepted(replyCode(CmdData)))
        return PacketResult::Accepted;
    return PacketResult::NotAccepted;
}

void ProgramSender::reportStorageFull()
{
    const QString language = m_host.languageName();
    QString message = u"Storage space"_s;
    if (language == u"Chinese"_s)
        message = u"存储空间不足！！"_s;
    else if (language == u"China-Traditional"_s)
        message = u"存儲空間不足！！"_s;
    // Cleared before the host is called, so code running during that call already sees the toolbar
    // send as ended.
    ToolbarSend = false;
    m_host.storageFull(message);
}

int ProgramSender::frameLength(int s) const
{
    return ini() ? SendTexts::frameLengthOf(*ini(), s, m_link.FrameLength) : m_link.FrameLength;
}

bool ProgramSender::sendUnit(int s, PacketRun &run, const QByteArray &unit, const QString &failText)
{
    for (const QByteArray &chunk : SendTexts::cutUnit(unit, frameLength(s))) {
        const PacketResult result =
            sendPacket(s, SendTexts::AreaDataPacket(run.programIndex, run.counter, run.sequence, chunk));
        // Counted before the result is judged, and kept in the caller's run, so a further unit of
        // the same area continues the numbering. A first unit cut into three packets uses 0 to 2
        // and leaves 3 for the next.
        ++run.sequence;
        if (result == PacketResult::StorageFull) {
            reportStorageFull();
            return false;
        }
        if (result != PacketResult::Accepted) {
            status(failText);
            return false;
        }
    }
    // The first packet takes the queued job with it. A unit that yields no packets would leave the
    // job waiting, so it is dropped here.
    m_ahead = {};
    return true;
}

std::optional<QByteArray> ProgramSender::packFile(const QString &path, int width, int height, int s) const
{
    // The slot is emptied whether or not the frame matches, so a prepared frame has one chance to
    // be used. It is mutable because this const method consumes it.
    if (std::optional<PreparedFrame> prepared = std::exchange(m_preparedFrame, std::nullopt);
        prepared && prepared->path == path && prepared->width == width && prepared->height == height &&
        prepared->s == s)
        return std::move(prepared->planes);
    const QImage image = readBitmapForPacking(path);
    if (image.isNull())
        return std::nullopt;
    const QString scr = ScrSection(s);
    // The last two arguments are screen settings, with 32 and 1 standing in for missing keys. They
    // are not part of the match above, so a prepared frame keeps the values read when it was
    // packed.
    const BitPlanes planes = packImage(image, width, height, ini()->readInteger(scr, ProjectKeys::ColorAdjust, 32),
                                       ini()->readInteger(scr, ProjectKeys::ScrColor, 1));
    return planes.PlaneR + planes.PlaneG + planes.PlaneB;
}

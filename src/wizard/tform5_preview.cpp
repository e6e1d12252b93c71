// The wizard window's "开始预览": the checked template prepared, the preview window laid out for
// its areas, and the preview thread started on the scrolling text's frames.

#include "wizard/tform5.h"
#include "ui_tform5.h"

#include "platform/errors.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/integertext.h"
#include "wizard/tform6.h"
#include "wizard/tmythread.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace {

QRect areaBounds(const IniFile &wizard, const QString &section, bool clock)
{
    return QRect(wizard.readInteger(section, u"left"_s, 0), wizard.readInteger(section, u"top"_s, 0),
                 wizard.readInteger(section, clock ? u"sjwidth"_s : u"width"_s, 0),
                 wizard.readInteger(section, clock ? u"sjheight"_s : u"height"_s, 0));
}

QPixmap clockPicture(const QString &path)
{
    const QImage picture(path);
    if (picture.isNull())
        throw UserError(u"Cannot open file \""_s + QDir::toNativeSeparators(path) + u"\""_s);
    return QPixmap::fromImage(picture);
}

} // namespace

void TForm5::Button15Click()
{
    if (!Form6)
        return;
    // The thread of the last preview has ended before anything of this one is drawn.
    if (PreviewThread) {
        Form6->setThread(nullptr);
        PreviewThread->requestStop();
        PreviewThread->wait();
        delete PreviewThread;
        PreviewThread = nullptr;
    }
    guarded(this, [this] {
        if (m_steps.PrepareTemplate)
            m_steps.PrepareTemplate();
        QLabel *image1 = Form6->Image1();
        QLabel *image2 = Form6->Image2();
        QLabel *image3 = Form6->Image3();
        for (QLabel *image : {image1, image2, image3}) {
            image->clear();
            image->hide();
        }
        const int t = checkedTemplate();
        const IniFile &wizard = *WizardIni;
        const QRect area1 = areaBounds(wizard, u"Scan1"_s, false);
        const QRect area2 = areaBounds(wizard, u"Scan2"_s, false);
        const bool oneText = t == 0 || t == 1 || t == 2;
        const QString prefix = oneText ? writtenFile(u"Image/zimu/zimu1/字幕1"_s) : writtenFile(u"Image/zimu/zimu2/字幕2"_s);

        // The scrolling text: area 1 in 1.1, 2.1 and 2.2, area 2 in the others.
        image1->setGeometry(oneText ? area1 : area2);
        image1->show();
        if (!oneText) {
            // The fixed text: its first frame, scaled to the area.
            image3->setGeometry(area1);
            image3->show();
            const QImage first(writtenFile(u"Image/zimu/zimu1/字幕1b1.bmp"_s));
            if (!first.isNull())
                image3->setPixmap(QPixmap::fromImage(first.scaled(area1.size().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                                                                  Qt::FastTransformation)));
        }
        // The clock: the stock picture of a digital clock or of a dial at the clock's bounds.
        const bool dial = t == 2 || t == 5 || t == 7;
        const bool clock = t == 1 || t == 2 || t >= 4;
        if (clock) {
            const QString section = t <= 2 ? u"Scan2"_s : u"Scan3"_s;
            image2->setGeometry(areaBounds(wizard, section, true));
            image2->setPixmap(clockPicture(shippedFile(dial ? u"Image/bp.bmp"_s : u"Image/sj.bmp"_s)));
            image2->show();
        }
        const int stepDelay = strToInt(ui->Edit7->text());
        PreviewThread = new TMyThread(prefix, stepDelay, QSize(ScreenWidth, ScreenHeight));
        Form6->setThread(PreviewThread);
        Form6->setScreenSize(ScreenWidth, ScreenHeight);
        PreviewThread->start();
        Form6->exec();
    });
}

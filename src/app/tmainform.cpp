#include "app/tmainform.h"
#include "senddata/sendstate.h"
#include "link/sendtoallstate.h"
#include "screen/previewcontrol.h"
#include "shell/windowhooks.h"
#include "model/projectcommands.h"
#include "ui_tframeact.h"
#include "ui_tframetext.h"
#include "ui_tframetitle.h"
#include "ui_tmainform.h"
#include "ui_tproform.h"

#include "app/captionapplier.h"
#include "shell/captiontable.h"
#include "shell/languagelists.h"
#include "shell/screensummary.h"
#include "shell/shellplacement.h"
#include "shell/shellsettings.h"
#include "shell/shortcutkeys.h"
#include "app/tcallmeform.h"
#include "app/teditionform.h"
#include "app/tform_systemset.h"
#include "app/tsendtime.h"
#include "app/tstartform.h"
#include "areas/text/tframetext.h"
#include "areas/text/tframetitle.h"
#include "model/ttreevform.h"
#include "platform/appdirs.h"
#include "platform/handlerguard.h"
#include "platform/windowbuffer.h"
#include "screen/previewcontrol.h"
#include "screen/tframeact.h"
#include "screen/tproform.h"
#include "screen/tshowform.h"
#include "senddata/screensender.h"
#include "settings/tscrsettingform.h"
#include "link/twriteandsendform.h"
#include "tools/tform_mac.h"
#include "tools/tusb.h"
#include "model/openproject.h"
#include "wizard/tform5.h"
#include "tools/tmanage.h"
#include "tools/tsendonescrtoallform.h"
#include "tools/tsendtoallcommform.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <utility>

using namespace Qt::Literals::StringLiterals;

TMainForm *MainForm = nullptr;

namespace {

// Designed height of the toolbar area, which the placement of the tree window counts from.
constexpr int ControlBarHeight = 65;
// Widths of the five status panels.
constexpr std::array<int, 5> PanelWidths = {120, 200, 400, 200, 60};

// A status panel's place in the status bar, filled by the panel. A send changes the panels' texts at
// every request; a label sitting in the bar itself would have the bar, and with it the whole main
// window, laid out again at every change. Here a new text lays out only when the panel's wanted size
// changes (a text wider than the panel asks for room, as before); otherwise the panel just repaints.
class StatusPanelPlace : public QWidget {
public:
    StatusPanelPlace(QLabel *panel, QWidget *parent) : QWidget(parent), m_panel(panel)
    {
        panel->setParent(this);
        setSizePolicy(panel->sizePolicy());
        setMinimumSize(panel->minimumSize());
        m_wanted = wanted();
    }
    QSize sizeHint() const override { return m_wanted.first; }
    QSize minimumSizeHint() const override { return m_wanted.second; }

protected:
    bool event(QEvent *e) override
    {
        // The panel's geometry changed (its text, font or style), or the place shows after
        // changes made while hidden.
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show) {
            if (const auto now = wanted(); now != m_wanted) {
                m_wanted = now;
                updateGeometry();
            }
            if (e->type() == QEvent::LayoutRequest)
                return true;
        }
        return QWidget::event(e);
    }
    void resizeEvent(QResizeEvent *) override { m_panel->setGeometry(rect()); }

private:
    // The sizes the bar's layout takes from the panel: its hints within its own limits, so that a
    // text narrower than the panel's least width changes nothing.
    std::pair<QSize, QSize> wanted() const
    {
        const QSize least = m_panel->minimumSize();
        const QSize hintedLeast = m_panel->minimumSizeHint();
        const QSize smallest(least.width() > 0 ? least.width() : hintedLeast.width(),
                             least.height() > 0 ? least.height() : hintedLeast.height());
        return {m_panel->sizeHint().expandedTo(smallest).boundedTo(m_panel->maximumSize()), smallest};
    }

    QLabel *m_panel;
    std::pair<QSize, QSize> m_wanted;
};

// The date pickers and their calendars speak the language in use (month and day names); the dates
// themselves keep their one numeric form whatever the language. A picker makes its calendar when
// the calendar is first opened, in the picker's language; only calendars made already are told
// here (asking a picker for its calendar would make it, tens of milliseconds for each picker).
// With a window given, only its pickers are told.
void followLanguageInDatePickers(const QString &language, QWidget *window = nullptr)
{
    const QLocale locale = Language::locale(language);
    const auto follow = [&locale](QDateTimeEdit *picker) {
        picker->setLocale(locale);
        if (auto *calendar = picker->findChild<QCalendarWidget *>())
            calendar->setLocale(locale);
    };
    if (window) {
        for (QDateTimeEdit *picker : window->findChildren<QDateTimeEdit *>())
            follow(picker);
        return;
    }
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *picker = qobject_cast<QDateTimeEdit *>(w))
            follow(picker);
    }
}

// A picture of the toolbar image list: a coloured plate with the first character of the
// button's designed caption.
QIcon toolPicture(int index, const QString &caption)
{
    static const QColor colours[] = {QColor(0x3b, 0x7d, 0xd8), QColor(0x2e, 0x9e, 0x5b), QColor(0xd8, 0x8a, 0x1d),
                                     QColor(0x8e, 0x44, 0xad), QColor(0xc0, 0x39, 0x2b), QColor(0x16, 0xa0, 0x85),
                                     QColor(0x7f, 0x8c, 0x8d), QColor(0xe6, 0x7e, 0x22), QColor(0x27, 0xae, 0x60),
                                     QColor(0x29, 0x80, 0xb9), QColor(0xd3, 0x54, 0x00), QColor(0x2c, 0x3e, 0x50)};
    QPixmap pixmap(48, 35);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colours[index % std::size(colours)]);
    p.drawRoundedRect(QRectF(7, 1, 34, 33), 6, 6);
    QFont font(u"WenQuanYi Zen Hei"_s);
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(7, 1, 34, 33), Qt::AlignCenter, caption.left(1));
    return QIcon(pixmap);
}

QTreeWidget *programTree()
{
    return TreeVForm ? TreeVForm->TreeView1 : nullptr;
}

// The window, or a property frame of it, whose lists the language pass fills: found by the names
// its caption rows give them (a window being made is not yet in its global), nullptr while it
// is not made.
template <typename Form> Form *languageTarget(const QString &window, const QString &frame = {})
{
    QWidget *w = CaptionApplier::findWindow(window);
    if (!w || frame.isEmpty())
        return qobject_cast<Form *>(w);
    return qobject_cast<Form *>(CaptionApplier::findControl(w, frame, false));
}

// Refills a list without running its change handlers (a fill from code is no user choice).
void fillList(QComboBox *list, const QStringList &items, int selected, bool dropDownList)
{
    if (!list)
        return;
    const QSignalBlocker blocker(list);
    if (dropDownList)
        list->setEditable(false);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(selected);
}

void selectList(QComboBox *list, int selected)
{
    if (!list)
        return;
    const QSignalBlocker blocker(list);
    list->setEditable(false);
    list->setCurrentIndex(selected);
}

} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent), Timer1(new QTimer(this)), Timer2(new QTimer(this)), Timer3(new QTimer(this)),
      Timer4(new QTimer(this)), ui(std::make_unique<Ui::TMainForm>()),
      m_project(std::make_unique<OpenProject>()), m_language(std::make_unique<LanguageInUse>())
{
    OpenProject::install(m_project.get());
    LanguageInUse::install(m_language.get());
    PreviewControl::setHost(&previewHost());
    WindowHooks::SetViewItemChecked = [this](WindowHooks::ViewItem item, bool checked) {
        (item == WindowHooks::ViewItem::TreeWindow ? ui->NActForm : ui->NProForm)->setChecked(checked);
    };
    WindowHooks::EnableForms = [this] { EnableForms(); };
    WindowHooks::FollowLanguageInFrame = [this](QWidget *frame) { followLanguageInFrame(frame); };
    installProjectCommands();
    ui->setupUi(this);
    setObjectName(u"MainForm"_s);
    const AppDirs &dirs = AppDirs::current();

    // The toolbar area: white bands with pictures above their captions.
    const QList<QToolBar *> bars = findChildren<QToolBar *>();
    for (QToolBar *bar : bars) {
        bar->setMovable(true);
        bar->setStyleSheet(u"QToolBar { background: white; border: none; } "
                           "QToolButton { width: 55px; height: 54px; font-family: \"WenQuanYi Zen Hei\"; "
                           "font-size: 12px; }"_s);
        bar->setMinimumHeight(ControlBarHeight);
    }
    const std::pair<QAction *, int> pictures[] = {
        {ui->ToolButton1, 11},     {ui->ToolBAddAct, 1},       {ui->ToolBAddText, 2}, {ui->ToolBAddTime, 4},
        {ui->ToolBAddTitle, 3},    {ui->ToolBAddTimePlate, 5}, {ui->ToolButton4, 6},  {ui->ToolBPreview, 7},
        {ui->ToolBSendScrData, 8}, {ui->ToolButton2, 9}};
    for (const auto &[action, index] : pictures)
        action->setIcon(toolPicture(index, action->text()));

    // The label at the right of the toolbars.
    Label2 = new QLabel(this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setContentsMargins(12, 0, 12, 0);
    ui->ToolBar7->addWidget(Label2);

    // The status bar: five panels.
    statusBar()->setObjectName(u"StatusBar"_s);
    statusBar()->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(u"StatusPanel"_s + QString::number(i));
        panel->setMinimumWidth(PanelWidths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(new StatusPanelPlace(panel, statusBar()), i == 2 ? 1 : 0);
        m_panels[i] = panel;
    }
    m_panels[0]->setText(u"工程："_s);

    // Menus that the shipped menu hides or disables; no code shows or enables them.
    ui->MenView->menuAction()->setVisible(false);
    ui->MenControl->menuAction()->setVisible(false);
    ui->MenLanguage->menuAction()->setVisible(false);
    ui->N11->menuAction()->setEnabled(false);

    // Timers.
    const std::tuple<QTimer *, const char16_t *, int> timers[] = {{Timer1, u"Timer1", 1000},
                                                                  {Timer2, u"Timer2", 1000},
                                                                  {Timer3, u"Timer3", 120000},
                                                                  {Timer4, u"Timer4", 500}};
    for (const auto &[timer, name, interval] : timers) {
        timer->setObjectName(QString::fromUtf16(name));
        timer->setInterval(interval);
    }
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TMainForm::Timer2Timer);
    connect(Timer3, &QTimer::timeout, this, &TMainForm::Timer3Timer);
    connect(ui->ToolBar2, &QToolBar::topLevelChanged, this, [this](bool floating) {
        if (floating)
            ToolBar2StartDrag();
    });
    connect(Timer4, &QTimer::timeout, this, &TMainForm::Timer4Timer);

    // Menu items and toolbar buttons.
    const auto bind = [this](QAction *action, void (TMainForm::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    bind(ui->NNewFile, &TMainForm::NNewFileClick);
    bind(ui->NOpenFile, &TMainForm::NOpenFileClick);
    bind(ui->N1, &TMainForm::N1Click);
    bind(ui->U1, &TMainForm::U1Click);
    bind(ui->NExit, &TMainForm::NExitClick);
    bind(ui->NAddAct, &TMainForm::NAddActClick);
    bind(ui->NAddTextPic, &TMainForm::NAddTextPicClick);
    bind(ui->NAddTitle, &TMainForm::NAddTitleClick);
    bind(ui->NDateTime, &TMainForm::NDateTimeClick);
    bind(ui->NPlate, &TMainForm::NPlateClick);
    bind(ui->NAddTimeCount, &TMainForm::NAddTimeCountClick);
    bind(ui->NAddLunarCalendar, &TMainForm::NAddLunarCalendarClick);
    bind(ui->NAddCartoon, &TMainForm::NAddCartoonClick);
    bind(ui->NAddHumidity, &TMainForm::NAddHumidityClick);
    bind(ui->NAddTemper, &TMainForm::NAddTemperClick);
    bind(ui->NAddNoise, &TMainForm::NAddNoiseClick);
    bind(ui->NDel, &TMainForm::NDelClick);
    bind(ui->NProForm, &TMainForm::NProFormClick);
    bind(ui->NActForm, &TMainForm::NActFormClick);
    bind(ui->NOpenComm, &TMainForm::NOpenCommClick);
    bind(ui->NCloseComm, &TMainForm::NCloseCommClick);
    bind(ui->NAskType, &TMainForm::NAskTypeClick);
    bind(ui->NReadCardInfo, &TMainForm::NReadCardInfoClick);
    bind(ui->NSetCardInfo, &TMainForm::NSetCardInfoClick);
    bind(ui->UpdateMac, &TMainForm::UpdateMacClick);
    bind(ui->NSetCard, &TMainForm::NSetCardClick);
    bind(ui->NSettingScr, &TMainForm::NSettingScrClick);
    bind(ui->N21, &TMainForm::N21Click);
    bind(ui->F1, &TMainForm::F1Click);
    bind(ui->NOpenCloseScr, &TMainForm::NOpenCloseScrClick);
    bind(ui->NLockScr, &TMainForm::NLockScrClick);
    bind(ui->NMakeData, &TMainForm::NMakeDataClick);
    bind(ui->NPreview, &TMainForm::NPreviewClick);
    bind(ui->NSendScrData, &TMainForm::NSendScrDataClick);
    bind(ui->NSendAllData, &TMainForm::NSendAllDataClick);
    bind(ui->NSenOneScrToAll, &TMainForm::NSenOneScrToAllClick);
    bind(ui->NSenOneScrToAllComm, &TMainForm::NSenOneScrToAllCommClick);
    bind(ui->N5, &TMainForm::N5Click);
    bind(ui->NAdjustTime, &TMainForm::NAdjustTimeClick);
    bind(ui->NAdjustBright, &TMainForm::NAdjustBrightClick);
    bind(ui->N9, &TMainForm::N9Click);
    bind(ui->MAC1, &TMainForm::MAC1Click);
    bind(ui->NOpenScr, &TMainForm::NOpenScrClick);
    bind(ui->NCloseScr, &TMainForm::NCloseScrClick);
    bind(ui->N19, &TMainForm::N19Click);
    bind(ui->NGroupSent, &TMainForm::NGroupSentClick);
    bind(ui->NChinese, &TMainForm::NChineseClick);
    bind(ui->NChineseTrad, &TMainForm::NChineseTradClick);
    bind(ui->NEnglish, &TMainForm::NEnglishClick);
    bind(ui->NFrench, &TMainForm::NFrenchClick);
    bind(ui->NGerman, &TMainForm::NGermanClick);
    bind(ui->NJapan, &TMainForm::NJapanClick);
    bind(ui->NOther, &TMainForm::NOtherClick);
    bind(ui->NEdition, &TMainForm::NEditionClick);
    bind(ui->NHelp, &TMainForm::NHelpClick);
    bind(ui->N6, &TMainForm::N6Click);
    bind(ui->N7, &TMainForm::N7Click);
    bind(ui->N8, &TMainForm::N8Click);
    bind(ui->NCallme, &TMainForm::NCallmeClick);
    bind(ui->ToolButton1, &TMainForm::ToolButton1Click);
    bind(ui->ToolBAddAct, &TMainForm::ToolBAddActClick);
    bind(ui->ToolBAddText, &TMainForm::ToolBAddTextClick);
    bind(ui->ToolBAddTime, &TMainForm::ToolBAddTimeClick);
    bind(ui->ToolBAddTitle, &TMainForm::ToolBAddTitleClick);
    bind(ui->ToolBAddTimePlate, &TMainForm::ToolBAddTimePlateClick);
    bind(ui->ToolButton4, &TMainForm::ToolButton4Click);
    bind(ui->ToolBPreview, &TMainForm::ToolBPreviewClick);
    bind(ui->ToolBSendScrData, &TMainForm::ToolBSendScrDataClick);
    bind(ui->ToolButton2, &TMainForm::ToolButton2Click);


    // Construction proper.
    sendState().UsbExporting = false;
    sendState().MakingSendData = false;
    ui->NFrench->setVisible(false);
    ui->NGerman->setVisible(false);
    ui->NJapan->setVisible(false);
    ui->NOther->setVisible(false);
    languageInUse().PathIni = std::make_unique<IniFile>(dirs.writableFile(u"path.ini"_s));
    openProject().LayerItems.clear();
    const QString icon = dirs.programFile(u"Image/Logo.ico"_s);
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    languageInUse().AboutIni = std::make_unique<IniFile>(dirs.programFile(u"About.ini"_s));
    const AboutSettings about = AboutSettings::read(*languageInUse().AboutIni);
    setWindowTitle(about.caption);
    ui->NCallme->setVisible(about.showCallMe);
    ui->NHelp->setVisible(about.showHelp);
    sendToAllState().SendToAllRunning = false;
}

TMainForm::~TMainForm()
{
    PreviewControl::setHost(nullptr);
    WindowHooks::SetViewItemChecked = nullptr;
    WindowHooks::EnableForms = nullptr;
    WindowHooks::FollowLanguageInFrame = nullptr;
    ProjectCommands::install(nullptr);
}

// ---------------------------------------------------------------------------------------------
// First show

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    guarded(this, [this] { FormShow(); });
}

bool TMainForm::event(QEvent *event)
{
    // Once the windows are on the screen, the frames of the area kinds not shown yet are made in
    // the event loop's idle turns: the first area of each kind then shows without making its
    // frame first.
    if (event->type() == QEvent::Paint && m_shown && !m_framesStarted) {
        m_framesStarted = true;
        QTimer::singleShot(0, this, &TMainForm::makeNextFrame);
    }
    return QMainWindow::event(event);
}

void TMainForm::makeNextFrame()
{
    if (ProForm && ProForm->makeOneMoreFrame() != nullptr)
        QTimer::singleShot(0, this, &TMainForm::makeNextFrame);
}

void TMainForm::FormShow()
{
    ShortcutKeys::KeysEnabled = true;
    const AboutSettings about = AboutSettings::read(*languageInUse().AboutIni);
    Label2->setText(about.text1);
    Label2->setVisible(!about.text1.isEmpty());

    const QString language = Language::current(*languageInUse().PathIni);
    const Qt::ToolButtonStyle style =
        Language::showsToolbarCaptions(language) ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    ui->ToolBar2->setToolButtonStyle(style);
    ui->ToolBar3->setToolButtonStyle(style);
    ui->ToolBar4->setToolButtonStyle(style);
    if (QTreeWidget *tree = programTree())
        tree->clear();
    Language::applyQtTranslation(language);
    followLanguageInDatePickers(language);
    m_languageName = language;
    QString languageFile = Language::filePath(AppDirs::current().program(), language);
    if (languageFile.isEmpty())
        languageFile = AppDirs::current().scratch() + u"/no-language.ini"_s;
    languageInUse().LanguageIni = std::make_unique<IniFile>(languageFile);
    ApplyLanguage();
    openProject().ProjectLoaded = false;

    placeWindows();
    // A screen window of another size comes back to the middle.
    if (ShowForm)
        connect(ShowForm, &TShowForm::resized, this, &TMainForm::centreShowForm, Qt::UniqueConnection);

    Timer4->start();
    // Opens the last project or creates the default one; a folder that cannot be created ends
    // the first show here.
    if (!FirstShowProject())
        return;
    centreShowForm();
    if (Form5.exists())
        Form5->close();
}

void TMainForm::placeWindows()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Left 8, top 8, then maximised: the maximised place is the whole available area.
    move(available.topLeft() + QPoint(8, 8));
    m_placed = ShellPlacement::mainWindow(available);
    setGeometry(m_placed);
    setWindowState(windowState() | Qt::WindowMaximized);

    if (ShowForm) {
        ShowForm->move(ShellPlacement::showFormStart(available));
        ShowForm->show();
    }
    if (TreeVForm) {
        const QRect tree = ShellPlacement::treeWindow(m_placed, TreeVForm->frameGeometry().width(), ControlBarHeight);
        TreeVForm->move(tree.topLeft());
        TreeVForm->resize(TreeVForm->width(), tree.height());
        TreeVForm->TreeView1->resize(TreeVForm->width(), TreeVForm->height());
        TreeVForm->show();
    }
    if (ProForm) {
        const int treeWidth = TreeVForm ? TreeVForm->frameGeometry().width() : 0;
        ProForm->move(ShellPlacement::proWindow(m_placed, treeWidth, ProForm->frameGeometry().height(),
                                                statusBar()->sizeHint().height()));
        ProForm->show();
        for (QWidget *frame : ProForm->frames())
            frame->hide();
    }
    // The windows' pixel buffers come in before the first paint, in one go each.
    for (QWidget *window : {static_cast<QWidget *>(this), static_cast<QWidget *>(ShowForm),
                            static_cast<QWidget *>(TreeVForm), static_cast<QWidget *>(ProForm)})
        WindowBuffer::prepare(window);
}

void TMainForm::centreShowForm()
{
    if (!ShowForm || !m_placed.isValid())
        return; // before the first show nothing is placed
    const int treeWidth = TreeVForm ? TreeVForm->frameGeometry().width() : 0;
    const int proHeight = ProForm ? ProForm->frameGeometry().height() : 0;
    ShowForm->move(ShellPlacement::showFormCentred(m_placed, treeWidth, proHeight, ShowForm->frameGeometry().size(),
                                                   ControlBarHeight));
}

// ---------------------------------------------------------------------------------------------
// Language

void TMainForm::ApplyLanguage()
{
    // Windows not made yet get their rows when they are made (followLanguageInNewWindow); looking
    // for them here would walk every widget of the program at each of their rows.
    QSet<QString> made;
    for (const QWidget *w : QApplication::topLevelWidgets())
        made.insert(w->objectName());
    const auto reaches = [&made](const QString &window, const QString &) { return made.contains(window); };
    // The pass reads the file as it is now, once, not asking the disk again at each of its rows.
    const IniFile *file = languageInUse().LanguageIni.get();
    const std::unique_ptr<IniFile> snapshot = file ? file->snapshot() : nullptr;
    const IniFile *language = snapshot.get();
    const QList<CaptionRow> &rows = captionTable();
    for (int step = 1; step <= 13; ++step) {
        for (const CaptionRow &row : rows) {
            if (row.step == step && reaches(row.windowName(), {}))
                CaptionApplier::apply(row,
                                      readLanguageText(language, row.keyText(), row.builtinText()) + row.suffixText());
        }
        languageInUse().Texts.loadStep(language, step);
        fillLists(step, reaches);
    }
    m_languageApplied = true;
}

void TMainForm::followLanguageInNewWindow(QWidget *window)
{
    if (!m_languageApplied || !window)
        return;
    const QString name = window->objectName();
    followLanguageIn(window, [&name](const QString &w, const QString &) { return w == name; });
}

void TMainForm::followLanguageInFrame(QWidget *frame)
{
    if (!m_languageApplied || !frame)
        return;
    const QString name = frame->objectName();
    followLanguageIn(frame, [&name](const QString &w, const QString &f) { return w == u"ProForm"_s && f == name; });
}

void TMainForm::followLanguageIn(QWidget *widget,
                                 const std::function<bool(const QString &, const QString &)> &reaches)
{
    const IniFile *language = languageInUse().LanguageIni.get();
    const QList<CaptionRow> &rows = captionTable();
    for (int step = 1; step <= 13; ++step) {
        for (const CaptionRow &row : rows) {
            if (row.step == step && reaches(row.windowName(), row.frameName()))
                CaptionApplier::apply(row,
                                      readLanguageText(language, row.keyText(), row.builtinText()) + row.suffixText());
        }
        fillLists(step, reaches);
    }
    if (!m_languageName.isEmpty())
        followLanguageInDatePickers(m_languageName, widget);
}

void TMainForm::fillLists(int step, const std::function<bool(const QString &, const QString &)> &reaches)
{
    const IniFile *language = languageInUse().LanguageIni.get();
    switch (step) {
    case 4:
        if (!reaches(u"ScrSettingForm"_s, {}))
            break;
        if (auto *dialog = languageTarget<TScrSettingForm>(u"ScrSettingForm"_s)) {
            fillList(dialog->CombSendMode, {languageTexts().ScrSetting_Comm_Send, languageTexts().ScrSetting_Net_Send},
                     0, true);
            fillList(dialog->CombScrColor,
                     {languageTexts().ScrSetting_Red_Color_Send, languageTexts().ScrSetting_Red_Green_Color_Send}, 0,
                     true);
        }
        break;
    case 5:
        if (reaches(u"ProForm"_s, {}))
            refreshScreenInfo();
        break;
    case 7:
        if (!reaches(u"ProForm"_s, u"FrameAct1"_s))
            break;
        if (auto *act = languageTarget<TFrameAct>(u"ProForm"_s, u"FrameAct1"_s)) {
            fillList(act->controls().cb_bian, LanguageLists::borderPatterns(), LanguageLists::BorderPatternSelected,
                     false);
            fillList(act->controls().ComboBox1, LanguageLists::borderDirections(),
                     LanguageLists::BorderDirectionSelected, false);
            fillList(act->controls().cb_su, LanguageLists::borderSpeeds(language), LanguageLists::BorderSpeedSelected,
                     false);
        }
        break;
    case 10:
        if (!reaches(u"ProForm"_s, u"FrameText1"_s))
            break;
        if (auto *text = languageTarget<TFrameText>(u"ProForm"_s, u"FrameText1"_s))
            fillList(text->controls().CombScrWay, languageTexts().entryEffects(), 0, true);
        break;
    case 11:
        if (!reaches(u"Form_Mac"_s, {}))
            break;
        if (auto *mac = languageTarget<TForm_Mac>(u"Form_Mac"_s))
            fillList(mac->com_Type, LanguageLists::macLinks(language), 0, false);
        break;
    case 12:
        if (reaches(u"ProForm"_s, u"FrameText1"_s))
            if (auto *text = languageTarget<TFrameText>(u"ProForm"_s, u"FrameText1"_s))
                selectList(text->controls().CombScrWay, 0);
        if (reaches(u"ProForm"_s, u"FrameTitle1"_s))
            if (auto *title = languageTarget<TFrameTitle>(u"ProForm"_s, u"FrameTitle1"_s))
                selectList(title->controls().CombScrWay, LanguageLists::TitleEffectSelected);
        break;
    default:
        break;
    }
}

void TMainForm::refreshScreenInfo()
{
    QTreeWidget *view = programTree();
    if (!view || !view->selectionModel() || !openProject().ProjectIni || !ProForm)
        return;
    const QModelIndex current = view->selectionModel()->currentIndex();
    if (!current.isValid() || current.parent().isValid() || !view->selectionModel()->isSelected(current))
        return;
    const ScreenSummary sum = ScreenSummary::read(*openProject().ProjectIni, current.row() + 1, languageTexts());
    const Ui::TProForm &info = ProForm->controls();
    const std::pair<QLabel *, const QString *> labels[] = {{info.Label6, &sum.Label6},   {info.Label8, &sum.Label8},
                                                           {info.Label9, &sum.Label9},   {info.Label7, &sum.Label7},
                                                           {info.Label10, &sum.Label10}, {info.Label11, &sum.Label11},
                                                           {info.Label3, &sum.Label3},   {info.Label1, &sum.Label1}};
    for (const auto &[label, text] : labels)
        label->setText(*text);
}

void TMainForm::SwitchLanguage(const QString &name)
{
    guarded(this, [&] {
        Language::setCurrent(*languageInUse().PathIni, name);
        Language::applyQtTranslation(name);
        followLanguageInDatePickers(name);
        m_languageName = name;
        languageInUse().LanguageIni.reset();
        const Qt::ToolButtonStyle style =
            Language::showsToolbarCaptions(name) ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
        ui->ToolBar2->setToolButtonStyle(style);
        ui->ToolBar3->setToolButtonStyle(style);
        ui->ToolBar4->setToolButtonStyle(style);
        QString file = Language::filePath(AppDirs::current().program(), name);
        if (file.isEmpty())
            file = AppDirs::current().scratch() + u"/no-language.ini"_s;
        languageInUse().LanguageIni = std::make_unique<IniFile>(file);
        ApplyLanguage();
    });
}

void TMainForm::NChineseClick()
{
    SwitchLanguage(u"Chinese"_s);
}

void TMainForm::NChineseTradClick()
{
    SwitchLanguage(u"China-Traditional"_s);
}

void TMainForm::NEnglishClick()
{
    SwitchLanguage(u"English"_s);
}

void TMainForm::NFrenchClick()
{
    SwitchLanguage(u"French"_s);
}

void TMainForm::NGermanClick()
{
    SwitchLanguage(u"German"_s);
}

void TMainForm::NJapanClick()
{
    SwitchLanguage(u"Japan"_s);
}

void TMainForm::NOtherClick()
{
    SwitchLanguage(u"Other"_s);
}

// ---------------------------------------------------------------------------------------------
// Status bar and toolbars

void TMainForm::setStatusText(int panel, const QString &text)
{
    if (panel >= 0 && panel < int(m_panels.size()))
        m_panels[panel]->setText(text);
}

QString TMainForm::statusText(int panel) const
{
    if (panel >= 0 && panel < int(m_panels.size()))
        return m_panels[panel]->text();
    return {};
}

QToolBar *TMainForm::toolBar(const QString &name) const
{
    return findChild<QToolBar *>(name);
}

// ---------------------------------------------------------------------------------------------
// Keys and window events

void TMainForm::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat())
        FormKeyUp(event->key(), event->modifiers());
    QMainWindow::keyReleaseEvent(event);
}

void TMainForm::FormKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    for (ShortcutCommand command : shortcutCommands(key, modifiers, ShortcutKeys::KeysEnabled, ShortcutWindow::Main))
        RunShortcut(command);
}

void TMainForm::RunShortcut(ShortcutCommand command)
{
    switch (command) {
    case ShortcutCommand::SetCard:
        NSetCardClick();
        break;
    case ShortcutCommand::ScreenSettings:
        NSettingScrClick();
        break;
    case ShortcutCommand::Help:
        NHelpClick();
        break;
    case ShortcutCommand::Preview:
        ToolBPreviewClick();
        break;
    case ShortcutCommand::SendScreen:
        ToolBSendScrDataClick();
        break;
    case ShortcutCommand::NewProject:
        NNewFileClick();
        break;
    case ShortcutCommand::OpenProject:
        NOpenFileClick();
        break;
    case ShortcutCommand::SaveProjectAs:
        N1Click();
        break;
    case ShortcutCommand::CloseMainWindow:
        close();
        break;
    case ShortcutCommand::AddProgram:
        ToolBAddActClick();
        break;
    case ShortcutCommand::AddTextArea:
        ToolBAddTextClick();
        break;
    case ShortcutCommand::AddTitleArea:
        ToolBAddTitleClick();
        break;
    case ShortcutCommand::AddTimeArea:
        ToolBAddTimeClick();
        break;
    case ShortcutCommand::AddPlateArea:
        ToolBAddTimePlateClick();
        break;
    case ShortcutCommand::AddCountdownArea:
        NAddTimeCountClick();
        break;
    case ShortcutCommand::DeleteNode:
        ToolButton4Click(); // programs and areas only, as the toolbar's delete
        break;
    }
}

void TMainForm::Timer4Timer()
{
    Timer4->stop();
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The caption titles the other windows' message boxes.
    if (event->type() == QEvent::WindowTitleChange)
        languageInUse().Caption = windowTitle();
    if (event->type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates now = windowState();
    const bool wasMinimized = m_lastState.testFlag(Qt::WindowMinimized);
    m_lastState = now;
    if (now.testFlag(Qt::WindowMinimized)) {
        // The tree, property and screen windows go down with the main window. They are hidden
        // only: minimised first, a window manager could still iconify one after its return.
        for (QWidget *w :
             {static_cast<QWidget *>(ShowForm), static_cast<QWidget *>(ProForm), static_cast<QWidget *>(TreeVForm)}) {
            if (w)
                w->hide();
        }
    } else if (wasMinimized) {
        // All three come back shown, restored and on top, the view menu's items checked again;
        // during a preview the tree and property windows wait for its stop, which shows them.
        ui->NActForm->setChecked(true);
        ui->NProForm->setChecked(true);
        const bool editing = !PreviewControl::running();
        const std::pair<QWidget *, bool> followers[] = {{TreeVForm, editing}, {ProForm, editing}, {ShowForm, true}};
        for (const auto &[w, shown] : followers) {
            if (!w || !shown)
                continue;
            if (!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->show();
            w->raise();
        }
    }
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Closing ends the program, also during a send (its waits run inside this event): the link
    // stops at once and sends nothing more; the send then ends without a word.
    if (sending())
        m_screenSender->stop();
    saveHeldEdits();
    FormCloseQuery();
    event->accept();
    // Closing the start window, the program's main window, ends the program.
    if (StartForm)
        StartForm->close();
}

// ---------------------------------------------------------------------------------------------
// Commands of this window

void TMainForm::NExitClick()
{
    close();
}

void TMainForm::NProFormClick()
{
    if (!ProForm)
        return;
    if (ui->NProForm->isChecked()) {
        ProForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        ProForm->show();
    } else {
        ProForm->hide();
    }
}

void TMainForm::NActFormClick()
{
    if (!TreeVForm)
        return;
    if (ui->NActForm->isChecked()) {
        TreeVForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        TreeVForm->show();
    } else {
        TreeVForm->hide();
    }
}

void TMainForm::NEditionClick()
{
    if (EditionForm)
        EditionForm->exec();
}

void TMainForm::NCallmeClick()
{
    if (CallMeForm)
        CallMeForm->exec();
}

void TMainForm::F1Click()
{
    if (Form_SystemSet)
        Form_SystemSet->exec();
}

void TMainForm::N21Click()
{
    if (sendtime)
        sendtime->show();
}

void TMainForm::NAddActClick()
{
    ToolBAddActClick();
}

void TMainForm::NAddTextPicClick()
{
    ToolBAddTextClick();
}

void TMainForm::NAddTitleClick()
{
    ToolBAddTitleClick();
}

void TMainForm::NDateTimeClick()
{
    ToolBAddTimeClick();
}

void TMainForm::NPlateClick()
{
    ToolBAddTimePlateClick();
}

void TMainForm::NPreviewClick()
{
    ToolBPreviewClick();
}

void TMainForm::ToolButton1Click()
{
    // The quick-start wizard works on the open project; without one there is nothing to add to.
    if (!Form5 || !openProject().ProjectLoaded || !openProject().ProjectIni)
        return;
    if (TreeVForm && TreeVForm->TreeView1->topLevelItemCount() > 0)
        TreeVForm->selectNode(TreeVForm->TreeView1->topLevelItem(0));
    if (WriteAndSendForm)
        WriteAndSendForm->deactivateUdp();
    Form5->exec();
}

// ---------------------------------------------------------------------------------------------
// The USB-disk export.

void TMainForm::ToolButton2Click() { U1Click(); }
void TMainForm::U1Click()
{
    // The window switches the link to recording, so it does not open while a send or another
    // request runs. A preview leaves it on: the export only writes to the disk.
    const bool linkBusy = WriteAndSendForm && WriteAndSendForm->link().busy();
    if (!USB || sending() || linkBusy)
        return;
    USB->exec();
    // The export unlocks the editing windows as a send does; a preview that plays on keeps the
    // screen window off the mouse.
    if (PreviewControl::running() && ShowForm)
        ShowForm->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Sending one screen to many cards, and the screen groups.

void TMainForm::NSenOneScrToAllClick()
{
    if (SendOneScrToAllForm && !sending())
        SendOneScrToAllForm->exec();
}

void TMainForm::NSenOneScrToAllCommClick()
{
    if (SendToAllCommForm && !sending())
        SendToAllCommForm->exec();
}

// The group window edits the groups (编组) or sends one (组发送); its send is this window's send of
// the listed screens.
static void showManage(TMainForm *form, bool editing)
{
    if (!Manage || form->sending())
        return;
    sendToAllState().ManageMode = editing;
    Manage->NSendAllData = [form] { form->NSendAllDataClick(); };
    Manage->exec();
}

void TMainForm::N19Click()
{
    showManage(this, true);
}

void TMainForm::NGroupSentClick()
{
    showManage(this, false);
}

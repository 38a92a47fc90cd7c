/*
 * Builds the main window: frameless, fixed in size and white. Its parts are created in stages:
 * title strip, command column, list and lyrics areas, two panels and hidden helpers. They are then
 * stacked, given a tab order and wired to their handlers, and Form_Load runs last. Buttons take
 * their properties from a stored layout loaded once in the constructor, or use their own defaults
 * for any name the layout lacks. Fonts are made once and shared, and sizes are written in twips
 * and turned into pixels as each widget is placed. A close request from the window system is
 * routed to the exit label's click.
 */
#include "main_window/frm_main.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include "controls/bitmap.h"
#include "controls/drive_list_box.h"
#include "controls/fonts.h"
#include "controls/mouse_label.h"
#include "controls/note_box.h"
#include "controls/page_box.h"
#include "controls/picture_panel.h"
#include "controls/right_box_check_box.h"
#include "controls/song_grid.h"
#include "core/genre_list.h"
#include "core/twips.h"
#include "drive_info/kw_drive.h"
#include "picture_button/mac_os_button.h"
#include "system/network/page_request.h"
#include "system/program_end.h"

namespace {

// Made once on first use and shared by every caller, as smallFont is.
const QFont &windowFont() {
    static const QFont font = arialFont(9, true);
    return font;
}

const QFont &smallFont() {
    static const QFont font = arialFont(8.25, false);
    return font;
}

// Copies the palette, changes only the text colour and sets it back, so the widget's other colours
// are kept.
void setTextColour(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// Auto-fill is switched on so the Window colour is actually painted behind the widget.
void setWhiteBackground(QWidget *widget) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Button, Qt::white); // a check box fills with its button colour
    widget->setPalette(palette);
}

template <typename Label>
Label *label(QWidget *parent, const char *name, const QString &text, QRect place) {
    // No word wrap is set, so the text stays on one line and is clipped at the label's edge.
    auto *made = new Label(parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setTextFormat(Qt::PlainText);
    made->setText(text);
    made->setAlignment(Qt::AlignLeft | Qt::AlignTop); // a label's text starts at its top
    made->setGeometry(place);
    return made;
}

// A title-strip label: transparent, centred across, in the window's font.
MouseLabel *titleLabel(QWidget *parent, const char *name, const QString &text, QRect place,
                       const QString &toolTip, bool white) {
    // The helper's top-left alignment is replaced by centring across.
    auto *made = label<MouseLabel>(parent, name, text, place);
    made->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    made->setToolTip(toolTip);
    // Of the title labels built here, only lblShort passes false and keeps the default text
    // colour.
    if (white)
        setTextColour(made, Qt::white);
    return made;
}

// A picture shown at its own size.
template <typename Picture = MouseLabel>
Picture *picture(QWidget *parent, const char *name, const char *resource, int left, int top) {
    // Picture defaults to MouseLabel, so the title-strip pictures can report moves and presses.
    // Callers pass QLabel where no mouse events are needed.
    auto *made = new Picture(parent);
    made->setObjectName(QString::fromLatin1(name));
    const QPixmap pixmap = bitmap(QString::fromLatin1(resource));
    made->setPixmap(pixmap);
    // Only the position is in twips; the size is the bitmap's own in pixels. For example, left
    // 9720 gives x 648.
    made->setGeometry(QRect(twips::point(left, top), pixmap.size()));
    return made;
}

// A box's text is laid out in its own font only: one made with its text lays it out in the
// default font first, which nothing here shows.
QLineEdit *textBox(QWidget *parent, const char *name, const QString &text, QRect place,
                   const QFont &font, bool border = true) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    box->setFont(font);
    box->setFrame(border);
    box->setText(text);
    // A text put in by the program shows from its start, as a typed one does while typing.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        if (!box->hasFocus())
            box->home(false);
    });
    return box;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption, QRect place) {
    auto *box = new RightBoxCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    box->setFont(smallFont());
    setWhiteBackground(box);
    return box;
}

QTimer *panelTimer(QObject *parent) {
    auto *timer = new QTimer(parent);
    // Ticks every 5 ms with a precise timer. A new QTimer does not run until it is started.
    timer->setInterval(5);
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

} // namespace

// The initializers run before the body, so every placeButton and textBox call below can read the
// ambient and the layout. The layout file is loaded once for all of them.
frmMain::frmMain(HostMode mode)
    : m_ambient{mode, windowFont()},
      m_layout(StoredLayout::load(QStringLiteral(":/layouts/frmMain.json"))) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quillsong"));
    // Without a system frame, the window is moved through MoveForm and closed through the title
    // labels.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The icon shows nowhere on a window without a frame or a taskbar button, only in a
    // window switcher: it is decoded once the event loop runs, after the window is up.
    QTimer::singleShot(0, this,
                       [this] { setWindowIcon(QIcon(QStringLiteral(":/images/quillsong.ico"))); });
    setFont(windowFont());
    setWhiteBackground(this);
    // 9780 by 3870 twips is 652 by 258 pixels. The size is fixed, so the user cannot resize the
    // window.
    setFixedSize(twips::size(9780, 3870));
    // Mouse tracking delivers moves without a button held, so Form_MouseMove runs on every move
    // over the bare window.
    setMouseTracking(true);

    // The order matters: setStackingAndFocusOrder and connectEvents use the pointers that the
    // earlier build steps assign.
    buildTitleStrip();
    buildCommandColumn();
    buildListAndLyricsAreas();
    buildSettingsPanel();
    buildToolsPanel();
    buildHiddenControls();
    setStackingAndFocusOrder();
    connectEvents();

    // Centred on the primary screen's available area. With no screen, the window keeps its default
    // position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Form_Load runs after every control exists and is connected, so any check box it changes runs
    // its Click handler.
    Form_Load();
}

frmMain::~frmMain() = default;

MacOsButton *frmMain::placeButton(QWidget *parent, const QString &name, int left, int top,
                                  int height) {
    // Every button shares the window's ambient, so all follow the window's mode and font.
    auto *button = new MacOsButton(parent, m_ambient);
    button->setObjectName(name);
    button->setGeometry(twips::rect(left, top, 1215, height));
    // A name found in the stored layout takes its properties from there; otherwise the button's
    // own defaults apply. Every button is 1215 twips (81 pixels) wide.
    if (m_layout.has(name))
        button->ReadProperties(m_layout.bag(name));
    else
        button->InitProperties();
    return button;
}

void frmMain::buildTitleStrip() {
    imgLeft = picture(this, "imgLeft", ":/images/edge_left.bmp", 0, 0);
    imgRight = picture(this, "imgRight", ":/images/edge_right.bmp", 9720, 0);
    // A top of -720 twips (-48 pixels) places each divider partly above the window, so only its
    // lower part shows.
    imgSplit[0] = picture(this, "imgSplit0", ":/images/divider.bmp", 1560, -720);
    imgSplit[1] = picture(this, "imgSplit1", ":/images/divider.bmp", 5280, -720);
    imgControlBox = picture(this, "imgControlBox", ":/images/title_bar.bmp", 0, -60);
    imgBottom = picture(this, "imgBottom", ":/images/bottom_bar.bmp", 0, 3600);

    // The glyph labels start with empty text and only a tool tip; their captions are set by mouse
    // moves.
    lblExit = titleLabel(this, "lblExit", {}, twips::rect(50, 0, 375, 255),
                         QStringLiteral("Exit Quillsong"), true);
    lblMinimise = titleLabel(this, "lblMinimise", {}, twips::rect(400, 0, 300, 255),
                             QStringLiteral("Minimise Quillsong"), true);
    lblAbout = titleLabel(this, "lblAbout", {}, twips::rect(730, 0, 255, 255),
                          QStringLiteral("Help and About Quillsong"), true);
    lblShort = titleLabel(this, "lblShort", {}, twips::rect(9345, 30, 375, 255),
                          QStringLiteral("Title Bar"), false);
    lblTitle = titleLabel(this, "lblTitle", QStringLiteral("Quillsong"),
                          twips::rect(4440, 30, 975, 255), {}, true);
    // Sits on the bottom bar, at the same top of 3600 twips as imgBottom.
    lblDiskInfo = titleLabel(this, "lblDiskInfo", {}, twips::rect(3120, 3600, 3855, 255), {}, true);
}

void frmMain::buildCommandColumn() {
    cmdListSongs = placeButton(this, QStringLiteral("cmdListSongs"), 240, 360, 375);
    cmdGetLyrics = placeButton(this, QStringLiteral("cmdGetLyrics"), 240, 840, 405);
    cmdManualMode = placeButton(this, QStringLiteral("cmdManualMode"), 240, 1320, 405);
    cmdsendtoipod = placeButton(this, QStringLiteral("cmdsendtoipod"), 240, 1800, 405);
    cmdTools = placeButton(this, QStringLiteral("cmdTools"), 240, 2640, 405);
    cmdSettings = placeButton(this, QStringLiteral("cmdSettings"), 240, 3120, 405);
}

void frmMain::buildListAndLyricsAreas() {
    imgList = picture(this, "imgList", ":/images/folder.bmp", 2400, 960);
    lstFiles = new SongGrid(this);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setGeometry(twips::rect(1800, 360, 3375, 3165));
    lstFiles->setFont(smallFont());
    // The list, the lyrics box and their captions and text boxes are all created hidden.
    lstFiles->hide();

    imgRTB = picture<QLabel>(this, "imgRTB", ":/images/text_sheet.bmp", 6480, 960);
    lblArtist = label<QLabel>(this, "lblArtist", QStringLiteral("Artist:"),
                              twips::rect(5520, 360, 495, 255));
    lblSong =
        label<QLabel>(this, "lblSong", QStringLiteral("Song:"), twips::rect(5520, 720, 495, 255));
    for (QLabel *caption : {lblArtist, lblSong}) {
        caption->setFont(smallFont());
        caption->hide();
    }
    // The text boxes' starting text comes from the layout's "Text" entry and is empty when the
    // entry is absent.
    const PropertyBag artist = m_layout.bag(QStringLiteral("txtArtist"));
    const PropertyBag song = m_layout.bag(QStringLiteral("txtSong"));
    txtArtist = textBox(this, "txtArtist", artist.read(QStringLiteral("Text"), {}).toString(),
                        twips::rect(6000, 360, 1815, 285), smallFont());
    txtSong = textBox(this, "txtSong", song.read(QStringLiteral("Text"), {}).toString(),
                      twips::rect(6000, 720, 1815, 285), smallFont());
    txtArtist->hide();
    txtSong->hide();
    cmdGetLyricsManualMode =
        placeButton(this, QStringLiteral("cmdGetLyricsManualMode"), 8160, 480, 405);
    cmdGetLyricsManualMode->hide();

    RTB = new NoteBox(this);
    RTB->setObjectName(QStringLiteral("RTB"));
    RTB->setGeometry(twips::rect(5520, 1080, 4095, 2415));
    RTB->setFont(smallFont());
    RTB->hide();
}

void frmMain::buildSettingsPanel() {
    // Both panels draw the same sheet picture.
    picSettings = new PicturePanel(this, bitmap(QStringLiteral(":/images/panel_sheet.bmp")));
    picSettings->setObjectName(QStringLiteral("picSettings"));
    // Created 135 twips (9 pixels) tall and hidden. The same 135 is given to setHeightTwips.
    picSettings->setGeometry(twips::rect(3360, 300, 3100, 135));
    picSettings->setHeightTwips(135);
    picSettings->hide();

    Image1 = picture<QLabel>(picSettings, "Image1", ":/images/hard_disk.bmp", 360, 0);
    lblDrv = label<QLabel>(picSettings, "lblDrv", QStringLiteral("iPod:"),
                           twips::rect(120, 120, 495, 255));
    lblDrive = label<QLabel>(picSettings, "lblDrive", QStringLiteral("Database:"),
                             twips::rect(120, 600, 855, 255));
    lblLyricsStore = label<QLabel>(picSettings, "lblLyricsStore", QStringLiteral("Lyrics:"),
                                   twips::rect(120, 1080, 615, 255));
    lblDeviceLocation = label<QLabel>(picSettings, "lblDeviceLocation", QStringLiteral("Device:"),
                                      twips::rect(120, 1560, 735, 255));
    for (QLabel *caption : {lblDrv, lblDrive, lblLyricsStore, lblDeviceLocation})
        caption->setFont(smallFont());

    drv1 = new DriveListBox(picSettings);
    drv1->setObjectName(QStringLiteral("drv1"));
    drv1->setGeometry(twips::rect(1080, 120, 1815, 330));
    drv1->setFont(smallFont());

    // Default folder paths, shown without a frame.
    txtiPodDB = textBox(picSettings, "txtiPodDB", QStringLiteral("\\iPod_Control\\"),
                        twips::rect(1080, 600, 1815, 285), smallFont(), false);
    txtNotes = textBox(picSettings, "txtNotes", QStringLiteral("\\Notes\\Quillsong\\"),
                       twips::rect(1080, 1080, 1815, 255), smallFont(), false);
    txtDevice = textBox(picSettings, "txtDevice", QStringLiteral("\\iPod_Control\\Device\\"),
                        twips::rect(1080, 1560, 1815, 285), smallFont(), false);

    chkStartup = checkBox(picSettings, "chkStartup", QStringLiteral("Save settings:"),
                          twips::rect(120, 2040, 2655, 255));
    // Ticked before connectEvents connects its toggled signal, so this does not run
    // chkStartup_Click.
    chkStartup->setChecked(true);

    // The two hidden boxes use the window's font.
    txtDrvOutput =
        textBox(picSettings, "txtDrvOutput", {}, twips::rect(0, 2520, 255, 285), windowFont());
    txtStartup = textBox(picSettings, "txtStartup", QStringLiteral("1"),
                         twips::rect(240, 2520, 255, 285), windowFont());
    txtDrvOutput->hide();
    txtStartup->hide();
    cmdCloseSettings =
        placeButton(picSettings, QStringLiteral("cmdCloseSettings"), 1680, 2520, 405);
}

void frmMain::buildToolsPanel() {
    picTools = new PicturePanel(this, bitmap(QStringLiteral(":/images/panel_sheet.bmp")));
    picTools->setObjectName(QStringLiteral("picTools"));
    picTools->setGeometry(twips::rect(3360, 300, 3105, 135));
    picTools->setHeightTwips(135);
    picTools->hide();

    // The three tool boxes match deviceFlags by member pointer and in this order.
    chkVoltage = checkBox(picTools, "chkVoltage",
                          QStringLiteral("Show Voltage Meter instead of Battery on iPod"),
                          twips::rect(120, 120, 2655, 495));
    chkDeepSleep = checkBox(picTools, "chkDeepSleep",
                            QStringLiteral("Enable Deep Sleep on iPod everytime is shuts down"),
                            twips::rect(120, 720, 2655, 495));
    chkDiskSpin = checkBox(picTools, "chkDiskSpin",
                           QStringLiteral("Keep the Disk Spinning on iPod for faster access"),
                           twips::rect(120, 1320, 2655, 495));
    cmdCloseTools = placeButton(picTools, QStringLiteral("cmdCloseTools"), 1680, 2520, 405);
}

void frmMain::buildHiddenControls() {
    tmrSettings = panelTimer(this);
    tmrclose = panelTimer(this);
    tmrTools = panelTimer(this);
    tmrCloseTools = panelTimer(this);

    txtURL = new QLineEdit(this);
    txtURL->setObjectName(QStringLiteral("txtURL"));
    txtURL->setText(
        m_layout.bag(QStringLiteral("txtURL")).read(QStringLiteral("Text"), {}).toString());
    txtHTMLOutput = new PageBox(this);
    txtHTMLOutput->setObjectName(QStringLiteral("txtHTMLOutput"));
    Genre = new QComboBox(this);
    Genre->setObjectName(QStringLiteral("Genre"));
    // Each genre's number is kept as the item's data. Index -1 leaves no genre selected.
    for (const GenreEntry &genre : genreList)
        Genre->addItem(QString::fromLatin1(genre.name), genre.number);
    Genre->setCurrentIndex(-1);
    // Zero-size and hidden; they only hold text, which starts as "0".
    lblRowSel = label<QLabel>(this, "lblRowSel", QStringLiteral("0"), {});
    lblColSel = label<QLabel>(this, "lblColSel", QStringLiteral("0"), {});
    // Shares the window's ambient, so whether the drive control hides itself follows the window's
    // mode.
    kwDrive1 = new kwDrive(this, m_ambient);
    kwDrive1->setObjectName(QStringLiteral("kwDrive1"));
    // Read from the layout without InitProperties, so its figures are the stored ones until
    // GetInfo runs.
    kwDrive1->ReadProperties(m_layout.bag(QStringLiteral("kwDrive1")));
    Inet1 = new PageRequest(this);
    // These helpers stay hidden; they hold text and state rather than show anything.
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{txtURL, txtHTMLOutput, Genre, lblRowSel, lblColSel})
        hidden->hide();
}

void frmMain::setStackingAndFocusOrder() {
    // Back to front: the pictures and labels, then the controls with windows of their own.
    const QWidget *backToFront[] = {
        imgLeft,       imgRight,     imgSplit[0],  imgSplit[1],   imgBottom,
        imgControlBox, lblDiskInfo,  lblExit,      lblMinimise,   lblAbout,
        lblShort,      lblTitle,     imgList,      imgRTB,        lblArtist,
        lblSong,       lstFiles,     txtArtist,    txtSong,       cmdGetLyricsManualMode,
        RTB,           cmdListSongs, cmdGetLyrics, cmdManualMode, cmdsendtoipod,
        cmdTools,      cmdSettings,  picSettings,  picTools,
    };
    // raise brings each widget to the top in turn, so the last in the array ends in front. The two
    // panels therefore cover everything else when shown.
    for (const QWidget *widget : backToFront)
        const_cast<QWidget *>(widget)->raise();

    QWidget *focusOrder[] = {txtStartup,   chkStartup,    txtDrvOutput, txtDevice, drv1,
                             txtiPodDB,    txtNotes,      lstFiles,     RTB,       Genre,
                             txtURL,       txtHTMLOutput, txtSong,      txtArtist, chkDiskSpin,
                             chkDeepSleep, chkVoltage};
    // Chains neighbours pairwise, so Tab runs through all 17 widgets in array order, from
    // txtStartup to chkVoltage.
    for (std::size_t i = 1; i < std::size(focusOrder); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
}

void frmMain::connectEvents() {
    const std::pair<MacOsButton *, void (frmMain::*)()> clicks[] = {
        {cmdListSongs, &frmMain::cmdListSongs_Click},
        {cmdGetLyrics, &frmMain::cmdGetLyrics_Click},
        {cmdManualMode, &frmMain::cmdManualMode_Click},
        {cmdsendtoipod, &frmMain::cmdsendtoipod_Click},
        {cmdTools, &frmMain::cmdTools_Click},
        {cmdSettings, &frmMain::cmdSettings_Click},
        {cmdGetLyricsManualMode, &frmMain::cmdGetLyricsManualMode_Click},
        {cmdCloseSettings, &frmMain::cmdCloseSettings_Click},
        {cmdCloseTools, &frmMain::cmdCloseTools_Click},
    };
    // Each button's Click goes to its handler through a member pointer.
    for (const auto &[button, handler] : clicks)
        connect(button, &MacOsButton::Click, this, handler);

    const std::pair<QTimer *, void (frmMain::*)()> ticks[] = {
        {tmrSettings, &frmMain::tmrSettings_Timer},
        {tmrclose, &frmMain::tmrclose_Timer},
        {tmrTools, &frmMain::tmrTools_Timer},
        {tmrCloseTools, &frmMain::tmrCloseTools_Timer},
    };
    for (const auto &[timer, handler] : ticks)
        connect(timer, &QTimer::timeout, this, handler);

    // A check box's Click runs whenever its value changes, by the user or by code.
    const std::pair<QCheckBox *, void (frmMain::*)()> boxes[] = {
        {chkStartup, &frmMain::chkStartup_Click},
        {chkVoltage, &frmMain::chkVoltage_Click},
        {chkDeepSleep, &frmMain::chkDeepSleep_Click},
        {chkDiskSpin, &frmMain::chkDiskSpin_Click},
    };
    for (const auto &[box, handler] : boxes)
        connect(box, &QCheckBox::toggled, this, handler);

    // Fires on any index change, including one made by code.
    connect(drv1, &QComboBox::currentIndexChanged, this, &frmMain::drv1_Change);
    connect(imgList, &MouseLabel::clicked, this, &frmMain::imgList_Click);
    connect(lstFiles, &SongGrid::Click, this, &frmMain::lstFiles_Click);

    const std::pair<MouseLabel *, void (frmMain::*)()> moves[] = {
        {lblExit, &frmMain::lblExit_MouseMove},
        {lblMinimise, &frmMain::lblMinimise_MouseMove},
        {lblAbout, &frmMain::lblAbout_MouseMove},
        {lblShort, &frmMain::lblShort_MouseMove},
        {imgControlBox, &frmMain::imgControlBox_MouseMove},
    };
    // Moves over the four glyph labels and the title picture each go to their own handler. A move
    // over the bare window arrives through mouseMoveEvent instead.
    for (const auto &[element, handler] : moves)
        connect(element, &MouseLabel::mouseMove, this, handler);

    const std::pair<MouseLabel *, void (frmMain::*)()> labelClicks[] = {
        {lblExit, &frmMain::lblExit_Click},
        {lblMinimise, &frmMain::lblMinimise_Click},
        {lblShort, &frmMain::lblShort_Click},
        {lblAbout, &frmMain::lblAbout_Click},
    };
    for (const auto &[element, handler] : labelClicks)
        connect(element, &MouseLabel::clicked, this, handler);

    // A mouse press on any of these eight frame parts calls MoveForm.
    for (MouseLabel *dragElement : {lblTitle, imgControlBox, imgBottom, lblDiskInfo, imgLeft,
                                    imgRight, imgSplit[0], imgSplit[1]})
        connect(dragElement, &MouseLabel::mouseDown, this, &frmMain::MoveForm);
}

void frmMain::mouseMoveEvent(QMouseEvent *) {
    // Only moves that reach the window itself arrive here; a child widget that handles the move
    // keeps it.
    Form_MouseMove();
}

void frmMain::closeEvent(QCloseEvent *event) {
    // A close request from the window system ends the program as the exit label does.
    event->ignore();
    lblExit_Click();
}

#pragma once

#include <array>

#include <QWidget>

#include "controls/property_bag.h"
#include "controls/stored_layout.h"
#include "system/files/file_system_object.h"

class DriveListBox;
class MacOsButton;
class kwDrive;
class MouseLabel;
class NoteBox;
class PageBox;
class PageRequest;
class PicturePanel;
class SongGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

// The main window: its controls under their own names, and the handlers of their events.
// Each concern's handlers live in the file named for it.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(HostMode mode = HostMode::Run);
    ~frmMain() override;

    // Title strip, edges, dividers and status strip.
    MouseLabel *lblExit, *lblMinimise, *lblAbout, *lblShort, *lblTitle;
    MouseLabel *imgControlBox, *imgLeft, *imgRight, *imgBottom;
    std::array<MouseLabel *, 2> imgSplit;
    MouseLabel *lblDiskInfo;

    // Command column.
    MacOsButton *cmdListSongs, *cmdGetLyrics, *cmdManualMode, *cmdsendtoipod, *cmdTools,
        *cmdSettings;

    // Song list area.
    SongGrid *lstFiles;
    MouseLabel *imgList;

    // Lyrics area.
    NoteBox *RTB;
    QLabel *imgRTB;
    QLabel *lblArtist, *lblSong;
    QLineEdit *txtArtist, *txtSong;
    MacOsButton *cmdGetLyricsManualMode;

    // Settings panel.
    PicturePanel *picSettings;
    QLabel *lblDrv, *Image1, *lblDrive, *lblLyricsStore, *lblDeviceLocation;
    DriveListBox *drv1;
    QLineEdit *txtiPodDB, *txtNotes, *txtDevice, *txtDrvOutput, *txtStartup;
    QCheckBox *chkStartup;
    MacOsButton *cmdCloseSettings;

    // Tools panel.
    PicturePanel *picTools;
    QCheckBox *chkVoltage, *chkDeepSleep, *chkDiskSpin;
    MacOsButton *cmdCloseTools;

    // Hidden working controls.
    QTimer *tmrSettings, *tmrclose, *tmrTools, *tmrCloseTools;
    QLineEdit *txtURL;
    PageBox *txtHTMLOutput;
    QComboBox *Genre;
    QLabel *lblRowSel, *lblColSel;
    kwDrive *kwDrive1;
    PageRequest *Inet1;
    FsoReference fso;

    const Ambient &ambient() const { return m_ambient; }

    // Sliding panels.
    void cmdSettings_Click();
    void cmdTools_Click();
    void cmdCloseTools_Click();
    void tmrSettings_Timer();
    void tmrclose_Timer();
    void tmrTools_Timer();
    void tmrCloseTools_Timer();
    // The settings panel's Close ends with this, after its own steps.
    void startSettingsClosingSlide();

    // Start-up and settings.
    void Form_Load();
    void cmdCloseSettings_Click();
    void chkStartup_Click();
    void drv1_Change();

    // Device options.
    void chkVoltage_Click();
    void chkDeepSleep_Click();
    void chkDiskSpin_Click();

    // Song search and tags.
    void cmdListSongs_Click();
    void imgList_Click();
    void Processing();
    void get_details(const QString &path);
    void lstFiles_Click();
    void GetTagInf(const QString &MP3File);

    // Lyrics.
    void cmdGetLyrics_Click();
    void cmdGetLyricsManualMode_Click();
    void cmdManualMode_Click();
    void ShowPageText();
    QString ReplaceTags(const QString &varName);

    // Saving the note.
    void cmdsendtoipod_Click();
    bool SaveString(const QString &Filename, const QString &TextToSave);

    // Title bar.
    void Form_MouseMove();
    void lblExit_MouseMove();
    void lblMinimise_MouseMove();
    void lblAbout_MouseMove();
    void lblShort_MouseMove();
    void imgControlBox_MouseMove();
    void lblExit_Click();
    void lblMinimise_Click();
    void lblShort_Click();
    void lblAbout_Click();
    void MoveForm();
    // The window's height in twips, which the roll-up switches.
    int heightTwips() const { return m_heightTwips; }
    void setHeightTwips(int heightTwips);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTitleStrip();
    void buildCommandColumn();
    void buildListAndLyricsAreas();
    void buildSettingsPanel();
    void buildToolsPanel();
    void buildHiddenControls();
    void setStackingAndFocusOrder();
    void connectEvents();
    MacOsButton *placeButton(QWidget *parent, const QString &name, int left, int top, int height);

    Ambient m_ambient;
    StoredLayout m_layout;
    int m_heightTwips = 3870;
    bool m_listing = false; // a song listing is under way
};

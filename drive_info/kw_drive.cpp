/*
 * Implements a control that reports on one drive. GetInfo asks the system's volume service about a
 * drive letter and caches its type, space, label, file system and serial, and the getters return
 * these until the next GetInfo. Every Let setter throws. The property bag saves and restores the
 * cached fields with the host window's stored layout. Painting matters only while the host is
 * being designed, when the control sizes itself to its picture.
 */
#include "drive_info/kw_drive.h"

#include <QLabel>

#include "core/code_page.h"
#include "core/twips.h"
#include "core/vb_error.h"
#include "system/drives/volume_query.h"

namespace {

// Size of each text buffer handed to volumeInformation. The label and the file-system name are cut
// at their first NUL within it.
constexpr int bufferSize = 255;

// A text buffer filled by the system, up to its first NUL.
QString bufferText(const QByteArray &buffer) {
    // A buffer with no NUL is taken whole, all 255 bytes, before conversion from the code page.
    const qsizetype end = buffer.indexOf('\0');
    return codePage::toUnicode(end < 0 ? buffer : buffer.left(end));
}

} // namespace

QString driveSerialText(quint32 serial) {
    // Pads to eight hex digits before splitting. 0x1A2B3C4D gives "1A2B3C4D" and then "1A2B-3C4D";
    // 0xABC gives "00000ABC" and then "0000-0ABC".
    const QString digits = QStringLiteral("%1").arg(serial, 8, 16, QLatin1Char('0')).toUpper();
    return digits.left(4) + u'-' + digits.right(4);
}

kwDrive::kwDrive(QWidget *host, Ambient ambient) : QWidget(host), m_ambient(std::move(ambient)) {
    m_image1 = new QLabel(this);
    // 120 twips is 8 pixels, 600 is 40 and 1050 is 70.
    m_image1->setGeometry(twips::rect(120, 120, 600, 1050));
    // 4800 by 3600 twips is 320 by 240 pixels. While the host is designed, Paint later replaces
    // this with the picture's size.
    resize(twips::size(4800, 3600));
    // The picture is the control's face on a host being designed; a running host never shows
    // it, and reading it would load the GIF plugin into every start.
    if (m_ambient.userMode())
        hide();
    else
        m_image1->setPixmap(QPixmap(QStringLiteral(":/images/drive_control.gif")));
}

// The queries run in a fixed order and m_drive is assigned last. Until then, Drive and
// SetDriveLabel still name the previous drive. Each cached field takes whatever its query left in
// the variable or buffer it was given.
void kwDrive::GetInfo(const QString &DriveLetter) {
    VolumeQuery &query = volumeQuery();

    // 1. Type.
    m_driveType = static_cast<qint16>(query.driveType(codePage::fromUnicode(DriveLetter + u'/')));

    // 2. Space.
    const QByteArray root = codePage::fromUnicode(DriveLetter + u'\\');
    // Zeroed first, so any count the query does not set reads as no space.
    quint64 available = 0;
    quint64 total = 0;
    quint64 free = 0;
    query.diskFreeSpace(root, available, total, free);
    // Converted to double; a byte count above 2^53 loses its lowest digits.
    m_driveSpaceAvailable = double(available);
    m_driveSpaceTotal = double(total);
    m_driveSpaceFree = double(free);

    // 3. Volume.
    QByteArray label(bufferSize, '\0');
    QByteArray fileSystem(bufferSize, '\0');
    // Starts at zero, so a serial the query does not set shows as "0000-0000".
    quint32 serial = 0;
    quint32 maximumComponentLength = 0;
    quint32 fileSystemFlags = 0;
    query.volumeInformation(root, label, serial, maximumComponentLength, fileSystemFlags,
                            fileSystem);

    // 4. Label and file system.
    m_driveLabel = bufferText(label);
    m_driveFileSystem = bufferText(fileSystem);

    // 5. Serial.
    m_driveSerial = driveSerialText(serial);

    // 6. Drive, last.
    m_drive = DriveLetter;
}

// Addresses the drive of the last completed GetInfo (or the stored or default one), not a letter
// passed since. It returns the query's result.
bool kwDrive::SetDriveLabel(const QString &newLabel) {
    return volumeQuery().setVolumeLabel(codePage::fromUnicode(m_drive + u'\\'),
                                        codePage::fromUnicode(newLabel));
}

// Never returns. Error 382 is thrown while the host runs, 387 while it is designed.
void kwDrive::refuseSetting() const {
    throw VbError(m_ambient.userMode() ? ErrorNumber::PropertyNotSupportedAtRunTime
                                       : ErrorNumber::PropertyNotPermitted);
}

void kwDrive::LetDriveType(int) {
    refuseSetting();
}

void kwDrive::LetDriveSpaceFree(double) {
    refuseSetting();
}

void kwDrive::LetDriveSpaceTotal(double) {
    refuseSetting();
}

void kwDrive::LetDriveSpaceAvailable(double) {
    refuseSetting();
}

void kwDrive::LetDriveLabel(const QString &) {
    refuseSetting();
}

void kwDrive::LetDriveSerial(const QString &) {
    refuseSetting();
}

void kwDrive::LetDriveFileSystem(const QString &) {
    refuseSetting();
}

void kwDrive::LetDrive(const QString &) {
    refuseSetting();
}

void kwDrive::InitProperties() {
    // Clears every cached field and then refills them with GetInfo on drive C, so a new control
    // shows live figures for that drive.
    m_driveType = 0;
    m_driveSpaceFree = 0;
    m_driveSpaceTotal = 0;
    m_driveSpaceAvailable = 0;
    m_driveLabel.clear();
    m_driveSerial.clear();
    m_driveFileSystem.clear();
    m_drive = QStringLiteral("C");
    GetInfo(m_drive);
}

// Each key is read with the same default that WriteProperties passes. No query is made, so the
// figures are the stored ones until GetInfo runs.
void kwDrive::ReadProperties(const PropertyBag &bag) {
    // The stored number is narrowed to 16 bits.
    m_driveType = static_cast<qint16>(bag.read(QStringLiteral("DriveType"), 0).toInt());
    m_driveSpaceFree = bag.read(QStringLiteral("DriveSpaceFree"), 0).toDouble();
    m_driveSpaceTotal = bag.read(QStringLiteral("DriveSpaceTotal"), 0).toDouble();
    m_driveSpaceAvailable = bag.read(QStringLiteral("DriveSpaceAvailable"), 0).toDouble();
    m_driveLabel = bag.read(QStringLiteral("DriveLabel"), QString()).toString();
    m_driveSerial = bag.read(QStringLiteral("DriveSerial"), QString()).toString();
    m_driveFileSystem = bag.read(QStringLiteral("DriveFileSystem"), QString()).toString();
    m_drive = bag.read(QStringLiteral("Drive"), QStringLiteral("C")).toString();
}

void kwDrive::WriteProperties(PropertyBag &bag) const {
    bag.write(QStringLiteral("DriveType"), int(m_driveType), 0);
    bag.write(QStringLiteral("DriveSpaceFree"), m_driveSpaceFree, 0);
    bag.write(QStringLiteral("DriveSpaceTotal"), m_driveSpaceTotal, 0);
    bag.write(QStringLiteral("DriveSpaceAvailable"), m_driveSpaceAvailable, 0);
    bag.write(QStringLiteral("DriveLabel"), m_driveLabel, QString());
    bag.write(QStringLiteral("DriveSerial"), m_driveSerial, QString());
    bag.write(QStringLiteral("DriveFileSystem"), m_driveFileSystem, QString());
    bag.write(QStringLiteral("Drive"), m_drive, QStringLiteral("C"));
}

void kwDrive::Paint() {
    // Pins the picture to the control's corner, then makes the control exactly the picture's size.
    m_image1->move(0, 0);
    const QSize picture = m_image1->size();
    if (size() != picture)
        resize(picture);
}

void kwDrive::paintEvent(QPaintEvent *) {
    // Paint runs only while the host is designed; at run time the constructor has already hidden
    // the control.
    if (!m_ambient.userMode())
        Paint();
}

/*
 * Builds a picture push button from stacked labels. Two source pictures hold the normal and hover
 * bitmaps, m_imgAll shows a copy of one of them, a caption label sits on top, and a MouseLabel
 * laid over everything takes the mouse. A move over the MouseLabel shows the hover face. A mouse
 * release, a move that reaches the widget itself, or each 500 ms tick of Timer1 puts back the
 * normal face. Each property setter stores its value and emits PropertyChanged. The persistence
 * methods reset, load or save BackColor, Enabled, Font and Caption.
 */
#include "picture_button/mac_os_button.h"

#include <QTimer>

#include "controls/bitmap.h"
#include "controls/fonts.h"
#include "controls/mouse_label.h"
#include "core/twips.h"

namespace {

// The picture ignores the mouse, so events pass through to the widget under it.
QLabel *facePicture(QWidget *parent, const QString &resource, int left, int top) {
    auto *picture = new QLabel(parent);
    picture->setPixmap(bitmap(resource));
    picture->setGeometry(twips::rect(left, top, 1125, 345));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    return picture;
}

} // namespace

MacOsButton::MacOsButton(QWidget *host, Ambient ambient)
    : QWidget(host), m_ambient(std::move(ambient)),
      m_font(std::make_shared<QFont>(m_ambient.font)) {
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    resize(twips::size(1125, 360));

    // Built back to front, so each lies in front of the ones before it.
    m_imgButtonOff = facePicture(this, QStringLiteral(":/images/button_off.bmp"), 240, 480);
    // The two source faces sit at tops of 480 and 720 twips, below the widget's 360-twip height,
    // so they are clipped out of view. Only their pixmaps are used.
    m_imgButtonOn = facePicture(this, QStringLiteral(":/images/button_on.bmp"), 360, 720);
    m_imgAll = facePicture(this, QStringLiteral(":/images/button_off.bmp"), 0, 0);

    m_lblButtonText = new QLabel(this);
    m_lblButtonText->setGeometry(twips::rect(0, 60, 1125, 255));
    m_lblButtonText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblButtonText->setTextFormat(Qt::PlainText);
    m_lblButtonText->setFont(arialFont(9, true));
    m_lblButtonText->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_lblClick = new MouseLabel(this);
    // At 375 twips it is taller than the 360-twip widget, so it covers the whole face.
    m_lblClick->setGeometry(twips::rect(0, 0, 1125, 375));
    connect(m_lblClick, &MouseLabel::mouseMove, this, &MacOsButton::showHoverFace);
    connect(m_lblClick, &MouseLabel::mouseUp, this, &MacOsButton::showNormalFace);
    connect(m_lblClick, &MouseLabel::clicked, this, &MacOsButton::Click);

    m_timer1 = new QTimer(this);
    // Every 500 ms the normal face comes back. The hover face therefore stays only while mouse
    // moves over the MouseLabel keep setting it again.
    m_timer1->setInterval(500);
    connect(m_timer1, &QTimer::timeout, this, &MacOsButton::showNormalFace);
    m_timer1->start();
}

void MacOsButton::showNormalFace() {
    m_imgAll->setPixmap(m_imgButtonOff->pixmap());
}

void MacOsButton::showHoverFace() {
    m_imgAll->setPixmap(m_imgButtonOn->pixmap());
}

bool MacOsButton::showsHoverFace() const {
    // A QPixmap copy keeps its source's cacheKey. The keys match only when m_imgAll was last given
    // the hover picture's pixmap.
    return m_imgAll->pixmap().cacheKey() == m_imgButtonOn->pixmap().cacheKey();
}

void MacOsButton::mouseMoveEvent(QMouseEvent *) {
    showNormalFace();
}

void MacOsButton::LetBackColor(quint32 newBackColor) {
    m_backColor = newBackColor;
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void MacOsButton::LetEnabled(bool newEnabled) {
    m_enabled = newEnabled;
    emit PropertyChanged(QStringLiteral("Enabled"));
}

// The shared_ptr is stored as given, so the caller and the button hold the same QFont object.
void MacOsButton::SetFont(FontObject newFont) {
    m_font = std::move(newFont);
    emit PropertyChanged(QStringLiteral("Font"));
}

QString MacOsButton::Caption() const {
    return m_lblButtonText->text();
}

void MacOsButton::LetCaption(const QString &newCaption) {
    m_lblButtonText->setText(newCaption);
    emit PropertyChanged(QStringLiteral("Caption"));
}

// Resets the three stored properties to their defaults, with the font taken from the ambient font.
// The caption is left as it is.
void MacOsButton::InitProperties() {
    m_backColor = 0;
    m_enabled = false;
    m_font = std::make_shared<QFont>(m_ambient.font);
}

void MacOsButton::ReadProperties(const PropertyBag &bag) {
    m_backColor = bag.read(QStringLiteral("BackColor"), 0).toUInt();
    m_enabled = bag.read(QStringLiteral("Enabled"), false).toBool();
    m_font = std::make_shared<QFont>(bag.readFont(QStringLiteral("Font"), m_ambient.font));
    // The caption goes straight into the label, because Caption() reads it back from there.
    m_lblButtonText->setText(bag.read(QStringLiteral("Caption"), QString()).toString());
}

void MacOsButton::WriteProperties(PropertyBag &bag) const {
    bag.write(QStringLiteral("BackColor"), m_backColor, 0u);
    bag.write(QStringLiteral("Enabled"), m_enabled, false);
    bag.writeFont(QStringLiteral("Font"), *m_font);
    bag.write(QStringLiteral("Caption"), Caption(), QString());
}

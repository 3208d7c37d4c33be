/*
 * Paints an information sign as vector shapes and puts it into a message box where the style's own
 * icon has too few pixels for the screen. sharpenInformationIcon() decides whether that is needed,
 * and informationSign() draws at the size and density it hands over. The box must already have its
 * icon set, because both the check and the label lookup depend on it.
 */
#include "boxicon.h"

#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QStyle>

QPixmap informationSign(int size, qreal devicePixelRatio)
{
    QPixmap sign(QSize(size, size) * devicePixelRatio);
    // Set before the painter opens, so that all drawing below is in logical units: size 32 at
    // ratio 2 gives 64 x 64 pixels, still addressed as 0..32.
    sign.setDevicePixelRatio(devicePixelRatio);
    sign.fill(Qt::transparent);
    QPainter painter(&sign);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 32-unit grid and scaled: at size 48 a unit is 1.5, so the dot's
    // centre lies at y = 14.25.
    const qreal unit = size / 32.0;
    const QRectF disc(unit, unit, size - 2 * unit, size - 2 * unit);
    QLinearGradient fill(disc.topLeft(), disc.bottomLeft());
    fill.setColorAt(0, QColor(0x6c, 0xb2, 0xf2));
    fill.setColorAt(1, QColor(0x1c, 0x69, 0xc2));
    painter.setPen(QPen(QColor(0x16, 0x55, 0xa0), unit));
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(size / 2.0, 9.5 * unit), 2.3 * unit, 2.3 * unit);
    painter.drawRoundedRect(QRectF(size / 2.0 - 2.1 * unit, 13.5 * unit, 4.2 * unit, 11 * unit),
                            unit, unit);
    return sign;
}

void sharpenInformationIcon(QMessageBox &box)
{
    const qreal density = box.devicePixelRatioF();
    if (density <= 1.0 || box.icon() != QMessageBox::Information) {
        return;
    }
    QStyle *style = box.style();
    const int extent = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    // In device pixels: an extent of 32 at density 1.5 needs an icon 48 wide.
    const QSize needed = QSize(extent, extent) * density;
    const QIcon drawn = style->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, &box);
    for (const QSize &size : drawn.availableSizes()) {
        if (size.width() >= needed.width()) {
            return; // the style has it sharp enough
        }
    }
    // The label the box shows its icon in; icon() stays Information.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"))) {
        label->setPixmap(informationSign(extent, density));
    }
}

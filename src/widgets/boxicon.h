#ifndef TAVRIMO_BOXICON_H
#define TAVRIMO_BOXICON_H

#include <QPixmap>

class QMessageBox;

// An information sign, a white "i" on a blue disc, `size` units wide and
// drawn at `devicePixelRatio`.
QPixmap informationSign(int size, qreal devicePixelRatio);

// On a screen of higher density than the style's information icon was drawn
// for (the common style has it only 32 pixels wide), `box` shows the sign
// drawn at the screen's density instead of the small picture blown up. The
// box stays an information box; at the usual density nothing changes.
void sharpenInformationIcon(QMessageBox &box);

#endif // TAVRIMO_BOXICON_H

/*
 * Lays out a picture and a close button by hand, in pixels: the button lies over the picture,
 * which fills the dialog.
 */
#include "sponsordialog.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

SponsorDialog::SponsorDialog(QWidget *parent)
    : QDialog(parent)
    , m_picture(new QLabel(this))
    , m_close(new QPushButton(QStringLiteral("关闭"), this))
{
    setWindowFlags(Qt::CustomizeWindowHint);
    resize(430, 430);

    m_picture->setPixmap(QPixmap(QStringLiteral(":/wx.jpg"))
                             .scaled(430, 430, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    m_picture->move(0, 0);
    // With no layout to size it, the label takes the size of the scaled pixmap, 430 by 430 like
    // the dialog.
    m_picture->resize(m_picture->pixmap(Qt::ReturnByValue).size());

    m_close->setGeometry(286, 30, 50, 30);
    m_close->setStyleSheet(
        QStringLiteral("QPushButton{color:black}QPushButton:hover{color:red}"
                       "QPushButton{background-color:rgb(78,255,255)}QPushButton{border:2px}"
                       "QPushButton{border-radius:10px}"));
    // The two overlap, so the button has to be the upper one.
    m_close->raise();
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);

    setWindowTitle(QStringLiteral("赞助作者"));
}

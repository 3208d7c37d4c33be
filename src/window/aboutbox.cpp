/*
 * Shows a fixed text in a modal information box, sharpening the icon before exec() blocks.
 */
#include "aboutbox.h"

#include "widgets/boxicon.h"

#include <QMessageBox>

QString aboutBoxText()
{
    // The adjacent literals join into one string without line breaks between them.
    return QStringLiteral(
        "本软件临时手机号码采集于网络！，可以选择采集页码，采集数据是多线程，阅读短信不是多线程，"
        "会卡顿，请耐心等待返回数据,软件仅供测试使用，请下载后24小时内删除。请赞助作者，谢谢！"
        "Zelkora by：vontib");
}

void showAboutBox(QWidget *parent)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("关于软件"), aboutBoxText(),
                    QMessageBox::Ok, parent);
    sharpenInformationIcon(box);
    box.exec();
}

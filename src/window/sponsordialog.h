#ifndef TAVRIMO_SPONSORDIALOG_H
#define TAVRIMO_SPONSORDIALOG_H

#include <QDialog>

class QLabel;
class QPushButton;

// The sponsor picture in a window without title-bar controls; its own
// "关闭" button or Escape closes it.
class SponsorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SponsorDialog(QWidget *parent = nullptr);

private:
    QLabel *m_picture;
    QPushButton *m_close;
};

#endif // TAVRIMO_SPONSORDIALOG_H

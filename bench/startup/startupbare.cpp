// The floor for start-up: a bare Qt program that builds and shows the main
// window as the program does (the same widgets, texts, fonts, sizes, icon and
// table headers) with no network or XML library linked, ended at its first
// expose.
#include "firstexpose.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Made after the application, on which it installs its event filter, and before show(), so
    // that the first expose cannot slip past it.
    FirstExpose watch;
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ic.ico")));

    QWidget window;
    window.resize(1160, 700);
    window.setWindowTitle(QStringLiteral("Tavrimo Zelkora by: vontib"));
    window.setWindowIcon(QIcon(QStringLiteral(":/ic.ico")));
    // Centres the window in the area the screen leaves free. For 1920 by 1080 from the origin the
    // centre is (959, 539), which puts the top left corner at (380, 190). With no screen the
    // placing is skipped.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(0, 0, 1160, 700);
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }

    // Giving the window as parent installs the grid as its layout. The window owns the grid and
    // the widgets below, so none is deleted here.
    auto *grid = new QGridLayout(&window);
    auto *sponsor = new QLabel(&window);
    sponsor->setText(QStringLiteral("<a href=\"#\" style=\"color:red\">赞助</a>"));
    sponsor->setFont(QFont(QStringLiteral("Roman times"), 12, QFont::Bold));
    auto *pagesCaption = new QLabel(QStringLiteral("页"), &window);
    auto *fetch = new QPushButton(QStringLiteral("获取手机号码"), &window);
    auto *about = new QPushButton(QStringLiteral("关于软件"), &window);
    auto *pages = new QComboBox(&window);
    for (int count = 1; count <= 20; ++count) {
        pages->addItem(QString::number(count));
    }
    auto *table = new QTableWidget(&window);
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("手机号码"),
                                      QStringLiteral("号码状态"), QStringLiteral("国家"),
                                      QStringLiteral("阅读短信")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setContextMenuPolicy(Qt::CustomContextMenu);

    // The table spans columns 1 to 6 above the controls, whose row leaves columns 0 and 2 empty.
    grid->addWidget(table, 0, 1, 1, 6);
    grid->addWidget(about, 1, 1);
    grid->addWidget(fetch, 1, 3);
    grid->addWidget(pages, 1, 4);
    grid->addWidget(pagesCaption, 1, 5);
    grid->addWidget(sponsor, 1, 6);

    window.show();
    // An expose ends the process with status 0 inside the filter, so this return is reached only
    // when none comes first.
    return QApplication::exec();
}

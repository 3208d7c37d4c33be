// The floor for start-up: a bare Qt program showing one empty widget of the
// main window's size, ended at its first expose.
#include "firstexpose.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FirstExpose watch;
    QWidget window;
    window.resize(1160, 700);
    window.show();
    return QApplication::exec();
}

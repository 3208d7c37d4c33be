#ifndef TAVRIMO_TESTMAIN_H
#define TAVRIMO_TESTMAIN_H

#include "app/startup.h"

#include <QApplication>
#include <QtTest>

// Like QTEST_MAIN, with the program's pictures and libraries set up first.
#define TAVRIMO_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        Q_INIT_RESOURCE(resources);                                                                \
        const LibraryScope libraries;                                                              \
        QApplication app(argc, argv);                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#endif // TAVRIMO_TESTMAIN_H

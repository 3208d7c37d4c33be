#ifndef TAVRIMO_TESTMAIN_H
#define TAVRIMO_TESTMAIN_H

#include "app/startup.h"

#include <QApplication>
#include <QtTest>

// The proxy variables libcurl reads. The tests reach their local site
// directly, whatever proxy the machine running them uses; the proxy tests set
// the variables themselves.
inline const char *const ProxyVariables[] = {"https_proxy", "HTTPS_PROXY", "all_proxy",
                                             "ALL_PROXY",   "no_proxy",    "NO_PROXY"};

inline void clearProxyEnvironment()
{
    for (const char *name : ProxyVariables) {
        qunsetenv(name);
    }
}

// Like QTEST_MAIN, with the program's pictures and libraries set up first.
#define TAVRIMO_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        Q_INIT_RESOURCE(resources);                                                                \
        clearProxyEnvironment();                                                                   \
        const LibraryScope libraries;                                                              \
        QApplication app(argc, argv);                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#endif // TAVRIMO_TESTMAIN_H

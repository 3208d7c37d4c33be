#ifndef TAVRIMO_TESTMAIN_H
#define TAVRIMO_TESTMAIN_H

#include "app/toolkittranslation.h"
#include "net/libraryscope.h"

#include <QtTest>

#ifdef QT_WIDGETS_LIB
#include "app/startup.h"

#include <QApplication>
#endif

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

// The application object a test needs: a test of windows links the widgets,
// a test of the base links Qt Core alone.
#ifdef QT_WIDGETS_LIB
using TestApplication = QApplication;
#define TAVRIMO_TEST_INIT_RESOURCES() Q_INIT_RESOURCE(resources)
#define TAVRIMO_TEST_TOOLKIT_ATTRIBUTES() setToolkitAttributes()
#else
using TestApplication = QCoreApplication;
#define TAVRIMO_TEST_INIT_RESOURCES()
#define TAVRIMO_TEST_TOOLKIT_ATTRIBUTES()
#endif

// Like QTEST_MAIN, with the program's pictures and libraries set up first and
// the toolkit's translation that the program loads: tests see what users see.
#define TAVRIMO_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TAVRIMO_TEST_INIT_RESOURCES();                                                             \
        clearProxyEnvironment();                                                                   \
        const LibraryScope libraries;                                                              \
        TAVRIMO_TEST_TOOLKIT_ATTRIBUTES();                                                         \
        TestApplication app(argc, argv);                                                           \
        installToolkitTranslation(app);                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#endif // TAVRIMO_TESTMAIN_H

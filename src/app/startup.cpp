#include "startup.h"

#include "sitesettings.h"
#include "toolkittranslation.h"
#include "urlqueue.h"
#include "window/numberwindow.h"

#include <QApplication>
#include <QIcon>

void setToolkitAttributes()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
}

int runTavrimo(int &argc, char **argv, const SiteSettings &site)
{
    setToolkitAttributes();
    // The request headers are a compiled-in constant, ready before this runs.
    QApplication app(argc, argv);
    // The toolkit's own buttons and menus speak Chinese too.
    installToolkitTranslation(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ic.ico")));
    UrlQueue qurl(1000);
    NumberWindow window(site, qurl);
    window.show();
    return QApplication::exec();
}

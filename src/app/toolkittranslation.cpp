#include "toolkittranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QString toolkitTranslationsPath()
{
#ifdef Q_OS_WIN
    // Compiled into the program (resources-windows.qrc.in).
    return QStringLiteral(":/translations");
#elif QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath); // location() is deprecated in Qt 6
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

bool installToolkitTranslation(QCoreApplication &app, const QString &directory)
{
    auto *translator = new QTranslator(&app);
    // qtbase holds the widgets' words; qt_zh_CN is the older catalogue that
    // names it, kept in case a system ships only that.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), directory)
        && !translator->load(QStringLiteral("qt_zh_CN"), directory)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

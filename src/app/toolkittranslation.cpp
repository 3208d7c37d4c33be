#include "toolkittranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QString toolkitTranslationsPath()
{
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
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

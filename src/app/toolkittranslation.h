#ifndef TAVRIMO_TOOLKITTRANSLATION_H
#define TAVRIMO_TOOLKITTRANSLATION_H

#include <QString>

class QCoreApplication;

// Where Qt keeps its own translations on this system.
QString toolkitTranslationsPath();

// Makes the toolkit's own words (standard buttons, the context menu of a
// text field, ...) Simplified Chinese like the rest of the program, whatever
// the system's language, from Qt's translation files in `directory`
// (Debian's qttranslations5-l10n). The translation belongs to `app`. False
// when none was found there: the toolkit then keeps its English.
bool installToolkitTranslation(QCoreApplication &app,
                               const QString &directory = toolkitTranslationsPath());

#endif // TAVRIMO_TOOLKITTRANSLATION_H

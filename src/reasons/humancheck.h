#ifndef TAVRIMO_HUMANCHECK_H
#define TAVRIMO_HUMANCHECK_H

#include <QString>

// Whether a page the site answered with in place of its own asks for a check
// that only a person in a browser passes: a captcha, a "prove you are human"
// or "checking your browser" page of a bot wall. Read on error pages only,
// where no message text can stand in for such words.
bool asksForHumanCheck(const QString &pageText);

#endif // TAVRIMO_HUMANCHECK_H

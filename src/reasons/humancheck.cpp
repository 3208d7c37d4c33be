#include "humancheck.h"

namespace {

// What such pages say or carry, in either language; compared without case.
const char *const Marks[] = {
    "安全验证",
    "人机验证",
    "滑动验证",
    "captcha", // reCAPTCHA, hCaptcha and the like, in markup or text
    "cf-turnstile",
    "challenge-platform",
    "cf_chl_",
    "verify you are human",
    "checking your browser",
    "just a moment...",
};

} // namespace

bool asksForHumanCheck(const QString &pageText)
{
    for (const char *mark : Marks) {
        if (pageText.contains(QString::fromUtf8(mark), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

/*
 * Turns failures into the short Chinese wording a user sees. The overloads for a PageFailure and
 * for an exception reduce their input to a kind and end in the one switch, while statusReason()
 * words pages that did arrive but with an error status. isErrorStatus() is the test to make before
 * asking for that wording, and addReason() gathers reasons for a closing text. No state is kept
 * between calls.
 */
#include "failurereason.h"

#include "net/siteerror.h"

#include <new>

QString failureReason(PageFailure::Kind kind, const QString &technicalText)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a kind added later; until it has a case, it leaves the switch and gets the general
    // wording below.
    switch (kind) {
    case PageFailure::Kind::ConnectFailed:
        return QStringLiteral("无法连接到网站");
    case PageFailure::Kind::ConnectTimeout:
        return QStringLiteral("连接超时");
    case PageFailure::Kind::Stalled:
        return QStringLiteral("网站长时间没有响应");
    case PageFailure::Kind::ConnectionLost:
        return QStringLiteral("连接中断");
    case PageFailure::Kind::TotalTimeout:
        return QStringLiteral("下载超时");
    case PageFailure::Kind::NoAnswer:
        return QStringLiteral("网站没有及时响应");
    case PageFailure::Kind::Certificate:
        return QStringLiteral("网站证书验证失败");
    case PageFailure::Kind::InsecureRedirect:
        return QStringLiteral("网站重定向到了非 HTTPS 地址");
    case PageFailure::Kind::OffSiteRedirect:
        return QStringLiteral("网站重定向到了其他网站");
    case PageFailure::Kind::InsecureTls:
        return QStringLiteral("网站的安全连接不符合要求");
    case PageFailure::Kind::TooManyRedirects:
        return QStringLiteral("重定向次数过多");
    case PageFailure::Kind::TooLarge:
        return QStringLiteral("页面过大");
    case PageFailure::Kind::BadEncoding:
        return QStringLiteral("网站发来的页面无法解码");
    case PageFailure::Kind::BadReply:
        return QStringLiteral("网站的回应无法识别");
    case PageFailure::Kind::AddressTooLong:
        return QStringLiteral("页面地址过长，请求未发送");
    case PageFailure::Kind::OutOfMemory:
        return QStringLiteral("内存不足");
    case PageFailure::Kind::NoDocument:
        return QStringLiteral("页面没有内容");
    case PageFailure::Kind::TooComplex:
        return QStringLiteral("页面过于复杂");
    case PageFailure::Kind::ProxyFailed:
        return QStringLiteral("代理连接失败");
    case PageFailure::Kind::Interrupted:
        return QStringLiteral("操作已中断");
    case PageFailure::Kind::Other:
        break;
    }
    // The technical text, in libcurl's English, goes to the trace only.
    Q_UNUSED(technicalText);
    return QStringLiteral("网络错误");
}

QString failureReason(const PageFailure &failure)
{
    return failureReason(failure.kind, failure.technical);
}

QString failureReason(const std::exception &error)
{
    // The pointer form of the cast gives null on a mismatch instead of throwing, so the tests
    // simply follow one another. They see the real type because the exception comes by reference;
    // a copy as std::exception would match neither.
    if (const auto *siteError = dynamic_cast<const SiteError *>(&error)) {
        return failureReason(siteError->kind(), siteError->reason());
    }
    if (dynamic_cast<const std::bad_alloc *>(&error)) {
        return failureReason(PageFailure::Kind::OutOfMemory, QString::fromUtf8(error.what()));
    }
    return failureReason(PageFailure::Kind::Other, QString::fromUtf8(error.what()));
}

QString statusReason(int status, bool humanCheck)
{
    // Tested before the codes, so a 403 that carries a check tells the user about the check and
    // not about a refusal.
    if (humanCheck) {
        return QStringLiteral("网站要求在浏览器中完成人机验证（HTTP %1）").arg(status);
    }
    if (status == 403) {
        return QStringLiteral("网站拒绝了本程序的访问（HTTP 403）");
    }
    if (status == 429) {
        return QStringLiteral("请求过于频繁，网站暂时拒绝访问（HTTP 429）");
    }
    if (status >= 500 && status <= 599) {
        return QStringLiteral("网站自身出错（HTTP %1）").arg(status);
    }
    // Takes what is left, such as 404 or 302. The status is not tested for being an error: 200
    // would be worded as one too.
    return QStringLiteral("网站返回错误（HTTP %1）").arg(status);
}

void addReason(QStringList &reasons, const QString &reason)
{
    // Texts are compared whole, so "HTTP 502" and "HTTP 503" of the same wording stay two reasons.
    if (!reason.isEmpty() && !reasons.contains(reason)) {
        reasons.append(reason);
    }
}

bool isErrorStatus(int status)
{
    // Redirects and 1xx count as errors too: 204 gives false, 304 true, 0 false.
    return status != 0 && (status < 200 || status > 299);
}

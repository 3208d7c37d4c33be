/*
 * Turns failures into single lines for the user. The overloads for exceptions reduce their
 * argument to a kind and a technical text and pass both to the first one, which holds the wording.
 * Pages that did arrive but with an error status are worded by status instead, and addReason
 * gathers the lines of several failures without repeats.
 */
#include "failurereason.h"

// The technical text is used for Other alone; the remaining kinds return a fixed wording and drop
// it.
QString failureReason(SiteError::Kind kind, const QString &technicalText)
{
    // There is no default label, so a compiler that checks enum switches can point out a newly
    // added kind. Without a case of its own such a kind would read as a network error.
    switch (kind) {
    case SiteError::Kind::ConnectFailed:
        return QStringLiteral("无法连接到网站");
    case SiteError::Kind::ConnectTimeout:
        return QStringLiteral("连接超时");
    case SiteError::Kind::Stalled:
        return QStringLiteral("网站长时间没有响应");
    case SiteError::Kind::ConnectionLost:
        return QStringLiteral("连接中断");
    case SiteError::Kind::TotalTimeout:
        return QStringLiteral("下载超时");
    case SiteError::Kind::Certificate:
        return QStringLiteral("网站证书验证失败");
    case SiteError::Kind::InsecureRedirect:
        return QStringLiteral("网站重定向到了非 HTTPS 地址");
    case SiteError::Kind::OffSiteRedirect:
        return QStringLiteral("网站重定向到了其他网站");
    case SiteError::Kind::InsecureTls:
        return QStringLiteral("网站的安全连接不符合要求");
    case SiteError::Kind::TooManyRedirects:
        return QStringLiteral("重定向次数过多");
    case SiteError::Kind::TooLarge:
        return QStringLiteral("页面过大");
    case SiteError::Kind::NoDocument:
        return QStringLiteral("页面没有内容");
    case SiteError::Kind::TooComplex:
        return QStringLiteral("页面过于复杂");
    case SiteError::Kind::ProxyFailed:
        return QStringLiteral("代理连接失败");
    case SiteError::Kind::Interrupted:
        return QStringLiteral("操作已中断");
    case SiteError::Kind::Other:
        break;
    }
    // One line per reason: the technical text never breaks it.
    const QString text = technicalText.simplified();
    return text.isEmpty() ? QStringLiteral("网络错误") : QStringLiteral("网络错误：") + text;
}

QString failureReason(const SiteError &error)
{
    return failureReason(error.kind(), error.reason());
}

// Overloads are chosen by static type, so a SiteError caught as std::exception lands here; the
// cast finds its kind again.
QString failureReason(const std::exception &error)
{
    if (const auto *siteError = dynamic_cast<const SiteError *>(&error)) {
        return failureReason(*siteError);
    }
    return failureReason(SiteError::Kind::Other, QString::fromUtf8(error.what()));
}

QString statusReason(int status)
{
    return QStringLiteral("网站返回错误（HTTP %1）").arg(status);
}

void addReason(QStringList &reasons, const QString &reason)
{
    if (!reason.isEmpty() && !reasons.contains(reason)) {
        reasons.append(reason);
    }
}

// Redirects count as errors as well: 204 is none, 304 and 503 are.
bool isErrorStatus(int status)
{
    return status != 0 && (status < 200 || status > 299);
}

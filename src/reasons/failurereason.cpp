#include "failurereason.h"

#include "net/siteerror.h"

QString failureReason(PageFailure::Kind kind, const QString &technicalText)
{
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
    // One line per reason: the technical text never breaks it.
    const QString text = technicalText.simplified();
    return text.isEmpty() ? QStringLiteral("网络错误") : QStringLiteral("网络错误：") + text;
}

QString failureReason(const PageFailure &failure)
{
    return failureReason(failure.kind, failure.technical);
}

QString failureReason(const std::exception &error)
{
    if (const auto *siteError = dynamic_cast<const SiteError *>(&error)) {
        return failureReason(siteError->kind(), siteError->reason());
    }
    return failureReason(PageFailure::Kind::Other, QString::fromUtf8(error.what()));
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

bool isErrorStatus(int status)
{
    return status != 0 && (status < 200 || status > 299);
}

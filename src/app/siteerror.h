#ifndef TAVRIMO_SITEERROR_H
#define TAVRIMO_SITEERROR_H

#include <QString>

#include <stdexcept>

// A page that could not be fetched, or text that holds no document.
class SiteError : public std::runtime_error
{
public:
    explicit SiteError(const QString &reason)
        : std::runtime_error(reason.toStdString())
    {
    }

    QString reason() const { return QString::fromUtf8(what()); }
};

#endif // TAVRIMO_SITEERROR_H

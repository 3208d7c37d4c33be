#ifndef TAVRIMO_MESSAGEENTRY_H
#define TAVRIMO_MESSAGEENTRY_H

#include <QMetaType>
#include <QString>
#include <QStringList>

// One received message: text under two fixed keys, in this order.
struct MessageEntry
{
    QString content; // "内容"
    QString time;    // "时间", as the site writes it

    static const QStringList &keys();
    // The value under one of the keys; an empty text for any other key.
    QString value(const QString &key) const;
    QString toString() const;

    bool operator==(const MessageEntry &other) const;
};

Q_DECLARE_METATYPE(MessageEntry)

#endif // TAVRIMO_MESSAGEENTRY_H

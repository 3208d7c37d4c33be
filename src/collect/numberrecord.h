#ifndef TAVRIMO_NUMBERRECORD_H
#define TAVRIMO_NUMBERRECORD_H

#include <QMetaType>
#include <QString>
#include <QStringList>

// One listed number: text under four fixed keys, in this order.
struct NumberRecord
{
    QString number;  // "手机号"
    QString link;    // "链接"
    QString status;  // "状态"
    QString country; // "国家"

    static const QStringList &keys();
    // The value under one of the keys; an empty text for any other key.
    QString value(const QString &key) const;
    // {"手机号": "…", "链接": "…", "状态": "…", "国家": "…"}
    QString toString() const;

    bool operator==(const NumberRecord &other) const;
};

Q_DECLARE_METATYPE(NumberRecord)

#endif // TAVRIMO_NUMBERRECORD_H

/*
 * Builds made-up records whose numbers and links differ only by their index.
 */
#include "samplerecords.h"

QVector<NumberRecord> sampleRecords(int count)
{
    QVector<NumberRecord> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Zero-padded to eight digits: i = 42 gives 8613800000042.
        const QString number = QStringLiteral("86138%1").arg(i, 8, 10, QLatin1Char('0'));
        records.append({number,
                        QStringLiteral("/china-phone-number/verification-code-%1.html").arg(number),
                        QStringLiteral("在线"), QStringLiteral("China")});
    }
    return records;
}

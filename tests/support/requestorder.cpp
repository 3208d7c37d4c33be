/*
 * Compares the log with the series twice, first for content and then for order.
 */
#include "requestorder.h"

QString sideBySideOrderFault(const QStringList &requested, const QStringList &series, int width)
{
    QStringList sortedRequested = requested;
    QStringList sortedSeries = series;
    sortedRequested.sort();
    sortedSeries.sort();
    // Sorted copies reveal missing, extra and repeated requests.
    if (sortedRequested != sortedSeries) {
        return QStringLiteral("asked for %1, not each of %2 once")
            .arg(requested.join(QLatin1Char(' ')), series.join(QLatin1Char(' ')));
    }
    for (int i = 0; i < series.size(); ++i) {
        // With width 2, page 0 is compared with pages 2, 3 and on, but not with page 1.
        for (int j = i + width; j < series.size(); ++j) {
            if (requested.indexOf(series.at(j)) < requested.indexOf(series.at(i))) {
                return QStringLiteral("%1 came before %2: %3")
                    .arg(series.at(j), series.at(i), requested.join(QLatin1Char(' ')));
            }
        }
    }
    return QString();
}

/*
 * Turns measurements into six text fields, judges them against a goal and passes them to one
 * writer, which appends the row to the results file and echoes it to standard error. The object
 * holds just the path, so rows are independent and stand in call order.
 */
#include "resulttable.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

QString figure(double value, const QString &unit)
{
    // Larger values get fewer decimals: 123.4 becomes 123, 12.34 becomes 12.3 and 1.234 stays
    // 1.23.
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
    return QString::number(value, 'f', decimals) + QLatin1Char(' ') + unit;
}

QString met(bool ok)
{
    return ok ? QStringLiteral("met") : QStringLiteral("MISSED");
}

} // namespace

double median(QVector<double> values)
{
    if (values.isEmpty()) {
        return 0;
    }
    // Sorts its own copy, so the caller's order is kept. For 3, 1, 10, 2 the middle is index 2 and
    // the result (2 + 3) / 2 = 2.5.
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

ResultTable::ResultTable(const QString &path)
    : m_path(path)
{
}

void ResultTable::atMost(const QString &what, double program, double floor, const QString &unit,
                         double goal)
{
    // A floor of 0 or less gives ratio 0 instead of a division by zero; the row then counts as
    // missed, however low that ratio is.
    atMost(what, program, floor, floor > 0 ? program / floor : 0, unit, goal);
}

void ResultTable::atMost(const QString &what, double program, double floor, double ratio,
                         const QString &unit, double goal)
{
    write({what, figure(program, unit), figure(floor, unit),
           QString::number(ratio, 'f', 2) + QLatin1Char('x'),
           QStringLiteral("<= %1x").arg(goal, 0, 'f', 2), met(floor > 0 && ratio <= goal)});
}

void ResultTable::throughput(const QString &what, double programMs, double floorMs, qint64 bytes,
                             double goal)
{
    // Bytes per millisecond over 1000 are MB/s: 5,000,000 bytes in 20 ms make 250.
    const auto mbPerSecond = [bytes](double ms) { return ms > 0 ? bytes / 1e3 / ms : 0; };
    // Times are inverse to throughput, so floor is divided by program: 15 ms against 20 ms gives
    // 0.75x.
    const double ratio = programMs > 0 ? floorMs / programMs : 0;
    const bool hasGoal = goal > 0;
    write({what, figure(mbPerSecond(programMs), QStringLiteral("MB/s")),
           figure(mbPerSecond(floorMs), QStringLiteral("MB/s")),
           QString::number(ratio, 'f', 2) + QLatin1Char('x'),
           hasGoal ? QStringLiteral(">= %1x").arg(goal, 0, 'f', 2) : QStringLiteral("-"),
           hasGoal ? met(ratio >= goal) : QStringLiteral("-")});
}

void ResultTable::added(const QString &what, double program, double floor, const QString &unit,
                        double goalAdded)
{
    const double more = program - floor;
    // A floor of 0 is valid here, as nothing is divided by it; a negative one misses. A negative
    // difference brings its own sign.
    write({what, figure(program, unit), figure(floor, unit),
           (more >= 0 ? QStringLiteral("+") : QString()) + figure(more, unit),
           QStringLiteral("<= +") + figure(goalAdded, unit), met(floor >= 0 && more <= goalAdded)});
}

void ResultTable::limit(const QString &what, double value, const QString &unit, double goalValue)
{
    write({what, figure(value, unit), figure(0, unit), QStringLiteral("-"),
           QStringLiteral("<= ") + figure(goalValue, unit), met(value <= goalValue)});
}

void ResultTable::stated(const QString &what, double value, const QString &unit)
{
    write({what, figure(value, unit), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
           QStringLiteral("-")});
}

void ResultTable::write(const QStringList &fields)
{
    // Tabs separate the fields, so `what` and `unit` must contain neither tab nor newline.
    const QByteArray line = fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    QFile file(m_path);
    if (!file.open(QIODevice::Append)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(m_path));
        return;
    }
    file.write(line);
    std::fputs(line.constData(), stderr);
}

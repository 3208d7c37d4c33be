#ifndef TAVRIMO_RESULTTABLE_H
#define TAVRIMO_RESULTTABLE_H

#include <QString>
#include <QVector>

// The median of some measurements (0 for none).
double median(QVector<double> values);

// Rows of the benchmark table, appended to the results file as tab-separated
// fields: what, program, floor, ratio, goal, met. bench/run.sh prints them.
class ResultTable
{
public:
    explicit ResultTable(const QString &path);

    // A cost where less is better: program / floor must stay at most `goal`.
    void atMost(const QString &what, double program, double floor, const QString &unit,
                double goal);
    // The same with the ratio given, where it is not program / floor (the
    // median of paired runs' ratios, say).
    void atMost(const QString &what, double program, double floor, double ratio,
                const QString &unit, double goal);
    // Throughput from the time per pass: floor / program must reach `goal`;
    // a goal of 0 reports the figures without one.
    void throughput(const QString &what, double programMs, double floorMs, qint64 bytes,
                    double goal);
    // A cost that the program adds to the same work without it (`floor`):
    // program - floor must stay at most `goalAdded`.
    void added(const QString &what, double program, double floor, const QString &unit,
               double goalAdded);
    // A value whose floor is 0: it must stay at most `goalValue`.
    void limit(const QString &what, double value, const QString &unit, double goalValue);
    // A figure stated, held to no goal.
    void stated(const QString &what, double value, const QString &unit);

private:
    void write(const QStringList &fields);

    QString m_path;
};

#endif // TAVRIMO_RESULTTABLE_H

#ifndef TAVRIMO_SAMPLERECORDS_H
#define TAVRIMO_SAMPLERECORDS_H

#include "collect/numberrecord.h"

#include <QVector>

// Records as a collection makes them, numbered, without the site.
QVector<NumberRecord> sampleRecords(int count);

#endif // TAVRIMO_SAMPLERECORDS_H

#ifndef TAVRIMO_BENCHOPTIONS_H
#define TAVRIMO_BENCHOPTIONS_H

#include "app/sitesettings.h"

#include <QString>
#include <QStringList>

// What bench/run.sh hands every benchmark program on its command line.
struct BenchOptions
{
    QString siteBase; // the demo site, https://localhost:port
    QString caFile;   // its CA, from the site's state folder
    QString results;  // result rows are appended here
    int repeats = 7;
    QStringList files; // input files, where a benchmark reads some

    // Reads the command line; exits with a message on a bad one.
    static BenchOptions parse(const QStringList &arguments);

    // The site with the program's own limits, trusting the demo site's CA.
    SiteSettings siteSettings() const;
};

#endif // TAVRIMO_BENCHOPTIONS_H

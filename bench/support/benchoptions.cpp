/*
 * Turns the command line into the options a benchmark runs with, and those into site settings on
 * request. Bad input ends the process here, so callers get no error value to check.
 */
#include "benchoptions.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstdio>
#include <cstdlib>

BenchOptions BenchOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption base(QStringLiteral("base"), QStringLiteral("site origin"),
                                  QStringLiteral("url"));
    const QCommandLineOption ca(QStringLiteral("ca"), QStringLiteral("CA file"),
                                QStringLiteral("file"));
    const QCommandLineOption results(QStringLiteral("results"), QStringLiteral("results file"),
                                     QStringLiteral("file"));
    const QCommandLineOption repeats(QStringLiteral("repeats"), QStringLiteral("repetitions"),
                                     QStringLiteral("n"), QStringLiteral("7"));
    parser.addOptions({base, ca, results, repeats});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("input files"));
    // Exits by itself on an unknown option or a missing value, so the lines below see well-formed
    // input.
    parser.process(arguments);

    BenchOptions options;
    options.siteBase = parser.value(base);
    options.caFile = parser.value(ca);
    options.results = parser.value(results);
    // Text that is not a number converts to 0 and so becomes 1; 250 becomes 100. At least one
    // repetition is thus certain.
    options.repeats = qBound(1, parser.value(repeats).toInt(), 100);
    options.files = parser.positionalArguments();
    if (options.results.isEmpty()) {
        std::fputs("--results is required\n", stderr);
        std::exit(2);
    }
    return options;
}

// The CA file is opened only here, so a benchmark that never asks for the site can run without
// --ca; with it missing, this exits with status 2.
SiteSettings BenchOptions::siteSettings() const
{
    SiteSettings site;
    site.siteBase = siteBase;
    QFile file(caFile);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the CA file %s\n", qPrintable(caFile));
        std::exit(2);
    }
    site.caBundle = file.readAll();
    return site;
}

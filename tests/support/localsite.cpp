/*
 * Runs the demo site's server script in a temporary folder and exchanges everything with it
 * through that folder. start() launches the script and takes its ports, certificates and CA from
 * the JSON object that comes back; restart() passes the same ports in again, so addresses handed
 * out earlier stay valid. setRoutes() replaces the file of prepared answers, while requests() and
 * accesses() read two logs from the offsets that markRequests() last stored.
 */
#include "localsite.h"

#include "hostprocess.h"
#include "serverprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QThread>

#include <algorithm>

LocalSite::LocalSite()
    : LocalSite(QStringList())
{
}

LocalSite::LocalSite(const QStringList &options)
    : m_options(options)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // Channel and output settings stay with the QProcess, so they are made once here and hold for
    // every restart.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("server.out")));
    start({});
}

bool LocalSite::restart(const QString &mainCert)
{
    // The old server has to be gone first: it holds the very ports that the new one is told to
    // use.
    kill();
    if (!m_dir.isValid()) {
        return false;
    }
    // These are the ports reported by the last successful start. The folder is the same too, which
    // is how the routes survive.
    start({QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--other-port"),
           QString::number(m_otherPort), QStringLiteral("--http-port"), QString::number(m_httpPort),
           QStringLiteral("--wrong-name-port"), QString::number(m_wrongNamePort),
           QStringLiteral("--second-port"), QString::number(m_secondPort),
           QStringLiteral("--old-tls-port"), QString::number(m_oldTlsPort),
           QStringLiteral("--main-cert"), mainCert});
    return m_ready;
}

void LocalSite::start(const QStringList &options)
{
    m_ready = false;
    m_error.clear();
    m_logOffset = 0; // the server empties its logs at start-up
    m_accessOffset = 0;
    // The constructor's options go in on every start, ahead of the ones a restart adds.
    const QJsonObject info =
        startServer(m_process,
                    QStringList{QStringLiteral(TAVRIMO_DEMO_SITE), QStringLiteral("--state-dir"),
                                m_dir.path(), QStringLiteral("--cards"), QStringLiteral("5")}
                        + m_options + options,
                    m_dir.path(), QStringLiteral("local site"), m_error);
    if (!m_error.isEmpty()) {
        return;
    }
    m_port = info.value(QStringLiteral("port")).toInt();
    m_otherPort = info.value(QStringLiteral("other_port")).toInt();
    m_httpPort = info.value(QStringLiteral("http_port")).toInt();
    m_wrongNamePort = info.value(QStringLiteral("wrong_name_port")).toInt();
    m_secondPort = info.value(QStringLiteral("second_port")).toInt();
    m_oldTlsPort = info.value(QStringLiteral("old_tls_port")).toInt();
    m_otherCert = info.value(QStringLiteral("other_cert")).toString();
    m_otherKey = info.value(QStringLiteral("other_key")).toString();
    m_caFile = info.value(QStringLiteral("ca")).toString();
    QFile ca(m_caFile);
    if (ca.open(QIODevice::ReadOnly)) {
        m_ca = ca.readAll();
    }
    // Only the main port and the CA decide this. The other ports are not checked and are 0 where
    // the server did not report them.
    m_ready = m_port > 0 && !m_ca.isEmpty();
    if (!m_ready) {
        m_error = QStringLiteral("the local site wrote an incomplete ready.json");
    }
}

LocalSite::~LocalSite()
{
    // m_dir is declared before m_process and so destroyed after it; the folder outlives the server
    // that writes to it.
    kill();
}

QString LocalSite::base() const
{
    return QStringLiteral("https://localhost:%1").arg(m_port);
}

QString LocalSite::otherBase() const
{
    return QStringLiteral("https://localhost:%1").arg(m_otherPort);
}

QString LocalSite::wrongNameBase() const
{
    return QStringLiteral("https://localhost:%1").arg(m_wrongNamePort);
}

QString LocalSite::secondBase() const
{
    // The address instead of "localhost" is what makes this another host to a client, although it
    // is the same machine.
    return QStringLiteral("https://127.0.0.1:%1").arg(m_secondPort);
}

QString LocalSite::oldTlsBase() const
{
    return QStringLiteral("https://localhost:%1").arg(m_oldTlsPort);
}

SiteSettings LocalSite::settings() const
{
    SiteSettings site;
    site.siteBase = base();
    site.caBundle = m_ca;
    // The stall limit is the shortest, so a silent server is noticed after 1.5 s, well before the
    // 6 s total runs out.
    site.connectTimeoutMs = 3000;
    site.stallTimeoutMs = 1500;
    site.totalTimeoutMs = 6000;
    return site;
}

void LocalSite::setRoutes(const QJsonObject &routes)
{
    // Written whole and renamed into place: the server never reads half a file.
    QSaveFile file(m_dir.filePath(QStringLiteral("routes.json")));
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(routes).toJson(QJsonDocument::Compact));
    // Only commit() puts the new file in place; without it QSaveFile discards what was written and
    // the old routes stay.
    file.commit();
}

QJsonObject LocalSite::page(const QString &body, int status, const QString &contentType)
{
    return {{QStringLiteral("status"), status},
            {QStringLiteral("content_type"), contentType},
            {QStringLiteral("body"), body}};
}

QJsonObject LocalSite::fault(const QString &kind, const QString &body)
{
    return {{QStringLiteral("fault"), kind}, {QStringLiteral("body"), body}};
}

namespace {

// The lines of one of the server's logs from `offset` on that name `listener`.
QList<QJsonObject> logLines(const QString &path, qint64 offset, const QString &listener)
{
    QList<QJsonObject> result;
    QFile log(path);
    // A log that does not exist yet counts as one without entries.
    if (!log.open(QIODevice::ReadOnly) || !log.seek(offset)) {
        return result;
    }
    const QList<QByteArray> lines = log.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        // The empty piece after the last newline, or a line only half written so far, does not
        // parse and gives an empty object, which is skipped.
        if (!entry.isEmpty() && entry.value(QStringLiteral("listener")).toString() == listener) {
            result.append(entry);
        }
    }
    return result;
}

qint64 sizeOf(const QString &path)
{
    const QFileInfo file(path);
    // 0 for a log not yet created, so that everything later written to it counts as new.
    return file.exists() ? file.size() : 0;
}

} // namespace

void LocalSite::markRequests()
{
    // Both offsets move together because accesses() matches entries of one log with the other by
    // id.
    m_logOffset = sizeOf(m_dir.filePath(QStringLiteral("requests.log")));
    m_accessOffset = sizeOf(m_dir.filePath(QStringLiteral("access.log")));
}

QList<QJsonObject> LocalSite::requests(const QString &listener) const
{
    return logLines(m_dir.filePath(QStringLiteral("requests.log")), m_logOffset, listener);
}

QList<LocalSite::Access> LocalSite::accesses(const QString &listener) const
{
    // Only requests received since the mark: one received before it may be
    // answered (or given up on) only now.
    QSet<int> received;
    for (const QJsonObject &request : requests(listener)) {
        received.insert(request.value(QStringLiteral("id")).toInt());
    }
    QList<Access> result;
    const QList<QJsonObject> lines =
        logLines(m_dir.filePath(QStringLiteral("access.log")), m_accessOffset, listener);
    // A request with id 7 that arrived before the mark and was answered after it has a line here,
    // but its id is not in `received`, so it is dropped. One still unanswered has no line here
    // yet. The result keeps the access log's order.
    for (const QJsonObject &line : lines) {
        if (!received.contains(line.value(QStringLiteral("id")).toInt())) {
            continue;
        }
        result.append({line.value(QStringLiteral("path")).toString(),
                       line.value(QStringLiteral("received")).toDouble(),
                       line.value(QStringLiteral("answered")).toDouble()});
    }
    return result;
}

int LocalSite::mostOpenAtOnce(const QList<Access> &accesses)
{
    // +1 at each arrival, -1 at each answer; an answer at the same moment as
    // an arrival counts first.
    QList<QPair<double, int>> events;
    for (const Access &access : accesses) {
        events.append({access.received, 1});
        events.append({access.answered, -1});
    }
    // Pairs sort by time, then by the second value, which puts -1 before +1. Requests open over
    // 1.0-2.0, 1.5-3.0 and 2.0-2.5 give +1, +1, -1, +1, -1, -1, so the count runs 1, 2, 1, 2, 1, 0
    // and the result is 2. No accesses give 0.
    std::sort(events.begin(), events.end());
    int open = 0;
    int most = 0;
    for (const auto &event : events) {
        open += event.second;
        most = std::max(most, open);
    }
    return most;
}

QStringList LocalSite::requestedPaths(const QString &listener) const
{
    QStringList paths;
    for (const QJsonObject &request : requests(listener)) {
        paths.append(request.value(QStringLiteral("path")).toString());
    }
    return paths;
}

void LocalSite::kill()
{
    // Does nothing when the server is already stopped, so a test may call kill() before restart()
    // or the destructor does. The ports are kept: base() goes on naming the address that now
    // refuses connections. isReady() is not changed either.
    stopHostProgram(m_process);
}

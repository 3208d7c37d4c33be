#ifndef TAVRIMO_TESTBUS_H
#define TAVRIMO_TESTBUS_H

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A D-Bus session bus of the test's own: a dbus-daemon started for the test
// program, listening in a private folder and starting no services, so that
// nothing the test sends reaches the machine's own bus or its desktop.
class TestBus
{
public:
    TestBus();
    ~TestBus();
    TestBus(const TestBus &) = delete;
    TestBus &operator=(const TestBus &) = delete;

    bool isReady() const { return !m_address.isEmpty(); }
    QString error() const { return m_error; }
    QString address() const { return m_address; }

    // A connection of its own to this bus, under a name unique in the program.
    QDBusConnection connect(const QString &name);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QStringList m_connections;
};

#endif // TAVRIMO_TESTBUS_H

#include "testmain.h"

#include <QIcon>
#include <QWidget>
#include <QWindow>

// The program on a screen at twice the usual density: icons are drawn from
// pixmaps of that density where the icon has them, not blown up from small
// ones.
class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void iconsAreDrawnAtTheScreensDensity_data();
    void iconsAreDrawnAtTheScreensDensity();
};

void TestHighDpi::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestHighDpi::iconsAreDrawnAtTheScreensDensity_data()
{
    QTest::addColumn<int>("size"); // as laid out, in the window's own units
    // The window icon holds one 64 x 64 image.
    QTest::newRow("title bar") << 16;
    QTest::newRow("task bar") << 32;
}

void TestHighDpi::iconsAreDrawnAtTheScreensDensity()
{
    QFETCH(int, size);

    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QIcon icon(QStringLiteral(":/ic.ico"));
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // As the toolkit asks for a window's icons.
    const QPixmap drawn = icon.pixmap(window.windowHandle(), QSize(size, size));
#else
    const QPixmap drawn = icon.pixmap(QSize(size, size), window.devicePixelRatio());
#endif
    QCOMPARE(drawn.devicePixelRatio(), 2.0);
    QCOMPARE(drawn.size(), QSize(size, size) * 2);
}

// The scale comes before the application object, as a desktop's would.
int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    TAVRIMO_TEST_INIT_RESOURCES();
    clearProxyEnvironment();
    const LibraryScope libraries;
    TAVRIMO_TEST_TOOLKIT_ATTRIBUTES();
    TestApplication app(argc, argv);
    installToolkitTranslation(app);
    QTEST_SET_MAIN_SOURCE_PATH
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_highdpi.moc"

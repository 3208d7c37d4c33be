#include "testmain.h"
#include "widgets/infobox.h"
#include "window/aboutbox.h"

#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

using ShowBox = std::function<void()>;
Q_DECLARE_METATYPE(ShowBox)

namespace {

// What a box showed as its icon, noted while it is open; it is then closed.
struct ShownIcon
{
    bool seen = false;
    bool information = false;
    QSize size;
    qreal density = 0;
};

ShownIcon iconOfBox(const std::function<void()> &show)
{
    ShownIcon shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        if (const auto *label =
                box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"))) {
#if QT_VERSION < QT_VERSION_CHECK(5, 15, 0) || QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
            const QPixmap pixmap = label->pixmap();
#else
            const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
#endif
            shown.size = pixmap.size();
            shown.density = pixmap.devicePixelRatio();
        }
        shown.information = box->icon() == QMessageBox::Information;
        shown.seen = true;
        box->done(QMessageBox::Ok);
    });
    poll.start(20);
    QTimer::singleShot(10000, [] {
        if (QWidget *stuck = QApplication::activeModalWidget()) {
            stuck->close();
        }
    });
    show();
    return shown;
}

} // namespace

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
    void boxesShowTheirIconAtTheScreensDensity_data();
    void boxesShowTheirIconAtTheScreensDensity();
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

void TestHighDpi::boxesShowTheirIconAtTheScreensDensity_data()
{
    QTest::addColumn<ShowBox>("show");
    QTest::newRow("a box") << ShowBox([] { showInfoBox(nullptr, "所有数据采集完毕!"); });
    QTest::newRow("a box with reasons") << ShowBox([] {
        showInfoBox(nullptr, "阅读短信失败!", {"连接超时", "下载超时"});
    });
    QTest::newRow("the about box") << ShowBox([] { showAboutBox(nullptr); });
}

// The style draws its information icon only 32 pixels wide; blown up to 64
// it is a blur.
void TestHighDpi::boxesShowTheirIconAtTheScreensDensity()
{
    QFETCH(ShowBox, show);
    const ShownIcon shown = iconOfBox(show);
    QVERIFY(shown.seen);
    QVERIFY(shown.information);
    QCOMPARE(shown.density, 2.0);
    const int extent = qApp->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    QCOMPARE(shown.size, QSize(extent, extent) * 2);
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

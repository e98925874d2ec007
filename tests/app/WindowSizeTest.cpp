// The window on the screen it opens on, and the graph's visible controls:
// the window never opens larger than the screen's free area, and the
// buttons under the record selector act as the graph's click zones do.
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "app/FormLayout.h"
#include "app/MainFrm.h"
#include "app/MessageBox.h"
#include "app/TarvoApp.h"
#include "app/TarvoForm.h"
#include "platform/ControlIds.h"
#include "tests/app/WindowTestDir.h"
#include "view/TarvoView.h"

using namespace tarvo;
using namespace tarvo::app;

class WindowSizeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestDir> m_dir;
    std::unique_ptr<CTarvoApp> m_app;

    CMainFrame& Frame() { return m_app->Frame(); }
    CTarvoForm& Form() { return m_app->Frame().Form(); }

private slots:
    void init() {
        m_dir = std::make_unique<test::WindowTestDir>();
        QVERIFY(m_dir->isValid());
        SetMessageBoxHook([](const QString&, MsgType) { return MsgAnswer::Ok; });
        m_app = std::make_unique<CTarvoApp>();
        QVERIFY(m_app->InitInstance(CommandLine{}));
    }

    void cleanup() {
        m_app.reset();
        SetMessageBoxHook({});
        m_dir.reset();
    }

    // The test screen is smaller than the form, as a 1024x768 screen is at
    // a scale factor of 2: the window keeps to it and the form scrolls.
    void windowKeepsToTheScreen() {
        const QRect room = Frame().screen()->availableGeometry();
        QVERIFY2(
            room.width() < Frame().FormFitSize().width() || room.height() < Frame().FormFitSize().height(),
            "the test needs a screen smaller than the form");
        QVERIFY2(room.contains(Frame().frameGeometry()),
                 qPrintable(QStringLiteral("window %1x%2 at %3,%4 on %5x%6")
                                .arg(Frame().frameGeometry().width())
                                .arg(Frame().frameGeometry().height())
                                .arg(Frame().x())
                                .arg(Frame().y())
                                .arg(room.width())
                                .arg(room.height())));
        // The form keeps its size and scrolls.
        QCOMPARE(Form().size(), FormSizePixels());
    }

    // In a window larger than the form the graph takes the room: its frame
    // grows, the result panel keeps to the right, the drawing fills the
    // frame, and its click zones grow with it.
    void graphTakesTheRoomOfALargeWindow() {
        Frame().RunCommand(ids::kCmdModeRide);
        const QSize base = FormSizePixels();
        const Rect frame = Form().ControlRect(ids::kGraphFrame);
        const int panelGap = base.width() - Form().Control(ids::kGroupResults)->geometry().right();
        Frame().resize(1700, 1100);
        QTRY_VERIFY(Form().width() > base.width() + 500);
        const int dx = Form().width() - base.width(), dy = Form().height() - base.height();
        QVERIFY(dy > 200);
        QWidget* graph = Form().Control(ids::kGraphFrame);
        QCOMPARE(graph->width(), frame.Width() + dx);
        QCOMPARE(graph->height(), frame.Height() + dy);
        QCOMPARE(Form().width() - Form().Control(ids::kGroupResults)->geometry().right(), panelGap);
        // The core keeps laying out in the form's own pixels.
        QCOMPARE(Form().ControlRect(ids::kGraphFrame).right, frame.right);

        const QImage shot = Form().grab().toImage();
        const QColor window = Form().palette().color(QPalette::Window);
        int drawn = 0;
        for (int y = graph->geometry().bottom() - 60; y < graph->geometry().bottom() - 10; ++y)
            for (int x = graph->geometry().right() - 60; x < graph->geometry().right() - 10; ++x)
                drawn += shot.pixelColor(x, y) != window ? 1 : 0;
        QVERIFY2(drawn > 2000, qPrintable(QString::number(drawn)));  // the graph's ground, not the form's

        const int start = m_app->View().m_nViewStart;
        const double sx = static_cast<double>(graph->width()) / frame.Width();
        const QPoint leftZone(graph->x() + static_cast<int>(30 * sx), graph->geometry().center().y());
        QTest::mouseClick(&Form(), Qt::LeftButton, {}, leftZone);
        QCOMPARE(m_app->View().m_nViewStart, start + 4000);
        // Back at its own size the form lays out exactly as before.
        Frame().resize(Frame().FormFitSize());
        QTRY_COMPARE(Form().size(), base);
        QCOMPARE(Form().Control(ids::kGraphFrame)->width(), frame.Width());
    }

    // Each button lies inside the form, clear of every other control, and
    // does what a click in its zone of the graph does.
    void zoneButtonsActAsTheZones() {
        Frame().RunCommand(ids::kCmdModeRide);
        const QList<QWidget*> controls = Form().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (int id : {kButtonTimeScale, kButtonEarlier, kButtonLater}) {
            auto* button = qobject_cast<QPushButton*>(Form().Control(id));
            QVERIFY(button);
            QVERIFY(button->isVisible() && !button->text().isEmpty() && !button->toolTip().isEmpty());
            QVERIFY(Form().rect().contains(button->geometry()));
            for (QWidget* other : controls)
                if (other != button && !qobject_cast<QGroupBox*>(other) && other->isVisible())
                    QVERIFY2(!other->geometry().intersects(button->geometry()),
                             qPrintable(button->text() + QStringLiteral(" overlaps ") + other->objectName()));
        }
        CTarvoView& view = m_app->View();
        QCOMPARE(QString::fromStdString(view.m_strTimeScale), QStringLiteral("5.0s"));
        const int start = view.m_nViewStart;
        const auto click = [this](int id) { qobject_cast<QPushButton*>(Form().Control(id))->click(); };
        click(kButtonLater);
        QCOMPARE(view.m_nViewStart, start + 4000);  // one 5 s column of 800 samples a second
        click(kButtonEarlier);
        QCOMPARE(view.m_nViewStart, std::max(1, start));
        click(kButtonTimeScale);
        QCOMPARE(QString::fromStdString(view.m_strTimeScale), QStringLiteral("3.0s"));
        click(kButtonLater);
        QCOMPARE(view.m_nViewStart, std::max(1, start) + 2400);
    }
};

QTEST_MAIN(WindowSizeTest)
#include "WindowSizeTest.moc"

#pragma once
// Drives the start-test command (the preparation, then the recording run) and
// the preparation started on its own (command 32789) from the window's event
// loop: a socket notifier on the port wakes it when frames
// arrive and a short timer keeps the time limits and the key check going when
// none do. No nested event loop and no busy waiting: between cycles the event
// loop paints the growing curves and delivers the key presses and the
// start/stop button, the only input that acts while a run is under way.
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

namespace tarvo {
class CTarvoView;
}

namespace tarvo::app {

class CRunDriver : public QObject {
    Q_OBJECT
public:
    explicit CRunDriver(CTarvoView& view, QObject* parent = nullptr);

    // Command 32790 and button 1109, forwarded to the view; the cycles follow
    // from the event loop.
    void StartTest();
    void StartStop();
    // Command 32789: the preparation alone. A press of the start/stop button
    // while it runs is kept and starts the run once it has ended.
    void PrepareRecord();
    bool Busy() const;

signals:
    // The command began or ended: command enabling must be refreshed.
    void busyChanged(bool busy);
    // The command ended; message is what the user must be told (UTF-8), or
    // empty.
    void finished(const QString& message);
    // The collector search is trying this port now; 0 once it has ended.
    // The status bar of the window that owns the driver shows it.
    void searchingPort(int port);

private:
    enum class Job { StartTest, Prepare };

    void Begin(Job job);
    bool JobBusy() const;
    bool Cycle();
    void Pump();
    void Watch();
    void End();
    void ShowSearch(int port);

    CTarvoView& m_view;
    QPointer<QSocketNotifier> m_notifier;
    int m_fd = -1;
    QTimer m_timer;
    bool m_bActive = false;
    Job m_job = Job::StartTest;
    bool m_bStartQueued = false;
    int m_nShownPort = 0;
};

}  // namespace tarvo::app

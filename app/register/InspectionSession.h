#pragma once
// The active inspection: while one is active the main window's title and
// status bar name the lift and the inspection, and every run recorded joins
// it at once (the document saved, the new records analysed and registered
// with the purpose chosen before the run).
#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

class QLabel;

namespace tarvo::app {

class CMainFrame;
class CTarvoApp;

class InspectionSession : public QObject {
    Q_OBJECT
public:
    InspectionSession(CMainFrame& frame, CTarvoApp& app);

    // Makes the inspection of that id the active one; false with the reason
    // when the register cannot give it.
    bool Activate(long long inspectionId, QString* error);
    void End();
    bool Active() const { return m_id != 0; }
    long long Id() const { return m_id; }
    const std::string& LiftCode() const { return m_lift; }
    QString Caption() const;

    // The purpose of the next run (a key of RunPurposes()).
    void SetNextPurpose(const std::string& purpose) { m_purpose = purpose; }
    const std::string& NextPurpose() const { return m_purpose; }

    // Registers these records of the document into the active inspection,
    // saving the document first (a new one into the register's records
    // folder). What was done, or what went wrong, is in message.
    bool RegisterRecords(const std::vector<int>& records, QString* message);

signals:
    void changed();
    void runsRegistered(long long inspectionId, const QString& message);

private:
    void HookRuns();
    void ShowCaption();
    bool SaveDocument(QString* error);

    CMainFrame& m_frame;
    CTarvoApp& m_app;
    long long m_id = 0;
    std::string m_lift, m_date, m_kind;
    std::string m_purpose = "ride_up";
    QString m_suffix;
    QPointer<QLabel> m_label;
    bool m_hooked = false;
    int m_recordsBefore = 0;
};

}  // namespace tarvo::app

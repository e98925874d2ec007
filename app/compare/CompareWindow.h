#pragma once
// The comparison window: up to eight runs of the open document and of other
// .lif files, overlaid on the comparison charts, with a legend to pick a run
// (to move it in time or take it away), the time/position toggle, zoom
// reset, the spectrum's axis, export, printing and its preview.
#include <QMainWindow>
#include <functional>
#include <vector>

#include "app/compare/CompareCharts.h"
#include "view/compare/RunCurves.h"

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;

namespace tarvo {
class CTarvoDoc;
}

namespace tarvo::app {

class CompareWindow : public QMainWindow {
    Q_OBJECT
public:
    // openDoc gives the document of the main window (or null), whose
    // records can be added by number; docName names it in the legend.
    using DocumentSource = std::function<const CTarvoDoc*()>;
    CompareWindow(DocumentSource openDoc, QString docName, QWidget* parent = nullptr);

    // Adds the runs of .lif files; false (and nothing added) when the
    // comparison would hold more than eight. Files or records that cannot
    // be shown are listed in the problem line; the others are added.
    bool AddRuns(const std::vector<RunChoice>& choices);
    // Adds records of the open document by number.
    bool AddDocumentRecords(const std::vector<int>& records);
    void RemoveRun(int index);
    void ClearRuns();

    CompareCharts& Charts() { return *m_charts; }
    QListWidget* Legend() const { return m_legend; }
    // What could not be shown or was refused, one line each.
    QString Problems() const;
    const std::vector<LoadedRun>& Runs() const { return m_runs; }
    // The files the runs were read from, which no export may replace.
    std::vector<std::string> RunFiles() const;

private:
    void BuildUi();
    bool Append(std::vector<LoadedRun> runs, const std::vector<std::string>& problems);
    void ShowProblems(const std::vector<std::string>& problems);
    void Refresh();
    void OnAddFile();
    void OnAddFromDocument();
    void OnExportPng();
    void OnExportSvg();
    void OnPrint();
    void OnPrintPreview();
    void OnSelectionChanged();

    DocumentSource m_openDoc;
    QString m_docName;
    std::vector<LoadedRun> m_runs;
    std::vector<double> m_offsets;
    CompareCharts* m_charts = nullptr;
    QListWidget* m_legend = nullptr;
    QDoubleSpinBox* m_offset = nullptr;
    QComboBox* m_axis = nullptr;
    QAction* m_byPosition = nullptr;
    QLabel* m_problems = nullptr;
};

// Appends "运行比较(&C)..." to the end of the main window's View menu; it
// opens (or raises) the comparison window with the record shown.
QAction* AddCompareMenuItem(QMainWindow& frame, CompareWindow::DocumentSource openDoc,
                            std::function<QString()> docName, std::function<int()> currentRecord);

// The comparison window of `tarvo --compare FILE[:K,...] ...`; the problems
// are on its problem line. Null when the choices cannot be parsed (error set).
CompareWindow* OpenCompareWindow(const QStringList& choices, QWidget* parent, QString* error);

}  // namespace tarvo::app

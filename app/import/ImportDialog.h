#pragma once
// "文件(File)" -> "导入(Import)...": a phone's or a data logger's CSV
// recording becomes a record of the open document. The dialog shows the whole
// recording's vertical acceleration; the user drags the span to keep (one
// ride with rest before and after it) and picks the test mode.
#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "analysis/import/Import.h"

class QAction;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QMainWindow;

namespace tarvo {
class CTarvoDoc;
class CTarvoView;
}  // namespace tarvo

namespace tarvo::app {

// The whole recording with the span to keep; drag an edge of the span to
// move it, or drag across the curve for a new one.
class ImportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ImportPreview(QWidget* parent = nullptr);
    // Times in the source's own seconds, values in m/s^2.
    void SetTrace(std::vector<double> t, std::vector<double> v);
    void SetSpan(double from, double to);
    double From() const { return m_from; }
    double To() const { return m_to; }
    QSize sizeHint() const override { return {760, 260}; }
    // The pixel column of time t, and the time at pixel column x.
    double XOf(double t) const;
    double TimeAt(double x) const;

signals:
    void spanChanged(double from, double to);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF Plot() const;

    std::vector<double> m_t, m_v;
    double m_from = 0.0, m_to = 0.0;
    enum class Drag { None, From, To } m_drag = Drag::None;
};

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // Reads and looks at the file; Loaded() tells whether it could.
    explicit ImportDialog(const QString& path, QWidget* parent = nullptr);
    bool Loaded() const { return m_loaded; }
    QString Error() const { return m_error; }
    import::ImportOptions Options() const;
    ImportPreview* Preview() const { return m_preview; }
    QString Path() const { return m_path; }
    // The span in seconds of the source's own clock, and the mode (1 ride, 2 fall).
    void SetSpan(double from, double to);
    void SetMode(int mode);

private:
    void OnSpanChanged(double from, double to);
    void ShowDecisions();

    QString m_path;
    bool m_loaded = false;
    QString m_error;
    import::CsvTable m_table;
    import::ImportReport m_whole;
    ImportPreview* m_preview = nullptr;
    QDoubleSpinBox* m_from = nullptr;
    QDoubleSpinBox* m_to = nullptr;
    QComboBox* m_mode = nullptr;
    QLabel* m_decisions = nullptr;
    QLabel* m_spanNote = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

// Imports the file with the options into doc as its last record; writes the
// source's note into the sidecar when the document has a file. Returns the
// record's number, or 0 with the reason in error.
int ImportInto(CTarvoDoc& doc, const QString& path, const import::ImportOptions& options, QString* error);

// After the document was saved as documentPath: the notes of the records
// imported in this session that it holds go into that document's sidecar, so
// an import into a document not yet saved, or a save under another name,
// keeps them.
void WriteImportNotes(const CTarvoDoc& doc, const std::string& documentPath);

// Shows record number `record` of the view's document in the form, as the
// end of a recording run does.
void ShowRecord(CTarvoView& view, int record);

// Appends "导入(Import)..." to the File menu; the imported record is appended
// to the view's document and shown, then refresh runs.
QAction* AddImportMenuItem(QMainWindow& frame, std::function<CTarvoView*()> view,
                           std::function<void()> refresh);

}  // namespace tarvo::app

#pragma once
// Stacked charts of up to eight runs: speed, vertical acceleration and jerk
// against time (lined up at the start of motion), vibration z/x/y against
// time or car position, and the spectrum of one axis with its largest peaks.
// Zoom with the wheel or a rubber band (both axes), pan with the right or middle button,
// double-click to reset; a click puts the cursor there, and the table under
// the charts reads every run's value at the cursor.
#include <QChartView>
#include <QColor>
#include <QGraphicsLineItem>
#include <QRubberBand>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "analysis/spectrum/Spectrum.h"
#include "view/compare/RunCurves.h"

class QChart;
class QLabel;
class QLineSeries;
class QPainter;
class QPagedPaintDevice;
class QTableWidget;
class QValueAxis;

namespace tarvo::app {

class CompareChartView;

// How the comparison computes its curves: weighted vibration where the
// standard figures exist, the classic vibration otherwise.
CurveOptions CompareCurveOptions();

class CompareCharts : public QWidget {
    Q_OBJECT
public:
    // The charts in the order they are stacked.
    enum Chart { Speed, Acceleration, Jerk, VibZ, VibX, VibY, SpectrumChart, ChartCount };
    enum class XAxis { Time, Position };

    explicit CompareCharts(QWidget* parent = nullptr);
    ~CompareCharts() override;

    void SetRuns(std::vector<LoadedRun> runs);
    const std::vector<LoadedRun>& Runs() const { return m_runs; }

    // Seconds a run is moved along the shared time axis from its motion start.
    void SetOffset(int run, double seconds);
    double Offset(int run) const;

    // Vibration against time (default) or against car position.
    void SetVibrationAxis(XAxis axis);
    XAxis VibrationAxis() const { return m_vibAxis; }

    // The axis whose spectrum is shown (z by default).
    void SetSpectrumAxis(Axis axis);
    Axis SpectrumAxis() const { return m_spectrumAxis; }

    // Shared x ranges: time in seconds from the motion start, position in m.
    void SetTimeRange(double lo, double hi);
    void SetPositionRange(double lo, double hi);
    QPointF TimeRange() const { return {m_timeLo, m_timeHi}; }
    void ResetZoom();

    // The cursor: on the time charts at t seconds from the motion start, on
    // the vibration charts at t or (position axis) at p metres.
    void SetCursorTime(double t);
    void SetCursorPosition(double p);
    double CursorTime() const { return m_cursorTime; }
    double CursorPosition() const { return m_cursorPos; }
    // Value of a run on a chart (Speed .. VibY) at the cursor; NaN where the
    // run has none there.
    double CursorValue(Chart chart, int run) const;
    // The table of cursor values: a row per run, a column per chart.
    QTableWidget* CursorTable() const { return m_table; }
    CompareChartView* View(Chart chart) const { return m_views[chart]; }

    // The five largest peaks of a run's spectrum: over its default span
    // (the standard figures' [B1, B2], else the whole record) until the time
    // axis is zoomed or panned, then over the time span shown.
    const std::vector<SpectrumPeak>& Peaks(int run) const { return m_peaks[static_cast<std::size_t>(run)]; }

    // Okabe-Ito colours, distinguishable with the common colour-vision deficiencies.
    static QColor RunColour(int run);
    static QString ChartTitle(Chart chart);
    // A run's one name wherever it is listed: file name and record.
    static QString RunName(const RunLabel& label);
    // A brake run beside rides: its speed, acceleration and jerk take a
    // scale of their own on the right, or they would flatten the rides'.
    static bool IsBrakeRun(const LoadedRun& run);

    // Renders the whole comparison (legend, charts, cursor table).
    // inputs: the files read, which the picture must not replace.
    bool ExportPng(const QString& path, QString* error, const std::vector<std::string>& inputs = {});
    bool ExportSvg(const QString& path, QString* error, const std::vector<std::string>& inputs = {});
    void Print(QPagedPaintDevice& device);
    // Printed into a PDF file (the print dialog's "print to file"): drawn in
    // memory and written as the pictures are.
    bool PrintPdf(const QString& path, QString* error, const std::vector<std::string>& inputs = {});

signals:
    void cursorMoved();

private:
    bool WriteOutput(const QString& path, const QByteArray& bytes, const std::vector<std::string>& inputs,
                     QString* error);
    friend class CompareChartView;
    void BuildCharts();
    void Replot();
    void ReplotSpectrum();
    void UpdateCursorLines();
    void UpdateTable();
    void UpdateLegend();
    void RequestRange(CompareChartView* view, double lo, double hi);
    void Clicked(CompareChartView* view, double x);
    bool IsPositionChart(Chart chart) const;
    int IndexAt(int run, Chart chart, double x) const;
    void Render(QPainter& painter, const QRect& target);

    std::vector<LoadedRun> m_runs;
    std::vector<double> m_offsets;
    std::vector<std::vector<SpectrumPeak>> m_peaks;
    XAxis m_vibAxis = XAxis::Time;
    Axis m_spectrumAxis = Axis::Z;
    double m_timeLo = 0, m_timeHi = 1, m_posLo = 0, m_posHi = 1;
    double m_cursorTime = 0, m_cursorPos = 0;
    bool m_spectrumAuto = true;         // frequency range follows the peaks until zoomed
    bool m_spectrumDefaultSpan = true;  // each run's [B1, B2] (or whole record) until the time axis moves
    std::array<CompareChartView*, ChartCount> m_views{};
    QLabel* m_legend = nullptr;
    QLabel* m_cursorCaption = nullptr;
    QLabel* m_peakText = nullptr;
    QTableWidget* m_table = nullptr;
};

// One chart of the comparison with its mouse handling: the wheel zooms the
// x axis about the pointer, a left drag zooms to the band (x and y), a left click puts
// the cursor there, a right or middle drag pans, a double click resets.
class CompareChartView : public QChartView {
    Q_OBJECT
public:
    CompareChartView(CompareCharts& owner, CompareCharts::Chart which);
    CompareCharts::Chart Which() const { return m_which; }
    QValueAxis* AxisX() const { return m_x; }
    QValueAxis* AxisY() const { return m_y; }
    // The right-hand scale of brake runs beside rides; hidden otherwise.
    QValueAxis* AxisY2() const { return m_y2; }
    // x value under a point of the viewport, and back.
    double ValueAt(const QPoint& viewportPos) const;
    double PixelOf(double value) const;
    // y value (of the left scale) under a point of the viewport.
    double YValueAt(const QPoint& viewportPos) const;
    void SetCursorX(double value, bool shown);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CompareCharts& m_owner;
    CompareCharts::Chart m_which;
    QValueAxis* m_x = nullptr;
    QValueAxis* m_y = nullptr;
    QValueAxis* m_y2 = nullptr;
    QGraphicsLineItem* m_cursor = nullptr;
    double m_cursorValue = 0.0;
    bool m_cursorShown = false;
    QRubberBand* m_band = nullptr;
    QPoint m_pressAt;
    Qt::MouseButton m_button = Qt::NoButton;
    double m_panLo = 0.0, m_panHi = 0.0;
};

}  // namespace tarvo::app

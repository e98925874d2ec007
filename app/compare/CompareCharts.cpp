/*
 * Draws several recorded runs on top of one another: six curve charts, an amplitude spectrum with
 * its peaks, a legend and a table of values at the cursor. SetRuns stores the runs and resets the
 * shared ranges, and Replot then rebuilds the charts from them. A chart view turns wheel, drag and
 * click positions into axis values and hands x ranges and clicks to its owner, which applies them
 * to the charts sharing that axis; only the y zoom stays within one view. The time range also
 * chooses the samples behind the spectrum. The export methods paint the same widget into memory
 * before writing it out.
 */
#include "app/compare/CompareCharts.h"

#include <QBuffer>
#include <QChart>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/spectrum/Spectrum.h"
#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "view/ChartAxis.h"

namespace tarvo::app {
namespace {

constexpr int kMaxPoints = 4000;  // per series; more are folded into min/max pairs
// Stands for "no sample under the cursor"; Value shows it as a dash.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Returns a reference into c, so the curves must outlive its use. The default branch hands back
// speed for the spectrum chart too, which is why CursorValue turns that chart away first and
// Replot stops at VibY.
const std::vector<double>& Data(const RunCurves& c, CompareCharts::Chart chart) {
    switch (chart) {
        case CompareCharts::Speed:
            return c.speed;
        case CompareCharts::Acceleration:
            return c.acc;
        case CompareCharts::Jerk:
            return c.jerk;
        case CompareCharts::VibZ:
            return c.vibZ;
        case CompareCharts::VibX:
            return c.vibX;
        case CompareCharts::VibY:
            return c.vibY;
        default:
            return c.speed;
    }
}

// Points [first, last) of y against x(i), folded into a minimum and a
// maximum per run when there are too many, so no peak is lost.
template <typename X>
QList<QPointF> Points(const std::vector<double>& y, int first, int last, X x) {
    QList<QPointF> out;
    // Has to come before the casts below: a negative index turned into std::size_t would become a
    // huge one. The caller keeps last within y.size().
    if (first < 0 || last <= first) return out;
    const std::vector<std::size_t> shown =
        MinMaxPoints(y, static_cast<std::size_t>(first), static_cast<std::size_t>(last), kMaxPoints);
    out.reserve(static_cast<qsizetype>(shown.size()));
    // x gets the original sample index, not the position in the folded list, so a kept extreme
    // stays at its true time, height or frequency.
    for (std::size_t i : shown) out.append({x(static_cast<int>(i)), y[i]});
    return out;
}

// Sets an axis's range with ticks on round values. The tick spacing is
// switched off while the range changes: an old spacing over a new, far
// wider range would ask for millions of ticks.
void SetAxisRange(QValueAxis* axis, double lo, double hi) {
    // Written as !(hi > lo) so that NaN is refused as well. A refused range leaves the axis as it
    // was, so callers widen a flat range themselves before coming here.
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return;
    // About five intervals: ticks that are neither crowded nor sparse.
    const double step = TickStep(hi - lo, 7);
    axis->setTickType(QValueAxis::TicksFixed);
    axis->setRange(lo, hi);
    // Anchoring at zero puts ticks on multiples of the step, wherever the range begins: 0.3 to 9.7
    // with a step of 2 gets ticks at 2, 4, 6 and 8.
    axis->setTickAnchor(0.0);
    axis->setTickInterval(step);
    const int decimals = TickDecimals(step);
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + QStringLiteral("f"));
    // Dynamic ticks come back only now that range and interval fit each other.
    axis->setTickType(QValueAxis::TicksDynamic);
}

QString Value(double v, int decimals = 3) {
    return std::isnan(v) ? QStringLiteral("—") : QString::number(v, 'f', decimals);
}

// The title of a vibration chart says whether its curves are weighted.
QString VibrationTitle(CompareCharts::Chart chart, int weighted, int runs) {
    const bool z = chart == CompareCharts::VibZ;
    const QString axis = z                              ? QStringLiteral("Z")
                         : chart == CompareCharts::VibX ? QStringLiteral("X")
                                                        : QStringLiteral("Y");
    // Without the check on runs, an empty comparison (0 of 0) would be titled as weighted. With
    // three runs, 3 weighted gives the Wk or Wd title, 1 or 2 the mixed title that points to the
    // legend, and 0 the classic one.
    if (runs > 0 && weighted == runs)
        return CompareCharts::tr("计权振动 %1 (%2) m/s²")
            .arg(axis, z ? QStringLiteral("Wk") : QStringLiteral("Wd"));
    if (weighted > 0) return CompareCharts::tr("振动 %1 m/s² (计权与经典, 见图例)").arg(axis);
    return CompareCharts::tr("振动 %1 m/s² (经典)").arg(axis);
}

}  // namespace

CurveOptions CompareCurveOptions() {
    CurveOptions options;
    options.standardVibration = true;
    return options;
}

// ---- one chart ---------------------------------------------------------------

CompareChartView::CompareChartView(CompareCharts& owner, CompareCharts::Chart which)
    : m_owner(owner), m_which(which) {
    // The chart takes ownership of the axes added to it below, and the view takes over the chart
    // in setChart, so none of them is deleted by hand.
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 2, 4, 2));
    chart->setBackgroundRoundness(0);
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(9);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitle(CompareCharts::ChartTitle(which));
    m_x = new QValueAxis;
    m_y = new QValueAxis;
    m_y2 = new QValueAxis;
    QFont small = m_x->labelsFont();
    small.setPointSizeF(7.5);
    for (QValueAxis* a : {m_x, m_y, m_y2}) {
        a->setLabelsFont(small);
        a->setTitleFont(small);
        a->setTickCount(6);
    }
    chart->addAxis(m_x, Qt::AlignBottom);
    chart->addAxis(m_y, Qt::AlignLeft);
    chart->addAxis(m_y2, Qt::AlignRight);
    // The right-hand scale stays hidden until Replot finds brake runs next to rides.
    m_y2->setVisible(false);
    // The view comes with a chart of its own, which it gives up to this one
    // without deleting it.
    QChart* previous = this->chart();
    setChart(chart);
    delete previous;
    setRenderHint(QPainter::Antialiasing, true);
    setRubberBand(QChartView::NoRubberBand);
    setMinimumSize(200, 110);
    // The cursor is a plain scene item, not a series, so removeAllSeries leaves it alone. The
    // price is that it is placed in scene coordinates and must be moved whenever the plot area or
    // the x range changes.
    m_cursor = new QGraphicsLineItem;
    m_cursor->setPen(QPen(QColor(0x33, 0x33, 0x33), 1, Qt::DashLine));
    m_cursor->setZValue(100);
    m_cursor->hide();
    scene()->addItem(m_cursor);
    m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
    // Connected last, because SetCursorX uses m_cursor. Wider axis labels can shift the plot area
    // without any resize of the view, and this keeps the line on its value then.
    connect(chart, &QChart::plotAreaChanged, this, [this] { SetCursorX(m_cursorValue, m_cursorShown); });
}

// Linear mapping from the plot's pixels to the x range. With an axis of 0 to 10 and a plot
// starting at 50 and 400 wide, a point at 150 gives 100 / 400 * 10 = 2.5. A plot without width, as
// before the first layout, gives the axis minimum instead of a division by zero.
double CompareChartView::ValueAt(const QPoint& viewportPos) const {
    const QPointF p = chart()->mapFromScene(mapToScene(viewportPos));
    const QRectF plot = chart()->plotArea();
    if (plot.width() <= 0) return m_x->min();
    return m_x->min() + (p.x() - plot.left()) / plot.width() * (m_x->max() - m_x->min());
}

// Like ValueAt, but counted down from the maximum, since pixel rows grow downwards: on an axis of
// -2 to 2 with the plot top at 20 and a height of 200, row 70 gives 2 - 50 / 200 * 4 = 1. The
// value is on the left-hand scale, even when the right-hand one is visible.
double CompareChartView::YValueAt(const QPoint& viewportPos) const {
    const QPointF p = chart()->mapFromScene(mapToScene(viewportPos));
    const QRectF plot = chart()->plotArea();
    if (plot.height() <= 0) return m_y->min();
    return m_y->max() - (p.y() - plot.top()) / plot.height() * (m_y->max() - m_y->min());
}

// The inverse of ValueAt, in chart coordinates; SetCursorX still has to map the result to the
// scene. An x range without width puts every value at the left edge.
double CompareChartView::PixelOf(double value) const {
    const QRectF plot = chart()->plotArea();
    const double span = m_x->max() - m_x->min();
    return plot.left() + (span > 0 ? (value - m_x->min()) / span : 0.0) * plot.width();
}

// Value and flag are stored even when the line ends up hidden, so that a later resize or change of
// plot area can repeat the call with them. A value outside the x range hides the line, which would
// otherwise be drawn beyond the plot.
void CompareChartView::SetCursorX(double value, bool shown) {
    m_cursorValue = value;
    m_cursorShown = shown;
    const bool inside = value >= m_x->min() && value <= m_x->max();
    if (!shown || !inside) {
        m_cursor->hide();
        return;
    }
    const QRectF plot = chart()->plotArea();
    const double x = PixelOf(value);
    m_cursor->setLine(
        QLineF(chart()->mapToScene(QPointF(x, plot.top())), chart()->mapToScene(QPointF(x, plot.bottom()))));
    m_cursor->show();
}

void CompareChartView::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 units for one notch of a usual wheel; finer devices send fractions, which the
    // power below handles as well.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    const double factor = std::pow(0.8, steps);
    // The value under the pointer stays where it is while both sides shrink or grow by the same
    // factor. One notch forward at 4 on a range of 0 to 10: the factor is 0.8, so the new range is
    // 4 - 4 * 0.8 = 0.8 to 4 + 6 * 0.8 = 8.8.
    const double c = ValueAt(event->position().toPoint());
    m_owner.RequestRange(this, c - (c - m_x->min()) * factor, c + (m_x->max() - c) * factor);
    event->accept();
}

void CompareChartView::mousePressEvent(QMouseEvent* event) {
    // The x range is remembered with the position because panning changes the axis while the
    // button is still down.
    m_pressAt = event->pos();
    m_button = event->button();
    m_panLo = m_x->min();
    m_panHi = m_x->max();
    if (m_button == Qt::LeftButton) {
        m_band->setGeometry(QRect(m_pressAt, QSize()));
        m_band->show();
    }
    event->accept();
}

void CompareChartView::mouseMoveEvent(QMouseEvent* event) {
    if (m_button == Qt::LeftButton) {
        // The band spans what the release will zoom to: both axes, inside the plot.
        const QRectF plot = chart()->plotArea();
        const QRect inside(mapFromScene(chart()->mapToScene(plot.topLeft())),
                           mapFromScene(chart()->mapToScene(plot.bottomRight())));
        m_band->setGeometry(QRect(m_pressAt, event->pos()).normalized().intersected(inside));
    } else if (m_button == Qt::RightButton || m_button == Qt::MiddleButton) {
        const QRectF plot = chart()->plotArea();
        if (plot.width() > 0) {
            // Measured from the press and applied to the range of that moment, not to the current
            // one; otherwise each move would add the whole distance again. Dragging 100 pixels
            // right on a plot 400 wide with a range of 0 to 10 gives a shift of 2.5 and the range
            // -2.5 to 7.5.
            const double shift = (event->pos().x() - m_pressAt.x()) / plot.width() * (m_panHi - m_panLo);
            m_owner.RequestRange(this, m_panLo - shift, m_panHi - shift);
        }
    }
    event->accept();
}

void CompareChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_button == Qt::LeftButton) {
        m_band->hide();
        const int dx = std::abs(event->pos().x() - m_pressAt.x());
        const int dy = std::abs(event->pos().y() - m_pressAt.y());
        // Fewer than 5 pixels in both directions counts as a click. Each axis is judged by itself,
        // so a drag of 40 by 3 pixels zooms x and leaves y alone.
        if (dx >= 5 || dy >= 5) {
            // The y range first: a new x range on the spectrum replots it.
            if (dy >= 5) {
                const double a = YValueAt(m_pressAt), b = YValueAt(event->pos());
                // Read before SetAxisRange overwrites m_y, since the right-hand scale below is
                // worked out from the old limits.
                const double oldLo = m_y->min(), oldHi = m_y->max();
                SetAxisRange(m_y, std::min(a, b), std::max(a, b));
                // The right-hand scale shows the same part of its own range.
                if (m_y2->isVisible() && oldHi > oldLo) {
                    // Right-hand units per left-hand unit. With left -2 to 2 and right -10 to 10,
                    // k is 20 / 4 = 5; zooming the left to 0 to 1 gives lo2 = -10 + (0 + 2) * 5 =
                    // 0 and an upper end of 0 + 1 * 5 = 5.
                    const double k = (m_y2->max() - m_y2->min()) / (oldHi - oldLo);
                    const double lo2 = m_y2->min() + (std::min(a, b) - oldLo) * k;
                    SetAxisRange(m_y2, lo2, lo2 + (std::fabs(b - a)) * k);
                }
            }
            if (dx >= 5) {
                const double a = ValueAt(m_pressAt), b = ValueAt(event->pos());
                m_owner.RequestRange(this, std::min(a, b), std::max(a, b));
            }
        } else {
            m_owner.Clicked(this, ValueAt(event->pos()));
        }
    }
    // Ends the drag, so that moves without a button neither draw a band nor pan.
    m_button = Qt::NoButton;
    event->accept();
}

// Resets every chart, not just this one. Qt sends press and release before the double click, so
// the first click has already been handled; m_button is not set here, and the release that follows
// does nothing.
void CompareChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    m_owner.ResetZoom();
    event->accept();
}

void CompareChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    // The base class has laid out the chart by now, so the line is placed in the new plot area.
    SetCursorX(m_cursorValue, m_cursorShown);
}

// ---- the comparison ----------------------------------------------------------

QColor CompareCharts::RunColour(int run) {
    // Sized by kMaxComparedRuns: a higher limit needs more colours here, since entries left out
    // would be invalid default QColors. Legend, curves, peak marks and table rows all take their
    // colour from this function, which is what ties them together.
    static const QColor colours[kMaxComparedRuns] = {
        QColor(0x00, 0x72, 0xB2),  // blue
        QColor(0xD5, 0x5E, 0x00),  // vermilion
        QColor(0x00, 0x9E, 0x73),  // bluish green
        QColor(0xCC, 0x79, 0xA7),  // reddish purple
        QColor(0xE6, 0x9F, 0x00),  // orange
        QColor(0x56, 0xB4, 0xE9),  // sky blue
        QColor(0x00, 0x00, 0x00),  // black
        QColor(0xF0, 0xE4, 0x42),  // yellow
    };
    return colours[static_cast<std::size_t>(run) % kMaxComparedRuns];
}

QString CompareCharts::RunName(const RunLabel& label) {
    return tr("%1 记录 %2").arg(QFileInfo(QString::fromStdString(label.file)).fileName()).arg(label.record);
}

bool CompareCharts::IsBrakeRun(const LoadedRun& run) {
    return run.label.fall;
}

// The titles a chart starts with. Replot replaces those of the vibration charts and ReplotSpectrum
// that of the spectrum, because both depend on the runs or the span shown.
QString CompareCharts::ChartTitle(Chart chart) {
    switch (chart) {
        case Speed:
            return tr("速度 m/s");
        case Acceleration:
            return tr("加速度 Z m/s²");
        case Jerk:
            return tr("加加速度 m/s³");
        case VibZ:
            return tr("振动 Z m/s²");
        case VibX:
            return tr("振动 X m/s²");
        case VibY:
            return tr("振动 Y m/s²");
        case SpectrumChart:
            return tr("频谱 m/s²");
        default:
            return {};
    }
}

CompareCharts::CompareCharts(QWidget* parent) : QWidget(parent) {
    // The white background also reaches the exported pictures, because Render draws the window
    // background.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    BuildCharts();
}

CompareCharts::~CompareCharts() = default;

void CompareCharts::BuildCharts() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    m_legend = new QLabel;
    m_legend->setObjectName(QStringLiteral("legend"));
    m_legend->setTextFormat(Qt::RichText);
    m_legend->setWordWrap(true);
    outer->addWidget(m_legend);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    // m_views is indexed by the Chart value. The loops from Speed to VibY elsewhere count on the
    // six curve charts being consecutive in that enum and the spectrum lying outside them.
    for (int c = 0; c < ChartCount; ++c) m_views[c] = new CompareChartView(*this, static_cast<Chart>(c));
    grid->addWidget(m_views[Speed], 0, 0);
    grid->addWidget(m_views[Acceleration], 1, 0);
    grid->addWidget(m_views[Jerk], 2, 0);
    grid->addWidget(m_views[VibZ], 0, 1);
    grid->addWidget(m_views[VibX], 1, 1);
    grid->addWidget(m_views[VibY], 2, 1);
    grid->addWidget(m_views[SpectrumChart], 3, 0);
    for (int r = 0; r < 4; ++r) grid->setRowStretch(r, 1);

    auto* side = new QVBoxLayout;
    m_cursorCaption = new QLabel;
    side->addWidget(m_cursorCaption);
    // One column for the run's name and one for each curve chart. UpdateTable writes chart c into
    // column c + 1, so the headers have to follow the order of the enum.
    m_table = new QTableWidget(0, 7);
    m_table->setHorizontalHeaderLabels(
        {tr("记录"), tr("速度"), tr("加速度"), tr("加加速度"), tr("振动 Z"), tr("振动 X"), tr("振动 Y")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont small = m_table->font();
    small.setPointSizeF(8);
    m_table->setFont(small);
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 2);
    side->addWidget(m_table, 1);
    m_peakText = new QLabel;
    m_peakText->setTextFormat(Qt::RichText);
    m_peakText->setFont(small);
    m_peakText->setWordWrap(true);
    side->addWidget(m_peakText);
    grid->addLayout(side, 3, 1);
    outer->addLayout(grid, 1);

    m_views[SpectrumChart]->AxisX()->setTitleText(tr("频率 Hz"));
    m_views[Jerk]->AxisX()->setTitleText(tr("时间 s (自起动)"));
    // Runs once without any data, which gives the empty charts valid ranges and fills the caption;
    // it needs every view, label and the table to exist.
    Replot();
}

// Runs beyond the limit are dropped from the end. Offsets and peaks are indexed by run and must
// have the new length before ResetZoom replots.
void CompareCharts::SetRuns(std::vector<LoadedRun> runs) {
    if (runs.size() > static_cast<std::size_t>(kMaxComparedRuns)) runs.resize(kMaxComparedRuns);
    m_runs = std::move(runs);
    m_offsets.assign(m_runs.size(), 0.0);
    m_peaks.assign(m_runs.size(), {});
    m_cursorTime = 0.0;
    m_cursorPos = 0.0;
    UpdateLegend();
    ResetZoom();
}

// A positive offset moves the run's curve to the right on the time charts; curves against position
// stay put. The shown x ranges are kept, but Replot fits the y ranges anew.
void CompareCharts::SetOffset(int run, double seconds) {
    if (run < 0 || run >= static_cast<int>(m_runs.size())) return;
    m_offsets[static_cast<std::size_t>(run)] = seconds;
    Replot();
}

double CompareCharts::Offset(int run) const {
    return run >= 0 && run < static_cast<int>(m_offsets.size()) ? m_offsets[static_cast<std::size_t>(run)]
                                                                : 0.0;
}

// Time and position ranges are stored separately, so switching back and forth brings back the
// range last used for each.
void CompareCharts::SetVibrationAxis(XAxis axis) {
    m_vibAxis = axis;
    Replot();
}

void CompareCharts::SetSpectrumAxis(Axis axis) {
    m_spectrumAxis = axis;
    ReplotSpectrum();
}

// Only the vibration charts can be drawn against position; the others keep time whatever m_vibAxis
// says.
bool CompareCharts::IsPositionChart(Chart chart) const {
    return m_vibAxis == XAxis::Position && (chart == VibZ || chart == VibX || chart == VibY);
}

void CompareCharts::ResetZoom() {
    double lo = 0, hi = 1, plo = 0, phi = 1;
    bool any = false;
    for (std::size_t r = 0; r < m_runs.size(); ++r) {
        const RunCurves& c = m_runs[r].curves;
        if (c.size() == 0) continue;
        // Zero on the time axis is the start of motion, so samples before it have negative times.
        // A record from 0 to 20 s that starts moving at 3 s spans -3 to 17, or -2.5 to 17.5 with
        // an offset of 0.5.
        const double t0 = c.time[c.motionStart];
        const double a = c.time.front() - t0 + m_offsets[r], b = c.time.back() - t0 + m_offsets[r];
        // Only the trip counts for the position range. The upper end is at least one sample past
        // motionStart, since an empty range would make pmin and pmax point at no element of it.
        const auto [pmin, pmax] =
            std::minmax_element(c.position.begin() + c.motionStart,
                                c.position.begin() + std::max(c.motionStart + 1, c.motionEnd));
        if (!any) {
            lo = a, hi = b, plo = *pmin, phi = *pmax;
            any = true;
        } else {
            lo = std::min(lo, a), hi = std::max(hi, b), plo = std::min(plo, *pmin),
            phi = std::max(phi, *pmax);
        }
    }
    // Equal ends are spread by 1, because SetAxisRange ignores a range without width. With no runs
    // both ranges stay at 0 to 1.
    m_timeLo = lo, m_timeHi = hi > lo ? hi : lo + 1;
    m_posLo = plo, m_posHi = phi > plo ? phi : plo + 1;
    // Both flags are set before Replot, which reads them through ReplotSpectrum: frequency axis
    // fitted to the peaks, and each run's own default span.
    m_spectrumAuto = true;
    m_spectrumDefaultSpan = true;
    Replot();
}

void CompareCharts::SetTimeRange(double lo, double hi) {
    if (!(hi > lo)) return;
    m_timeLo = lo, m_timeHi = hi;
    // From here on the spectrum covers the time shown instead of each run's default span, until
    // ResetZoom. Panning or zooming a time chart therefore recalculates the spectra at every step.
    m_spectrumDefaultSpan = false;
    for (int c = Speed; c <= VibY; ++c)
        if (!IsPositionChart(static_cast<Chart>(c))) SetAxisRange(m_views[c]->AxisX(), lo, hi);
    ReplotSpectrum();
    UpdateCursorLines();
}

// Leaves the spectrum alone, since its span follows the time range only.
void CompareCharts::SetPositionRange(double lo, double hi) {
    if (!(hi > lo)) return;
    m_posLo = lo, m_posHi = hi;
    for (int c = VibZ; c <= VibY; ++c)
        if (IsPositionChart(static_cast<Chart>(c))) SetAxisRange(m_views[c]->AxisX(), lo, hi);
    UpdateCursorLines();
}

void CompareCharts::RequestRange(CompareChartView* view, double lo, double hi) {
    if (view->Which() == SpectrumChart) {
        // Frequencies below zero do not exist, so a pan or zoom reaching to -5 starts at 0. The y
        // range and the curves stay as they are.
        if (hi > lo) SetAxisRange(view->AxisX(), std::max(0.0, lo), hi);
        // Keeps the frequency range chosen by the user when ReplotSpectrum runs again; ResetZoom
        // gives it back to the automatic fit.
        m_spectrumAuto = false;
        UpdateCursorLines();
    } else if (IsPositionChart(view->Which())) {
        SetPositionRange(lo, hi);
    } else {
        SetTimeRange(lo, hi);
    }
}

void CompareCharts::Clicked(CompareChartView* view, double x) {
    if (view->Which() == SpectrumChart) return;
    if (IsPositionChart(view->Which()))
        SetCursorPosition(x);
    else
        SetCursorTime(x);
}

// Time and position cursors are independent: moving one leaves the other where it was, and the
// table takes each column from the cursor that belongs to its chart.
void CompareCharts::SetCursorTime(double t) {
    m_cursorTime = t;
    UpdateCursorLines();
    UpdateTable();
    emit cursorMoved();
}

void CompareCharts::SetCursorPosition(double p) {
    m_cursorPos = p;
    UpdateCursorLines();
    UpdateTable();
    emit cursorMoved();
}

// Finds the sample of a run under an x value, or -1 where the run has none.
int CompareCharts::IndexAt(int run, Chart chart, double x) const {
    const RunCurves& c = m_runs[static_cast<std::size_t>(run)].curves;
    if (c.size() == 0) return -1;
    if (IsPositionChart(chart)) {
        // The sample of the trip nearest to that height.
        int best = -1;
        double bestGap = 0.05;  // m: farther than this the run is not there
        for (int i = c.motionStart; i < c.motionEnd; ++i) {
            // A strict comparison, so the first of two equally near samples wins. For x = 2.00 and
            // samples at 1.96 and 2.03 the gap falls from 0.05 to 0.04 and then 0.03, and the
            // second is returned.
            const double gap = std::fabs(c.position[static_cast<std::size_t>(i)] - x);
            if (gap < bestGap) bestGap = gap, best = i;
        }
        return best;
    }
    // Undoes the shift made in Replot, relying on evenly spaced samples. With an offset of 0.5 s,
    // dt = 0.01 s and motionStart = 300, x = 2.5 gives 2.0 / 0.01 + 300 = 500.
    const double k = (x - m_offsets[static_cast<std::size_t>(run)]) / c.dt + c.motionStart;
    const long i = std::lround(k);
    return i >= 0 && i < c.size() ? static_cast<int>(i) : -1;
}

double CompareCharts::CursorValue(Chart chart, int run) const {
    if (run < 0 || run >= static_cast<int>(m_runs.size()) || chart > VibY) return kNaN;
    const std::vector<double>& y = Data(m_runs[static_cast<std::size_t>(run)].curves, chart);
    const int i = IndexAt(run, chart, IsPositionChart(chart) ? m_cursorPos : m_cursorTime);
    // The curve can be shorter than the record or empty, as vibration is in a fall test, so the
    // index is checked against y itself.
    return i >= 0 && i < static_cast<int>(y.size()) ? y[static_cast<std::size_t>(i)] : kNaN;
}

void CompareCharts::UpdateLegend() {
    QString html;
    for (std::size_t r = 0; r < m_runs.size(); ++r) {
        const RunLabel& l = m_runs[r].label;
        html += QStringLiteral("<span style='color:%1; font-size:14pt'>&#9632;</span> ")
                    .arg(RunColour(static_cast<int>(r)).name());
        html += RunName(l).toHtmlEscaped() + QStringLiteral(" · ") +
                QString::fromStdString(l.date).toHtmlEscaped() + QStringLiteral(" · ") +
                QString::fromStdString(l.direction) + QStringLiteral(" · ") + QString::fromStdString(l.mode);
        if (m_runs[r].curves.weighted) html += tr(" (计权)");
        html += QStringLiteral("&nbsp;&nbsp;&nbsp; ");
    }
    if (m_runs.empty()) html = tr("没有可比较的运行");
    m_legend->setText(html);
}

// Rebuilds everything from m_runs, the offsets and the stored x ranges. The y ranges are fitted
// again, so a y zoom made with the mouse is lost here.
void CompareCharts::Replot() {
    int weighted = 0;
    for (const LoadedRun& r : m_runs) weighted += r.curves.weighted ? 1 : 0;
    for (int c = VibZ; c <= VibY; ++c)
        m_views[c]->chart()->setTitle(
            VibrationTitle(static_cast<Chart>(c), weighted, static_cast<int>(m_runs.size())));
    // Brake runs beside rides go on a scale of their own.
    bool brake = false, ride = false;
    for (const LoadedRun& r : m_runs) (IsBrakeRun(r) ? brake : ride) = true;
    const bool mixed = brake && ride;
    for (int c = Speed; c <= VibY; ++c) {
        const Chart chart = static_cast<Chart>(c);
        CompareChartView* view = m_views[c];
        // Deletes the old series as well, since the chart owns them.
        view->chart()->removeAllSeries();
        const bool byPosition = IsPositionChart(chart);
        // Starting at 0 instead of at the first sample keeps the zero line within both scales,
        // even for curves that never reach it.
        double ylo = 0, yhi = 0, brakeLo = 0, brakeHi = 0;
        for (std::size_t r = 0; r < m_runs.size(); ++r) {
            const bool right = mixed && IsBrakeRun(m_runs[r]);
            const RunCurves& rc = m_runs[r].curves;
            const std::vector<double>& y = Data(rc, chart);
            if (y.empty()) continue;  // no vibration in the fall test
            int first = 0, last = static_cast<int>(y.size());
            QList<QPointF> pts;
            if (byPosition) {
                // Against position only the trip is drawn, not the standstill before and after it;
                // the end is also held to the length of y.
                first = rc.motionStart, last = std::min(rc.motionEnd, last);
                pts = Points(y, first, last, [&](int i) { return rc.position[static_cast<std::size_t>(i)]; });
            } else {
                // Subtracting the offset here adds it to the plotted time. With motion starting at
                // 3 s and an offset of 0.5, t0 is 2.5 and the sample at 5 s is drawn at 2.5.
                const double t0 = rc.time[static_cast<std::size_t>(rc.motionStart)] - m_offsets[r];
                pts =
                    Points(y, first, last, [&](int i) { return rc.time[static_cast<std::size_t>(i)] - t0; });
            }
            double& lo = right ? brakeLo : ylo;
            double& hi = right ? brakeHi : yhi;
            for (const QPointF& p : pts) lo = std::min(lo, p.y()), hi = std::max(hi, p.y());
            auto* series = new QLineSeries;
            QPen pen(RunColour(static_cast<int>(r)));
            pen.setWidthF(1.2);
            if (right) pen.setStyle(Qt::DashLine);  // tells its scale apart in black and white too
            series->setPen(pen);
            series->replace(pts);
            // The series has to belong to the chart before axes can be attached to it.
            view->chart()->addSeries(series);
            series->attachAxis(view->AxisX());
            series->attachAxis(right ? view->AxisY2() : view->AxisY());
        }
        // A margin of 5 % on both sides: 0 to 2 becomes -0.1 to 2.1. The floor of 0.001 gives a
        // chart without data, or with a curve flat at zero, a range that SetAxisRange accepts.
        const double pad = std::max(1e-3, 0.05 * (yhi - ylo));
        SetAxisRange(view->AxisY(), ylo - pad, yhi + pad);
        // A chart on which the brake runs have no data, such as vibration, does without the second
        // scale even in a mixed comparison.
        const bool twoScales = mixed && brakeHi > brakeLo;
        view->AxisY2()->setVisible(twoScales);
        if (twoScales) {
            const double brakePad = std::max(1e-3, 0.05 * (brakeHi - brakeLo));
            SetAxisRange(view->AxisY2(), brakeLo - brakePad, brakeHi + brakePad);
            view->AxisY2()->setTitleText(tr("制动运行 (虚线)"));
            view->AxisY()->setTitleText(tr("运行"));
        } else {
            view->AxisY()->setTitleText(QString());
        }
        SetAxisRange(view->AxisX(), byPosition ? m_posLo : m_timeLo, byPosition ? m_posHi : m_timeHi);
        // Only the bottom chart of each group names its x axis; the charts above share it and keep
        // the height for their curves.
        view->AxisX()->setTitleText(c == Jerk || c == VibY
                                        ? (byPosition ? tr("位置 m (行程下端起)") : tr("时间 s (自起动)"))
                                        : QString());
    }
    ReplotSpectrum();
    UpdateCursorLines();
    UpdateTable();
}

void CompareCharts::ReplotSpectrum() {
    CompareChartView* view = m_views[SpectrumChart];
    view->chart()->removeAllSeries();
    const QString axisName = QString::fromLatin1(AxisName(m_spectrumAxis)).toUpper();
    // Short enough for half the window in either language; which span each
    // run had (the whole record where it has no [B1, B2]) is in the peak list.
    view->chart()->setTitle(
        m_spectrumDefaultSpan
            ? tr("频谱 %1 m/s², [B1, B2]").arg(axisName)
            : tr("频谱 %1 m/s², %2 … %3 s").arg(axisName).arg(m_timeLo, 0, 'f', 1).arg(m_timeHi, 0, 'f', 1));
    double top = 0.0, highestPeak = 0.0;
    QString peakHtml;
    for (std::size_t r = 0; r < m_runs.size(); ++r) {
        // Cleared before the checks that skip a run, so a run without a spectrum does not keep
        // peaks from an earlier one.
        m_peaks[r].clear();
        const RunCurves& c = m_runs[r].curves;
        const std::vector<double>& raw = c.raw[static_cast<int>(m_spectrumAxis)];
        if (raw.empty() || c.size() == 0) continue;
        // The run's default span, or the span shown on the time charts, on
        // this run's own time base.
        const double t0 = c.time[static_cast<std::size_t>(c.motionStart)] - m_offsets[r];
        const double from = m_spectrumDefaultSpan ? c.spanFrom : m_timeLo + t0;
        const double to = m_spectrumDefaultSpan ? c.spanTo : m_timeHi + t0;
        const long first = std::max(0L, std::lround(from / c.dt));
        const long last = std::min(static_cast<long>(raw.size()), std::lround(to / c.dt));
        // Compared as signed numbers, because a shown range outside the record makes last smaller
        // than first. Such a run gets neither a curve nor a line in the peak list.
        if (last - first < static_cast<long>(kSpectrumMinSamples)) continue;
        const Spectrum s =
            AmplitudeSpectrum(raw.data() + first, static_cast<std::size_t>(last - first), 1.0 / c.dt);
        m_peaks[r] = s.peaks;
        const std::vector<double>& a = s.amplitude;
        auto* series = new QLineSeries;
        QPen pen(RunColour(static_cast<int>(r)));
        pen.setWidthF(1.0);
        series->setPen(pen);
        // Starts at index 1, leaving out the value at 0 Hz, the constant part of the signal. At a
        // resolution of 0.5 Hz, index 20 is drawn at 10 Hz.
        series->replace(Points(a, 1, static_cast<int>(a.size()), [&](int i) { return i * s.resolutionHz; }));
        view->chart()->addSeries(series);
        series->attachAxis(view->AxisX());
        series->attachAxis(view->AxisY());
        auto* marks = new QScatterSeries;
        marks->setColor(RunColour(static_cast<int>(r)));
        marks->setBorderColor(Qt::black);
        marks->setMarkerSize(7);
        peakHtml += QStringLiteral("<span style='color:%1'>&#9632;</span> %2 ")
                        .arg(RunColour(static_cast<int>(r)).name(), RunName(m_runs[r].label).toHtmlEscaped());
        if (m_spectrumDefaultSpan)
            peakHtml += (c.spanIsB1B2 ? tr("[B1, B2] = %1 … %2 s") : tr("整个记录 %1 … %2 s"))
                            .arg(from, 0, 'f', 2)
                            .arg(to, 0, 'f', 2);
        peakHtml += QStringLiteral(": ");
        for (const SpectrumPeak& p : s.peaks) {
            marks->append(p.hz, p.amplitude);
            // The y scale is fitted to the peaks and not to the whole curve; the 15 % added below
            // leaves room for the marks.
            top = std::max(top, p.amplitude);
            highestPeak = std::max(highestPeak, p.hz);
            peakHtml += QStringLiteral("%1 Hz %2; ").arg(p.hz, 0, 'f', 2).arg(p.amplitude, 0, 'f', 4);
        }
        peakHtml += QStringLiteral("<br>");
        view->chart()->addSeries(marks);
        marks->attachAxis(view->AxisX());
        marks->attachAxis(view->AxisY());
    }
    SetAxisRange(view->AxisY(), 0.0, top > 0 ? top * 1.15 : 1.0);
    // A fifth beyond the highest peak, rounded up to a full 10 Hz and held between 50 and 400: a
    // peak at 62 Hz gives 74.4 and so 80, one at 37 Hz gives 44.4 and so 50. Without peaks it is
    // 50.
    if (m_spectrumAuto)
        SetAxisRange(view->AxisX(), 0.0, std::clamp(std::ceil(highestPeak * 1.2 / 10.0) * 10.0, 50.0, 400.0));
    m_peakText->setText(m_runs.empty() ? QString() : tr("最大的五个峰 (Hz, m/s²):<br>") + peakHtml);
}

// Must follow each change of an x range, cursor or axis kind, because the views place their lines
// in pixels. The spectrum has no cursor.
void CompareCharts::UpdateCursorLines() {
    for (int c = Speed; c <= VibY; ++c) {
        const bool byPosition = IsPositionChart(static_cast<Chart>(c));
        m_views[c]->SetCursorX(byPosition ? m_cursorPos : m_cursorTime, !m_runs.empty());
    }
    m_views[SpectrumChart]->SetCursorX(0, false);
}

void CompareCharts::UpdateTable() {
    m_cursorCaption->setText(
        m_vibAxis == XAxis::Position
            ? tr("光标: t = %1 s, 位置 = %2 m").arg(m_cursorTime, 0, 'f', 3).arg(m_cursorPos, 0, 'f', 2)
            : tr("光标: t = %1 s").arg(m_cursorTime, 0, 'f', 3));
    // Row r is run r. setItem hands the new item to the table, which deletes the one it replaces.
    m_table->setRowCount(static_cast<int>(m_runs.size()));
    for (int r = 0; r < static_cast<int>(m_runs.size()); ++r) {
        auto* name = new QTableWidgetItem(RunName(m_runs[static_cast<std::size_t>(r)].label));
        name->setForeground(RunColour(r));
        QFont bold = m_table->font();
        bold.setBold(true);
        name->setFont(bold);
        m_table->setItem(r, 0, name);
        for (int c = Speed; c <= VibY; ++c)
            m_table->setItem(r, c + 1, new QTableWidgetItem(Value(CursorValue(static_cast<Chart>(c), r))));
    }
}

// Paints the widget into the target at one scale for both directions, so nothing is distorted,
// starting at the top left corner. A widget of 1000 by 800 in a target of 500 by 300 gets the
// smaller of 0.5 and 0.375 and fills 375 by 300. The painter's state is restored afterwards.
void CompareCharts::Render(QPainter& painter, const QRect& target) {
    painter.save();
    painter.translate(target.topLeft());
    const double sx = static_cast<double>(target.width()) / width();
    const double sy = static_cast<double>(target.height()) / height();
    const double s = std::min(sx, sy);
    painter.scale(s, s);
    render(&painter, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    painter.restore();
}

bool CompareCharts::WriteOutput(const QString& path, const QByteArray& bytes,
                                const std::vector<std::string>& inputs, QString* error) {
    // Drawn into memory and handed to the program's one writer: a picture
    // never lands on a document, a device or through a planted link.
    const std::string name = QFile::encodeName(path).toStdString();
    const int err =
        WriteWholeFile(name, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), inputs);
    if (err == 0) return true;
    // The caller may pass no error string. Writing over one of the inputs gets the writer's own
    // message; other failures get a general one naming the path.
    if (error)
        *error = err == kOutputIsInput ? QString::fromStdString(OutputErrorMessage(err, name, ""))
                                       : tr("无法写入文件 %1。").arg(path);
    return false;
}

bool CompareCharts::ExportPng(const QString& path, QString* error, const std::vector<std::string>& inputs) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture has the widget's present size on screen, in pixels, unlike the SVG and PDF,
    // which are painted through Render.
    if (!grab().save(&buffer, "PNG")) {
        if (error) *error = tr("无法写入文件 %1。").arg(path);
        return false;
    }
    return WriteOutput(path, bytes, inputs, error);
}

bool CompareCharts::ExportSvg(const QString& path, QString* error, const std::vector<std::string>& inputs) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope finishes painter and generator before the bytes are passed on; the
        // generator writes the document out when painting ends.
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size());
        svg.setViewBox(rect());
        svg.setTitle(tr("运行比较"));
        QPainter painter;
        if (!painter.begin(&svg)) {
            if (error) *error = tr("无法写入文件 %1。").arg(path);
            return false;
        }
        Render(painter, rect());
        painter.end();
    }
    return WriteOutput(path, bytes, inputs, error);
}

bool CompareCharts::PrintPdf(const QString& path, QString* error, const std::vector<std::string>& inputs) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The scope closes the PDF: its end is written only when painting is over, and bytes is
        // incomplete until then.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Tarvo"));
        Print(pdf);
    }
    // Print returns no result, so success is read from the data: a finished PDF ends with the
    // %%EOF marker. If it is missing from the last 32 bytes, nothing is written to the path.
    if (!bytes.right(32).contains("%%EOF")) {
        if (error) *error = tr("无法写入文件 %1。").arg(path);
        return false;
    }
    return WriteOutput(path, bytes, inputs, error);
}

void CompareCharts::Print(QPagedPaintDevice& device) {
    // Page size and orientation have to be set before the painter starts, since it begins the
    // first page with them.
    device.setPageOrientation(QPageLayout::Landscape);
    device.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&device);
    const QRect page = painter.viewport();
    // Largest size that fits the page with the widget's proportions: 1200 by 900 on a page of 3000
    // by 1800 gives the smaller of 2.5 and 2, so 2400 by 1800. The fit is handed to Render as the
    // target, which arrives at nearly the same scale.
    const double s =
        std::min(static_cast<double>(page.width()) / width(), static_cast<double>(page.height()) / height());
    const QSize fit(static_cast<int>(width() * s), static_cast<int>(height() * s));
    Render(painter, QRect(page.topLeft(), fit));
}

}  // namespace tarvo::app

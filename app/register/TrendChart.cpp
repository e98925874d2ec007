/*
 * Draws one figure of a lift as a scatter chart over time and leads a hover or click on a marker
 * back to the run behind it. Show() rebuilds everything on each call: it keeps the points,
 * replaces series and axes, sorts the valued points into three scatter series by verdict, then
 * fits both axes and adds the limit lines. The counting methods read the chart's series back,
 * telling markers from limits by series type and object name, so they report what the last Show()
 * drew. Msecs() gives the x value everywhere, which lets the handlers find a run by comparing
 * coordinates.
 */
#include "app/register/TrendChart.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QToolTip>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "app/register/RegisterStore.h"

namespace tarvo::app {
namespace {

QString U(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Midnight UTC gives a date the same x in every time zone, and the axis range is built in UTC too.
qreal Msecs(std::string_view date) {
    return static_cast<qreal>(
        QDate::fromString(U(date), Qt::ISODate).startOfDay(Qt::UTC).toMSecsSinceEpoch());
}

// An optional view doesn't convert implicitly to an optional string, so the text is copied
// explicitly and an absent value stays absent.
std::optional<std::string> Owned(const std::optional<std::string_view>& text) {
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

TrendChart::TrendChart(QWidget* parent) : QChartView(new QChart, parent) {
    setObjectName(QStringLiteral("trendChart"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    setMinimumHeight(260);
}

int TrendChart::DrawnPoints() const {
    int n = 0;
    for (QAbstractSeries* s : chart()->series())
        if (s->type() == QAbstractSeries::SeriesTypeScatter) n += static_cast<QXYSeries*>(s)->count();
    return n;
}

// Runs with neither "pass" nor "fail" are counted under the empty name; any other text matches no
// scatter series and gives 0.
int TrendChart::PointsOf(const std::string& result) const {
    for (QAbstractSeries* s : chart()->series())
        if (s->type() == QAbstractSeries::SeriesTypeScatter && s->objectName() == U(result))
            return static_cast<QXYSeries*>(s)->count();
    return 0;
}

int TrendChart::LimitLines() const {
    int n = 0;
    for (QAbstractSeries* s : chart()->series())
        if (s->objectName() == QLatin1String("limit")) ++n;
    return n;
}

// Needs an earlier Show() and an index within its points. A point without a value is mapped as if
// it were 0.
QPoint TrendChart::ViewPointOf(int index) const {
    const reg::TrendPoint p = m_points[static_cast<std::size_t>(index)];
    QAbstractSeries* any = nullptr;
    // Mapping needs a series to know its axes; the scatter series share both, so whichever comes
    // last will do.
    for (QAbstractSeries* s : chart()->series())
        if (s->type() == QAbstractSeries::SeriesTypeScatter) any = s;
    const QPointF inChart = chart()->mapToPosition(QPointF(Msecs(p.date), p.value.value_or(0.0)), any);
    return mapFromScene(chart()->mapToScene(inChart));
}

void TrendChart::Show(const QString& figure, const reg::TrendPoints& points,
                      const std::vector<double>& limits) {
    // Kept for the hover and click handlers, which run after Show() has returned.
    m_points = points;
    QChart* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* a : c->axes()) {
        // removeAxis() hands ownership back to the caller, hence the delete; removeAllSeries()
        // deletes its series itself.
        c->removeAxis(a);
        delete a;
    }
    c->setTitle(figure);
    // One series per verdict: its colour and its shape say the same thing.
    const struct {
        const char* result;
        QScatterSeries::MarkerShape shape;
        QColor colour;
        const char* name;
    } kinds[] = {
        {"pass", QScatterSeries::MarkerShapeCircle, QColor(0, 140, 60),
         QT_TRANSLATE_NOOP("Register", "合格")},
        {"fail", QScatterSeries::MarkerShapeRectangle, QColor(200, 30, 30),
         QT_TRANSLATE_NOOP("Register", "不合格")},
        {"", QScatterSeries::MarkerShapeTriangle, QColor(110, 110, 110),
         QT_TRANSLATE_NOOP("Register", "无评定")},
    };
    auto* axisX = new QDateTimeAxis;
    axisX->setFormat(QStringLiteral("yyyy-MM-dd"));
    auto* axisY = new QValueAxis;
    c->addAxis(axisX, Qt::AlignBottom);
    c->addAxis(axisY, Qt::AlignLeft);
    // Infinities mean "nothing seen yet" and are tested with isfinite() below. Limits count
    // towards the y range, so their lines stay in view even far from the points.
    double lo = INFINITY, hi = -INFINITY;
    for (double l : limits) {
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    qreal first = INFINITY, last = -INFINITY;
    // A series is added even when it stays empty, so the legend lists all three verdicts.
    for (const auto& k : kinds) {
        auto* series = new QScatterSeries;
        series->setObjectName(QLatin1String(k.result));
        series->setName(QCoreApplication::translate("Register", k.name));
        series->setMarkerShape(k.shape);
        series->setMarkerSize(k.shape == QScatterSeries::MarkerShapeCircle ? 11 : 13);
        series->setColor(k.colour);
        series->setBorderColor(Qt::black);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const reg::TrendPoint p = points[i];
            const std::string_view result =
                p.result && (*p.result == "pass" || *p.result == "fail") ? *p.result : std::string_view();
            if (!p.value || result != k.result) continue;
            const qreal x = Msecs(p.date);
            series->append(x, *p.value);
            lo = std::min(lo, *p.value);
            hi = std::max(hi, *p.value);
            first = std::min(first, x);
            last = std::max(last, x);
        }
        c->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        connect(series, &QScatterSeries::hovered, this, [this](const QPointF& at, bool state) {
            if (!state) {
                QToolTip::hideText();
                return;
            }
            // Exact comparison works because the marker's coordinates came from the same Msecs()
            // and value.
            for (const reg::TrendPoint p : m_points)
                if (p.value && Msecs(p.date) == at.x() && *p.value == at.y()) {
                    QToolTip::showText(QCursor::pos(), tr("%1 记录 %2\n%3: %4 (%5)")
                                                           .arg(QFileInfo(U(p.file)).fileName())
                                                           .arg(p.record)
                                                           .arg(U(p.date))
                                                           .arg(at.y())
                                                           .arg(ResultName(Owned(p.result))));
                    return;
                }
        });
        connect(series, &QScatterSeries::clicked, this, [this](const QPointF& at) {
            for (const reg::TrendPoint p : m_points)
                if (p.value && Msecs(p.date) == at.x() && *p.value == at.y()) {
                    emit runClicked(U(p.file), p.record);
                    return;
                }
        });
    }
    // With no point drawn, the time axis centres on the present.
    if (!std::isfinite(first)) {
        first = static_cast<qreal>(QDateTime::currentMSecsSinceEpoch());
        last = first;
    }
    // A little room around the first and last inspection, a month at least.
    const qreal margin = std::max<qreal>((last - first) * 0.08, 30.0 * 86400000.0);
    axisX->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(first - margin), Qt::UTC),
                    QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(last + margin), Qt::UTC));
    if (!std::isfinite(lo)) lo = 0.0, hi = 1.0;
    // Values from 0.5 to 1.5 give a pad of 0.15, so the axis runs from 0.35 to 1.65. When all
    // values are equal the pad is a tenth of the value, at least 0.1, which keeps the range from
    // collapsing.
    const double pad = hi > lo ? (hi - lo) * 0.15 : std::max(std::fabs(hi) * 0.1, 0.1);
    axisY->setRange(lo - pad, hi + pad);
    for (double limit : limits) {
        auto* line = new QLineSeries;
        line->setObjectName(QStringLiteral("limit"));
        line->setName(tr("限值 %1").arg(limit));
        QPen pen(Qt::black);
        pen.setStyle(Qt::DashLine);
        pen.setWidth(2);
        line->setPen(pen);
        // The two ends match the time axis range, so the line crosses the whole plot.
        line->append(first - margin, limit);
        line->append(last + margin, limit);
        c->addSeries(line);
        line->attachAxis(axisX);
        line->attachAxis(axisY);
    }
}

}  // namespace tarvo::app

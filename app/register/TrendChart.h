#pragma once
// A lift's figure across its inspections: one point per run, coloured and
// shaped by its verdict (the shapes tell them apart in grey as well), the
// rule set's limit as a line, the run named in a tooltip; a click on a point
// asks for that run to be opened.
#include <QtCharts/QChartView>
#include <string>
#include <vector>

#include "register/Register.h"

namespace tarvo::app {

class TrendChart : public QChartView {
    Q_OBJECT
public:
    explicit TrendChart(QWidget* parent = nullptr);

    // Draws the points and the rule set's limits of the figure (none, one,
    // or a lower and an upper one).
    void Show(const QString& figure, const reg::TrendPoints& points, const std::vector<double>& limits);
    const reg::TrendPoints& Points() const { return m_points; }
    // Points drawn (those with a value) and limit lines drawn.
    int DrawnPoints() const;
    int LimitLines() const;
    // Points drawn as of that result ("pass", "fail", "" for any other).
    int PointsOf(const std::string& result) const;
    // Where the point of index i lies in the view's coordinates (for tests).
    QPoint ViewPointOf(int index) const;

signals:
    void runClicked(const QString& file, int record);

private:
    reg::TrendPoints m_points;
};

}  // namespace tarvo::app

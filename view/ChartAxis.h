#pragma once
// What every chart of the program shares about its axes and its points: the
// round numbers its ticks and full scales sit on, the decimals their labels
// need, and the thinning of a long curve to the points a chart can show.
// The comparison charts, the printed standard charts and the standard curves
// on the graph all take them from here.
#include <cstddef>
#include <vector>

namespace tarvo {

// The smallest 1, 2 or 5 times a power of ten that is not below m (m > 0).
double NiceCeiling(double m);

// The tick step that divides span into at most maxIntervals intervals, on
// 1, 2 or 5 times a power of ten; 1 for an empty span.
double TickStep(double span, int maxIntervals);

// The decimals a tick label of that step needs (0 to 4).
int TickDecimals(double step);

// Indices into y of the points of [first, last) a chart draws: every finite
// one when there are at most maxPoints, otherwise the smallest and largest
// finite value of each of maxPoints / 2 equal runs, in index order, so that
// no peak is lost. Non-finite values are never drawn.
std::vector<std::size_t> MinMaxPoints(const std::vector<double>& y, std::size_t first, std::size_t last,
                                      std::size_t maxPoints);

}  // namespace tarvo

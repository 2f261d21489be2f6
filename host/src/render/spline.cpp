// spline.cpp - evaluating B-spline curves with de Boor's algorithm.
#include "render/spline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brimlo::render {

namespace {
// Also sizes the scratch array in evaluate, which needs degree + 1 entries; spline_points turns
// down higher degrees first.
constexpr int kMaxDegree = 15;
constexpr std::size_t kMaxPoints = 2000;
constexpr std::size_t kPointsPerSpan = 8;

struct Homogeneous {
  double x, y, w;
};
}  // namespace

bool spline_points(const SplineData& s, std::vector<Vec2>& out) {
  const std::size_t n = s.control.size();
  const int p = s.degree;
  if (p < 1 || p > kMaxDegree || n < static_cast<std::size_t>(p) + 1 || s.knots.size() != n + p + 1) return false;
  if (!s.weights.empty() && s.weights.size() != n) return false;
  for (std::size_t i = 0; i + 1 < s.knots.size(); ++i)
    if (!std::isfinite(s.knots[i]) || s.knots[i + 1] < s.knots[i]) return false;
  // Positive weights keep the blended w above zero, which the division at the end of evaluate
  // relies on. The negated test also catches NaN.
  for (double w : s.weights)
    if (!(w > 0) || !std::isfinite(w)) return false;
  // The curve is defined from knots[p] to knots[n]. Requiring some length here guarantees a
  // non-empty span, so the sampling loop has something to emit.
  if (!(s.knots[n] > s.knots[p])) return false;

  std::size_t spans = 0;
  for (std::size_t k = p; k < n; ++k) spans += s.knots[k + 1] > s.knots[k];
  // 100 spans get 8 points each and 500 get 4; above 2000 each still gets 1, so the total can then
  // pass kMaxPoints.
  std::size_t per_span = std::clamp<std::size_t>(kMaxPoints / std::max<std::size_t>(spans, 1), 1, kPointsPerSpan);

  auto weight = [&](std::size_t i) { return s.weights.empty() ? 1.0 : s.weights[i]; };
  // Needs a non-empty span k that contains t; only control points k - p to k count there. Blending
  // weighted coordinates and dividing by w last handles rational curves.
  auto evaluate = [&](double t, std::size_t k) {
    std::array<Homogeneous, kMaxDegree + 1> d;
    for (int j = 0; j <= p; ++j) {
      std::size_t i = j + k - p;
      double w = weight(i);
      d[j] = {s.control[i].x * w, s.control[i].y * w, w};
    }
    // j runs downwards because d[j - 1] must still hold the value of the previous round.
    for (int r = 1; r <= p; ++r)
      for (int j = p; j >= r; --j) {
        std::size_t i = j + k - p;
        double den = s.knots[i + p - r + 1] - s.knots[i];
        double a = den > 0 ? (t - s.knots[i]) / den : 0;
        d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
                (1 - a) * d[j - 1].w + a * d[j].w};
      }
    return Vec2{d[p].x / d[p].w, d[p].y / d[p].w};
  };

  out.clear();
  for (std::size_t k = p; k < n; ++k) {
    double a = s.knots[k], b = s.knots[k + 1];
    if (!(b > a)) continue;
    // A later span begins at the parameter where the last one ended, so only the first adds its
    // start.
    if (out.empty()) out.push_back(evaluate(a, k));
    for (std::size_t i = 1; i <= per_span; ++i) out.push_back(evaluate(a + (b - a) * i / per_span, k));
  }
  return out.size() >= 2;
}

// out is cleared before fit is read, so the two must be different vectors.
void curve_through(const std::vector<Vec2>& fit, std::vector<Vec2>& out) {
  out.clear();
  if (fit.size() < 3) {
    out = fit;
    return;
  }
  std::size_t per_span = std::clamp<std::size_t>(kMaxPoints / fit.size(), 1, kPointsPerSpan);
  out.push_back(fit.front());
  for (std::size_t i = 0; i + 1 < fit.size(); ++i) {
    // The first and last segments lack an outer neighbour and repeat their own end point instead.
    // At t = 1 the polynomial comes to p2, so the curve meets each fit point.
    Vec2 p0 = fit[i == 0 ? 0 : i - 1], p1 = fit[i], p2 = fit[i + 1], p3 = fit[i + 2 < fit.size() ? i + 2 : i + 1];
    for (std::size_t k = 1; k <= per_span; ++k) {
      double t = static_cast<double>(k) / static_cast<double>(per_span), t2 = t * t, t3 = t2 * t;
      out.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                    0.5);
    }
  }
}

}  // namespace brimlo::render

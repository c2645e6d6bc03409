#pragma once

#include "support/app_dir.h"

namespace quarvane::test {

// The demo route re-stationed with two equations, as design documents of
// a route with chain breaks print it:
//   row 1: K3+150 = K3+100, a long chain of 50 m (K3+100 ... K3+150 twice)
//   row 2: K5+020 = K5+100, a short chain of 80 m (no K5+020 ... K5+100)
// Its road is the demo route's: the point at displayed station S is the
// demo route's point at continuous distance c(S), where
//   c(S) = S                for S <= 3150 (unprimed)
//   c(S) = S + 50           for 3100' <= S' <= 3150' and 3150 < S <= 5020
//   c(S) = S - 30           for S >= 5100.
// Every station cell of the four tables holds the displayed station (the
// prime where it falls on the repeated stretch; whole stations in station
// notation, the others plain).
inline constexpr double kLongBack = 3150, kLongAhead = 3100, kShortBack = 5020, kShortAhead = 5100;

// Writes the re-stationed tables and the .dl over 线路参数/演示线路.* of an
// application directory made WithDemoRoute.
void writeChainedDemoRoute(const AppDir& dir);

// The demo route's continuous distance of a displayed station of the
// chained route (the rule above, primed or not).
double chainedContinuous(double displayed, bool primed);

} // namespace quarvane::test

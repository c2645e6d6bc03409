#pragma once

// The derived elements of a horizontal curve: what the deflection, the arc
// radius and the spiral lengths and radii give for its arc length and its
// two tangent lengths, and what the IP coordinates give for deflections,
// azimuths and the stations of the curve starts.
//
// Frame and units as in the engine: X northing, Y easting, metres; an
// azimuth turns from +X towards +Y; angles are carried in degrees whose
// radians are AA per degree (pi = 3.1415926), so an azimuth derived here,
// typed into the table, gives the engine the very direction of the
// coordinates. A deflection is positive for a right-hand curve.
//
// The curve is built from its start point (ZH) the way the engine walks it:
// the entry spiral with the four-term clothoid series, the circular arc,
// and the exit spiral walked back from the curve end (HZ). A partial spiral
// (finite radius at its tangent end) is the tail of the clothoid whose
// origin lies Z10 = rc Ls / (rt - rc) before it. With the curve in the
// frame of its start (x along the incoming tangent, y to the inside of the
// curve) and HZ at (x, y), the IP is where the two tangents meet:
//   T2 = y / sin|C|,  T1 = x - T2 cos|C|.

#include <optional>

namespace quarvane {

// One curve's shape: its deflection and what rounds it.
struct CurveShape {
    double deflectionDegrees = 0;   // signed, decimal degrees
    double R = 0;                   // arc radius
    double Ls1 = 0, R1Ls1 = 0;      // entry spiral length, its radius at the tangent end (0 infinite)
    double Ls2 = 0, R2Ls2 = 0;      // exit spiral length, its radius at the tangent end (0 infinite)
    double R1Ls2 = 0;               // exit spiral radius at the arc end (0: the arc radius)
};

struct CurveElements {
    double q = 0;         // arc length (negative: the spirals turn more than the deflection)
    double T1 = 0, T2 = 0;
    double length = 0;    // Ls1 + q + Ls2
    // Turning of the entry and exit spirals, radians.
    double beta1 = 0, beta2 = 0;
};

// A spiral seen from its tangent end, placed with the engine's series: its
// far end at (x, y) in the frame of the tangent there (x along it, y to the
// inside of the curve), and the angle it turns, radians.
struct SpiralRun {
    double x = 0, y = 0, turn = 0;
};

// The spiral of length Ls from radius rt at its tangent end (0: infinite,
// a full spiral) to rc at its arc end. Nothing for a spiral the engine
// cannot place: no length, a radius of 0 or less, or a partial spiral whose
// radius does not fall towards its arc (rt <= rc).
std::optional<SpiralRun> spiralRun(double Ls, double rc, double rt);

// The arc length and tangent lengths of a curve. Nothing when the shape
// cannot be computed: a radius of 0 or less with a deflection, a partial
// spiral of zero length or equal end radii, or a deflection of 0 (or 180
// degrees) with a curve on it. A straight row (deflection 0, no spirals)
// gives T1 = T2 = q = 0.
std::optional<CurveElements> curveElements(const CurveShape& shape);

// Azimuth from (x1, y1) to (x2, y2) in degrees of AA, 0 to 360.
double azimuthDegrees(double x1, double y1, double x2, double y2);

// The angle reduced to (-180, 180] degrees.
double reducedDegrees(double degrees);

} // namespace quarvane

#include "check/curve_elements.h"

#include "geometry/angles.h"

#include <cmath>

namespace quarvane {
namespace {

// The clothoid series of the engine: x along the origin tangent, y to the
// inside, r the radius at arc length L from the origin.
double seriesX(double l, double r, double L)
{
    const double u = l * l / (r * L), u2 = u * u;
    return l * (1 - u2 / 40 + u2 * u2 / 3456 - u2 * u2 * u2 / 599040);
}
double seriesY(double l, double r, double L)
{
    const double u = l * l / (r * L), u2 = u * u;
    return l * u * (1.0 / 6 - u2 / 336 + u2 * u2 / 42240 - u2 * u2 * u2 / 9676800);
}

} // namespace

std::optional<SpiralRun> spiralRun(double Ls, double rc, double rt)
{
    if (Ls == 0 && rt == 0)
        return SpiralRun{};
    if (Ls <= 0 || rc <= 0 || rt < 0)
        return std::nullopt;
    if (rt == 0)
        return SpiralRun{seriesX(Ls, rc, Ls), seriesY(Ls, rc, Ls), Ls / (2 * rc)};
    if (rt <= rc)
        return std::nullopt;
    // The tail of the clothoid from l = Z10 to l = L, seen from l = Z10.
    const double Z10 = rc * Ls / (rt - rc), L = Z10 + Ls;
    const double b0 = Z10 * Z10 / (2 * rc * L);
    const double dx = seriesX(L, rc, L) - seriesX(Z10, rc, L);
    const double dy = seriesY(L, rc, L) - seriesY(Z10, rc, L);
    return SpiralRun{dx * std::cos(b0) + dy * std::sin(b0), -dx * std::sin(b0) + dy * std::cos(b0),
                     L / (2 * rc) - b0};
}

std::optional<CurveElements> curveElements(const CurveShape& shape)
{
    const double alpha = std::fabs(shape.deflectionDegrees) * AA;
    if (alpha == 0 && shape.Ls1 == 0 && shape.Ls2 == 0)
        return CurveElements{};
    if (alpha == 0 || alpha >= 180 * AA || shape.R <= 0)
        return std::nullopt;
    const auto entry = spiralRun(shape.Ls1, shape.R, shape.R1Ls1);
    const auto exit = spiralRun(shape.Ls2, shape.R1Ls2 > 0 ? shape.R1Ls2 : shape.R, shape.R2Ls2);
    if (!entry || !exit)
        return std::nullopt;

    CurveElements e;
    e.beta1 = entry->turn;
    e.beta2 = exit->turn;
    const double phi = alpha - e.beta1 - e.beta2;   // central angle of the arc
    e.q = shape.R * phi;
    e.length = shape.Ls1 + e.q + shape.Ls2;

    // In the frame of the curve start: HY, then along the arc's chord to YH.
    const double chord = 2 * shape.R * std::sin(phi / 2), chordAzimuth = e.beta1 + phi / 2;
    const double yhX = entry->x + chord * std::cos(chordAzimuth);
    const double yhY = entry->y + chord * std::sin(chordAzimuth);
    // HZ lies beyond YH: the exit spiral seen from HZ, looking back along the
    // outgoing tangent, has YH at (x, y) with y to the inside of the curve.
    const double hzX = yhX + exit->x * std::cos(alpha) + exit->y * std::sin(alpha);
    const double hzY = yhY + exit->x * std::sin(alpha) - exit->y * std::cos(alpha);
    e.T2 = hzY / std::sin(alpha);
    e.T1 = hzX - e.T2 * std::cos(alpha);
    return e;
}

double azimuthDegrees(double x1, double y1, double x2, double y2)
{
    double a = std::atan2(y2 - y1, x2 - x1) / AA;
    if (a < 0)
        a += 360;
    return a;
}

double reducedDegrees(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a <= -180)
        a += 360;
    else if (a > 180)
        a -= 360;
    return a;
}

} // namespace quarvane

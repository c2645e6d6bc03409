#pragma once

// Station equations (断链): the one mapping between the stations a surveyor
// types and reads (displayed stations, as the design documents print them)
// and the continuous distance along the route the engine works in.
//
// An equation "K3+150.000 = K3+100.000" says that the station counted up to
// the break (the back station, 断链前桩号) is followed, at the same point, by
// the station counted on from it (the ahead station, 断链后桩号).
//
//   long chain  (长链, ahead < back): K3+150 = K3+100 puts 50 m of road after
//               the break whose stations K3+100 ... K3+150 were used already
//               before it: those stations occur twice.
//   short chain (短链, ahead > back): K5+020 = K5+100 skips 80 m of stations:
//               K5+020 ... K5+100 (both ends excluded) do not exist.
//
// Continuous distance equals the displayed station before the first break.
// With equations i = 1..n (back B_i, ahead A_i, in the order of the table)
// the displayed stations fall into stretches 0..n: stretch 0 runs up to B_1,
// stretch j from A_j up to B_(j+1) (the last one without end), and on
// stretch j
//
//     continuous = displayed + sum over k <= j of (B_k - A_k).
//
// The break point itself is B_j typed on stretch j-1 and A_j typed on
// stretch j; both give the same continuous distance, and it is shown as its
// back station B_j.
//
// Naming the second occurrence of a long chain's stations: a trailing
// prime, "K3+120.000'" (typed as the ASCII apostrophe '; the typographic
// ’ and ′ that a Chinese input method gives are read the same). The prime
// is the mark drawings already put on a repeated stake, it is one key on a
// field controller and a PC keyboard alike, it leaves the station's digits
// and its K...+... reading untouched, it cannot be mistaken for a sign or a
// decimal point, and it fits the 14-character field (K123+456.789' is 13
// characters). A station without the prime is always its first occurrence
// (the stretch before the break); a primed station must lie in the repeated
// stretch [A_i, B_i] of a long chain (its end B_i taken at the shown
// millimetre), and is the point on the stretch after that break. Whether a shown station carries the prime is judged at the
// millimetre it is shown with, so every shown text reads back to the point
// it was shown for (to that millimetre).
//
// The equations table (线路参数/<name>.dl, GBK, CR LF, a caption line, then
// records of four 14-character fields 序号, 断链前桩号, 断链后桩号, 备注)
// holds the stations as plain metres (3150) or in station notation
// (K3+150.000). Rules a table must keep, each refused with a message naming
// 断链表, the row and the field: every station is a finite number of at
// most 1e10 in magnitude; back and ahead differ; the breaks follow in
// increasing continuous distance (each back station lies after the ahead
// station of the equation before it); and no two equations overlap (each
// equation's stations, from the smaller to the larger of back and ahead, lie
// after those of the equation before it, so no station occurs three times
// and no gap swallows another break).
//
// Without equations both directions are the identity.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace quarvane {

// The equations table's file extension, its template in temp/, its name in
// messages and its four field captions.
inline constexpr int kEquationFieldCount = 4;
QString equationExtension();       // ".dl"
QString equationTemplateName();    // "ddd.dat"
QString equationTableTitle();      // "断链表"
const QStringList& equationCaptions();  // 序号, 断链前桩号, 断链后桩号, 备注

// The prime that marks the second occurrence of a long chain's station.
inline constexpr char16_t kRepeatMark = u'\'';

// A station as typed or shown: its number and whether it carries the prime.
struct DisplayedStation {
    double station = 0;
    bool repeated = false;

    friend bool operator==(const DisplayedStation&, const DisplayedStation&) = default;
};

// Reads typed station text: blanks around it allowed, then either station
// notation K<km>+<metres> (K or k; "K3+120.5", "K03+120.500", "K0+1000.000";
// before the origin the kilometres are negative as stationNotation writes
// them, "K-01+800.000" is -200)
// or a plain number ("3120.5", "-20"), optionally followed by the prime ('
// ’ or ′). Nothing when the text is none of these.
std::optional<DisplayedStation> readDisplayedStation(QStringView text);

// Station notation of a displayed station, with the prime when repeated:
// "K03+120.000'".
QString displayedNotation(const DisplayedStation& station);

// A displayed station as a result cell shows it: the number in plain
// decimal (plainNumber; the caller rounds it as its cell rounds), the prime
// after it when repeated: "3120.5'". readDisplayedStation reads it back.
QString displayedCellText(const DisplayedStation& station);

struct StationEquation {
    double back = 0;    // 断链前桩号, displayed metres
    double ahead = 0;   // 断链后桩号, displayed metres
    QString remark;     // 备注, as typed
    int row = 0;        // row of the table it came from (1-based)

    bool isLong() const { return ahead < back; }
    // "K3+150.000=K3+100.000"
    QString text() const;
};

class StationEquations {
public:
    // No equations: both directions are the identity.
    StationEquations() = default;

    // Checks and takes equations in table order. Throws UserError naming
    // 断链表, the row and the field when a rule of the header is broken.
    static StationEquations fromEquations(std::vector<StationEquation> equations);

    // The equations of a table file's lines (caption first): the caption
    // line is skipped, every further line is a record of four fields; empty
    // lines after the last record are no records. Throws UserError naming
    // the file (`shownName`) when it has no caption line, an empty line
    // between records or more than 600 records, and naming 断链表, row and
    // field when a station is not one or a rule is broken.
    static StationEquations fromTableLines(const QStringList& lines, const QString& shownName);

    bool empty() const { return equations_.empty(); }
    const std::vector<StationEquation>& equations() const { return equations_; }

    // Continuous distance of a displayed station. A bare station is its
    // first occurrence; a primed one the occurrence after a long chain.
    // Throws UserError for a station inside a short chain's gap (naming the
    // equation) and for a primed station outside every long chain's
    // repeated stretch.
    double continuous(const DisplayedStation& station) const;

    // The displayed station of a continuous distance, the prime set when it
    // is the second occurrence (judged at the shown millimetre).
    DisplayedStation displayed(double continuous) const;

    // Station notation of a continuous distance as the surveyor reads it:
    // displayedNotation(displayed(continuous)).
    QString notation(double continuous) const;

    // Continuous distance of typed text (readDisplayedStation, then
    // continuous). `cell` names where it was typed ("桩号"); a text that is
    // no station, or a station continuous() refuses, is refused naming it.
    double continuousOf(QStringView typed, const QString& cell) const;

private:
    std::vector<StationEquation> equations_;
    std::vector<double> breaks_;    // continuous distance of break i (0-based)
    std::vector<double> offsets_;   // continuous - displayed on stretch i+1
};

} // namespace quarvane

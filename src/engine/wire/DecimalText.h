#pragma once

#include <QString>

namespace engine::wire {

// A number as C's printf writes "%.<decimals>f" in the C locale: rounded
// from its exact binary value with ties to even (0.125 gives "0.12", 0.375
// gives "0.38"), a point for the decimal mark whatever the user's locale,
// "nan" and "inf" as printf spells them. QString::number rounds ties away
// from zero, so texts the engine or the logs compare use this instead.
QString printfFixed(double value, int decimals);

// "%+.<decimals>f": printfFixed with a plus sign before a value that has no
// minus sign (negative zero keeps its minus, as printf writes it).
QString printfSigned(double value, int decimals);

// "%.2f".
inline QString twoDecimals(double value) {
    return printfFixed(value, 2);
}

} // namespace engine::wire

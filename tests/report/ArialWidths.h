#pragma once
// Widths the layout must reproduce, worked out from Arial's published advance widths (2048 units to the
// em), which the metric-compatible Liberation Sans shares. They are the check that text is measured with
// the real font and not a stand-in.

inline constexpr double kEmUnits = 2048.0;
inline constexpr double kDigitAdvance = 1139; // every digit
inline constexpr double kSpaceAdvance = 569;
inline constexpr double kArialAscent = 1854;
inline constexpr double kArialDescent = 434;

// Millimetres taken by `units` font units at `points`.
inline constexpr double FontUnitsToMm(double units, double points) {
    return units / kEmUnits * points * 25.4 / 72.0;
}

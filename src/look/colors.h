#pragma once

#include <QColor>

// The few colours that do not come from the scheme: they carry a meaning of their own (money
// in, a warning) or tell the parts of a chart apart, so they stay the same in light and dark.
namespace mirvo::colors {

inline constexpr QRgb kIncomeGreen = 0xFF388E3C; // income, positive balances, "on" states
inline constexpr QRgb kWarningOrange = 0xFFEF6C00; // budgets nearly spent, charges due soon

// The month chart's four kinds of spending.
inline constexpr QRgb kChartUnplanned = 0xFFE07A5F;
inline constexpr QRgb kChartOneOff = 0xFF3D5A80;
inline constexpr QRgb kChartRegular = 0xFFF2CC8F;
inline constexpr QRgb kChartSubscription = 0xFF81B29A;

} // namespace mirvo::colors

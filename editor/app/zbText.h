// Text between the dictionary model and the windows: the model keeps
// single-byte text in the engine's code page, Qt keeps Unicode; dates are day
// counts (days since 30 December 1899) in the model and QDate in Qt.
#pragma once

#include <QDate>
#include <QString>
#include <string>
#include <string_view>

namespace zeb {

QString FromAnsi(std::string_view ansi);
// Characters the code page lacks become '?', so that what is stored is what
// the field shows after the next load.
std::string ToAnsi(const QString& text);
// Whether every character of text has a place in the code page.
bool IsAnsi(const QString& text);

QDate DateOfDayCount(double dayCount);
double DayCountOfDate(QDate date);
// A date as the grid and the report show it: the locale's short format, or
// ISO 8601 where the locale is plain C (whose short format spells the month).
QString DateText(QDate date);

}  // namespace zeb

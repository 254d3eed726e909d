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
// Text in the engine's code page as lx and the other front ends convert it
// (the front-end layer's codec): a character the code page lacks is
// transliterated (Ł as L); one with no spelling at all becomes '?'.
std::string ToAnsi(const QString& text);
// The first character of text that has no spelling in the code page, not even
// transliterated; empty when every one has. What is stored must not hold '?'
// for it.
QString Unspellable(const QString& text);
// Whether every character of text has a place in the code page.
bool IsAnsi(const QString& text);

QDate DateOfDayCount(double dayCount);
double DayCountOfDate(QDate date);
// A date as the grid and the report show it: the locale's short format, or
// ISO 8601 where the locale is plain C (whose short format spells the month).
QString DateText(QDate date);

}  // namespace zeb

/*
 * Converts text and dates between the dictionary model and Qt. Text goes through UTF-8 in both
 * directions: lx::AnsiToUtf8 on the way in, and the front-end codec on the way out. The codec's
 * result flags also let Unspellable test one character at a time. Dates are whole-day offsets from
 * kDayZero.
 */
#include "zbText.h"

#include <QLocale>
#include <cmath>

#include "LxCodePage.h"
#include "TextCodec.h"

namespace zeb {

namespace {

// Count 2 is 1 January 1900.
const QDate kDayZero(1899, 12, 30);

}  // namespace

QString FromAnsi(std::string_view ansi) {
  const std::string utf8 = lx::AnsiToUtf8(ansi);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToAnsi(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  std::string out;
  lxfront::ToEngineText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                        out);
  return out;
}

QString Unspellable(const QString& text) {
  std::string out;
  // Each element is a full code point, so a character outside the BMP is tested whole rather than
  // as two surrogates.
  for (const char32_t c : text.toUcs4()) {
    const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
    if (lxfront::ToEngineText(
            std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), out) &
        lxfront::kTextReplaced)
      return QString::fromUcs4(&c, 1);
  }
  return {};
}

bool IsAnsi(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  std::string out;
  return lx::Utf8ToAnsi(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                        out);
}

QDate DateOfDayCount(double dayCount) {
  // A count that is NaN or infinite gives an invalid QDate. floor drops the time of day and rounds
  // negative counts down, so -0.5 gives 29 December 1899.
  if (!std::isfinite(dayCount)) return {};
  return kDayZero.addDays(static_cast<qint64>(std::floor(dayCount)));
}

double DayCountOfDate(QDate date) {
  // An invalid date maps to 0, which is day zero itself.
  return date.isValid() ? static_cast<double>(kDayZero.daysTo(date)) : 0;
}

QString DateText(QDate date) {
  const QLocale locale;
  if (locale.language() == QLocale::C) return date.toString(Qt::ISODate);
  return locale.toString(date, QLocale::ShortFormat);
}

}  // namespace zeb

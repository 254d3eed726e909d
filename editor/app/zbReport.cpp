/*
 * Lays out and paints the dictionary report. Render walks the data's current view, capped at
 * kMaxEntries, and hands a page header and one detail row per entry to a TdmReportCanvas, all in
 * millimetres from the printable area's top left. Print sets a Letter portrait layout with kMargin
 * margins on the device and renders through PainterCanvas, which maps millimetres to device dots
 * with a QPainter. Page breaks follow DetailsPerPage.
 */
#include "zbReport.h"

#include <QFont>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "zbData.h"
#include "zbText.h"

namespace {

// Sizes and positions are in millimetres, the unit the canvas paints in.
constexpr double kCheckSize = 3.175;
constexpr double kHeadTop = 14.817;
constexpr double kHeadHeight = 3.704;

// The column positions from the left of the printable area.
constexpr double kSourceLeft = 2.117, kSourceWidth = 24.871;
constexpr double kTargetLeft = 28.575, kTargetWidth = 59.796;
constexpr double kActiveHead = 93.134, kActiveCheck = 95.25;
constexpr double kSpecCaseHead = 104.775, kSpecCaseCheck = 111.125;
constexpr double kDateLeft = 130.175, kDateWidth = 15.875;

class PainterCanvas : public TdmReportCanvas {
 public:
  PainterCanvas(QPainter& painter, QPagedPaintDevice& device) : p_(painter), device_(device) {
    // Painter units: millimetres from the top left of the printable area.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    // X and y are scaled separately, so one painter unit is one millimetre on each axis.
    p_.scale(dotsPerMm, device.logicalDpiY() / 25.4);
    // Only the horizontal factor is kept, and Text uses it for both axes once it leaves the scaled
    // transform.
    dotsPerMm_ = dotsPerMm;
  }
  void BeginPage(int page) override {
    // Opening the painter already started page 1, so only later pages call newPage.
    if (page > 1) device_.newPage();
  }
  void Text(const QRectF& mm, const QString& text, int alignment, bool bold) override {
    QFont font("Helvetica");
    font.setBold(bold);
    // Text is drawn in device dots, so that the font keeps its point size
    // whatever the device's resolution.
    const double points = bold ? 10 : 8;
    // At 300 dpi, dotsPerMm is about 11.81, and 8 points is 2.822 mm, so the pixel size is 33. The
    // max keeps it at least 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 25.4 / 72 * dotsPerMm_))));
    p_.save();
    // Inside save/restore the scale is dropped and the rectangle is converted to dots by hand. The
    // millimetre transform comes back afterwards for the next call.
    p_.resetTransform();
    p_.setFont(font);
    const QRectF dots(mm.x() * dotsPerMm_, mm.y() * dotsPerMm_, mm.width() * dotsPerMm_,
                      mm.height() * dotsPerMm_);
    p_.drawText(dots, alignment | Qt::TextSingleLine, text);
    p_.restore();
  }
  void CheckBox(const QRectF& mm, bool checked) override {
    QPen pen(Qt::black);
    // The width is in painter units, so it is 0.2 mm.
    pen.setWidthF(0.2);
    p_.setPen(pen);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(mm);
    if (!checked) return;
    QPainterPath tick;
    // The tick's points are fractions of the box, so it scales with kCheckSize.
    tick.moveTo(mm.left() + mm.width() * 0.2, mm.top() + mm.height() * 0.55);
    tick.lineTo(mm.left() + mm.width() * 0.42, mm.top() + mm.height() * 0.78);
    tick.lineTo(mm.left() + mm.width() * 0.82, mm.top() + mm.height() * 0.22);
    pen.setWidthF(0.4);
    p_.setPen(pen);
    p_.drawPath(tick);
  }

 private:
  QPainter& p_;
  QPagedPaintDevice& device_;
  double dotsPerMm_ = 1;
};

}  // namespace

int TdmReport::DetailsPerPage() {
  const double body = kPageHeight - 2 * kMargin - kHeaderHeight - kFooterHeight;
  // Rows are floored, so a body 10.5 detail heights tall holds 10 rows.
  return static_cast<int>(std::floor(body / kDetailHeight));
}

int TdmReport::Render(const zeb::TdmData& data, TdmReportCanvas& canvas) const {
  const double width = kPageWidth - 2 * kMargin;
  const auto header = [&](int page) {
    canvas.BeginPage(page);
    canvas.Text({0, 0, width / 2, 6}, "Lexorin - Dictionary Report", Qt::AlignLeft | Qt::AlignTop,
                true);
    canvas.Text({width / 2, 0, width / 2, 6}, Title, Qt::AlignRight | Qt::AlignTop, true);
    const auto head = [&](double left, const QString& text) {
      canvas.Text({left, kHeadTop, 25, kHeadHeight}, text, Qt::AlignLeft | Qt::AlignVCenter, false);
    };
    head(kSourceLeft, "Source");
    head(kTargetLeft, "Target");
    head(kActiveHead, "Active");
    if (SpecCaseVisible) head(kSpecCaseHead, SpecCaseCaption);
    head(kDateLeft, "Date_Upd");
  };

  const std::vector<std::int32_t>& view = data.View();
  // An empty view still paints page 1 with its header, and Render returns 1.
  const int count = std::min<int>(kMaxEntries, static_cast<int>(view.size()));
  const int perPage = DetailsPerPage();
  int page = 1;
  header(page);
  for (int i = 0; i < count; ++i) {
    // With perPage 40, entries 0 to 39 go on page 1 and i = 40 starts page 2, where row tops
    // restart at kHeaderHeight.
    if (i > 0 && i % perPage == 0) header(++page);
    // The view holds keys, and each entry is looked up with Entry.
    const zeb::TdmEntry& e = *data.Entry(view[static_cast<std::size_t>(i)]);
    const double top = kHeaderHeight + (i % perPage) * kDetailHeight;
    const auto text = [&](double left, double w, const QString& s) {
      canvas.Text({left, top, w, kDetailHeight}, s, Qt::AlignLeft | Qt::AlignVCenter, false);
    };
    const auto check = [&](double left, bool on) {
      // The box is centred vertically in its row.
      canvas.CheckBox({left, top + (kDetailHeight - kCheckSize) / 2, kCheckSize, kCheckSize}, on);
    };
    text(kSourceLeft, kSourceWidth, zeb::FromAnsi(e.Source.view()));
    text(kTargetLeft, kTargetWidth, zeb::FromAnsi(e.Target.view()));
    check(kActiveCheck, e.Active);
    // This column appears only with SpecCaseVisible, matching the header.
    if (SpecCaseVisible) check(kSpecCaseCheck, e.Spec_Case);
    text(kDateLeft, kDateWidth, zeb::DateText(zeb::DateOfDayCount(e.Date_Upd)));
  }
  // This is the number of pages painted.
  return page;
}

int TdmReport::Print(const zeb::TdmData& data, QPagedPaintDevice& device) const {
  // With the margins set here, the painter's origin is the printable area's top left, the canvas's
  // origin.
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                   QMarginsF(kMargin, kMargin, kMargin, kMargin),
                                   QPageLayout::Millimeter));
  QPainter painter(&device);
  PainterCanvas canvas(painter, device);
  return Render(data, canvas);
}

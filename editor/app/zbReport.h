// TdmReport: the dictionary report (dReport over the pipeline dPipe): the
// first 100 entries of the current view on Letter pages with 6.35 mm margins,
// a header band with the title and the column heads on every page, one detail
// line per entry and an empty footer band.
//
// The layout is computed in millimetres from the top left corner of the
// printable area and handed to a TdmReportCanvas, so that the same drawing
// goes to the print preview, to a PDF file, or to a test that records it.
#pragma once

#include <QRectF>
#include <QString>

class QPagedPaintDevice;

namespace zeb {
class TdmData;
}

class TdmReportCanvas {
 public:
  virtual ~TdmReportCanvas() = default;
  // Called before the first item of every page, the first included.
  virtual void BeginPage(int page) = 0;
  virtual void Text(const QRectF& mm, const QString& text, int alignment, bool bold) = 0;
  virtual void CheckBox(const QRectF& mm, bool checked) = 0;
};

class TdmReport {
 public:
  static constexpr int kMaxEntries = 100;
  static constexpr const char* kDocumentName = "Dictionary Report";
  // Letter, all margins 6.35 mm; the bands' heights.
  static constexpr double kPageWidth = 215.9, kPageHeight = 279.4, kMargin = 6.35;
  static constexpr double kHeaderHeight = 18.521, kDetailHeight = 5.027, kFooterHeight = 3.704;

  // The captions that follow the current context.
  QString Title = "Dictionary Report";
  QString SpecCaseCaption = "N/A";
  bool SpecCaseVisible = false;

  // Entries on one page.
  static int DetailsPerPage();
  // Draws the report of data's current view; returns the number of pages.
  int Render(const zeb::TdmData& data, TdmReportCanvas& canvas) const;
  // Draws it with a QPainter on a printer or a PDF writer, whose page layout
  // it sets first.
  int Print(const zeb::TdmData& data, QPagedPaintDevice& device) const;
};

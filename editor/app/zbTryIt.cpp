/*
 * The bench window: it builds the tab pages, loads dictionaries on the Options page, and holds the
 * plumbing the other pages' handlers share. edDictNameChange checks the file and reads its header,
 * then builds five parsers into locals. Only when all five succeed are they moved into the
 * members, pointed to from Slots, and given the stored option values. Options reach the parsers
 * through SetOption, which records each value in Options before applying it through the front-end
 * option table. Each parse handler first calls RequireParsers, which also applies the strict flag
 * from cbExtended. The dictionary name is read from QSettings at construction and written back at
 * destruction.
 */
#include "zbTryIt.h"

#include <QCheckBox>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <span>

#include "LxAddr.h"
#include "LxCanadianCity.h"
#include "LxCase.h"
#include "LxCitySt.h"
#include "LxDict.h"
#include "LxName.h"
#include "zbTryItTables.h"
#include "zbTryItUi.h"

using zbtryit::Named;

namespace {

const char* const kSettingsKey = "TryItDictionary/name";

// The file name as the file system wants it.
std::string LocalPath(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

// The locale's short date with the year in full, and the time with seconds
// unless it is midnight.
QString DateTimeText(double dayCount) {
  // Counts that are not finite, or lie beyond the last day in either direction, are left to
  // lx::FormatDayCount.
  constexpr double kLastDay = 2958465;  // 31 December 9999
  if (!std::isfinite(dayCount) || std::fabs(dayCount) > kLastDay)
    return QString::fromStdString(lx::FormatDayCount(dayCount));
  const double whole = std::floor(dayCount);
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
  // The fraction of the day is rounded to whole seconds, then turned into milliseconds: 0.75 gives
  // 64800 s, which is 18:00:00. A fraction just under 1 can round to 86400 s; the min below clamps
  // that to 23:59:59.
  const int ms = static_cast<int>(std::llround((dayCount - whole) * 86400.0)) * 1000;
  const QLocale locale;
  QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
  // A two-digit year is widened, so "M/d/yy" becomes "M/d/yyyy"; a format that already has yyyy is
  // kept as it is.
  if (!dateFormat.contains(QLatin1String("yyyy")))
    dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  QString text = locale.toString(date, dateFormat);
  // Zero milliseconds means midnight, which shows the date alone.
  if (ms > 0) {
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    // Seconds are inserted after the minutes: "h:mm AP" becomes "h:mm:ss AP".
    if (!timeFormat.contains(QLatin1String("ss")))
      timeFormat.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    text +=
        ' ' + locale.toString(QTime::fromMSecsSinceStartOfDay(std::min(ms, 86399000)), timeFormat);
  }
  return text;
}

// The lines of "Dictionary Info" for the file at path; throws when its header
// cannot be read.
QStringList DictionaryInfo(const std::string& path) {
  lx::TLxDictReader reader(path);
  const lx::TLxDictHeader header = reader.ReadHeader();
  const std::uintmax_t size = std::filesystem::file_size(path);
  // The record count is the bytes after the header divided by the record size, so a partial
  // trailing record is dropped. A file shorter than the header gives 0 instead of wrapping the
  // unsigned subtraction.
  const std::uintmax_t records =
      size < lx::kDictHeaderSize ? 0 : (size - lx::kDictHeaderSize) / lx::kDictRecordSize;
  const QLocale locale;
  // The single-space entries become spacer lines once the list is joined with '\n'.
  return {QStringLiteral(" "),
          QStringLiteral("Dictionary Version: %1.00").arg(header.FormatFlag),
          QStringLiteral(" "),
          QStringLiteral("Date Last Updated: ") + DateTimeText(header.SavedAt),
          QStringLiteral(" "),
          QStringLiteral("Total Bytes: ") + locale.toString(static_cast<qulonglong>(size)),
          QStringLiteral(" "),
          QStringLiteral("Total Records: ") + locale.toString(static_cast<qulonglong>(records))};
}

}  // namespace

TfrmTryIt::TfrmTryIt(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmTryIt");
  setWindowTitle("Zeb - Tryit");
  setMinimumSize(500, 450);

  // The bench's own defaults where they differ from lx's: the strict rules
  // (the switch below), and a comma reverses a name, a setting it offers no
  // control for.
  Options.SetFlag("strict", true);
  Options.SetFlag("comma_reverse", true);

  MsgBar = Named(new QStatusBar, "MsgBar");
  MsgBar->setSizeGripEnabled(true);
  setStatusBar(MsgBar);

  Pctl = Named(new QTabWidget, "Pctl");
  Pctl->addTab(BuildOptionsPage(), "&Options");
  Pctl->addTab(BuildNamePage(), "&Name Parsing");
  Pctl->addTab(BuildAddressPage(), "&Address Parsing");
  Pctl->addTab(BuildCityPage(), "&City - State Parsing");
  Pctl->addTab(BuildCanCityPage(), "Canadian City Parsing");
  Pctl->addTab(BuildCasePage(), "Case Con&version");
  Pctl->setCurrentIndex(0);
  setCentralWidget(Pctl);
  resize(720, 560);

  // Restores the saved name and loads it at once. The change signal is connected only afterwards,
  // so this setEditText does not start a second load.
  edDictName->setEditText(QSettings().value(kSettingsKey).toString());
  edDictNameChange();
  // Every edit of the combo's text attempts a load; names that are not files are ignored inside
  // edDictNameChange.
  connect(edDictName, &QComboBox::currentTextChanged, this, [this] { edDictNameChange(); });
}

TfrmTryIt::~TfrmTryIt() {
  // Pages emit signals and events while they are taken down; none may reach
  // this window once its own members are gone.
  for (QObject* child : findChildren<QObject*>()) {
    child->disconnect(this);
    child->removeEventFilter(this);
  }
  // The name is saved whether or not it ever loaded.
  QSettings().setValue(kSettingsKey, edDictName->currentText());
}

void TfrmTryIt::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The signal is emitted after the base handler, so listeners see the window's new state.
  emit VisibilityChanged(true);
}

void TfrmTryIt::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  emit VisibilityChanged(false);
}

QWidget* TfrmTryIt::BuildOptionsPage() {
  auto* page = Named(new QWidget, "tsOptions");
  auto* layout = new QVBoxLayout(page);

  auto* dictionary = new QGroupBox("&Dictionary");
  auto* row = new QHBoxLayout(dictionary);
  edDictName = zbtryit::RecentBox("edDictName", "Dictionary name", nullptr);
  auto* browse = Named(new QToolButton, "edDictNameButton");
  browse->setText("...");
  browse->setToolTip("Select Dictionary");
  connect(browse, &QToolButton::clicked, this, [this] { edDictNameButtonClick(); });
  row->addWidget(edDictName, 1);
  row->addWidget(browse);
  layout->addWidget(dictionary);
  cbExtended = Named(new QCheckBox("&Extended rules"), "cbExtended");
  cbExtended->setToolTip(
      "Parse with the extended rules (docs/RULES.md) as lx and Python do by default; "
      "unchecked, only the library's strict rules");
  layout->addWidget(cbExtended);

  Button2 = Named(new QPushButton("&Refresh"), "Button2");
  Button2->setToolTip("Refresh dictionary changes");
  // Refresh reruns the load for the same name, rebuilding all five parsers from the file as it is
  // now.
  connect(Button2, &QPushButton::clicked, this, [this] { edDictNameChange(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button2);
  buttons->addStretch();
  layout->addLayout(buttons);

  auto* info = new QGroupBox("Dictionary Info");
  auto* infoLayout = new QVBoxLayout(info);
  Memo1 = Named(new QPlainTextEdit, "Memo1");
  Memo1->setReadOnly(true);
  infoLayout->addWidget(Memo1);
  layout->addWidget(info, 1);
  return page;
}

void TfrmTryIt::OfferDictionary(const QString& path) {
  if (path.isEmpty()) return;
  // The current text is saved first because inserting items can change it. The blocker keeps those
  // changes from starting a load, and the text is then put back.
  const QString current = edDictName->currentText();
  {
    const QSignalBlocker blocker(edDictName);
    const int old = edDictName->findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Removing an exact existing match keeps each path listed once and moves it to the top.
    if (old >= 0) edDictName->removeItem(old);
    edDictName->insertItem(0, path);
    edDictName->setEditText(current);
  }
  // This is outside the blocker, so setting the text here emits the change signal and loads path,
  // but only when nothing was chosen before.
  if (current.isEmpty()) edDictName->setEditText(path);
}

void TfrmTryIt::edDictNameButtonClick() {
  const QString path = QFileDialog::getOpenFileName(this, "Select Dictionary",
                                                    QFileInfo(edDictName->currentText()).path(),
                                                    "Dictionaries(*.dct)");
  if (path.isEmpty()) return;
  // Setting the text starts the load through the connected signal; the name is then added to the
  // recent list.
  edDictName->setEditText(path);
  zbtryit::AddRecent(edDictName);
}

void TfrmTryIt::ShowDictionaryInfo() {
  // Exceptions from DictionaryInfo pass on to the caller.
  Memo1->setPlainText(DictionaryInfo(LocalPath(edDictName->currentText())).join('\n'));
}

void TfrmTryIt::edDictNameChange() {
  const QString name = edDictName->currentText();
  // An empty or partial name does nothing, so typing a path character by character triggers no
  // error boxes.
  if (name.isEmpty() || !QFileInfo(name).isFile()) return;
  const std::string path = LocalPath(name);
  // The current message is saved so that a failed load can put it back.
  const QString before = MsgBar->currentMessage();
  const auto status = [this](const char* text) {
    MsgBar->showMessage(text);
    // repaint draws the message at once, since the parser constructors run without returning to
    // the event loop.
    MsgBar->repaint();
  };
  try {
    // All five are built aside: the bench never holds parsers over two files,
    // and a dictionary that fails part-way leaves the old set in service.
    // A damaged file is refused with its reason, as the main window does.
    lx::RequireSoundDictionary(path);
    // The header is read before any parser is built, so an unreadable header fails first.
    const QStringList info = DictionaryInfo(path);
    status("Initializing Name Parser...");
    auto names = std::make_unique<lx::TLxNameParser>(path);
    status("Initializing CitySt Parser...");
    auto city = std::make_unique<lx::TLxCityStParser>(path);
    auto canadian = std::make_unique<lx::TLxCanadianCityParser>(path);
    status("Initializing Address Parser...");
    auto address = std::make_unique<lx::TLxAddressParser>(path);
    auto caser = std::make_unique<lx::TLxCaser>(path);

    // All five constructors have succeeded by this point; the moves replace the old parsers, which
    // are destroyed here.
    NameParser = std::move(names);
    CityParser = std::move(city);
    CanadianCityParser = std::move(canadian);
    AddressParser = std::move(address);
    Caser = std::move(caser);
    // Slots holds raw pointers, so it must be refreshed right after the moves or it would still
    // point at the destroyed parsers.
    Slots.name = NameParser.get();
    Slots.address = AddressParser.get();
    Slots.city = CityParser.get();
    Slots.canadian = CanadianCityParser.get();
    Slots.caser = Caser.get();
    // New parsers start from the values chosen so far; the pages' controls
    // set theirs again at each parse.
    const std::span<const lxfront::OptionSpec> specs = lxfront::Options();
    // Options.Value(i) is paired with the i-th spec, so both follow the order of the option table.
    for (std::size_t i = 0; i < specs.size(); ++i) specs[i].apply(Slots, Options.Value(i));
    Memo1->setPlainText(info.join('\n'));
    MsgBar->showMessage("Loaded: " + name);
    zbtryit::AddRecent(edDictName);
    // These buttons exist because the constructor builds every page before its first call here.
    for (QPushButton* button : {btnNameParse, BtnPrev, BtnNext, BtnCityParse, btnCanCityParse})
      button->setEnabled(true);
  } catch (const std::exception& e) {
    // On failure the members and Slots are untouched, and the old status message returns.
    MsgBar->showMessage(before);
    ReportError(QString::fromLocal8Bit(e.what()));
  }
}

bool TfrmTryIt::RequireParsers() {
  // The switch is read at every parse, like the other settings.
  if (NameParser) return SetFlag("strict", !cbExtended->isChecked());
  // Reached only while NameParser is null, which means no dictionary has loaded yet.
  MsgBar->showMessage("Choose a dictionary on the Options page first");
  return false;
}

bool TfrmTryIt::SetOption(std::string_view name, std::string_view value) {
  // Set returns an empty string when it accepts the value and the reason otherwise. Only accepted
  // values reach the parsers, so Options and the parsers stay in step.
  if (const std::string why = Options.Set(name, value); !why.empty()) {
    ReportError(QString::fromStdString(why));
    return false;
  }
  lxfront::FindOption(name)->apply(Slots, value);
  return true;
}

void TfrmTryIt::ReportError(const QString& text) {
  // open() shows the box without blocking the caller, and WA_DeleteOnClose frees it when it
  // closes. Several errors can each open a box.
  auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok, this);
  box->setObjectName("ErrorBox");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

bool TfrmTryIt::eventFilter(QObject* watched, QEvent* event) {
  // A double-click on the results group reparses, passing rgResults as the sender.
  if (watched == rgResults && event->type() == QEvent::MouseButtonDblClick) {
    btnNameParseClick(rgResults);
    return true;
  }
  // The Show event is not consumed; the page still gets its normal handling after the focus moves.
  if (event->type() == QEvent::Show)
    for (const auto& [page, box] : FocusTargets)
      if (page == watched) box->setFocus();
  return QMainWindow::eventFilter(watched, event);
}

void TfrmTryIt::FocusOnShow(QWidget* page, QWidget* box) {
  // A page registered more than once focuses each of its boxes in turn, so the last one registered
  // ends up with focus.
  FocusTargets.emplace_back(page, box);
  page->installEventFilter(this);
}

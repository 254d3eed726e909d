// TfrmTryIt: the test bench. It builds five parsers of its own over a
// dictionary of its own choice and runs them over typed lines or dBase tables.
//
// The window is not modal and closing it only hides it; the main window
// follows its visibility through VisibilityChanged to enable its commands.
//
// The five parsers are built together: a new dictionary replaces them only
// when all five were built over it, so a dictionary that fails to load leaves
// the bench working on the one before. Until a dictionary is loaded, every
// command that needs a parser only says so in the status bar.
//
// Every component carries its name as its Qt objectName ("edDictName",
// "btnNameParse", "NameOut", ...), so tests and automation find them.
// Errors are shown in a message box that does not block the caller; the
// boxes and tables keep what they showed before.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Kinds.h"
#include "LxTypes.h"
#include "ParserSet.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolButton;
class TfrmSalute;
class TzbDbfModel;
class TzbResultTable;

class TfrmTryIt : public QMainWindow {
  Q_OBJECT

 public:
  // Puts path (the dictionary open in the main window) first among the
  // dictionaries offered, and loads it when the bench has none chosen yet.
  void OfferDictionary(const QString& path);
  explicit TfrmTryIt(QWidget* parent = nullptr);
  ~TfrmTryIt() override;

  // Fills "Dictionary Info" from the file named in edDictName; throws
  // lx::LxError when its header cannot be read.
  void ShowDictionaryInfo();

  // The parsers and the result settings as the controls last set them
  // (through the front-end layer's option table); null parsers until a
  // dictionary is loaded.
  const lxfront::ParserSlots& Parsers() const { return Slots; }

 signals:
  void VisibilityChanged(bool visible);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One batch sub-page: a source table, the field to parse, the run and the
  // result table.
  struct Batch {
    QComboBox* Input = nullptr;
    QComboBox* Field = nullptr;
    QPushButton* Run = nullptr;
    QStatusBar* Bar = nullptr;
    QTabWidget* Tables = nullptr;
    QTableView* SourceGrid = nullptr;
    QTableView* TargetGrid = nullptr;
    TzbDbfModel* In = nullptr;
    TzbResultTable* Out = nullptr;
  };
  using ParseRow = std::function<std::vector<QString>(const std::string& text)>;

  QWidget* BuildOptionsPage();
  QWidget* BuildNamePage();
  QWidget* BuildAddressPage();
  QWidget* BuildCityPage();
  QWidget* BuildCanCityPage();
  QWidget* BuildCasePage();
  struct BatchNames {
    const char *Input, *Field, *Run, *Bar, *Tables, *SourceTab, *TargetTab, *SourceGrid,
        *TargetGrid, *In;
  };
  QWidget* BuildBatchPage(Batch& batch, const BatchNames& names, TzbResultTable* out);

  // Options page.
  void edDictNameButtonClick();
  void edDictNameChange();

  // Sets an option through the front-end layer's table, which checks the
  // value, gives it its meaning and sets it on the parsers, as for lx and
  // Python. A refused value is reported and leaves the parsers as they were.
  bool SetOption(std::string_view name, std::string_view value);
  bool SetFlag(std::string_view name, bool on) { return SetOption(name, on ? "true" : "false"); }

  // Name page.
  bool ApplyNameOptions();
  void btnNameParseClick(QObject* sender);
  void btnSalOptClick();
  // The program's salutation dialog; a bench on its own keeps one of its own.
  TfrmSalute* SalutationDialog();
  void btnNameRunClick();

  // Address, city and case pages.
  bool ApplyAddressOptions();
  void btnAddrParseClick();
  void Button1Click();
  void BtnCityParseClick();
  void btnCanCityParseClick();
  void btnCaseClick();

  // Batch pages.
  void dxNameInButtonClick(QComboBox* box);
  void SourceTableChange(Batch& batch);
  void RunBatch(Batch& batch, const ParseRow& parse, const std::function<QString(int)>& progress);

  // Showing page puts the focus on box.
  void FocusOnShow(QWidget* page, QWidget* box);

  // False, with a status message, while no dictionary is loaded.
  bool RequireParsers();
  void ReportError(const QString& text);

  std::unique_ptr<lx::TLxNameParser> NameParser;
  std::unique_ptr<lx::TLxCityStParser> CityParser;
  std::unique_ptr<lx::TLxCanadianCityParser> CanadianCityParser;
  std::unique_ptr<lx::TLxAddressParser> AddressParser;
  std::unique_ptr<lx::TLxCaser> Caser;
  // The option values the controls chose, and the parsers they are set on.
  lxfront::Settings Options;
  lxfront::ParserSlots Slots;
  int NameIndex = 1;
  std::vector<std::pair<QObject*, QWidget*>> FocusTargets;

  QStatusBar* MsgBar = nullptr;
  QTabWidget* Pctl = nullptr;

  QComboBox* edDictName = nullptr;
  // A salutation as shown: without the zero character an empty suffix leaves.
  std::string_view ShownSalutation(const lx::Str255& salutation);
  lx::Str255 ShownSalutation_;
  // Unchecked (the default): the library's strict rules, as LxApi parses;
  // checked: the extended rules lx and Python apply by default.
  QCheckBox* cbExtended = nullptr;
  QPushButton* Button2 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

  QComboBox* NameType = nullptr;
  QCheckBox* cbFirms = nullptr;
  QCheckBox* cbAltGen = nullptr;
  QCheckBox* cbCompoundNames = nullptr;
  QCheckBox* cbInitials = nullptr;
  QPushButton* btnSalOpt = nullptr;
  QComboBox* edInName = nullptr;
  QPushButton* btnNameParse = nullptr;
  QPushButton* BtnPrev = nullptr;
  QPushButton* BtnNext = nullptr;
  QGroupBox* rgResults = nullptr;
  QLineEdit *edPrefix = nullptr, *edFN = nullptr, *edMN = nullptr, *edLN = nullptr,
            *edSuffix = nullptr, *edProf = nullptr, *edSex = nullptr, *edFullname = nullptr,
            *edCare = nullptr, *edSal = nullptr, *edSalCompound = nullptr;
  QButtonGroup* rgNameType = nullptr;
  QButtonGroup* rgGender = nullptr;
  QLabel* lblStatus = nullptr;
  Batch NameBatch;

  QCheckBox *cbRightUnit = nullptr, *cbUnitFilter = nullptr, *cbSuffixToUnit = nullptr,
            *cbRight = nullptr, *cbZero = nullptr, *cbHyphen = nullptr, *cbStdSuffix = nullptr,
            *cbStdStreet = nullptr, *cbComplexAddress = nullptr;
  QComboBox* edInAddr = nullptr;
  QPushButton* btnAddrParse = nullptr;
  QLineEdit *edHousePrefix = nullptr, *edHouse = nullptr, *edHouseSuffix = nullptr,
            *edStreet = nullptr, *edStreetSuffix = nullptr, *edUnitDes = nullptr, *edUnit = nullptr,
            *edPreDir = nullptr, *edPostDir = nullptr, *edBox = nullptr, *edRoute = nullptr,
            *edWalkKey = nullptr, *edFrac = nullptr;
  Batch AddrBatch;

  QComboBox* edInCity = nullptr;
  QPushButton* BtnCityParse = nullptr;
  QLineEdit *edCity = nullptr, *edSt = nullptr, *EdFip = nullptr, *edStName = nullptr,
            *edZip = nullptr, *edZip4 = nullptr;
  QLabel* lbStatus = nullptr;

  QComboBox* edInCanCity = nullptr;
  QPushButton* btnCanCityParse = nullptr;
  QLineEdit *edCanCity = nullptr, *edCanProv = nullptr, *edCanProvName = nullptr,
            *edCanZip = nullptr;

  QComboBox* edInCase = nullptr;
  QLineEdit* edOutCase = nullptr;
  QCheckBox* cbSur = nullptr;
  QCheckBox* cbHasState = nullptr;
  QPushButton* btnCase = nullptr;
};

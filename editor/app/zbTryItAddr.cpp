// The address, US city, Canadian city and case pages of the test bench.
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "LxAddr.h"
#include "LxCanadianCity.h"
#include "LxCase.h"
#include "LxCitySt.h"
#include "zbTryIt.h"
#include "zbTryItTables.h"
#include "zbTryItUi.h"

using zbtryit::CheckBox;
using zbtryit::Named;
using zbtryit::ResultBox;

namespace {

// A caption and its typed-input box with the page's "&Parse" button.
QHBoxLayout* InputRow(const QString& caption, QComboBox* box, QPushButton* parse) {
  // The input box takes the row's spare width; the label and button keep their natural size.
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(caption);
  label->setBuddy(box);
  row->addWidget(label);
  row->addWidget(box, 1);
  row->addWidget(parse);
  return row;
}

QPushButton* ParseButton(const char* name, const QString& hint = {}) {
  auto* button = Named(new QPushButton("&Parse"), name);
  button->setToolTip(hint);
  return button;
}

// A page that is a line of input above a group of results.
QWidget* InputPage(const char* name, QHBoxLayout* input, QGroupBox* results) {
  auto* page = Named(new QWidget, name);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(input);
  layout->addWidget(results);
  // The stretch keeps the input row and the results at the top of the page.
  layout->addStretch();
  return page;
}

}  // namespace

QWidget* TfrmTryIt::BuildAddressPage() {
  auto* page = Named(new QWidget, "tsAddr");
  auto* layout = new QVBoxLayout(page);

  auto* settings = Named(new QGroupBox("&Settings"), "gbAddrSettings");
  auto* groups = new QHBoxLayout(settings);
  // Each option adds a checkbox to the group and reparses on every toggle. Before a dictionary
  // loads, RequireParsers only puts a message in the status bar.
  const auto option = [this](QVBoxLayout* group, const char* name, const QString& caption, bool on,
                             const QString& hint) {
    auto* box = CheckBox(name, caption, on, hint);
    group->addWidget(box);
    // The shown result always follows the options.
    connect(box, &QCheckBox::toggled, this, [this] { btnAddrParseClick(); });
    return box;
  };
  // Adds a titled column to the Settings row and returns the column's layout for option.
  const auto group = [&](const QString& caption) {
    auto* box = new QGroupBox(caption);
    groups->addWidget(box);
    return new QVBoxLayout(box);
  };
  // The defaults checked here are what ApplyAddressOptions sends on the first parse.
  QVBoxLayout* unit = group("Unit Options");
  cbRightUnit = option(unit, "cbRightUnit", "Right Justify", true, "Right align unit field.");
  cbUnitFilter = option(unit, "cbUnitFilter", "Filter Special Chars", true,
                        "Remove special characters from the unit field.");
  cbSuffixToUnit = option(unit, "cbSuffixToUnit", "House Suffix to Unit", false,
                          "Move house number suffix to unit field.");
  QVBoxLayout* house = group("House Options");
  cbRight = option(house, "cbRight", "Right Justify", true, "Align house number to right.");
  cbZero = option(house, "cbZero", "Insert Leading Zeros", false,
                  "Insert leading zeros on right aligned house number.");
  cbHyphen = option(house, "cbHyphen", "Check for Hyphen", false,
                    "Check for hyphenated house numbers. These are common in NYC addresses.");
  QVBoxLayout* other = group("Other");
  cbStdSuffix =
      option(other, "cbStdSuffix", "Std Street Suffix", true, "Standardize street name suffixes.");
  cbStdStreet = option(other, "cbStdStreet", "Std Street Name", true,
                       "Standardize specific words of street name.");
  cbComplexAddress = option(other, "cbComplexAddress", "Complex Address", false,
                            "Building names and addresses that start with something other than "
                            "the house number, for example \"Apt 10 125 Main St\".");
  layout->addWidget(settings);

  auto* pages = Named(new QTabWidget, "PctlAddr");
  layout->addWidget(pages, 1);

  // The callback given to RecentBox runs the same parse as the button.
  edInAddr = zbtryit::RecentBox("edInAddr", "Input address", [this] { btnAddrParseClick(); });
  btnAddrParse = ParseButton("btnAddrParse");
  connect(btnAddrParse, &QPushButton::clicked, this, [this] { btnAddrParseClick(); });
  auto* results = Named(new QGroupBox("Results"), "gbAddrResults");
  auto* columns = new QHBoxLayout(results);
  auto* left = new QFormLayout;
  auto* right = new QFormLayout;
  edHousePrefix = ResultBox(left, "House Prefix:", "edHousePrefix");
  edHouse = ResultBox(left, "House Number:", "edHouse");
  edHouseSuffix = ResultBox(left, "House Suffix::", "edHouseSuffix");
  edFrac = ResultBox(left, "Fraction:", "edFrac");
  edPreDir = ResultBox(left, "Pre Dir:", "edPreDir");
  edStreet = ResultBox(left, "Street Name:", "edStreet");
  edStreetSuffix = ResultBox(left, "Street Suffix:", "edStreetSuffix");
  edPostDir = ResultBox(right, "Post Dir:", "edPostDir");
  edUnitDes = ResultBox(right, "Unit Designator:", "edUnitDes");
  edUnit = ResultBox(right, "Unit:", "edUnit");
  edBox = ResultBox(right, "PO/Box:", "edBox");
  edRoute = ResultBox(right, "Route:", "edRoute");
  edWalkKey = ResultBox(right, "Walksort Key:", "edWalkKey");
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  QWidget* interactive =
      InputPage("tsAddrINteractive", InputRow("Input Address:", edInAddr, btnAddrParse), results);
  FocusOnShow(interactive, edInAddr);
  pages->addTab(interactive, "&Interactive");

  // The column order must match the order of the values passed to MakeRow in Button1Click: RR gets
  // Route and BoxNbr gets Box.
  auto* out = new TzbResultTable({{"AddrIn", 40},
                                  {"HouseNbr", 10, true},
                                  {"HouseSuffix", 1},
                                  {"PreDir", 2},
                                  {"Street", 30},
                                  {"Strtsfx", 10},
                                  {"PostDir", 2},
                                  {"UnitDes", 10},
                                  {"Unit", 10},
                                  {"RR", 10},
                                  {"BoxNbr", 10}},
                                 this);
  out->setObjectName("AddrOut");
  // BuildBatchPage names its parts from this list and fills AddrBatch; its Run button is connected
  // here, not inside it.
  QWidget* batch =
      BuildBatchPage(AddrBatch,
                     {"dxAddrIn", "AddrField", "Button1", "AddrBar", "PctlAddrTables",
                      "tsAddrSource", "tsAddrTarget", "grdAddrIn", "grdAddrOut", "AddrIn"},
                     out);
  batch->setObjectName("tsAddrBatch");
  connect(AddrBatch.Run, &QPushButton::clicked, this, [this] { Button1Click(); });
  pages->addTab(batch, "&Batch");
  pages->setCurrentIndex(0);
  return page;
}

QWidget* TfrmTryIt::BuildCityPage() {
  edInCity =
      zbtryit::RecentBox("edInCity", "Input city/state line.", [this] { BtnCityParseClick(); });
  BtnCityParse = ParseButton("BtnCityParse", "Process city line.");
  // The city buttons start disabled and are enabled by a successful load. The address and case
  // buttons are not disabled and rely on RequireParsers instead.
  BtnCityParse->setEnabled(false);
  connect(BtnCityParse, &QPushButton::clicked, this, [this] { BtnCityParseClick(); });
  auto* results = Named(new QGroupBox("&Results"), "gbCityResults");
  auto* form = new QFormLayout(results);
  edCity = ResultBox(form, "City Name:", "edCity");
  edSt = ResultBox(form, "State:", "edSt");
  EdFip = ResultBox(form, "Fips:", "EdFip");
  edStName = ResultBox(form, "Full Name:", "edStName");
  edZip = ResultBox(form, "5 Digit Zip:", "edZip");
  edZip4 = ResultBox(form, "Zip 4 Add on:", "edZip4");
  lbStatus = Named(new QLabel("Ready..."), "lbStatus");
  form->addRow("Status:", lbStatus);
  return InputPage("tsCity", InputRow("Input City/St:", edInCity, BtnCityParse), results);
}

QWidget* TfrmTryIt::BuildCanCityPage() {
  edInCanCity = zbtryit::RecentBox("edInCanCity", "Input city/province line.",
                                   [this] { btnCanCityParseClick(); });
  btnCanCityParse = ParseButton("btnCanCityParse");
  btnCanCityParse->setEnabled(false);
  connect(btnCanCityParse, &QPushButton::clicked, this, [this] { btnCanCityParseClick(); });
  auto* results = Named(new QGroupBox("&Results"), "gbCanCityResults");
  auto* form = new QFormLayout(results);
  edCanCity = ResultBox(form, "City Name:", "edCanCity");
  edCanProv = ResultBox(form, "Province:", "edCanProv");
  edCanProvName = ResultBox(form, "Full Name:", "edCanProvName");
  edCanZip = ResultBox(form, "Postal Code:", "edCanZip");
  return InputPage("tsCanCity", InputRow("Input City/Prov:", edInCanCity, btnCanCityParse),
                   results);
}

QWidget* TfrmTryIt::BuildCasePage() {
  edInCase = zbtryit::RecentBox("edInCase", "Source text", [this] { btnCaseClick(); });
  btnCase = ParseButton("btnCase");
  connect(btnCase, &QPushButton::clicked, this, [this] { btnCaseClick(); });
  auto* settings = Named(new QGroupBox("Settings"), "gbCaseSettings");
  auto* form = new QFormLayout(settings);
  edOutCase = ResultBox(form, "Cased Text:", "edOutCase");
  cbSur = Named(new QCheckBox("Surname Caps"), "cbSur");
  cbSur->setChecked(true);
  cbSur->setToolTip("Case surnames according to dictionary");
  cbHasState = Named(new QCheckBox("Source Contains State"), "cbHasState");
  cbHasState->setToolTip("Input text contains state abbreviation");
  form->addRow(cbSur);
  form->addRow(cbHasState);
  return InputPage("tsCaser", InputRow("Source Text:", edInCase, btnCase), settings);
}

bool TfrmTryIt::ApplyAddressOptions() {
  // The && chain stops at the first refused flag. Flags before it stay applied, and flags after it
  // keep their old values. The "no_" flags take the inverse of their checkbox.
  return SetFlag("no_house_right_justify", !cbRight->isChecked()) &&
         SetFlag("house_leading_zeros", cbZero->isChecked()) &&
         SetFlag("unit_right_justify", cbRightUnit->isChecked()) &&
         SetFlag("unit_filter_special", cbUnitFilter->isChecked()) &&
         SetFlag("no_house_suffix_to_unit", !cbSuffixToUnit->isChecked()) &&
         SetFlag("no_std_street", !cbStdStreet->isChecked()) &&
         SetFlag("no_std_suffix", !cbStdSuffix->isChecked()) &&
         SetFlag("check_hyphen", cbHyphen->isChecked()) &&
         SetFlag("complex", cbComplexAddress->isChecked());
}

void TfrmTryIt::btnAddrParseClick() {
  // RequireParsers runs first, so the strict flag is set before the address flags.
  if (!RequireParsers() || !ApplyAddressOptions()) return;
  // The input is added to the recent list before parsing, so input that fails to parse is kept as
  // well.
  zbtryit::AddRecent(edInAddr);
  try {
    AddressParser->SetInput(ToAnsi(edInAddr->currentText()));
  } catch (const std::exception& e) {
    ReportError(QString::fromLocal8Bit(e.what()));
    return;
  }
  const lx::TLxAddressParser& p = *AddressParser;
  edHouse->setText(FromAnsi(p.HouseNumber));
  edHousePrefix->setText(FromAnsi(p.HousePrefix));
  // HouseSuffix is a single char, shown through a view of length 1.
  edHouseSuffix->setText(FromAnsi({&p.HouseSuffix, 1}));
  edFrac->setText(FromAnsi(p.Fraction));
  edStreet->setText(FromAnsi(p.StreetName));
  edStreetSuffix->setText(FromAnsi(p.StreetSuffix));
  edUnitDes->setText(FromAnsi(p.UnitDesignator));
  edUnit->setText(FromAnsi(p.UnitValue));
  edPreDir->setText(FromAnsi(p.PreDir));
  edPostDir->setText(FromAnsi(p.PostDir));
  edBox->setText(FromAnsi(p.Box));
  edRoute->setText(FromAnsi(p.Route));
  // With the flag on, the odd/even indicator is part of the key.
  edWalkKey->setText(FromAnsi(p.WalkKey(1)));
}

void TfrmTryIt::Button1Click() {
  if (!RequireParsers() || !ApplyAddressOptions()) return;
  const lx::TLxAddressParser& p = *AddressParser;
  // The row lambda reads p's fields after each SetInput. The progress callback turns a row count
  // into the batch status text, for example "Records: 250".
  RunBatch(
      AddrBatch,
      [&](const std::string& text) {
        AddressParser->SetInput(text);
        return AddrBatch.Out->MakeRow({text, p.HouseNumber, std::string_view(&p.HouseSuffix, 1),
                                       p.PreDir, p.StreetName, p.StreetSuffix, p.PostDir,
                                       p.UnitDesignator, p.UnitValue, p.Route, p.Box});
      },
      [](int rows) { return QString("Records: %1").arg(rows); });
}

void TfrmTryIt::BtnCityParseClick() {
  if (!RequireParsers()) return;
  zbtryit::AddRecent(edInCity);
  try {
    CityParser->SetInput(ToAnsi(edInCity->currentText()));
  } catch (const std::exception& e) {
    ReportError(QString::fromLocal8Bit(e.what()));
    return;
  }
  const lx::TLxCityStParser& p = *CityParser;
  edCity->setText(FromAnsi(p.City));
  edSt->setText(FromAnsi(p.StateAbbr));
  EdFip->setText(FromAnsi(p.Fips));
  edStName->setText(FromAnsi(p.StateName));
  edZip->setText(FromAnsi(p.Zip));
  edZip4->setText(FromAnsi(p.Zip4));
  // The palette is taken from the parent, so a successful parse drops the red left on the label by
  // an earlier error.
  QPalette palette = lbStatus->parentWidget()->palette();
  if (p.ZipOk) {
    lbStatus->setText("No Errors.");
  } else {
    lbStatus->setText("ERROR, zip is out of range for state.");
    palette.setColor(QPalette::WindowText, Qt::red);
  }
  lbStatus->setPalette(palette);
}

void TfrmTryIt::btnCanCityParseClick() {
  if (!RequireParsers()) return;
  zbtryit::AddRecent(edInCanCity);
  try {
    CanadianCityParser->SetInput(ToAnsi(edInCanCity->currentText()));
  } catch (const std::exception& e) {
    ReportError(QString::fromLocal8Bit(e.what()));
    return;
  }
  const lx::TLxCanadianCityParser& p = *CanadianCityParser;
  edCanCity->setText(FromAnsi(p.City));
  edCanProv->setText(FromAnsi(p.ProvAbbr));
  edCanProvName->setText(FromAnsi(p.ProvName));
  edCanZip->setText(FromAnsi(p.PostalCode));
}

void TfrmTryIt::btnCaseClick() {
  // The case flags are applied the same way as the others. Slots.states is read below, after
  // "states" has been set through SetOption.
  if (!RequireParsers() || !SetFlag("no_last_names", !cbSur->isChecked()) ||
      !SetFlag("states", cbHasState->isChecked()))
    return;
  zbtryit::AddRecent(edInCase);
  try {
    // The second argument is 1 when the source text is marked as containing a state and 0
    // otherwise.
    edOutCase->setText(
        FromAnsi(Caser->ConvertCase(ToAnsi(edInCase->currentText()), Slots.states ? 1 : 0)));
  } catch (const std::exception& e) {
    ReportError(QString::fromLocal8Bit(e.what()));
  }
}

// The name page of the test bench: settings, one typed line, and the batch.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "LxName.h"
#include "zbSalute.h"
#include "zbTryIt.h"
#include "zbTryItTables.h"
#include "zbTryItUi.h"

using zbtryit::CheckBox;
using zbtryit::Named;
using zbtryit::ResultBox;

namespace {

// Builds a column of radio buttons in box whose ids are their positions in choices, so MarkChoice
// can be given that same index. The group is owned by box.
QButtonGroup* ChoiceGroup(QGroupBox* box, const QStringList& choices) {
  auto* group = new QButtonGroup(box);
  auto* layout = new QVBoxLayout(box);
  layout->setSpacing(0);
  for (int i = 0; i < choices.size(); ++i) {
    auto* button = new QRadioButton(choices[i]);
    // Read-only: the bench marks the choice, the user cannot.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setFocusPolicy(Qt::NoFocus);
    group->addButton(button, i);
    layout->addWidget(button);
  }
  return group;
}

// Marks choice, or none for a choice outside the group.
void MarkChoice(QButtonGroup* group, int choice) {
  // An exclusive group would not let its checked button be unchecked, so exclusivity is off while
  // the marks are set. With choice -1 every button ends unchecked.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == choice);
  group->setExclusive(true);
}

}  // namespace

// Builds the settings shared by both sub-pages, the interactive sub-page for one typed name, and
// the batch sub-page that parses a table field. Settings are read back from these widgets at every
// parse through ApplyNameOptions.
QWidget* TfrmTryIt::BuildNamePage() {
  auto* page = Named(new QWidget, "tsName");
  auto* layout = new QVBoxLayout(page);

  auto* settings = Named(new QGroupBox("&Settings"), "gbNameSettings");
  auto* grid = new QGridLayout(settings);
  NameType = Named(new QComboBox, "NameType");
  NameType->setEditable(true);
  NameType->setInsertPolicy(QComboBox::NoInsert);
  // An item's position is the index ApplyNameOptions uses to pick the library's order choice.
  // Because the box is editable, it can also hold text that matches none of these items.
  NameType->addItems({"ntNatural", "ntReverse", "ntDetect"});
  NameType->setToolTip("Input name type");
  cbFirms = CheckBox("cbFirms", "Check Firms", false, "Check if name is a firm/company name");
  cbAltGen = CheckBox("cbAltGen", "Gender by Prefix", true, "Assign gender by name prefix.");
  cbCompoundNames =
      CheckBox("cbCompoundNames", "Check Compound Names", false, "Check for multiple individuals");
  cbInitials = CheckBox("cbInitials", "Compound Intials", false,
                        "Split 2 position first name into first and middle initials");
  btnSalOpt = Named(new QPushButton("Sa&lutation.."), "btnSalOpt");
  btnSalOpt->setToolTip("Display salutation options");
  connect(btnSalOpt, &QPushButton::clicked, this, [this] { btnSalOptClick(); });
  auto* typeLabel = new QLabel("Name Type:");
  typeLabel->setBuddy(NameType);
  grid->addWidget(typeLabel, 0, 0);
  grid->addWidget(NameType, 0, 1);
  grid->addWidget(cbFirms, 0, 2);
  grid->addWidget(cbAltGen, 0, 3);
  grid->addWidget(btnSalOpt, 1, 0, 1, 2);
  grid->addWidget(cbCompoundNames, 1, 2);
  grid->addWidget(cbInitials, 1, 3);
  layout->addWidget(settings);

  auto* pages = Named(new QTabWidget, "PctlName");
  layout->addWidget(pages, 1);

  // Interactive.
  auto* interactive = Named(new QWidget, "tsNameInteractive");
  auto* il = new QVBoxLayout(interactive);
  auto* input = new QHBoxLayout;
  edInName =
      zbtryit::RecentBox("edInName", "Input name", [this] { btnNameParseClick(btnNameParse); });
  auto* inputLabel = new QLabel("&Input Name:");
  inputLabel->setBuddy(edInName);
  btnNameParse = Named(new QPushButton("&Parse"), "btnNameParse");
  BtnPrev = Named(new QPushButton("<"), "BtnPrev");
  BtnNext = Named(new QPushButton(">"), "BtnNext");
  // The three buttons share one handler, which tells them apart by the sender it is passed; all
  // three start disabled.
  for (QPushButton* button : {btnNameParse, BtnPrev, BtnNext}) {
    button->setEnabled(false);
    connect(button, &QPushButton::clicked, this, [this, button] { btnNameParseClick(button); });
  }
  BtnPrev->setMaximumWidth(32);
  BtnNext->setMaximumWidth(32);
  input->addWidget(inputLabel);
  input->addWidget(edInName, 1);
  input->addWidget(btnNameParse);
  input->addWidget(BtnPrev);
  input->addWidget(BtnNext);
  il->addLayout(input);

  rgResults = Named(new QGroupBox("Results for name #1"), "rgResults");
  rgResults->installEventFilter(this);
  auto* results = new QHBoxLayout(rgResults);
  auto* left = new QFormLayout;
  auto* right = new QFormLayout;
  edPrefix = ResultBox(left, "Prefix:", "edPrefix");
  edFN = ResultBox(left, "First:", "edFN");
  edMN = ResultBox(left, "Middle:", "edMN");
  edLN = ResultBox(left, "Last:", "edLN");
  edSuffix = ResultBox(left, "Suffix:", "edSuffix");
  edProf = ResultBox(left, "Prof:", "edProf");
  edSex = ResultBox(right, "Sex:", "edSex");
  edSex->setMaximumWidth(32);
  edFullname = ResultBox(right, "Name:", "edFullname");
  edCare = ResultBox(right, "Care/of:", "edCare");
  edSal = ResultBox(right, "Salutation:", "edSal");
  edSalCompound = ResultBox(right, "Compound:", "edSalCompound");
  results->addLayout(left, 1);
  results->addLayout(right, 1);
  il->addWidget(rgResults);

  auto* choices = new QHBoxLayout;
  auto* nameResult = Named(new QGroupBox("Name Result"), "rgNameType");
  // Ids 0 to 5 follow this order, and MarkChoice is given the parser's NameResult as the id, so
  // this order is taken to match the library's result values.
  rgNameType = ChoiceGroup(nameResult,
                           {"nrName", "nrNameLast", "nrFamily", "nrFirm", "nrEmpty", "nrUnknown"});
  auto* gender = Named(new QGroupBox("Gender Accuracy"), "rgGender");
  // Ids 0 to 4 are gender levels 1 to 5, each minus one.
  rgGender = ChoiceGroup(gender, {"1 - Strong Male", "2 - Strong Female", "3 - Probable Male",
                                  "4 - Probable Female", "5 - Ambiguous"});
  choices->addWidget(nameResult);
  choices->addWidget(gender);
  choices->addStretch();
  il->addLayout(choices);
  lblStatus = Named(new QLabel("Names Parsed: 0"), "lblStatus");
  il->addWidget(lblStatus);
  il->addStretch();
  FocusOnShow(interactive, edInName);
  pages->addTab(interactive, "&Interactive");

  // Batch.
  auto* out = new TzbResultTable({{"Namein", 40},
                                  {"Prefix", 20},
                                  {"FN", 20},
                                  {"MN", 20},
                                  {"LN", 20},
                                  {"Suffix", 20},
                                  {"Job", 20},
                                  {"Gender", 1},
                                  {"GenLevel", 1},
                                  {"Salutation", 40}},
                                 this);
  out->setObjectName("NameOut");
  QWidget* batch =
      BuildBatchPage(NameBatch,
                     {"dxNameIn", "NameField", "btnNameRun", "NameBar", "PctlNameTables",
                      "tsNameSource", "tsNameTarget", "grdNameIn", "grdNameOut", "NameIn"},
                     out);
  batch->setObjectName("tsNameBatch");
  NameBatch.Field->setToolTip("Field that contains the fullname.");
  NameBatch.Field->setEditText("NameField");
  connect(NameBatch.Run, &QPushButton::clicked, this, [this] { btnNameRunClick(); });
  // The salutation reads best next to the name it came from.
  NameBatch.TargetGrid->horizontalHeader()->moveSection(9, 1);
  pages->addTab(batch, "&Batch");
  pages->setCurrentIndex(0);
  return page;
}

// Returns the program's salutation dialog when one exists, otherwise a new one owned by this form.
TfrmSalute* TfrmTryIt::SalutationDialog() {
  // The program creates its dialog after the bench, so it is looked up when needed.
  if (TfrmSalute* dialog = TfrmSalute::Instance()) return dialog;
  return new TfrmSalute(this);
}

void TfrmTryIt::btnSalOptClick() {
  SalutationDialog()->exec();
}

// Copies the salutation into a member buffer and, when the noSuffix slot is set, drops one
// trailing zero character. The returned view points into that buffer, so it is valid only until
// the next call and must be converted before calling again.
std::string_view TfrmTryIt::ShownSalutation(const lx::Str255& salutation) {
  ShownSalutation_ = salutation;
  if (Slots.noSuffix && !ShownSalutation_.empty() && ShownSalutation_.back() == '\0')
    ShownSalutation_.truncate(ShownSalutation_.size() - 1);
  return ShownSalutation_.view();
}

bool TfrmTryIt::ApplyNameOptions() {
  // MatchFixedString compares without regard to case, so "ntdetect" finds index 2; any text
  // outside the list gives -1.
  const int type = NameType->findText(NameType->currentText(), Qt::MatchFixedString);
  if (type >= 0) {
    // A rejected option stops the apply, and the parse with it.
    if (!SetOption("order", lxfront::FindOption("order")->choices[static_cast<std::size_t>(type)]))
      return false;
  } else {
    // A text that is none of the three is stored as 255, as the library keeps
    // any name type: the parse then gives one name of result nrUnknown.
    NameParser->NameType = 255;
  }
  const TfrmSalute& salute = *SalutationDialog();
  // The dialog's choices are in the order of the table's.
  const auto choice = [](std::string_view option, int position) {
    return lxfront::FindOption(option)->choices[static_cast<std::size_t>(position)];
  };
  // The && chain stops at the first flag or option that fails and does not set the later ones; the
  // caller then skips the parse.
  return SetFlag("compound_initials", cbInitials->isChecked()) &&
         SetFlag("compound_names", cbCompoundNames->isChecked()) &&
         SetFlag("firms", cbFirms->isChecked()) &&
         SetFlag("no_gender_by_prefix", !cbAltGen->isChecked()) &&
         SetOption("salutation_primary", choice("salutation_primary", salute.PrimaryType())) &&
         SetOption("salutation_secondary",
                   choice("salutation_secondary", salute.SecondaryType())) &&
         SetOption("salutation_error", choice("salutation_error", salute.ErrorOption())) &&
         SetOption("salutation_prefix", salute.Prefix().toStdString()) &&
         SetOption("salutation_text", salute.SalutationText().toStdString()) &&
         // Empty: no suffix, as in lx and Python (the engine then ends a
         // salutation with a zero character, which is not shown).
         SetOption("salutation_suffix", salute.Suffix().toStdString());
}

void TfrmTryIt::btnNameParseClick(QObject* sender) {
  if (!RequireParsers()) return;
  // Parse starts again at name 1. Next steps forward and wraps from kMaxNames to 1, and Prev steps
  // back and stops at 1. Any other sender keeps the current number.
  if (sender == btnNameParse)
    NameIndex = 1;
  else if (sender == BtnNext)
    NameIndex = NameIndex == lx::TLxNameParser::kMaxNames ? 1 : NameIndex + 1;
  else if (sender == BtnPrev)
    NameIndex = std::max(1, NameIndex - 1);
  rgResults->setTitle(QString("Results for name #%1").arg(NameIndex));
  // The title is already set, so a failed apply still shows the new name number.
  if (!ApplyNameOptions()) return;
  try {
    // The Extended checkbox chooses which SymbolText mode ToAnsi hands to the engine conversion.
    NameParser->SetInput(ToAnsi(edInName->currentText(), cbExtended->isChecked()
                                                             ? lxfront::SymbolText::Blank
                                                             : lxfront::SymbolText::Question));
  } catch (const std::exception& e) {
    ReportError(QString::fromLocal8Bit(e.what()));
    return;
  }
  const lx::TLxNameParser& p = *NameParser;
  const int i = NameIndex;
  // The compound salutation belongs to the whole input, not to name i. Each view from
  // ShownSalutation is converted before the next call reuses its buffer.
  edSalCompound->setText(FromAnsi(ShownSalutation(p.CompoundSalutation())));
  // Only an input that was set without an exception is added to the recent list.
  zbtryit::AddRecent(edInName);
  edPrefix->setText(FromAnsi(p.NamePrefix(i)));
  edFN->setText(FromAnsi(p.FirstName(i)));
  edMN->setText(FromAnsi(p.MiddleName(i)));
  edLN->setText(FromAnsi(p.LastName(i)));
  edSuffix->setText(FromAnsi(p.NameSuffix(i)));
  edProf->setText(FromAnsi(p.ProfTitle(i)));
  const char gender = p.Gender(i);
  // Gender is a single character, passed as a one-byte view of the local.
  edSex->setText(FromAnsi({&gender, 1}));
  edFullname->setText(FromAnsi(p.FullName(i)));
  edCare->setText(FromAnsi(p.CareOf(i)));
  edSal->setText(FromAnsi(ShownSalutation(p.Salutation(i))));
  const char level = p.GenderLevel(i);
  // Levels '1' to '5' map to buttons 0 to 4; any other character gives 0, and so -1, which marks
  // none. For '3', value 3 marks button 2, Probable Male.
  int value = level >= '0' && level <= '9' ? level - '0' : 0;
  if (value > 5) value = 0;
  MarkChoice(rgGender, value - 1);
  // A NameResult outside 0 to 5 marks no button.
  MarkChoice(rgNameType, p.NameResult(i));
  lblStatus->setText(QString("Names Parsed: %1").arg(p.NameCount()));
}

void TfrmTryIt::btnNameRunClick() {
  // Options are applied once for the whole run, so every row is parsed with the same settings.
  if (!RequireParsers() || !ApplyNameOptions()) return;
  // Both counters are captured by reference: the row lambda adds to them, and the progress lambda
  // reports their totals so far.
  int males = 0;
  int females = 0;
  const lx::TLxNameParser& p = *NameParser;
  RunBatch(
      NameBatch,
      [&](const std::string& text) {
        // Only the first name of each row is kept. An exception thrown here ends the run inside
        // RunBatch, which keeps the previous results.
        NameParser->SetInput(text);
        const char gender = p.Gender(1);
        const char level = p.GenderLevel(1);
        if (gender == 'F') ++females;
        if (gender == 'M') ++males;
        // gender, level and salutation are views of locals and of the shared buffer. MakeRow
        // converts them to QString before the lambda returns, so no view outlives its source.
        const std::string_view salutation = ShownSalutation(p.Salutation(1));
        return NameBatch.Out->MakeRow({text, p.NamePrefix(1), p.FirstName(1), p.MiddleName(1),
                                       p.LastName(1), p.NameSuffix(1), p.ProfTitle(1),
                                       std::string_view(&gender, 1), std::string_view(&level, 1),
                                       salutation});
      },
      [&](int rows) {
        return QString("Records: %1, Males: %2, Females: %3").arg(rows).arg(males).arg(females);
      });
}

/*
 * Builds the salutation options dialog from three radio-button groups (primary type, secondary
 * type, error option) and three text boxes, and the getters read those controls directly. The
 * constructor registers the first dialog created as the program's instance, and only that dialog's
 * destructor clears it. Keys reach FormKeyDown by two routes: an event filter on every child that
 * exists when construction ends, and the dialog's own keyPressEvent. A file-level counter of
 * consecutive Escapes is shared by all dialogs, and the second Escape in a row closes the dialog.
 */
#include "zbSalute.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>

namespace {

// The first dialog created; a later dialog does not replace it while it lives.
TfrmSalute* instance = nullptr;
// Escapes in a row; kept for the whole program, not per dialog or per showing.
int escapeCount = 0;

// A button's id is its index in these lists, so the getters return positions in them.
const QStringList kSalutationTypes = {"stPrefixLast", "stFirst", "stFullname", "stText"};
const QStringList kErrorOptions = {"seFullname", "seText"};

// Builds a titled box of radio buttons, one per choice, in a new QButtonGroup owned by the box and
// handed back through group. Buttons fill column by column: rows is the count divided by columns,
// rounded up, and button i goes to row i % rows, column i / rows. Four types in one column give
// rows = 4. Two error options in two columns give rows = (2+2-1)/2 = 1, which is one row of two
// buttons. checked must be a valid index, because button(checked) is dereferenced.
QGroupBox* ChoiceGroup(QWidget* parent, const char* name, const QString& title,
                       const QStringList& choices, int checked, int columns, const QString& hint,
                       QButtonGroup*& group) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  box->setToolTip(hint);
  box->setStatusTip(hint);
  group = new QButtonGroup(box);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setVerticalSpacing(0);
  const int rows = (static_cast<int>(choices.size()) + columns - 1) / columns;
  for (int i = 0; i < choices.size(); ++i) {
    auto* button = new QRadioButton(choices[i], box);
    // For example, "gbPrime0" to "gbPrime3".
    button->setObjectName(QString("%1%2").arg(name).arg(i));
    group->addButton(button, i);
    grid->addWidget(button, i % rows, i / rows);
  }
  // Starting with one button checked makes checkedId return a choice index rather than -1.
  group->button(checked)->setChecked(true);
  return box;
}

// A line edit whose tooltip and status tip are both the hint.
QLineEdit* TextBox(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setToolTip(hint);
  edit->setStatusTip(hint);
  return edit;
}

}  // namespace

TfrmSalute::TfrmSalute(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmSalute");
  setWindowTitle("Salutation Options");

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 6, 8, 6);
  grid->setVerticalSpacing(4);
  // Defaults are stPrefixLast (0) for the primary and stFirst (1) for the secondary. The error
  // group spans both columns of row 1.
  grid->addWidget(ChoiceGroup(this, "gbPrime", "Primary Salutation Type", kSalutationTypes, 0, 1,
                              "This salutation is the primary. It this one fails, the secondary "
                              "will be attempted.",
                              prime_),
                  0, 0);
  grid->addWidget(ChoiceGroup(this, "gbSec", "Secondary Salutation Type", kSalutationTypes, 1, 1,
                              "Secondary salutation will be used when the primary fails.", sec_),
                  0, 1);
  grid->addWidget(ChoiceGroup(this, "gbSalErr", "SalutationError Option", kErrorOptions, 0, 2,
                              "This option will be used when both primary and secondary "
                              "salutations fail",
                              salErr_),
                  1, 0, 1, 2);

  eText_ = TextBox(this, "eText", "FRIEND", "Static text salutation.");
  ePref_ = TextBox(this, "ePref", "DEAR", "Prefix for all salutations.");
  eSuf_ = TextBox(this, "eSuf", ":", "Suffix character for salutations.");
  // The length limit is what keeps Suffix() to one character.
  eSuf_->setMaxLength(1);
  eSuf_->setMaximumWidth(40);
  auto* texts = new QGridLayout;
  texts->addWidget(new QLabel("Salutation Text: (stText)", this), 0, 0);
  texts->addWidget(eText_, 0, 1, 1, 3);
  texts->addWidget(new QLabel("Prefix:", this), 1, 0);
  texts->addWidget(ePref_, 1, 1);
  texts->addWidget(new QLabel("Suffix:", this), 1, 2, Qt::AlignRight);
  texts->addWidget(eSuf_, 1, 3);
  grid->addLayout(texts, 2, 0, 1, 2);

  // Together with the fixed-size window hint, this stops the user from resizing the dialog.
  setFixedSize(377, 262);
  // This must run after every control is created, because it only reaches children that exist now.
  // A control added later gets no filter, so its keys reach FormKeyDown only if the control leaves
  // them unaccepted.
  WatchKeysOf(this);
  // A second dialog created while the first lives is not reachable through Instance().
  if (!instance) instance = this;
}

TfrmSalute::~TfrmSalute() {
  // Destroying any dialog other than the registered one leaves the registration alone.
  if (instance == this) instance = nullptr;
}

TfrmSalute* TfrmSalute::Instance() {
  return instance;
}

// checkedId returns the id given in addButton, which is the index into kSalutationTypes.
int TfrmSalute::PrimaryType() const {
  return prime_->checkedId();
}
int TfrmSalute::SecondaryType() const {
  return sec_->checkedId();
}
int TfrmSalute::ErrorOption() const {
  return salErr_->checkedId();
}
QString TfrmSalute::SalutationText() const {
  return eText_->text();
}
QString TfrmSalute::Prefix() const {
  return ePref_->text();
}
QString TfrmSalute::Suffix() const {
  return eSuf_->text();
}

int TfrmSalute::EscapeCount() {
  return escapeCount;
}

void TfrmSalute::WatchKeysOf(QObject* object) {
  // findChildren searches recursively, so the radio buttons inside the group boxes are filtered
  // too.
  for (QWidget* child : object->findChildren<QWidget*>()) child->installEventFilter(this);
}

// The first Escape raises the count to 1 and returns false. The second raises it to 2, resets it
// to 0 and closes the dialog. Any other key resets the count. Because the counter is file-level,
// one Escape before closing and one after reopening also close the dialog.
bool TfrmSalute::FormKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (++escapeCount > 1) {
      escapeCount = 0;
      event->accept();
      close();
      return true;
    }
    return false;
  }
  escapeCount = 0;
  return false;
}

// Keys for a control pass here first; the control then gets them itself, and
// what it leaves goes to the dialog without being counted a second time.
bool TfrmSalute::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on widgets are handled here; all other events take the normal route.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
    return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // A swallowed Escape is not delivered to the control at all.
  if (FormKeyDown(key)) return true;
  // The event is accepted before delivery so that afterwards its flag shows whether the control
  // used it; a control that ignores a key clears the flag.
  key->accept();
  // The event is delivered by hand and then true is returned, so Qt neither delivers it again nor
  // propagates it to the dialog's keyPressEvent, which would count it a second time.
  watched->event(key);
  if (!key->isAccepted()) {
    key->accept();
    // A single Escape must not close the dialog as it would close others.
    if (key->key() != Qt::Key_Escape) QDialog::keyPressEvent(key);
  }
  return true;
}

void TfrmSalute::keyPressEvent(QKeyEvent* event) {
  // Keys arrive here when the dialog itself has focus, or from a control without a filter that
  // left them unaccepted.
  if (FormKeyDown(event)) return;
  // The first Escape is accepted and dropped so that QDialog's default handling does not reject
  // the dialog.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

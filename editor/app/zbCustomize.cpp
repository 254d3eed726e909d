/*
 * Lets the user put commands from the main window's categories on its toolbars or take them off.
 * The categories and the toolbar list are copied in at construction. Picking a category fills the
 * command list with items that carry their QAction. Add and Remove act on the chosen command and
 * toolbar at once and emit ToolbarChanged, so the caller can save that bar.
 */
#include "zbCustomize.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>

TfrmCustomize::TfrmCustomize(const std::vector<TCommandCategory>& categories,
                             const QList<QToolBar*>& toolbars, QWidget* parent)
    : QDialog(parent), categories_(categories), toolbars_(toolbars) {
  setObjectName("frmCustomize");
  setWindowTitle("Customize toolbars");

  categoryList_ = new QListWidget(this);
  categoryList_->setObjectName("lbCategories");
  // Rows of the category list keep the order of categories_, which ShowCategory relies on when it
  // indexes by row.
  for (const TCommandCategory& c : categories_) categoryList_->addItem(c.Name);
  commandList_ = new QListWidget(this);
  commandList_->setObjectName("lbCommands");
  toolbarBox_ = new QComboBox(this);
  toolbarBox_->setObjectName("cbToolbar");
  for (QToolBar* t : toolbars_) toolbarBox_->addItem(t->windowTitle());

  auto* add = new QPushButton("&Add to toolbar", this);
  add->setObjectName("btnAdd");
  auto* remove = new QPushButton("&Remove from toolbar", this);
  remove->setObjectName("btnRemove");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Categories:", this), 0, 0);
  grid->addWidget(new QLabel("Commands:", this), 0, 1);
  grid->addWidget(categoryList_, 1, 0);
  grid->addWidget(commandList_, 1, 1);
  grid->addWidget(new QLabel("Toolbar:", this), 2, 0);
  grid->addWidget(toolbarBox_, 2, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(add);
  row->addWidget(remove);
  row->addStretch();
  row->addWidget(buttons);
  grid->addLayout(row, 3, 0, 1, 2);

  connect(categoryList_, &QListWidget::currentRowChanged, this, &TfrmCustomize::ShowCategory);
  connect(add, &QPushButton::clicked, this, &TfrmCustomize::AddCommand);
  connect(remove, &QPushButton::clicked, this, &TfrmCustomize::RemoveCommand);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Selecting the first row fires currentRowChanged, so the command list is filled before the
  // dialog is shown.
  categoryList_->setCurrentRow(0);
  resize(460, 320);
}

void TfrmCustomize::ShowCategory(int row) {
  commandList_->clear();
  if (row < 0 || row >= static_cast<int>(categories_.size())) return;
  for (QAction* a : categories_[static_cast<std::size_t>(row)].Commands) {
    // Ampersands mark mnemonics and are removed for display: "&Open dictionary..." is listed as
    // "Open dictionary...".
    auto* item = new QListWidgetItem(a->text().remove('&'), commandList_);
    // The action travels in the item as a QObject pointer, and ChosenCommand casts it back.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(a)));
    item->setToolTip(a->statusTip());
  }
  commandList_->setCurrentRow(0);
}

QAction* TfrmCustomize::ChosenCommand() const {
  const QListWidgetItem* item = commandList_->currentItem();
  // No current item, or a stored object that is not a QAction, gives null, which Add and Remove
  // treat as no choice.
  return item ? qobject_cast<QAction*>(item->data(Qt::UserRole).value<QObject*>()) : nullptr;
}

QToolBar* TfrmCustomize::ChosenToolbar() const {
  const int i = toolbarBox_->currentIndex();
  return i >= 0 && i < toolbars_.size() ? toolbars_[i] : nullptr;
}

void TfrmCustomize::AddCommand() {
  QAction* a = ChosenCommand();
  QToolBar* t = ChosenToolbar();
  // A command already on the bar is not added again, so this dialog never puts the same action on
  // one bar twice.
  if (!a || !t || t->actions().contains(a)) return;
  t->addAction(a);
  // The bar is shown in case it was hidden, so the added command can be seen at once.
  t->show();
  emit ToolbarChanged(t);
}

void TfrmCustomize::RemoveCommand() {
  QAction* a = ChosenCommand();
  QToolBar* t = ChosenToolbar();
  // Removing a command the bar does not carry changes nothing and emits no signal.
  if (!a || !t || !t->actions().contains(a)) return;
  t->removeAction(a);
  emit ToolbarChanged(t);
}

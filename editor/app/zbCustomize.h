// TfrmCustomize: the toolbar customisation. It lists the commands by
// category ("Default", "File", "Database", "Menus", "View") and puts a chosen
// command on a toolbar or takes it off; commands that are on no menu, such as
// the import, are reached this way. Changes apply at once.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <vector>

class QAction;
class QComboBox;
class QListWidget;
class QToolBar;

struct TCommandCategory {
  QString Name;
  QList<QAction*> Commands;
};

class TfrmCustomize : public QDialog {
  Q_OBJECT

 public:
  TfrmCustomize(const std::vector<TCommandCategory>& categories, const QList<QToolBar*>& toolbars,
                QWidget* parent = nullptr);

 signals:
  // A toolbar's commands changed (for the settings).
  void ToolbarChanged(QToolBar* toolbar);

 private:
  void ShowCategory(int row);
  QAction* ChosenCommand() const;
  QToolBar* ChosenToolbar() const;
  void AddCommand();
  void RemoveCommand();

  std::vector<TCommandCategory> categories_;
  QList<QToolBar*> toolbars_;
  QListWidget* categoryList_;
  QListWidget* commandList_;
  QComboBox* toolbarBox_;
};

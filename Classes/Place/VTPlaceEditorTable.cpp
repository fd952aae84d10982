/*
 * Builds the table that fills an editor's root view and grows with it, and cuts the ties when that
 * editor goes.
 */
#include "Place/VTPlaceEditorTable.h"

std::shared_ptr<ui::TableView> VTPlaceEditorTable::make(ui::View& root, ui::TableViewDataSource* dataSource,
                                                        ui::TableViewDelegate* delegate) {
  auto table = std::make_shared<ui::TableView>(root.bounds(), ui::TableViewStyle::Grouped);
  table->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  table->setDataSource(dataSource);
  table->setDelegate(delegate);
  root.addSubview(table);
  return table;
}

void VTPlaceEditorTable::forgetEditor(ui::TableView* table, ui::PickerView* picker) {
  // The editor was handed over as a bare pointer, which would dangle if left here.
  if (table) {
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
  }
  if (picker) {
    picker->setDataSource(nullptr);
    picker->setDelegate(nullptr);
  }
}

// The table of the editors of a place's parts (a landmark, one nearest
// station of a place): grouped, over the whole screen and growing with it,
// its rows given and answered by the editor, with a picker of the editor's
// own beside it.
#pragma once

#include <memory>

#include "UI/PickerView.h"
#include "UI/TableView.h"
#include "UI/View.h"

struct VTPlaceEditorTable {
  // The table, added to `root`.
  static std::shared_ptr<ui::TableView> make(ui::View& root, ui::TableViewDataSource* dataSource,
                                             ui::TableViewDelegate* delegate);
  // The editor is going: its table and its picker, which a view tree kept
  // elsewhere may hold on to, no longer call it. Either may be missing (the
  // view never loaded).
  static void forgetEditor(ui::TableView* table, ui::PickerView* picker);
};

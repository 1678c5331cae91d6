/*
 * Reads the selected row without making the view: no view or no selection gives -1.
 */
#include "front/qt/QtControls.h"

namespace pelorin {

int QtListBox::listIndex() const {
  const CatchLogWidgets* widgets = widgets_.existing();
  if (!widgets) return -1;
  const QModelIndexList selected = widgets->list1.selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.front().row();
}

}  // namespace pelorin

/*
 * Gives the combo box's selected-item text, with range-checked index.
 */
#include "app/core/controles.h"

std::string TComboBox::Text() const {
  if (ItemIndex < 0 || ItemIndex >= static_cast<int>(Items.size())) return {};
  return Items[static_cast<size_t>(ItemIndex)];
}

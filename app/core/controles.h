#pragma once
// State of the window's controls, held by the application core (no widgets):
// the Qt window binds each widget to one of these and the core reads and
// writes them as the handlers and builders run. Names follow the controls'
// own properties (Text, Checked, ItemIndex, Lines) so code reads like the
// window it drives.

#include <string>
#include <vector>

#include "app/core/linhas.h"

struct TEdit {
  std::string Text;
  bool Enabled = true;
  bool Visible = true;
};

struct TCheckBox {
  bool Checked = false;
  bool Enabled = true;
  bool Visible = true;
};

// A radio group or a list with a selected item (-1: none). Its buttons can be
// disabled one by one (ItemsEnabled shorter than the items: the rest enabled).
struct TRadioGroup {
  int ItemIndex = 0;
  bool Enabled = true;
  bool Visible = true;
  std::vector<bool> ItemsEnabled;
  bool ItemEnabled(int i) const {
    return i < 0 || i >= static_cast<int>(ItemsEnabled.size()) ||
           ItemsEnabled[static_cast<size_t>(i)];
  }
  void SetItemEnabled(int i, bool enabled) {
    if (i < 0) return;
    if (static_cast<int>(ItemsEnabled.size()) <= i) ItemsEnabled.resize(i + 1, true);
    ItemsEnabled[static_cast<size_t>(i)] = enabled;
  }
};

struct TComboBox {
  std::vector<std::string> Items;
  int ItemIndex = -1;
  bool Enabled = true;
  // The selected item's text; empty when none is selected.
  std::string Text() const;
};

struct TMemo {
  TLinhas Lines;
  bool Visible = true;
};

struct TButton {
  bool Enabled = true;
  bool Visible = true;
  std::string Caption;  // empty: the window's own caption
};

// A panel: a group of controls shown or hidden together.
struct TPanel {
  bool Visible = true;
};

struct TLabel {
  std::string Caption;
  bool Visible = true;
};

// A page of a page control.
struct TTabSheet {
  bool TabVisible = true;
  bool Enabled = true;
  std::string Caption;
};

// A page control: its pages in order and the active one.
struct TPageControl {
  std::vector<TTabSheet> Pages;
  int ActivePageIndex = 0;
  TTabSheet& operator[](int i) { return Pages[static_cast<size_t>(i)]; }
  const TTabSheet& operator[](int i) const { return Pages[static_cast<size_t>(i)]; }
};

/*
 * Joins and splits the lines of a text list, and reads a combo box's chosen item.
 */
#include "app/controles.h"

std::string TLinhas::Text() const {
  std::string texto;
  for (const auto& l : linhas_) {
    texto += l;
    texto += "\r\n";
  }
  return texto;
}

// Accepts CR, LF or CRLF, and a final terminator adds no empty line, so "a\r\nb\r\n" gives two
// lines and Text rebuilds it unchanged.
void TLinhas::SetText(std::string_view texto) {
  linhas_.clear();
  std::string atual;
  for (size_t i = 0; i < texto.size(); ++i) {
    char c = texto[i];
    if (c == '\r' || c == '\n') {
      linhas_.push_back(std::move(atual));
      atual.clear();
      if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    } else {
      atual += c;
    }
  }
  if (!atual.empty()) linhas_.push_back(std::move(atual));
}

std::string TComboBox::Text() const {
  // An index of -1, or one past the end, gives an empty string.
  if (ItemIndex < 0 || ItemIndex >= static_cast<int>(Items.size())) return {};
  return Items[static_cast<size_t>(ItemIndex)];
}

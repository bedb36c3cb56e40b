/*
 * Enciphers bytes with a running key: each byte is shifted by the key letter at its position,
 * added to encipher and subtracted to decipher, modulo 256, so DecifraBytes undoes CifraBytes for
 * any bytes. The text forms convert UTF-8 to Windows-1252 before enciphering and back after
 * deciphering. The constructor rejects any key that is not 50 letters, so PosicaoDaChave's
 * positions 0..49 always fall inside it.
 */
#include "app/core/cifra_kv.h"

#include <stdexcept>

#include "foundation/util/code_page.h"

// The default must pass ChaveValida, or every default construction would throw.
const char TCifraKV::kChavePadrao[] = "OrvaloKVeSocialChaveDaCopiaInstaladaControleKVabcd";

namespace {

// 0-based key position of the i-th character: 0..49, then 1..49 over and over.
size_t PosicaoDaChave(size_t i) {
  // Example: i=49 uses position 49, i=50 wraps to 1, i=98 uses 49 and i=99 uses 1 again, so
  // position 0 keys only the first byte.
  return i < 50 ? i : 1 + (i - 50) % 49;
}

}  // namespace

bool TCifraKV::ChaveValida(std::string_view chave) {
  if (chave.size() != 50) return false;
  for (char c : chave) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

TCifraKV::TCifraKV(std::string chave) : chave_(std::move(chave)) {
  if (!ChaveValida(chave_))
    throw std::invalid_argument("A chave da cifra deve ter 50 letras (A-Z, a-z)");
}

std::string TCifraKV::CifraBytes(std::string_view bytes) const {
  std::string out(bytes.size(), '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Example: byte 0xF0 plus key byte 0x61 is 0x151, kept as 0x51; deciphering, 0x51 minus 0x61
    // wraps back to 0xF0.
    out[i] = static_cast<char>((static_cast<unsigned char>(bytes[i]) +
                                static_cast<unsigned char>(chave_[PosicaoDaChave(i)])) &
                               0xFF);
  }
  return out;
}

std::string TCifraKV::DecifraBytes(std::string_view bytes) const {
  std::string out(bytes.size(), '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    out[i] = static_cast<char>((static_cast<unsigned char>(bytes[i]) -
                                static_cast<unsigned char>(chave_[PosicaoDaChave(i)])) &
                               0xFF);
  }
  return out;
}

std::string TCifraKV::Cifra(std::string_view texto) const {
  return CifraBytes(UTF8ToWin1252(texto));
}

std::string TCifraKV::Decifra(std::string_view bytes) const {
  return Win1252ToUTF8(DecifraBytes(bytes));
}

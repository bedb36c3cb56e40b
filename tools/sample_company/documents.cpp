/*
 * Builds Brazilian document numbers whose trailing check digits follow modulus-11 rules, checks
 * them, and applies a byte-wise running-key cipher. Generators draw random base digits from the
 * caller's mt19937 and append digits from CpfDigit, or from Mod11Digit with a fixed weight table.
 * Validators recompute those digits from the leading part and compare. Encipher adds and Decipher
 * subtracts the key byte that KeyPosition picks, modulo 256, so with the same key each undoes the
 * other.
 */
#include "documents.h"

namespace sample {
namespace {

std::string Digits(std::mt19937& rng, int n) {
  std::uniform_int_distribution<int> d(0, 9);
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + d(rng)));
  return s;
}

// Weighted sum of the first n digits modulo 11: a remainder of 0 or 1 gives digit 0, any other r
// gives 11 - r. For example, a sum of 95 leaves 7 and gives 4.
int Mod11Digit(const std::string& base, const int* weights, int n, bool pis) {
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += (base[i] - '0') * weights[i];
  int r = sum % 11;
  if (pis) {
    int d = 11 - r;
    return d >= 10 ? 0 : d;
  }
  return r < 2 ? 0 : 11 - r;
}

// Weights run from size + 1 down to 2, so the first digit uses 10..2 over nine digits and the
// second uses 11..2 over ten. For 111444777 the sum is 162, remainder 8, digit 3; the second pass
// sums to 204, remainder 6, digit 5, giving 11144477735.
int CpfDigit(const std::string& base) {
  int n = static_cast<int>(base.size());
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += (base[i] - '0') * (n + 1 - i);
  int r = sum % 11;
  return r < 2 ? 0 : 11 - r;
}

const int kCnpj1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
const int kCnpj2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
const int kPis[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

bool AllSame(const std::string& s) {
  return s.find_first_not_of(s[0]) == std::string::npos;
}

}  // namespace

std::string MakeCpf(std::mt19937& rng) {
  std::string b;
  // Redraws any base of one repeated digit, since ValidCpf rejects a CPF made of a single digit.
  do {
    b = Digits(rng, 9);
  } while (AllSame(b));
  b.push_back(static_cast<char>('0' + CpfDigit(b)));
  b.push_back(static_cast<char>('0' + CpfDigit(b)));
  return b;
}

std::string CnpjWithBranch(const std::string& cnpj, int branch) {
  char buf[8];
  // Branch 1 becomes 0001 after the first eight digits of cnpj; anything past those eight is
  // dropped.
  std::snprintf(buf, sizeof buf, "%04d", branch);
  std::string b = cnpj.substr(0, 8) + buf;
  b.push_back(static_cast<char>('0' + Mod11Digit(b, kCnpj1, 12, false)));
  b.push_back(static_cast<char>('0' + Mod11Digit(b, kCnpj2, 13, false)));
  return b;
}

std::string MakeCnpj(std::mt19937& rng, int branch) {
  return CnpjWithBranch(Digits(rng, 8) + "000000", branch);
}

std::string MakePis(std::mt19937& rng) {
  std::string b = "1" + Digits(rng, 9);
  b.push_back(static_cast<char>('0' + Mod11Digit(b, kPis, 10, true)));
  return b;
}

bool ValidCpf(const std::string& c) {
  if (c.size() != 11 || AllSame(c)) return false;
  std::string b = c.substr(0, 9);
  b.push_back(static_cast<char>('0' + CpfDigit(b)));
  b.push_back(static_cast<char>('0' + CpfDigit(b)));
  return b == c;
}

bool ValidCnpj(const std::string& c) {
  if (c.size() != 14) return false;
  std::string b = c.substr(0, 12);
  b.push_back(static_cast<char>('0' + Mod11Digit(b, kCnpj1, 12, false)));
  b.push_back(static_cast<char>('0' + Mod11Digit(b, kCnpj2, 13, false)));
  return b == c;
}

bool ValidPis(const std::string& p) {
  if (p.size() != 11) return false;
  return p[10] - '0' == Mod11Digit(p, kPis, 10, true);
}

namespace {
// Position 50 maps to 1, 98 to 49 and 99 back to 1, so only key bytes 0 to 49 are read.
size_t KeyPosition(size_t i) {
  // 0-based index into the key: 0,1,..,49, then 1,..,49, 1,..
  if (i < 50) return i;
  return 1 + (i - 50) % 49;
}
}  // namespace

std::string Encipher(const std::string& text, const std::string& key) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned bytes are added and masked, so 200 + 100 gives 44; Decipher's masked difference
    // turns 44 back into 200.
    out.push_back(static_cast<char>(
        (static_cast<unsigned char>(text[i]) + static_cast<unsigned char>(key[KeyPosition(i)])) &
        0xFF));
  }
  return out;
}

std::string Decipher(const std::string& text, const std::string& key) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out.push_back(static_cast<char>(
        (static_cast<unsigned char>(text[i]) - static_cast<unsigned char>(key[KeyPosition(i)])) &
        0xFF));
  }
  return out;
}

}  // namespace sample

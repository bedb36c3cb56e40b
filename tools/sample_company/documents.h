#pragma once
// Brazilian document numbers with valid check digits, for sample data.

#include <cstdint>
#include <random>
#include <string>

namespace sample {

// 11 digits.
std::string MakeCpf(std::mt19937& rng);
// 14 digits; `branch` is the establishment number (1 = head office).
std::string MakeCnpj(std::mt19937& rng, int branch = 1);
std::string CnpjWithBranch(const std::string& cnpj, int branch);
// 11 digits (PIS/PASEP/NIT).
std::string MakePis(std::mt19937& rng);

bool ValidCpf(const std::string& cpf);
bool ValidCnpj(const std::string& cnpj);
bool ValidPis(const std::string& pis);

// The running-key cipher of the control file: key positions 1..50, then
// 2..50 over and over; byte + key (mod 256) to encipher.
std::string Encipher(const std::string& text, const std::string& key);
std::string Decipher(const std::string& text, const std::string& key);

}  // namespace sample

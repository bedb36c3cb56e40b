/*
 * Holds the fixed tables the sample generator draws from: cities with their state and two code
 * strings, first and last names, streets, districts, jobs, and payroll items with their nature,
 * kind and three two-digit code columns. It also declares the two formatters for padded numbers
 * and dates. The arrays are declared inline, so every file that includes this header shares one
 * definition of each.
 */
#pragma once
// The fixed data the sample company draws from: cities, names, streets, jobs and
// payroll items, and the text forms of numbers and dates its rows use.

#include <string>

namespace sample {

// Each field is a static string literal, so a city can be copied without owning any memory.
struct TCity {
  const char* name;
  const char* uf;
  const char* ibge;
  const char* cep;
};

inline const TCity kCities[] = {{"Belo Horizonte", "MG", "3106200", "30130-000"},
                                {"Contagem", "MG", "3118601", "32010-000"},
                                {"Uberlândia", "MG", "3170206", "38400-000"},
                                {"São Paulo", "SP", "3550308", "01310-000"},
                                {"Juiz de Fora", "MG", "3136702", "36010-000"}};
inline const char* const kFirst[] = {
    "José",   "Maria",   "João",     "Ana",    "Antônio",   "Francisca", "Carlos", "Adriana",
    "Paulo",  "Juliana", "Lucas",    "Márcia", "Luiz",      "Fernanda",  "Pedro",  "Patrícia",
    "Marcos", "Aline",   "Raimundo", "Sandra", "Conceição", "Gonçalo",   "Inês",   "Cecília"};
inline const char* const kLast[] = {"Silva",    "Santos",    "Oliveira",  "Souza",    "Rodrigues",
                                    "Ferreira", "Alves",     "Pereira",   "Lima",     "Gomes",
                                    "Araújo",   "Ribeiro",   "Carvalho",  "Simões",   "Gonçalves",
                                    "Brandão",  "Magalhães", "Conceição", "Assunção", "Damião"};
inline const char* const kStreets[] = {"Rua da Bahia",  "Avenida Afonso Pena", "Rua dos Tupis",
                                       "Rua São Paulo", "Avenida Amazonas",    "Rua Espírito Santo",
                                       "Rua Guajajaras"};
inline const char* const kDistricts[] = {"Centro",  "Funcionários", "Savassi",
                                         "Lourdes", "Barro Preto",  "Santa Efigênia"};

// Each job pairs a five-digit code with a name and a six-digit string in cbo.
struct TJob {
  const char* code;
  const char* name;
  const char* cbo;
};
// The last entry has a code but an empty name and an empty cbo string.
inline const TJob kJobs[] = {{"00001", "Auxiliar Administrativo", "411010"},
                             {"00002", "Padeiro", "848305"},
                             {"00003", "Confeiteiro", "848310"},
                             {"00004", "Balconista", "521125"},
                             {"00005", "Gerente Comercial", "142305"},
                             {"00006", "Motorista de Entregas", "782310"},
                             {"00007", "Auxiliar de Limpeza", "514320"},
                             {"00008", "Caixa", "421125"},
                             {"00009", "Jovem Aprendiz", "411005"},
                             {"00010", "Técnico em Segurança", "351605"},
                             {"00011", "", ""}};

// nat is a four-digit code string. cp, irrf and fgts are two-digit strings, with "00" appearing
// where the item carries none.
struct TItem {
  const char* code;
  const char* desc;
  const char* nat;
  char kind;  // P provento, D desconto, I informativo
  const char* cp;
  const char* irrf;
  const char* fgts;
};
// The payroll rows use 001 and 011 for salary and INSS, 006 and 007 for vacations, 008 for the
// 13th salary, 014 for the health plan, 016 for pension, and 521 or 524 for workers without bond.
// Code 777, written by PayrollCases, is absent here, which is the situation that case sets up.
inline const TItem kItems[] = {
    {"001", "Salário Mensal", "1000", 'P', "11", "11", "11"},
    {"002", "Horas Extras 50%", "1003", 'P', "11", "11", "11"},
    {"003", "Adicional Noturno", "1205", 'P', "11", "11", "11"},
    {"004", "Descanso Semanal Remunerado", "1002", 'P', "11", "11", "11"},
    {"005", "Gratificação de Função", "1202", 'P', "11", "11", "11"},
    {"006", "Férias", "1020", 'P', "11", "13", "11"},
    {"007", "1/3 de Férias", "1016", 'P', "11", "13", "11"},
    {"008", "13º Salário", "5001", 'P', "12", "12", "12"},
    {"009", "Salário Família", "1409", 'P', "51", "00", "00"},
    {"010", "Vale Transporte", "9216", 'D', "00", "00", "00"},
    {"011", "INSS", "9201", 'D', "31", "00", "00"},
    {"012", "IRRF", "9203", 'D', "00", "31", "00"},
    {"013", "Contribuição Sindical", "9231", 'D', "00", "00", "00"},
    {"014", "Plano de Saúde", "9219", 'D', "00", "00", "00"},
    {"015", "Adiantamento Salarial", "9200", 'D', "00", "00", "00"},
    {"016", "Pensão Alimentícia", "9213", 'D', "00", "51", "00"},
    {"017", "Faltas", "9207", 'D', "11", "11", "11"},
    {"018", "Insalubridade", "1202", 'P', "11", "11", "11"},
    {"019", "Base FGTS (informativa)", "1000", 'I', "00", "00", "00"},
    {"020", "Comissões", "1010", 'P', "11", "11", "11"},
    {"500", "Saldo de Salário Rescisão", "1000", 'P', "11", "11", "11"},
    {"501", "Aviso Prévio Indenizado", "6001", 'P', "00", "00", "21"},
    {"502", "Férias Indenizadas", "6006", 'P', "00", "00", "00"},
    {"603", "13º Salário Rescisão", "5001", 'P', "12", "12", "12"},
    {"524", "Honorários de Autônomo", "3501", 'P', "13", "11", "00"},
    {"521", "Pró-labore", "3501", 'P', "13", "11", "00"},
    {"099", "Rubrica Desativada", "1000", 'P', "11", "11", "11"},
};

// `v` with leading zeros to `width` digits.
std::string Pad(int v, int width);
// DD/MM/YYYY.
std::string Date(int d, int m, int y);

}  // namespace sample

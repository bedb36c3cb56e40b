#pragma once
// What the periodic builders other than remuneration and payments share:
// the period of a register row, the period of the main window's controls,
// the company's responsible person and the rows a register row links to.

#include <string>

#include "app/builders/apoio_construcao.h"
#include "app/builders/leitor.h"
#include "esocial/core/common.h"

// The period of a register row (PERAPUR, INDAPUR): annual for INDAPUR "2",
// when `anoSozinho` with the year only.
struct TApuracao {
  tpIndApuracao indApuracao{};
  std::string perApur;
};
TApuracao ApuracaoDaLinha(TLeitor& r, bool anoSozinho);
// The same into an event's IndApuracao and perApur.
void ApuracaoDoRegistro(TLeitor& r, TIdeEvento3& ide, bool anoSozinho = false);

// The payroll month as monthly, or as annual (its year) when the run's
// period is the year.
template <class TIde>
void ApuracaoDaFolha(TApoioConstrucao& ap, TIde& ide) {
  const std::string& mes = ap.Entrada().mesFolha;
  const bool anual = ap.Entrada().apuracaoAnual;
  ide.IndApuracao = anual ? tpIndApuracao::ipaAnual : tpIndApuracao::iapuMensal;
  ide.perApur = anual ? mes.substr(0, 4) : mes;
}

// The person responsible for the information: DADOS's RESP_BU, CPF_BU,
// FONE_BU (without punctuation) and EMAIL_BU.
TIdeRespInf ResponsavelDaEmpresa(TApoioConstrucao& ap);

// Puts `destino` on the row whose `chave` equals the register row's
// `vinculo` column (the establishment, tax allocation or union the row names)
// and answers true. A blank link answers `!obrigatorio` and leaves
// `destino` as it is (the caller reads nothing of it then); `obrigatorio`
// also records the column's line. A link to no row records a line naming it.
bool LocalizaVinculo(TApoioConstrucao& ap, TLeitor& r, const char* vinculo, xbase::TTable& destino,
                     const char* chave, bool obrigatorio);

// The rows of the record a key names, for every kind's builder.

#include "app/builders/localiza_registro.h"

#include <optional>

#include "app/builders/apoio_construcao.h"
#include "app/core/catalogo_dados.h"
#include "app/core/chave_registro.h"
#include "app/core/evento_do_cpf.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

using C = TConstrutor;
using xbase::TValue;

bool Numerica(xbase::TTable& t, const char* campo) {
  const char tipo = t.FieldByName(campo).Def().type;
  return tipo == 'N' || tipo == 'F' || tipo == 'I';
}

// The code as the column compares it (numbers by value); none for a blank
// code, or text in a number column.
std::optional<TValue> Valor(xbase::TTable& t, const char* campo, const std::string& codigo) {
  const std::string texto = TrimText(codigo);
  if (texto.empty()) return std::nullopt;
  if (!Numerica(t, campo)) return TValue(texto);
  int64_t n = 0;
  if (!TryTextToInt(texto, n)) return std::nullopt;
  return TValue(n);
}

// The table's current row holds the code.
bool MesmoCodigo(xbase::TTable& t, const char* campo, const std::string& codigo) {
  const std::optional<TValue> valor = Valor(t, campo, codigo);
  if (!valor) return false;
  const xbase::TField f = t.FieldByName(campo);
  if (!Numerica(t, campo)) return TrimText(f.AsString()) == valor->AsString();
  int64_t n = 0;
  return TryTextToInt(TrimText(f.AsString()), n) && n == valor->AsInteger();
}

// `t` on the key's row: the row the key numbers (while it holds the key's
// code, when the key gives one), else the first row of the code.
bool NaTabela(xbase::TTable& t, const char* campo, const TChaveRegistro& c) {
  if (c.linha != 0)
    return t.GoTo(c.linha) && (TrimText(c.codigo).empty() || MesmoCodigo(t, campo, c.codigo));
  const std::optional<TValue> valor = Valor(t, campo, c.codigo);
  return valor && t.Locate({campo}, {*valor});
}

template <class TDados>
std::string CodigoDaLinha(TDados& t, const char* campo) {
  return TrimText(t.FieldByName(campo).AsString());
}

// A query over a whole table on the row of a code, opened when closed and
// read again once when it misses the code (a row written since it opened).
bool NaConsulta(xbase::TQuery& q, const char* campo, const std::string& codigo) {
  const std::string texto = TrimText(codigo);
  if (texto.empty()) return false;
  if (!q.Active()) q.Open();
  if (q.Locate({campo}, {TValue(texto)})) return true;
  q.Close();
  q.Open();
  return q.Locate({campo}, {TValue(texto)});
}

std::string PeriodoDa(TApoioConstrucao& ap, const TChaveRegistro& c) {
  return c.periodo.empty() ? ap.Entrada().mesFolha : c.periodo;
}

// The apuration indicator of the key ("1" or "2"), else the run's.
std::string ApuracaoDa(TApoioConstrucao& ap, const TChaveRegistro& c) {
  return !TrimText(c.indApuracao).empty() ? TrimText(c.indApuracao)
                                          : (ap.Entrada().apuracaoAnual ? "2" : "1");
}

// The CPF of the key's worker (its own, or the worker's of its type and
// code); "" when it names none.
std::string CpfDa(TApoioConstrucao& ap, const TChaveRegistro& c) {
  if (!TrimText(c.cpf).empty()) return TrimText(c.cpf);
  const std::string codigo = TrimText(c.codigo);
  if (codigo.empty() || c.tipoTrabalhador.empty()) return {};
  const bool empregado = c.tipoTrabalhador == "F";
  xbase::TTable& t = empregado ? ap.DM().adst_FUNCIONARIOS() : ap.DM().adst_FOCADAUT();
  if (!t.Locate({empregado ? "CODIGO_FUN" : "CODCAD_AUT"}, {TValue(codigo)})) return {};
  return CodigoDaLinha(t, empregado ? "CPF_FUN" : "CPF_AUT");
}

// A CPF's rows of the period: every bond of the person, whatever bond the
// key names (a key by worker, type and code, finds its CPF in its own rows:
// an employee and a worker without bond may share a code).
bool Remuneracoes(TApoioConstrucao& ap, const TChaveRegistro& c) {
  TDMeSocial& dm = ap.DM();
  const std::string mes = PeriodoDa(ap, c);
  const std::string apuracao = ApuracaoDa(ap, c);
  std::string cpf = TrimText(c.cpf);
  if (cpf.empty()) {
    if (TrimText(c.codigo).empty() || c.tipoTrabalhador.empty()) return false;
    if (!AbreRemuneracoesDoTrabalhador(dm, mes, apuracao, c.tipoTrabalhador, c.codigo))
      return false;
    cpf = CodigoDaLinha(dm.ADSq_ES1200(), "CPF");
    if (cpf.empty()) return true;  // rows without a CPF: the worker's own
  }
  return AbreRemuneracoesDoCpf(dm, mes, apuracao, cpf);
}

bool Pagamentos(TApoioConstrucao& ap, const TChaveRegistro& c) {
  const std::string cpf = CpfDa(ap, c);
  if (cpf.empty()) return false;
  xbase::TQuery& q = ap.DM().ADSq_ES1210();
  q.Close();
  q.ClearParams();
  // A month's payments of the CPF, of any apuration indicator (the data
  // module's own query), or of the key's.
  const bool umaApuracao = !c.indApuracao.empty();
  q.SetSQL(DefConsulta(umaApuracao ? "ADSq_ES1210CPF" : "ADSq_ES1210").sql);
  q.ParamByName(umaApuracao ? "xPeriodo" : "xPerApur") = TValue(PeriodoDa(ap, c));
  if (umaApuracao) q.ParamByName("xIndApur") = ValorApuracao(ApuracaoDa(ap, c));
  q.ParamByName("xCPF") = TValue(cpf);
  q.Open();
  return !q.IsEmpty();
}

// An employee in the employee table and in the employee query, which the
// builders of the employee's events read both.
bool Funcionario(TDMeSocial& dm, const TChaveRegistro& c) {
  xbase::TTable& t = dm.adst_FUNCIONARIOS();
  return NaTabela(t, "CODIGO_FUN", c) &&
         NaConsulta(dm.adsq_FUNCIONARIOS(), "CODIGO_FUN", CodigoDaLinha(t, "CODIGO_FUN"));
}

// A payment to a worker without bond and the worker it names (its code in
// five digits, as FOCADAUT keeps it).
bool PagamentoSemVinculo(TDMeSocial& dm, const TChaveRegistro& c) {
  xbase::TTable& pagamentos = dm.adst_FOAUTONOMO();
  if (!NaTabela(pagamentos, "CODIGO_AUT", c)) return false;
  int64_t trabalhador = 0;
  if (!TryTextToInt(CodigoDaLinha(pagamentos, "CODAUT_AUT"), trabalhador)) return false;
  return dm.adst_FOCADAUT().Locate(
      {"CODCAD_AUT"}, {TValue(FormataNumeroZeros(static_cast<double>(trabalhador), 5, 0))});
}

// A dismissal: the rescission row of the employee and the employee.
bool Desligamento(TDMeSocial& dm, const TChaveRegistro& c) {
  xbase::TTable& rescisoes = dm.adst_FORECISA();
  if (!NaTabela(rescisoes, "CODFUN_REC", c)) return false;
  return dm.adst_FUNCIONARIOS().Locate({"CODIGO_FUN"},
                                       {TValue(CodigoDaLinha(rescisoes, "CODFUN_REC"))});
}

// The kinds whose record is one row of one table, by its key column.
struct TRegistroDeTabela {
  TConstrutor tipo;
  xbase::TTable& (TDMeSocial::*tabela)();
  const char* chave;
};
constexpr TRegistroDeTabela kRegistrosDeTabela[] = {
    {C::S1000, &TDMeSocial::adst_S1000, "NO_REG"},
    {C::S1005, &TDMeSocial::adst_S1005, "NO_REG"},
    {C::S1020, &TDMeSocial::adst_S1020, "NO_REG"},
    {C::S1030, &TDMeSocial::adst_FUNCAO, "COD_FUNC"},
    {C::S1070, &TDMeSocial::adst_ES_PROCJ, "COD_REG"},
    {C::S1250, &TDMeSocial::adst_S1250, "NO_REG"},
    {C::S1260, &TDMeSocial::adst_S1260, "NO_REG"},
    {C::S1270, &TDMeSocial::adst_S1270, "NO_REG"},
    {C::S1280, &TDMeSocial::adst_S1280, "NO_REG"},
    {C::S1300, &TDMeSocial::adst_S1300, "NO_REG"},
    {C::S2230, &TDMeSocial::adst_FUNAFA, "CODIGO_AFA"},
    {C::S2230TSV, &TDMeSocial::adst_AUTAFA, "CODIGO_AFA"},
    {C::S2250, &TDMeSocial::adst_FOAVISOP, "NO_REG"},
    {C::S2260, &TDMeSocial::adst_S2260, "NO_REG"},
    {C::S2298, &TDMeSocial::adst_S2298, "NO_REG"},
    {C::S2300, &TDMeSocial::adst_FOCADAUT, "CODCAD_AUT"},
    {C::S2306, &TDMeSocial::adst_FOCADAUT, "CODCAD_AUT"},
    {C::S2399, &TDMeSocial::adst_FOCADAUT, "CODCAD_AUT"},
};

}  // namespace

bool LocalizaRegistro(TApoioConstrucao& ap, const TChaveRegistro& c) {
  TDMeSocial& dm = ap.DM();
  for (const TRegistroDeTabela& r : kRegistrosDeTabela)
    if (r.tipo == c.tipo) return NaTabela((dm.*r.tabela)(), r.chave, c);
  switch (c.tipo) {
    case C::S1010: {
      // The item's table row and the payroll-item query on the same item:
      // the event never mixes two items.
      xbase::TTable& eventos = dm.adst_EVENTOS();
      return NaTabela(eventos, "CODIGO_EVE", c) &&
             NaConsulta(dm.adsq_Eventos(), "CODIGO_EVE", CodigoDaLinha(eventos, "CODIGO_EVE"));
    }
    case C::S1050:
      return NaConsulta(dm.adsq_FOTABESC(), "COD_ESC", c.codigo);
    case C::S1200:
      return Remuneracoes(ap, c);
    case C::S1200TSV:
      return PagamentoSemVinculo(dm, c);
    case C::S1210:
      return Pagamentos(ap, c);
    case C::S2190:
    case C::S2200:
    case C::S2205:
    case C::S2206:
      return Funcionario(dm, c);
    case C::S2299:
      return Desligamento(dm, c);
    case C::S1295:
    case C::S1298:
    case C::S1299:
    case C::S3000:
      return true;
    default:
      return false;
  }
}

bool EncontraRegistro(TApoioConstrucao& ap, const TChaveRegistro& chave) {
  if (LocalizaRegistro(ap, chave)) return true;
  ap.Contexto().progresso.Add(chave.Nome() + ": registro não encontrado, nada é enviado.");
  ap.Estado().semRegistro = true;
  return false;
}

// The bonds of a CPF's remuneration or payment event, from its staging rows.

#include "app/core/evento_do_cpf.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/core/catalogo_dados.h"
#include "app/core/dm_esocial.h"
#include "app/core/tipos_registro.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

void AcrescentaVinculosDoCpf(TDMeSocial& dm, TRegistroNoHistorico& historico, bool remuneracao,
                             const std::string& mes, const std::string& indApuracao,
                             const std::string& cpf) {
  // A blank CPF leaves `historico` unchanged.
  if (TrimText(cpf).empty()) return;
  // Remuneration always filters by apuration; payments do so only when an indicator is given, or
  // else they query the whole month without xIndApur.
  const bool porApuracao = remuneracao || !TrimText(indApuracao).empty();
  TConsultaAvulsa linhas(dm, remuneracao   ? "ADSq_ES1200_VinculosDoCpf"
                             : porApuracao ? "ADSq_ES1210_VinculosDoCpf"
                                           : "ADSq_ES1210_VinculosDoCpfNoMes");
  linhas->ParamByName("xPeriodo") = xbase::TValue(TrimText(mes));
  linhas->ParamByName("xCPF") = xbase::TValue(TrimText(cpf));
  if (porApuracao) linhas->ParamByName("xIndApur") = ValorApuracao(indApuracao);
  linhas->Open();
  using T = TTipoRegistro;
  for (linhas->First(); !linhas->Eof(); linhas->Next()) {
    // TP_TRAB "F" takes the employee types; any other value takes the types without bond. For
    // example, remuneration with "F" gives Numero(T::Remuneracao).
    const bool empregado = TrimText(linhas->FieldByName("TP_TRAB").AsString()) == "F";
    const int tipoReg = remuneracao ? Numero(empregado ? T::Remuneracao : T::RemuneracaoSemVinculo)
                                    : Numero(empregado ? T::Pagamentos : T::PagamentosSemVinculo);
    const TRegistroNoHistorico::TVinculo v{tipoReg,
                                           TrimText(linhas->FieldByName("CODTRAB").AsString())};
    // Rows without a worker code are skipped, and a bond already present is not added again, so
    // bonds stay unique in the order first seen.
    if (v.registro.empty()) continue;
    if (std::find(historico.vinculos.begin(), historico.vinculos.end(), v) ==
        historico.vinculos.end())
      historico.vinculos.push_back(v);
  }
}

TRegistroNoHistorico HistoricoDoEventoDoCpf(TDMeSocial& dm, const TChaveRegistro& chave) {
  TRegistroNoHistorico historico = chave.Chave();
  // Only S1200 counts as remuneration; every other key type is treated as payments.
  AcrescentaVinculosDoCpf(dm, historico, chave.tipo == TConstrutor::S1200, chave.periodo,
                          chave.indApuracao, chave.cpf);
  return historico;
}

xbase::TValue ValorApuracao(const std::string& indApuracao) {
  // An empty indicator counts as "1". For example, "2" becomes the integer 2, while a non-numeric
  // text is passed as text.
  const std::string texto = TrimText(indApuracao).empty() ? "1" : TrimText(indApuracao);
  int64_t n = 0;
  return TryTextToInt(texto, n) ? xbase::TValue(n) : xbase::TValue(texto);
}

namespace {

bool AbreRemuneracoes(TDMeSocial& dm, const char* consulta, const std::string& mes,
                      const std::string& indApuracao,
                      const std::vector<std::pair<const char*, xbase::TValue>>& params) {
  // Every call reuses the data module's one ADSq_ES1200 query: it is closed, its parameters
  // cleared and its SQL replaced, so an earlier result on it is lost.
  xbase::TQuery& q = dm.ADSq_ES1200();
  q.Close();
  q.ClearParams();
  q.SetSQL(DefConsulta(consulta).sql);
  for (const auto& [nome, valor] : params) q.ParamByName(nome) = valor;
  q.ParamByName("xPeriodo") = xbase::TValue(TrimText(mes));
  q.ParamByName("xIndApur") = ValorApuracao(indApuracao);
  q.Open();
  // True when at least one row came back; the query is left open for the caller to read.
  return !q.IsEmpty();
}

}  // namespace

bool AbreRemuneracoesDoCpf(TDMeSocial& dm, const std::string& mes, const std::string& indApuracao,
                           const std::string& cpf) {
  return AbreRemuneracoes(dm, "ADSq_ES1200CPF", mes, indApuracao,
                          {{"xCPF", xbase::TValue(TrimText(cpf))}});
}

bool AbreRemuneracoesDoTrabalhador(TDMeSocial& dm, const std::string& mes,
                                   const std::string& indApuracao, const std::string& tipo,
                                   const std::string& codigo) {
  // The type is passed as given, while the code is trimmed.
  return AbreRemuneracoes(
      dm, "ADSq_ES1200", mes, indApuracao,
      {{"xCodTrab", xbase::TValue(TrimText(codigo))}, {"xTpTrab", xbase::TValue(tipo)}});
}

// The worker walks of the dispatcher: the month's CPF groups in the order of
// the month's CPF query, each group's bonds read in the data module's query
// of one CPF's rows, and one event per CPF, period and apuration, built for a
// bond the payroll tables have.

#include "app/run/percurso_trabalhadores.h"

#include <optional>
#include <string>
#include <vector>

#include "app/core/coletor_validacoes.h"
#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "app/run/partes_geracao.h"
#include "foundation/util/text_utils.h"

namespace geracao {
namespace {

// ---------------------------------------------------------------------------
// Worker walks of S-1200 and S-1210: the month's worker groups (the CPFs of
// the month's staging rows), each yielding the key of its CPF's event.

struct TTrabalhadoresPercorridos {
  TConstrutor construtor;
  const char* grupos;  // the month's CPFs
  const char* linhas;  // one CPF's rows of the month (the data module's query)
};

const TTrabalhadoresPercorridos kS1200{TConstrutor::S1200, "ADSq_ES1200CPFMes", "ADSq_ES1200CPF"};
const TTrabalhadoresPercorridos kS1210{TConstrutor::S1210, "ADSq_ES1210CPFMes", "ADSq_ES1210CPF"};
constexpr int kEventosPorLoteDeTrabalhadores = 49;

// The month's groups in the order of the month's CPF query, from the group
// a walk stopped on; each gives the keys of the bonds of its rows (the
// worker's type and code, the period, the apuration and the CPF), read in the
// data module's query of one CPF's rows, closed for the next group.
class TGruposDoMes {
 public:
  TGruposDoMes(TGeracao& amb, const TTrabalhadoresPercorridos& p)
      : amb_(amb), p_(p), grupos_(amb.DM().Consulta(p.grupos)) {}
  // A query the walk opened is closed when it ends: the next press opens it
  // for its own month.
  ~TGruposDoMes() {
    if (aberta_) grupos_.Close();
  }
  // The batch step opened the query for its month and apuration, and walks
  // it by its rows; a "Gerar" press finds it closed, and the walk opens it
  // for the input's payroll month and apuration (S-1210: always monthly).
  void Abre(const TEntradaRodada& e) {
    if (grupos_.Active()) return;
    grupos_.ParamByName("xPeriodo") = xbase::TValue(TrimText(e.construcao.mesFolha));
    grupos_.ParamByName("xIndApur") = xbase::TValue(
        p_.construtor == TConstrutor::S1200 && e.construcao.apuracaoAnual ? "2" : "1");
    grupos_.Open();
    aberta_ = true;
  }
  // From the group `inicio` names (false: there is none), or from the
  // query's row as it stands.
  bool Inicia(const std::optional<TParadaPercurso>& inicio) {
    return !inicio || grupos_.SetRecNo(static_cast<int>(inicio->linha));
  }
  bool Fim() const { return grupos_.Eof(); }
  void Proximo() { grupos_.Next(); }
  uint32_t Linha() const { return static_cast<uint32_t>(grupos_.RecNo()); }
  std::vector<TChaveRegistro> Trabalhadores() {
    const xbase::TValue periodo = grupos_.FieldByName("PERAPUR").Value();
    const xbase::TValue apuracao = grupos_.FieldByName("INDAPUR").Value();
    const xbase::TValue cpf = grupos_.FieldByName("CPF").Value();
    TConsultaAvulsa linhas(amb_.DM(), p_.linhas);
    linhas->ParamByName("xPeriodo") = periodo;
    linhas->ParamByName("xIndApur") = apuracao;
    linhas->ParamByName("xCPF") = cpf;
    linhas->Open();
    auto texto = [&](const char* campo) { return TrimText(linhas->FieldByName(campo).AsString()); };
    std::vector<TChaveRegistro> chaves;
    for (linhas->First(); !linhas->Eof(); linhas->Next())
      chaves.push_back({.tipo = p_.construtor,
                        .codigo = texto("CODTRAB"),
                        .tipoTrabalhador = texto("TP_TRAB"),
                        .periodo = TrimText(periodo.AsString()),
                        .indApuracao = TrimText(apuracao.AsString()),
                        .cpf = TrimText(cpf.AsString())});
    return chaves;
  }

 private:
  TGeracao& amb_;
  const TTrabalhadoresPercorridos& p_;
  xbase::TQuery& grupos_;
  bool aberta_ = false;
};

bool SemValidacoes(TGeracao& amb) {
  return !amb.ColetorValidacoes().HaValidacoes();
}

// The key of a group's event when it is due: the CPF's event of the period
// and apuration is one, whichever bond the history filed it under, so it is
// due while no bond of the group has a receipt of the event's period or
// waits for an answer; it is built for the first bond the payroll tables
// have (the walk's own look-up: the builder finds the worker again by the
// key). None: not due, or no bond is registered.
std::optional<TChaveRegistro> EventoDevido(TGeracao& amb,
                                           const std::vector<TChaveRegistro>& vinculos) {
  TDMeSocial& dm = amb.DM();
  std::optional<TChaveRegistro> trabalhador;
  TRegistroNoHistorico historico;
  for (const TChaveRegistro& v : vinculos) {
    historico.vinculos.push_back({v.TipoRegTrabalhador(), v.codigo});
    if (trabalhador) continue;
    const xbase::TValue codigo(v.codigo);
    const bool cadastrado = v.tipoTrabalhador == "F"
                                ? dm.adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {codigo})
                                : dm.adst_FOCADAUT().Locate({"CODCAD_AUT"}, {codigo});
    if (cadastrado) trabalhador = v;
  }
  if (!trabalhador) return std::nullopt;
  historico.tipoReg = trabalhador->TipoRegTrabalhador();
  historico.registro = trabalhador->codigo;
  historico.periodo = trabalhador->PeriodoDoEvento();
  if (!EventoDoPeriodoDevido(amb.Historico(), historico)) return std::nullopt;
  return trabalhador;
}

void PercorreTrabalhadores(TGeracao& amb, const TEntradaRodada& e,
                           const TTrabalhadoresPercorridos& p) {
  TContextoConstrucao& contexto = amb.ContextoConstrucao();
  contexto.grupo = 2;
  TGruposDoMes grupos(amb, p);
  grupos.Abre(e);
  // The walk goes on from the group the input names (the batch's runs, a
  // "Gerar" press after one that stopped at its cap); none: from the query's
  // row as it stands.
  const std::optional<TParadaPercurso>& inicio = e.inicioPercurso;
  if (!grupos.Inicia(inicio && inicio->tipo == p.construtor ? inicio : std::nullopt)) {
    amb.rodada.ParadaPercurso() = TParadaPercurso{p.construtor, 0, true};
    return;
  }
  int eventos = 0;
  for (; !grupos.Fim(); grupos.Proximo()) {
    // One event per group: its CPF's, which carries every row of the group.
    if (const std::optional<TChaveRegistro> chave = EventoDevido(amb, grupos.Trabalhadores())) {
      contexto.estado.sTipoTrabalhador = chave->tipoTrabalhador;
      if (amb.Constroi(*chave)) ++eventos;
    }
    // The walk ends on this group: the next run goes on after it.
    if (!SemValidacoes(amb) || eventos >= kEventosPorLoteDeTrabalhadores) {
      amb.rodada.ParadaPercurso() = TParadaPercurso{p.construtor, grupos.Linha()};
      return;
    }
  }
  amb.rodada.ParadaPercurso() = TParadaPercurso{p.construtor, 0, true};
}

}  // namespace

void PercorreS1200(TGeracao& amb, const TEntradaRodada& e) {
  PercorreTrabalhadores(amb, e, kS1200);
}
void PercorreS1210(TGeracao& amb, const TEntradaRodada& e) {
  PercorreTrabalhadores(amb, e, kS1210);
}

}  // namespace geracao

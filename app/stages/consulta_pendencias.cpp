#include "app/stages/consulta_pendencias.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/core/catalogo_dados.h"
#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "foundation/util/text_utils.h"

namespace {

using T = TTipoRegistro;

const std::vector<TSelecaoPendente> kSelecoes = {
    {"S-1000", "adsq_Pendentes_S1000", true, T::Empregador},
    {"S-1005", "adsq_Pendentes_S1005", true, T::Estabelecimento},
    {"S-1010", "adsq_Pendentes_S1010", true, T::Rubrica},
    {"S-1020", "adsq_Pendentes_S1020", true, T::Lotacao},
    {"S-1030", "adsq_Pendentes_S1030", true, T::Funcao},
    {"S-1050", "adsq_Pendentes_S1050", true, T::Horario},
    {"S-1070", "adsq_Pendentes_S1070", true, T::Processo},
    {"S-2200", "adsq_Pendentes_S2200", true, T::Admissao},
    // A notice is sent (and listed) by its own number, but its event is kept
    // in the history under its employee, as the notice's preparation looks
    // it up.
    {"S-2250", "adsq_Pendentes_S2250", true, T::AvisoPrevio, "adsq_Pendentes_S2250_Chaves"},
    {"S-2230", "adsq_Pendentes_S2230", true, T::Afastamento},
    {"S-2260", "adsq_Pendentes_S2260"},
    {"S-2300", "adsq_Pendentes_S2300", true, T::InicioSemVinculo},
    {"S-2206", "adsq_Pendentes_S2206", false, T::Admissao},
};

std::vector<std::string_view> Pecas(const std::vector<const TSelecaoPendente*>& selecoes,
                                    bool soSemMarca) {
  std::vector<std::string_view> pecas;
  for (const TSelecaoPendente* s : selecoes)
    if (s->soSemMarca == soSemMarca) pecas.push_back(s->consulta);
  return pecas;
}

// The history's key of each row of a selection that keeps its rows under
// another key than `registro`.
std::map<std::string, std::string> ChavesHistorico(TDMeSocial& dm, const TSelecaoPendente& s) {
  std::map<std::string, std::string> chaves;
  auto q = dm.NovaConsultaDoCatalogo(s.chavesHistorico);
  q->Open();
  const int registro = q->FieldIndex("registro"), chave = q->FieldIndex("chave");
  for (q->First(); !q->Eof(); q->Next())
    chaves[q->Fields(registro).AsString()] = TrimText(q->Fields(chave).AsString());
  return chaves;
}

}  // namespace

const std::vector<TSelecaoPendente>& SelecoesPendentes() {
  return kSelecoes;
}

const std::string& TSelecaoPendente::Tabela() const {
  return DefConsulta(consulta).tabela;
}

std::string TextoConsultaPendencias(const std::vector<const TSelecaoPendente*>& selecoes,
                                    bool filtraTipo) {
  return ConsultaDePendencias(Pecas(selecoes, true), Pecas(selecoes, false), filtraTipo);
}

std::vector<TPendencia> ConsultaPendencias(TDMeSocial& dm, THistorico& historico,
                                           const std::string& tipo) {
  // The selections grouped by the folder their table lives in, in the order
  // the folders are first met.
  std::vector<std::pair<std::string, std::vector<const TSelecaoPendente*>>> porPasta;
  std::map<const xbase::TConnection*, size_t> indice;
  // A table shared by the companies of FIRMA0 (ARQ_* "S") carries the mark
  // of whichever company's receipt was written last: its rows are listed
  // whatever their mark, and this company's history alone says which are
  // due.
  std::vector<TSelecaoPendente> daEmpresa = kSelecoes;
  std::set<std::string> marcaDeOutras;
  for (TSelecaoPendente& s : daEmpresa) {
    if (!s.soSemMarca || !dm.Compartilhada(GrupoDaTabela(s.Tabela()))) continue;
    s.soSemMarca = false;
    marcaDeOutras.insert(s.tipo);
  }
  for (const TSelecaoPendente& s : daEmpresa) {
    if (!tipo.empty() && tipo != s.tipo) continue;
    const xbase::TConnection* conexao = &dm.ConexaoDaTabela(s.Tabela());
    auto [it, novo] = indice.emplace(conexao, porPasta.size());
    if (novo) porPasta.push_back({s.Tabela(), {}});
    porPasta[it->second].second.push_back(&s);
  }

  std::vector<TPendencia> linhas;
  for (const auto& [tabela, selecoes] : porPasta) {
    auto q = dm.NovaConsulta(tabela, TextoConsultaPendencias(selecoes, !tipo.empty()));
    if (!tipo.empty()) q->ParamByName("xTipo") = xbase::TValue(tipo);
    q->Open();
    const int registro = q->FieldIndex("registro"), descricao = q->FieldIndex("descricao"),
              cdes = q->FieldIndex("cdes_reg"), tp = q->FieldIndex("tipo"),
              desc_tipo = q->FieldIndex("desc_tipo"), etapa = q->FieldIndex("etapa");
    for (q->First(); !q->Eof(); q->Next()) {
      linhas.push_back({q->Fields(registro).AsString(), q->Fields(descricao).AsString(),
                        q->Fields(cdes).AsString(), q->Fields(tp).AsString(),
                        q->Fields(desc_tipo).AsString(), q->Fields(etapa).AsString()});
    }
  }
  // What the history says: a record sent (a receipt kept after its
  // write-back failed included) or waiting for its answer is not pending.
  std::map<std::string, int> tipoReg;
  std::map<std::string, std::map<std::string, std::string>> chaves;  // by type, by registro
  for (const auto& [tabela, selecoes] : porPasta) {
    for (const TSelecaoPendente* s : selecoes) {
      tipoReg[s->tipo] = Numero(s->tipoReg);
      if (s->chavesHistorico) chaves[s->tipo] = ChavesHistorico(dm, *s);
    }
  }
  auto chave = [&](const TPendencia& l) -> const std::string& {
    const auto doTipo = chaves.find(l.tipo);
    if (doTipo == chaves.end()) return l.registro;
    const auto c = doTipo->second.find(l.registro);
    return c == doTipo->second.end() ? l.registro : c->second;
  };
  std::erase_if(linhas, [&](TPendencia& l) {
    const int tr = tipoReg[l.tipo];
    if (tr == 0) return false;
    if (l.tipo == "S-2206") {
      const TSituacaoNoHistorico h = SituacaoNoHistorico(historico, tr, l.registro);
      if (h.enviado || h.aguardando) l.cdes_reg = "Sim";
      return false;
    }
    if (!RegistroDevido(historico, tr, chave(l))) return true;
    // A row listed is not this company's sent record, whatever mark another
    // company left on the shared row.
    if (marcaDeOutras.count(l.tipo)) l.cdes_reg = "Não";
    return false;
  });
  if (porPasta.size() > 1) {
    std::stable_sort(linhas.begin(), linhas.end(), [](const TPendencia& a, const TPendencia& b) {
      return a.tipo != b.tipo ? a.tipo < b.tipo : a.registro < b.registro;
    });
  }
  return linhas;
}

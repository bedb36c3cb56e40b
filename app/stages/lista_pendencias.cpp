/*
 * Keeps the pending-events page's list (VTPendencias) and shows it as a tree of stages and event
 * types, with the open groups kept in expandido_. exibirPendencias reloads the list from
 * ConsultaPendencias for the filter's type, unticks every row and box, fills the filter once and
 * opens only the stage level. Arvore rebuilds the tree from the list each time it is called, and
 * the export reads the tree. btnEnviarEventoClick takes the ticked rows one at a time through
 * TEnvioIndividual, closes the walk with Conclui and then reloads the list.
 */
#include "app/stages/lista_pendencias.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/core/atalhos_registro.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/stages/envio_individual.h"
#include "app/stages/pagina_geracao.h"

namespace {

// Exports go to the user's home folder, never beside the program nor into
// the company's data folder.
std::string PastaInicialExportacao() {
  // When HOME is unset, the export starts from an empty folder path.
  const char* casa = std::getenv("HOME");
  return casa ? casa : "";
}

}  // namespace

TListaPendencias::TListaPendencias(const TContextoEtapas& etapas)
    : ctx_(etapas), critica_(etapas) {}

const std::vector<std::pair<std::string, std::string>>& TListaPendencias::ItensEventos() {
  // Built once. chkEventosPropertiesChange pairs these items with chkEventos by position, and the
  // second string is the value compared with each row's tipo.
  static const std::vector<std::pair<std::string, std::string>> itens = {
      {"Empregador (S-1000)", "S-1000"},
      {"Estabelecimentos (S-1005)", "S-1005"},
      {"Lotações Trib. (S-1020)", "S-1020"},
      {"Rubricas (S-1010)", "S-1010"},
      {"Funções (S-1030)", "S-1030"},
      {"Horários (S-1050)", "S-1050"},
      {"Proc. Judiciais (S-1070)", "S-1070"},
      {"Admis. Empregado (S-2200)", "S-2200"},
      {"Afast. Temporário (S-2230)", "S-2230"},
      {"Aviso Prévio (S-2250)", "S-2250"},
      {"Trab. Intermitente (S-2260)", "S-2260"},
      {"TSV (S-2300)", "S-2300"},
      {"Alteração Contratual (S-2206)", "S-2206"},
  };
  return itens;
}

// ---- grouping ----------------------------------------------------------------

std::vector<TGrupoPendencias> TListaPendencias::Arvore() const {
  // The std::map orders stages and types by their text, not in the query's order. Each type keeps
  // its row indices in list order.
  std::map<std::string, std::map<std::string, std::vector<int>>> grupos;
  for (size_t i = 0; i < VTPendencias.size(); ++i) {
    const TPendencia& p = VTPendencias[i];
    grupos[p.etapa][p.tipo].push_back(static_cast<int>(i));
  }
  std::vector<TGrupoPendencias> arvore;
  for (const auto& [etapa, tipos] : grupos) {
    // Each stage's level-0 entry collects the indices of all its types in type order, and one
    // level-1 entry per type follows it. For example, rows 0 (A, S-2200), 1 (A, S-1000) and 2 (B,
    // S-2200) give A{1,0}, A/S-1000{1}, A/S-2200{0}, B{2}, B/S-2200{2}.
    TGrupoPendencias e{0, etapa, {}, Expandido(etapa), {}};
    for (const auto& [tipo, linhas] : tipos)
      e.linhas.insert(e.linhas.end(), linhas.begin(), linhas.end());
    arvore.push_back(std::move(e));
    for (const auto& [tipo, linhas] : tipos)
      arvore.push_back({1, etapa, tipo, Expandido(etapa, tipo), linhas});
  }
  return arvore;
}

bool TListaPendencias::Expandido(const std::string& etapa, const std::string& tipo) const {
  auto it = expandido_.find({etapa, tipo});
  // A key that is absent counts as closed. An empty tipo names the stage's own group.
  return it != expandido_.end() && it->second;
}

void TListaPendencias::Expande(const std::string& etapa, const std::string& tipo, bool expandido) {
  expandido_[{etapa, tipo}] = expandido;
}

void TListaPendencias::AlternaGrupo(const std::string& etapa, const std::string& tipo) {
  const bool abre = !Expandido(etapa, tipo);
  if (abre) {
    // One open group per level: the others of the same level close.
    for (auto& [chave, aberto] : expandido_) {
      // The level is told by whether tipo is empty. Opening a type group closes every type group
      // of every stage, and opening a stage closes every stage. Closing a group leaves the others
      // as they are.
      if (chave.second.empty() == tipo.empty()) aberto = false;
    }
  }
  Expande(etapa, tipo, abre);
}

void TListaPendencias::ExpandeTudo() {
  for (const TPendencia& p : VTPendencias) {
    Expande(p.etapa, {}, true);
    Expande(p.etapa, p.tipo, true);
  }
}

void TListaPendencias::RecolheTipos() {
  // Everything is closed first, then each stage present is opened, so every type group ends up
  // closed.
  expandido_.clear();
  for (const TPendencia& p : VTPendencias) Expande(p.etapa, {}, true);
}

void TListaPendencias::Marca(int linha, bool marcado) {
  // An index outside the list is ignored.
  if (linha < 0 || linha >= static_cast<int>(VTPendencias.size())) return;
  VTPendencias[static_cast<size_t>(linha)].checkbox = marcado;
}

// ---- handlers ------------------------------------------------------------------

void TListaPendencias::exibirPendencias() {
  TComboBox& filtro = ctx_.PaginaPendencias().cbbTiposEventos();
  try {
    const std::string tipo = filtro.ItemIndex > 0 ? filtro.Text() : std::string();
    std::vector<TPendencia> linhas = ConsultaPendencias(ctx_.DM(), ctx_.Historico(), tipo);
    // An empty result empties the list: rows already sent must not stay on
    // show as pending.
    VTPendencias = std::move(linhas);
    // The rows come unticked, and so do the boxes that ticked the rows
    // before: what the page shows ticked is what a press takes.
    chkSelecionarTodos.Checked = false;
    std::fill(chkEventos.begin(), chkEventos.end(), false);
    // The filter is filled only while it has no items and the load found rows, so types that
    // appear in later loads are never added.
    if (filtro.Items.empty() && !VTPendencias.empty()) {
      filtro.Items.push_back("Todos");
      for (const TPendencia& p : VTPendencias) {
        if (std::find(filtro.Items.begin(), filtro.Items.end(), p.tipo) == filtro.Items.end())
          filtro.Items.push_back(p.tipo);
      }
      filtro.ItemIndex = 0;
    }
    RecolheTipos();
  } catch (const std::exception& e) {
    // On failure the list keeps its earlier rows. The criticize button is still updated after the
    // catch.
    ctx_.Prompt().Informa(std::string(" Falha ao buscar pendências da empresa. Erro: ") + e.what());
  }
  DSPendenciasDataChange();
}

void TListaPendencias::cbbTiposEventosPropertiesChange() {
  exibirPendencias();
  // After a filter change every group is opened, which replaces the stage-only view that
  // exibirPendencias leaves.
  if (!VTPendencias.empty()) ExpandeTudo();
}

void TListaPendencias::DSPendenciasDataChange() {
  btnCriticarMovimento.Enabled = !VTPendencias.empty();
}

void TListaPendencias::chkHabilitarGruposPropertiesChange() {
  PainelGruposVisivel = chkHabilitarGrupos.Checked;
}

void TListaPendencias::chkSelecionarTodosClick() {
  for (TPendencia& p : VTPendencias) p.checkbox = chkSelecionarTodos.Checked;
}

void TListaPendencias::MarcaPendenciasTipo(const std::string& tipo, bool marcado) {
  for (TPendencia& p : VTPendencias)
    if (p.tipo == tipo) p.checkbox = marcado;
}

void TListaPendencias::chkEventosPropertiesChange() {
  const auto& itens = ItensEventos();
  for (size_t i = 0; i < itens.size() && i < chkEventos.size(); ++i)
    MarcaPendenciasTipo(itens[i].second, chkEventos[i]);
}

void TListaPendencias::btnEnviarEventoClick() {
  if (VTPendencias.empty()) {
    ctx_.Prompt().Informa(" Nenhuma pendência listada. ");
    return;
  }
  std::string mensagem = "Nenhum evento selecionado";
  // The walk is created outside the try so that the catch can still call Conclui.
  TEnvioIndividual envio(ctx_);
  try {
    // The rows are taken first: a run may touch the list's tables, never
    // the list itself.
    const std::vector<TPendencia> linhas = VTPendencias;
    for (const TPendencia& p : linhas) {
      if (!p.checkbox) continue;
      mensagem.clear();
      const TAtalho atalho = AtalhoDoEventoPendente(p.tipo);
      // A type with no shortcut is skipped, but mensagem was already cleared, so "Nenhum evento
      // selecionado" is not shown.
      if (atalho == TAtalho::Nenhum) continue;
      // The result is not checked here: Conclui reports the records that were not sent.
      envio.Envia(atalho, p.registro);
      // The clerk closed the wait window: the rows after it stay unsent.
      if (envio.Interrompido()) break;
    }
  } catch (const std::exception& e) {
    // Conclui also runs on an error, so the single-record mode ends and the window is given back
    // before the list reloads.
    envio.Conclui();
    exibirPendencias();
    ctx_.Prompt().Informa(std::string(" Falha na validação dos registros. Erro: ") + e.what());
    return;
  }
  // No record of the walk stays armed: the generate button is the ordinary
  // one again, or the window's own record's.
  if (!envio.Conclui()) TPaginaGeracao(ctx_.Rodada()).DevolveGerar();
  // Sent rows leave the list (an empty result empties it).
  exibirPendencias();
  // The validations page opens only when one of the walk's runs left validation text.
  if (!envio.Validacoes().empty()) ctx_.Saida().ExibeValidacoes();
  if (!mensagem.empty()) ctx_.Prompt().Informa(mensagem);
}

TGradeExportacao TListaPendencias::GradeParaExportar() const {
  TGradeExportacao g;
  g.colunas = {{"eSocial Enviado", 86},
               {"Enviar", 70},
               {"Registro", 100},
               {"Descrição", 250},
               {"Descrição do Tipo", 227}};
  for (const TGrupoPendencias& grupo : Arvore()) {
    if (grupo.nivel == 0) {
      g.linhas.push_back({0, "Etapa: " + grupo.etapa, {}});
      continue;
    }
    g.linhas.push_back({1, "Tipo de Evento: " + grupo.tipo, {}});
    for (int i : grupo.linhas) {
      // The indices come from Arvore, which was built from this same list in this call, so they
      // stay in range.
      const TPendencia& p = VTPendencias[static_cast<size_t>(i)];
      g.linhas.push_back(
          {-1, {}, {{p.cdes_reg}, {{}, p.checkbox}, {p.registro}, {p.descricao}, {p.desc_tipo}}});
    }
  }
  return g;
}

void TListaPendencias::btnCriticarMovimentoClick() {
  critica_.CriticaMovimento(VTPendencias);
}

void TListaPendencias::btnExportarExcelClick() {
  ExportaGridExcel(ctx_.Prompt(), GradeParaExportar(), "Pendências do eSocial",
                   PastaInicialExportacao(), AbreArquivo,
                   [this](const std::string& l) { ctx_.Ganchos().Log(l); });
}

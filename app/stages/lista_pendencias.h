#pragma once
// TListaPendencias: the page "Pendências" without widgets. It holds the
// pending list (VTPendencias), its grouping by stage and event type, the
// type filter, the "Enviar" ticks and the page's check boxes, and carries the
// page's handlers over the stages' context (TContextoEtapas), never the
// window itself. The Qt page binds a grid to Arvore() and the rows and
// forwards clicks; tests drive the same object.
//
//   TListaPendencias p(etapas);           // TContextoEtapas
//   p.exibirPendencias();                 // the page became active
//   p.Marca(3, true);                     // a tick in "Enviar"
//   p.btnEnviarEventoClick();             // each ticked row through the single-record road
//   p.btnExportarExcelClick();            // the list as an .xlsx file
//
// The type filter is the view state's cbbTiposEventos ("Todos" and the types
// met); "Criticar Movimento" runs the page's critique (Critica()), which
// keeps the report's data.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/core/controles.h"
#include "app/reports/exporta_planilha.h"
#include "app/stages/consulta_pendencias.h"
#include "app/stages/contexto_etapas.h"
#include "app/stages/critica_movimento.h"

// One group row of the grid: a stage (level 0) or an event type inside a
// stage (level 1), with the rows it holds.
struct TGrupoPendencias {
  int nivel = 0;
  std::string etapa;
  std::string tipo;  // empty at level 0
  bool expandido = false;
  std::vector<int> linhas;  // indices into VTPendencias, in list order
};

class TListaPendencias {
 public:
  explicit TListaPendencias(const TContextoEtapas& etapas);

  // ---- the list ------------------------------------------------------------
  std::vector<TPendencia> VTPendencias;
  // The groups in display order: each stage followed by its event types.
  std::vector<TGrupoPendencias> Arvore() const;
  // Expanded state of a stage (`tipo` empty) or of a type inside a stage.
  bool Expandido(const std::string& etapa, const std::string& tipo = {}) const;
  void Expande(const std::string& etapa, const std::string& tipo, bool expandido);
  // The expand button of a group row pressed: toggles it; a group that opens
  // closes the other open groups of its level.
  void AlternaGrupo(const std::string& etapa, const std::string& tipo = {});
  void ExpandeTudo();
  // Every group closed, then the stages open (the types show closed).
  void RecolheTipos();
  // A tick of the "Enviar" column.
  void Marca(int linha, bool marcado);

  // ---- controls of the page ------------------------------------------------
  TCheckBox chkHabilitarGrupos{true};
  TCheckBox chkSelecionarTodos;
  // "Marcar/Demarcar Eventos:": the 13 items' states, in item order.
  std::vector<bool> chkEventos = std::vector<bool>(13, false);
  TButton btnEnviarEvento, btnExportarExcel, btnCriticarMovimento{false, true, {}};
  bool PainelGruposVisivel = true;  // the grid's grouping panel

  // The captions of chkEventos and the event code of each, in item order.
  static const std::vector<std::pair<std::string, std::string>>& ItensEventos();

  // ---- handlers ------------------------------------------------------------
  // Rebuilds the list (the page became active, or the filter changed).
  void exibirPendencias();
  void cbbTiposEventosPropertiesChange();
  void btnEnviarEventoClick();
  void btnExportarExcelClick();
  // "Criticar Movimento": the movement critique of the ticked rows
  // (Critica().CriticaMovimento).
  void btnCriticarMovimentoClick();
  // The page's movement critique and its report's data.
  TCriticaMovimento& Critica() { return critica_; }
  void chkSelecionarTodosClick();
  void chkEventosPropertiesChange();
  void MarcaPendenciasTipo(const std::string& tipo, bool marcado);
  void chkHabilitarGruposPropertiesChange();
  // The list's data changed: "Criticar Movimento" follows it.
  void DSPendenciasDataChange();

  // The grid as the export writes it: visible columns, rows under their
  // group rows, each cell as shown.
  TGradeExportacao GradeParaExportar() const;

  // Opens an exported file with the desktop's program (the window sets it;
  // by default nothing is opened).
  std::function<void(const std::string&)> AbreArquivo;

 private:
  TContextoEtapas ctx_;
  TCriticaMovimento critica_;
  std::map<std::pair<std::string, std::string>, bool> expandido_;
};

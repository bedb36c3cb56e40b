#pragma once
// What the single-record preparation (TAtalhoEvento::Prepara) reads and what
// it decides, as plain values. It reads the payroll month, the month's kind
// and the exclusion page's list (TEntradaPreparacao, which its caller reads
// from the window once); it returns the record it prepared
// (TRegistroPreparado): found or not, what the single-record tab shows, the
// operation, the receipt it alters and the rectification, the exclusion
// page's fields, the batch group. The window shows that value
// (TAtalhoEvento::MostraRegistro); a run of the record takes it into its
// input (EntradaRodada), so nothing of it is read back from the controls.
//
//   TAtalhoEvento atalho(janela);                   // TJanelaAtalho
//   const TRegistroPreparado r = atalho.Prepara(TAtalho::AlteracaoContratual, "00012",
//                                               TAtalhoEvento::EntradaPreparacao(controles));
//   if (r.encontrado)  // the run's builder finds the record by its key
//     TRodada(amb, r.EntradaRodada(entradaDaJanela)).Executa();

#include <optional>
#include <string>
#include <vector>

#include "app/core/rodada_dados.h"

// What the preparation reads of the window.
struct TEntradaPreparacao {
  std::string mesFolha;                      // the payroll month, "AAAA-MM"
  bool apuracaoAnual = false;                // the month's kind is the year (13th salary)
  std::vector<std::string> eventosExclusao;  // the exclusion page's list of events
  std::string empresa;  // the header's company label (the unsent items' report)
};

struct TRegistroPreparado {
  // The shortcut code and the selection code that named the record.
  int atalho = 0;
  std::string selecao;
  // The record exists: the run builds it (nothing is armed otherwise).
  bool encontrado = false;
  // Its key (chave_registro.h), which the run takes and its builder finds
  // the record's rows by; none when it was not found.
  std::optional<TChaveRegistro> registro;

  // ---- the single-record tab -----------------------------------------------
  std::string codigo;                        // the code shown (the selection's by default)
  std::string descricao = "Não Encontrado";  // the record's description
  // The rows the tab's grids show: none, a worker's remuneration or payment
  // rows of the month (with the items of the selected remuneration row), or
  // those of the worker of one remuneration or payment row.
  enum class TGrades {
    Nenhuma,
    Remuneracao,
    Pagamentos,
    RemuneracaoDoRegistro,
    PagamentosDoRegistro
  };
  TGrades grades = TGrades::Nenhuma;

  // ---- the run's input -----------------------------------------------------
  // The event's batch group (0, 1, 2: groups 1, 2, 3); none for a code the
  // table does not know.
  std::optional<int> grupo;
  // 0 inclusion, 1 alteration of the receipt below.
  int operacao = 0;
  // A receipt was found: alteration and exclusion may be chosen.
  bool temRecibo = false;
  bool retificacao = false;
  // The receipt altered or rectified (also the one an exclusion removes) and
  // its history row (ES_HIST.COD_REG; 0 none).
  std::string recibo;
  int codigoHistorico = 0;
  // The protocol of that row's lot (none: no row).
  std::optional<std::string> protocolo;
  // The history rows the operation was chosen by (tipoReg 0: none).
  TRegistroNoHistorico historico;
  // The exclusion page filled for the receipt: the event (none when the
  // list lacks it) and the worker's CPF and NIS.
  struct TExclusao {
    std::optional<int> evento;
    std::string cpf, nis;
  };
  std::optional<TExclusao> exclusao;
  // The payroll month a remuneration or payment row (or a payment of a
  // worker without bond, by its date) fixes; the window's box shows it.
  std::optional<std::string> mesFolha;
  // Where the period of a worker's remuneration or payments came from: the
  // window's month (and, for a remuneration by the worker's code, its period
  // kind), or the record itself (`mesFolha`). None: a record without a
  // period of the window's.
  enum class TPeriodo { Nenhum, DaJanela, DaJanelaComApuracao, DoRegistro };
  TPeriodo periodo = TPeriodo::Nenhum;
  // TP_TRAB of the worker of a remuneration or payment ("F": employee; ""
  // for other records), which its key carries.
  std::string tipoTrabalhador;
  // The employer row's name, tax classification and legal nature.
  struct TEmpregador {
    std::string nome, classificacaoTributaria, naturezaJuridica;
  };
  std::optional<TEmpregador> empregador;

  // The record armed as one value: its shortcut, its key and its history
  // rows (none when it was not found). The window's month it needs is the
  // showing's to add (TAtalhoEvento::MostraRegistro).
  std::optional<TRegistroArmado> Armado() const;
  // The run's input of this record: `base` (the window's input) with what
  // the preparation decided: the record armed, its operation, receipt,
  // rectification, group, exclusion page, month and employer; a record found
  // is the run's one event (the kinds `base` ticks are dropped).
  TEntradaRodada EntradaRodada(TEntradaRodada base) const;
};

#pragma once
// TApoioConstrucao: what every builder stands on. It lends the builder its
// context (app/core/contexto_construcao.h) and carries the helpers the builders
// share (auxiliares.cpp) and the code mappers from the payroll product's
// codes to eSocial values (mapeadores_*.cpp). The builders themselves are
// TConstrutoresEventos (construtores_eventos.h); the free helpers of the
// builder files take a TApoioConstrucao&.
//
//   TApoioConstrucao ap(contexto);
//   tpuf uf = ap.Busca_UF("SP");                 // a line when the code is unknown
//   ap.ChecaCampoObrigatorio("NmCargo", cargo, "");

#include <cstdint>
#include <optional>
#include <string>

#include "app/core/coletor_validacoes.h"
#include "app/core/contexto_construcao.h"
#include "app/core/dm_esocial.h"
#include "app/core/linhas.h"
#include "app/core/prompt.h"
#include "esocial/core/esocial_enums.h"
#include "esocial/core/event_types.h"
#include "esocial/events/eventos.h"

class TApoioConstrucao {
 public:
  explicit TApoioConstrucao(TContextoConstrucao& contexto) : c_(contexto) {}

  // ---- the context ----------------------------------------------------------
  TContextoConstrucao& Contexto() { return c_; }
  TDMeSocial& DM() { return c_.dm; }
  TPrompt& Prompt() { return c_.prompt; }
  TEventos& Eventos() { return c_.eventos; }
  TEntradaConstrucao& Entrada() { return c_.entrada; }
  TEstadoConstrucao& Estado() { return c_.estado; }
  TDateTime Agora() const { return c_.agora(); }
  // The environment written into every event.
  TpcnTipoAmbiente BuscaTpAmb() const { return c_.entrada.ambiente; }

  // ---- validation collector (TColetorValidacoes) ----------------------------
  void ChecaCampoObrigatorio(const std::string& rotulo, const std::string& valor,
                             const std::string& mensagem) {
    c_.validacoes.ChecaCampoObrigatorio(rotulo, valor, mensagem);
  }
  bool ChecaValidacaoExiste(const std::string& texto) const {
    return c_.validacoes.ChecaValidacaoExiste(texto);
  }

  // ---- shared helpers (auxiliares.cpp) --------------------------------------
  // The operation chosen: index 1 alteration, 2 exclusion, else inclusion.
  TModoLancamento BuscaModoLancamento() const;
  tpTpInsc BuscaTpInscEmpregador() const;
  std::string BuscaIdEmpregador() const;
  // The establishment digits of DADOS.CGC (its 9th to 12th digits), "0001"
  // when it is blank.
  std::string BuscaIdeTabRubr(const std::string& codRubr = {});
  // True when the text is empty after dropping punctuation and blanks.
  bool ChecaVazio(const std::string& texto) const;
  bool Checa_Categoria_TSV(const std::string& sCategoria) const;
  // Locates the current employee's union, entity, job, schedule and health
  // plan, recording a line for each one missing.
  void ChecaCadastrosFuncionario();

  // ---- code mappers (mapeadores_*.cpp): payroll code in, eSocial value out;
  // an unlisted code records a line labelled with the mapper's name, except
  // where noted "silent".
  tpTpPgto BuscaTpPgto1210(int64_t tpPgto);
  tpClassTrabEstrang BuscaClassTrabEstrang(const std::string& codigo);
  TpClassTrib BuscaClassTrib(const std::string& codigo);
  tpCodIncCP CodIncCp(const std::string& codigo);
  tpCodIncFGTS codIncFGTS(const std::string& codigo);
  tpCodIncIRRF codIncIRRF(const std::string& codigo);
  tpCodIncSIND codIncSIND(const std::string& codigo);
  tpIndSusp BuscacodSupessaoProcessoJudicial(const std::string& codigo);
  tpTpDia BuscaHorarioDia(const std::string& dia);
  int BuscaRacaCor(const std::string& codigo);  // silent
  int BuscaEstadoCivil(const std::string& codigo);
  std::string BuscaGrauInstrucao(const std::string& codigo);
  tpGrauExp BuscaGrauExpAgNocivo(const std::string& codigo);
  tpTpJornada BuscaTpJornada(const std::string& codigo);  // silent
  tpTpDep BuscaTipoDependente(const std::string& codigo);
  // The event type of item `item` of the exclusion page's list; nullopt
  // (with its line) for an item that names no excludable event.
  std::optional<TTipoEvento> BuscaTipoEventoExclusao(int item);
  tpCumprParcialAviso BuscaTipoIndicadorCumprimentoAviso(const std::string& codigo);
  tpPensaoAlim BuscaPensAlim(const std::string& codigo);  // silent
  tpTpRegJor BuscaTpRegJor(const std::string& codigo);    // silent
  tpTpReint BuscaTipoReintegracao(const std::string& codigo);
  tpUndSalFixo BuscaTipoSalarioFixo(const std::string& codigo);
  tpUndSalFixo BuscaUndSalFixoTSV(int64_t codigo);  // silent; sfNaoaplicavel when unlisted
  tpCodIncIRRF BuscaTp1200iaPagAnt(const std::string& codigo);
  tpIndSimples BuscatpIndSimples(const std::string& codigo);
  tpCnh Busca_Categoria_Cnh(const std::string& codigo);
  std::string Busca_CodRubr(const std::string& codigoEvento);
  tpMotivosAfastamento Busca_MotivoAfastamento(const std::string& codigo);
  tpNatAtividade BuscaNatAtividade(const std::string& codigo);  // silent
  tpInclContr Busca_TemporarioTipoContrato(const std::string& codigo);
  tpTpAvPrevio Busca_TipoDesligamento(const std::string& codigo);
  tpMtvCancAvPrevio Busca_Cancela_TipoDesligamento(const std::string& codigo);
  tpTpAdmissao Busca_Tipo_Admissao(const std::string& codigo);
  tpTpInsc BuscaTpInsc(const std::string& codigo);  // silent
  tpuf Busca_UF(const std::string& uf);
  std::string BuscaUfOC(const std::string& uf);
  tpIndMV BuscaINdMultiploVinculos(const std::string& codigo);
  std::string BuscaLotacaoSecao(const std::string& secao);

 private:
  TContextoConstrucao& c_;
};

/*
 * Turns a builder's calls into the run's output. Each event becomes one row of the send table,
 * whose option and period come from the run's input. The last row then takes the event's Id and
 * demonstrative id. Text goes out as progress lines, and warnings go to both the progress and
 * warning lists.
 */
#include "app/core/contexto_construcao.h"

#include "app/core/dm_esocial.h"
#include "app/core/fonte_ids_evento.h"
#include "app/core/linhas.h"
#include "app/core/tabela_envio.h"

std::string TEntradaConstrucao::EventoExclusao() const {
  // An out-of-range index, including the -1 default meaning no item, gives an empty string instead
  // of reading past the list.
  if (eventoExclusao < 0 || eventoExclusao >= static_cast<int>(eventosExclusao.size())) return {};
  return eventosExclusao[static_cast<size_t>(eventoExclusao)];
}

void TContextoConstrucao::RegistraEventoLote(TModoLancamento modo, int iTipoReg,
                                             const std::string& sTipo, const std::string& sEvento,
                                             const std::string& sRegistro,
                                             const std::string& periodo) {
  // Example: mlAlteracao gives 2, mlExclusao gives 3 and any other mode gives 1.
  int opcao = modo == TModoLancamento::mlAlteracao  ? 2
              : modo == TModoLancamento::mlExclusao ? 3
                                                    : 1;
  // A rectification overrides the mode, so even an exclusion built while rectifying is sent as
  // option 2.
  if (entrada.retificacao) opcao = 2;
  envio.IncluirRegistro_Vt_Envio(opcao, iTipoReg, sTipo, sEvento, sRegistro,
                                 periodo.empty() ? entrada.mesFolha : periodo);
}

std::string TContextoConstrucao::AtribuiIdEvento(TeSocialEvento& evento, int sequencial) {
  const std::string id = idsEvento.AtribuiIdEvento(evento, entrada.idEmpregador, sequencial);
  // The event's send row knows its Id: the answer finds its history row by it.
  if (!envio.IsEmpty() && envio.Ultima().NR_ID.empty()) envio.Ultima().NR_ID = id;
  return id;
}

void TContextoConstrucao::RegistraIdeDmDev(const std::string& idedmdev) {
  // With no row appended yet, no RegistraEventoLote before this, the id has nowhere to go and is
  // dropped.
  if (envio.IsEmpty()) return;
  TLinhaEnvio& linha = envio.Ultima();
  linha.IDEDMDEV = idedmdev;
  TTabelaEnvio::AjustaLarguras(linha);
}

void TContextoConstrucao::Avisa(const std::string& linha) {
  progresso.Add(linha);
  avisos.Add(linha);
}

void TContextoConstrucao::MostraMsgAguarde(const std::string& extra) {
  if (!entrada.eMostraMsgAguarde) return;
  // The prefix depends only on somenteValidar. The event code and description come from the shared
  // builder state, so they name whatever the dispatcher set last.
  std::string linha = entrada.somenteValidar ? "Validando " : "Gerando/Enviando";
  linha += " Evento:" + estado.sEvento_Codigo + " " + estado.sEvento_Descricao + " " + extra;
  progresso.Add(std::move(linha));
}

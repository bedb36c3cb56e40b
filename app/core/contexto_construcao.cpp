#include "app/core/contexto_construcao.h"

#include "app/core/dm_esocial.h"
#include "app/core/fonte_ids_evento.h"
#include "app/core/linhas.h"

std::string TEntradaConstrucao::EventoExclusao() const {
  if (eventoExclusao < 0 || eventoExclusao >= static_cast<int>(eventosExclusao.size())) return {};
  return eventosExclusao[static_cast<size_t>(eventoExclusao)];
}

void TContextoConstrucao::RegistraEventoLote(TModoLancamento modo, int iTipoReg,
                                             const std::string& sTipo, const std::string& sEvento,
                                             const std::string& sRegistro,
                                             const std::string& periodo) {
  int opcao = modo == TModoLancamento::mlAlteracao  ? 2
              : modo == TModoLancamento::mlExclusao ? 3
                                                    : 1;
  if (entrada.retificacao) opcao = 2;
  dm.IncluirRegistro_Vt_Envio(opcao, iTipoReg, sTipo, sEvento, sRegistro,
                              periodo.empty() ? entrada.mesFolha : periodo);
}

std::string TContextoConstrucao::AtribuiIdEvento(TeSocialEvento& evento, int sequencial) {
  return idsEvento.AtribuiIdEvento(evento, entrada.idEmpregador, sequencial);
}

void TContextoConstrucao::RegistraIdeDmDev(const std::string& idedmdev) {
  if (dm.vt_esENVIO.IsEmpty()) return;
  TLinhaEnvio& linha = dm.vt_esENVIO.Ultima();
  linha.IDEDMDEV = idedmdev;
  TTabelaEnvio::AjustaLarguras(linha);
}

void TContextoConstrucao::Avisa(const std::string& linha) {
  progresso.Add(linha);
  avisos.Add(linha);
}

void TContextoConstrucao::MostraMsgAguarde(const std::string& extra) {
  if (!entrada.eMostraMsgAguarde) return;
  std::string linha = entrada.somenteValidar ? "Validando " : "Gerando/Enviando";
  linha += " Evento:" + estado.sEvento_Codigo + " " + estado.sEvento_Descricao + " " + extra;
  progresso.Add(std::move(linha));
}

#pragma once
// The single-record road as the batch page's S-2206 step and the pending
// page take it, one record after another: the window's input is read once,
// when the walk starts; for each record the shortcut code and the record's
// selection code are set, the record is prepared and shown by the
// single-record preparation (TAtalhoEvento::eSocialEvento, the one the
// command line's shortcuts take), and the "Gerar" run (TGeracaoEnvio)
// builds, sends and queries that one event from the walk's input with what
// the preparation decided (TRegistroPreparado::EntradaRodada): nothing is
// read back from the controls, and nothing of one record reaches the next.
//
//   TEnvioIndividual envio(etapas);          // TContextoEtapas
//   for (const std::string& codigo : codigos) envio.Envia(TAtalho::AlteracaoContratual, codigo);
//   envio.Conclui();                // the walk's validation lines, what was not sent
//
// A record that is not found is not sent. Each run starts from a cleared
// state, so the walk keeps every record's validation lines itself and puts
// them back when it ends; it also ends the single-record mode, so that the
// next ordinary run does not send the last record again, and gives the
// window back as it was before the first record, the single-record tab
// without a record (TJanelaSemRegistro; also when the walk ends by an
// error).

#include <optional>
#include <string>
#include <vector>

#include "app/core/atalhos_registro.h"
#include "app/core/devolve_memoria.h"
#include "app/core/linhas.h"
#include "app/core/rodada_dados.h"
#include "app/shortcuts/janela_sem_registro.h"
#include "app/stages/contexto_etapas.h"

class TEnvioIndividual {
 public:
  // Who walks: the pending page (each run as the "Gerar" button takes it:
  // one table kind, its group shown on the boxes) or the batch page's S-2206
  // step (the window's kinds as they stand, without the batch page's
  // absence box, which is a step of its own there).
  enum class TRoteiro { Pendencias, EtapaDoLote };
  explicit TEnvioIndividual(const TContextoEtapas& etapas, TRoteiro roteiro = TRoteiro::Pendencias);
  ~TEnvioIndividual();

  // Prepares and sends one record. False when it was not sent: not found (a
  // line in the wait window says so), or its run left validation lines, was
  // refused or was not answered.
  bool Envia(TAtalho atalho, const std::string& selecao);
  // Ends the walk: the single-record mode off (iAtalho 0), the validation
  // lines of every record in memo_Validacoes (and their text in the
  // validation collector), the warnings of every record's run kept, and
  // one line per record not sent in the wait window and among the warnings
  // (with why, when its event was not sent again). A window that had a
  // record armed before the walk (a shortcut's) gets it back: prepared again
  // as the history now stands (telling nothing twice) and shown, with
  // "Gerar" as it stood when it was not armed before; a record the walk sent
  // itself is used up and armed no more (TAtalhoEvento::PreparaDeNovo). True
  // when a record is armed again.
  bool Conclui();

  // The clerk closed the wait window during a query of the last record's
  // run: the walk sends nothing more.
  bool Interrompido() const;

  // "Title code" of each record not sent, in order.
  const std::vector<std::string>& NaoEnviados() const { return naoEnviados_; }
  // The events of the walk's lots the service took for processing.
  int EventosEnviados() const { return eventosEnviados_; }
  // The validation text the walk's runs left (each run's result's, in order).
  const std::string& Validacoes() const { return msgErro_; }

 private:
  // What the walk's runs freed goes back once, when the walk ends (destroyed
  // last, after what the walk kept).
  const TDevolveMemoria devolve_;
  TContextoEtapas ctx_;
  TRoteiro roteiro_;
  // The window's input, read before the first record is prepared.
  std::optional<TEntradaRodada> entrada_;
  // The window's fields before the first record was shown.
  std::optional<TJanelaSemRegistro> janelaAntes_;
  // The record the window had armed before the walk (its shortcut code and
  // selection), and whether "Gerar" could send it then.
  struct TRegistroDaJanela {
    int atalho;
    std::string selecao;
    int codigoHistorico;  // the row whose receipt it alters (0: an inclusion)
    bool gerar;
  };
  std::optional<TRegistroDaJanela> registroAntes_;
  // The last lot a run of the walk showed (none yet), its protocol and the
  // receipt shown with it: the fields keep them after the walk.
  std::optional<TJanelaSemRegistro::TLote> loteMostrado_;
  TLinhas linhas_;
  // The warnings kept before the walk and those of each record's run.
  TLinhas avisos_;
  std::string msgErro_;
  std::vector<std::string> naoEnviados_;
  int eventosEnviados_ = 0;
  // The walk's press when the context lends none: every record's run is
  // one of it.
  TAcionamento proprio_;
};

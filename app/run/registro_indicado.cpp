// The records the input names: the key the batch step or the page's box
// gave, or the record a shortcut's preparation found, handed to its builder
// in its event's lot group; nothing else is walked on these roads.

#include "app/run/registro_indicado.h"

#include <string>

#include "app/core/atalhos_registro.h"
#include "app/core/envio_devido.h"
#include "app/run/partes_geracao.h"
#include "app/run/saida_rodada.h"

namespace geracao {
namespace {

// The record of a kind built once the input names: a batch step's, or the
// one the "Gerar" page's box of the kind names (none: neither).
const TChaveRegistro* RegistroDoTipo(const TEntradaRodada& e, TConstrutor tipo) {
  if (e.chaveUmaVez && e.chaveUmaVez->tipo == tipo) return &*e.chaveUmaVez;
  for (const TChaveRegistro& r : e.registrosDasCaixas)
    if (r.tipo == tipo) return &r;
  return nullptr;
}

}  // namespace

// A kind built once for the record the input names (an admission, a worker
// without bond, a leave), in the lot group of its kind, and only while the
// service has no event of it: a press of the page's box twice, or after the
// record went through another road, sends it once. The builder finds the
// record by its key. Each ticked kind builds its own record.
template <TConstrutor C>
void RegistroUmaVez(TGeracao& amb, const TEntradaRodada& e) {
  TLinhas& aguarde = amb.Saida().Linhas(TTextoRodada::Aguarde);
  const TAtalhoRegistro* atalho = AtalhoDoConstrutor(C);
  const TChaveRegistro* indicado = RegistroDoTipo(e, C);
  if (!indicado || !atalho) {
    aguarde.Add(TituloAtalho(atalho ? Numero(atalho->codigo) : 0) +
                ": nenhum registro indicado, nada é enviado.");
    return;
  }
  const TChaveRegistro& registro = *indicado;
  amb.ContextoConstrucao().grupo = atalho->grupo;
  aguarde.Add(registro.Nome());
  TRecusaEnvio recusa =
      RecusaEnvioRepetido(amb.Historico(), amb.RegistroLote(), registro.Chave(), registro.Nome(),
                          e.construcao.operacao, e.construcao.recibo);
  if (recusa.Recusado()) {
    amb.rodada.Recusa() = std::move(recusa);
    return;
  }
  amb.Constroi(registro);
}

template void RegistroUmaVez<TConstrutor::S2200>(TGeracao&, const TEntradaRodada&);
template void RegistroUmaVez<TConstrutor::S2300>(TGeracao&, const TEntradaRodada&);
template void RegistroUmaVez<TConstrutor::S2230>(TGeracao&, const TEntradaRodada&);

// ---------------------------------------------------------------------------
// The single record of a shortcut: its builder on the record's key (as its
// preparation found it), in its event's batch group.

void GeraAtalho(TGeracao& amb, const TRegistroArmado& armado) {
  amb.MostraProgresso() = false;
  const TAtalhoRegistro* a = AtalhoRegistro(armado.atalho);
  if (!a) return;
  amb.ContextoConstrucao().grupo = a->grupo;
  if (armado.chave.tipo != *a->construtor) {
    amb.Saida()
        .Linhas(TTextoRodada::Aguarde)
        .Add(armado.Nome() + ": registro não encontrado, nada é enviado.");
    return;
  }
  amb.Constroi(armado.chave);
}

}  // namespace geracao
